/*
 * Runs one round in which people walk across the screen and bags are dragged from a table onto
 * them. Once the opening lifts the freeze, one timer adds people, another clears them away, and
 * two checks look for a loss or a win. These and the touch handlers share the people list, where a
 * person's tag holds its type from 1 to 8. Serving a poor person turns the tag to 0, which takes
 * that person out of both the drop test and the loss test. Each accepted drop also updates the
 * stock, which triggers the refill, and one to a poor person raises the gift count that wins.
 */
#include "scenes/games/SceneBermain13.h"

#include <algorithm>
#include <string>

#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/frame/SceneFrame.h"
#include "app/res/OrvikRes.h"
#include "eng/action/Actions.h"
#include "scenes/games/GameKit.h"

using namespace eng::act;

namespace {

// Where a person comes in, left of the screen, and how long it walks before it is gone.
constexpr eng::Vec2 kEntry{-150, 345};
// The walk covers 200 units a second, so a person starting at x = -150 reaches -150 + 9 * 200 =
// 1650 before being hidden. With an offset of 0 the line at 1100 is crossed after 6.25 seconds,
// well before that.
constexpr float kWalkSeconds = 9;
// A poor person still without zakat this far right (plus the offset) has walked off.
constexpr float kWalkedOff = 1100;
// Bags rest at this z-order on the table and are lifted above it while dragged.
constexpr int kBagZ = 5, kBagLiftedZ = 6;
// Where the carried bag sits on a person, in the person's own coordinates.
constexpr eng::Vec2 kCarried{140, 130};
// Every gift, to anyone, moves the bar on by this many percent.
constexpr float kBarStep = 4;

// Walking and smiling pictures by type - 1, and the sound each type answers a gift with.
const char* const kWalking[SceneBermain13::kTypes] = {
    "SceneBermain13/AniKaya11.png",   "SceneBermain13/AniKaya21.png",   "SceneBermain13/AniKaya31.png",
    "SceneBermain13/AniKaya41.png",   "SceneBermain13/AniMiskin11.png", "SceneBermain13/AniMiskin21.png",
    "SceneBermain13/AniMiskin31.png", "SceneBermain13/AniMiskin41.png",
};
const char* const kSmiling[SceneBermain13::kTypes] = {
    "SceneBermain13/AniKaya12.png",   "SceneBermain13/AniKaya22.png",   "SceneBermain13/AniKaya32.png",
    "SceneBermain13/AniKaya42.png",   "SceneBermain13/AniMiskin12.png", "SceneBermain13/AniMiskin22.png",
    "SceneBermain13/AniMiskin32.png", "SceneBermain13/AniMiskin42.png",
};
// The first four entries go to OrvikAudio::playEffect and the last four to
// CustomVar::playVoiceSFX, hence the two forms of name. The order must match the two picture
// tables, since all three are indexed by type - 1.
const char* const kReceiving[SceneBermain13::kTypes] = {
    "sfx/orang1", "sfx/orang2", "sfx/orang3", "sfx/orang4", "orang5", "orang6", "orang7", "orang8",
};

// Any index outside the table shows the first poor type.
int pictureIndex(int index) {
    // kLastRichType is a type number, but used as a zero-based index its value 4 lands on the
    // entry of type 5.
    return index >= 0 && index < SceneBermain13::kTypes ? index : SceneBermain13::kLastRichType;
}

// These names identify the timers, so each must be the same in schedule and unschedule.
constexpr const char* kGenerate = "generateOrang";
constexpr const char* kClear = "bersihKanOrang";
constexpr const char* kNeglect = "cekSalah";
constexpr const char* kBar = "cekBar";

}  // namespace

eng::Ref<eng::Scene> SceneBermain13::scene() {
    return frame::makeScene<SceneBermain13>();
}

bool SceneBermain13::init() {
    if (!Layer::init()) return false;
    frame::initLayer(this, [this] { ButtonBackCallback(back_); });
    offset_ = GlobalVar::relativeSize.width;
    frozen = false;
    drag = {};
    nextScene = 0;
    lastType = -1;
    gifts = 0;
    walkingSound = OrvikAudio::kNoHandle;
    stock = kBags;
    lastRecipientType = -1;
    people.clear();

    const games::Placer put{this, offset_};
    put("SceneBermain13/BackgroundBermain14.png", 512, 384, 0);
    put("SceneBermain13/Meja.png", 513, 88, 4);
    const float homeX[kBags] = {234, 411, 588, 765};
    for (int i = 0; i < kBags; ++i) {
        // home_ includes the offset because stokZakat and the return of a missed bag move sprites
        // to it directly, while the placer is given the offset once and takes the plain x.
        home_[i] = {homeX[i] + offset_, 181};
        bags_[i] = put("SceneBermain13/Zakat.png", homeX[i], 181, kBagZ);
        bags_[i]->setName("zakat" + std::to_string(i));
    }
    put("SceneBermain03/KeyangPanel.png", 164, 71, 4);
    auto bar = games::emptyBar("SceneBermain03/KeyangBar.png", {1, 0});
    bar->setPosition(164 + offset_, 71);
    bar->setName("bar");
    bar_ = add(bar, 4);

    back_ = games::addBackButton(this, [this] { ButtonBackCallback(back_); });

    for (eng::Sprite* b : bags_) games::draggable({b});
    playOpening();
    return true;
}

void SceneBermain13::playOpening() {
    frozen = true;
    games::openingCommon(kRow, back_);
    frame::afterDelay(this, 1.75f, [this] { afterOpening(); });
    frame::addNativeAd(this);
}

void SceneBermain13::afterOpening() {
    frozen = false;
    CustomVar::playVoiceSFX("game13tag2");
    // The timers start only now, so nobody walks in, and nobody can be neglected, while the
    // opening keeps input frozen.
    schedule([this](float dt) { generateOrang(dt); }, kGenerate, 2);
    schedule([this](float dt) { bersihKanOrang(dt); }, kClear, 1);
    schedule([this](float dt) { cekSalah(dt); }, kNeglect, 0);
    schedule([this](float dt) { cekBar(dt); }, kBar, 0);
    frame::afterDelay(this, 4, [this] { playSound(); });
}

void SceneBermain13::playSound() {
    CustomVar::playVoiceSFX("game13tag2add");
}

void SceneBermain13::unfreeze() {
    frozen = false;
}

void SceneBermain13::ButtonBackCallback(eng::MenuItem*) {
    games::backPressed(*this);
}

void SceneBermain13::playClosing() {
    // After a gift to a rich person this is the first place that stops these timers; the checks
    // that end the game otherwise stop them themselves.
    unschedule(kGenerate);
    unschedule(kClear);
    unschedule(kNeglect);
    games::closeGame(*this);
}

void SceneBermain13::afterClosing() {
    games::leaveCommon(*this);
}

void SceneBermain13::generateOrang(float) {
    // The handle is kept once the loop is playing, so later people add no second set of footsteps.
    if (walkingSound == OrvikAudio::kNoHandle)
        walkingSound = OrvikAudio::playEffect("sfx/jalan_sandal", true);

    // A rich person is always followed by a poor one, and no type comes twice in a row.
    int type = GlobalVar::getRandom(1, kTypes);
    // After type 3, for example, the draw is repeated among 5 to 8, which can never equal 3, so
    // the loop below is skipped. After type 6 any type may come, and the loop draws again until it
    // is not 6. The initial -1 restricts nothing.
    if (isRich(lastType)) type = GlobalVar::getRandom(kLastRichType + 1, kTypes);
    while (type == lastType) type = GlobalVar::getRandom(1, kTypes);

    auto person = eng::Sprite::createWithSpriteFrame(getSpriteframeMinta(type - 1));
    person->setPosition(kEntry);
    person->setTag(type);
    person->setName("orang");
    // Two half-second hops of 100 units make the steady 200 units a second; the opposite heights,
    // 6 and -6, make the figure bob.
    person->runAction(forever(seq(jumpBy(0.5f, {100, 0}, 6, 1), jumpBy(0.5f, {100, 0}, -6, 1))));
    person->runAction(seq(delay(kWalkSeconds), hide()));
    games::dropTargets({person.get()});
    people.push_back(add(person, 0));
    lastType = type;
}

void SceneBermain13::bersihKanOrang(float) {
    auto gone = std::find_if(people.begin(), people.end(), [](eng::Sprite* p) { return !p->isVisible(); });
    if (gone == people.end()) return;
    eng::Sprite* person = *gone;
    // The list holds bare pointers, so the entry is erased before the layer gives up the sprite.
    // One removal a second keeps pace with one arrival every two seconds.
    people.erase(gone);
    removeChild(person);
}

void SceneBermain13::cekSalah(float) {
    for (eng::Sprite* person : people) {
        // The tag test passes over the rich, tagged 1 to 4, and also the poor who were served,
        // whose tag is 0. Only tags 5 to 8 beyond the line lose the game.
        if (person->getPositionX() < kWalkedOff + offset_ || person->getTag() <= kLastRichType) continue;
        frozen = true;
        GlobalVar::resultsType = 2;
        unschedule(kNeglect);
        unschedule(kGenerate);
        unschedule(kClear);
        nextScene = 1;
        playClosing();
        return;
    }
}

void SceneBermain13::cekBar(float) {
    // The win depends on the gift count and not on the bar, which twenty steps of 4 percent move
    // by only 80. Unscheduling this check as well keeps the ending from being started again on the
    // next frame.
    if (gifts < kGiftsToWin) return;
    unschedule(kNeglect);
    unschedule(kGenerate);
    unschedule(kClear);
    unschedule(kBar);
    games::endGame(*this, 1, 1.5f);
}

void SceneBermain13::stokZakat() {
    stock = kBags;
    for (int i = 0; i < kBags; ++i) {
        // The same four sprites are reused: each was hidden where it was dropped, so it is first
        // put 200 below its place, at y = -19, and then slid up.
        bags_[i]->setPosition(home_[i] - eng::Vec2{0, 200});
        bags_[i]->setVisible(true);
        bags_[i]->runAction(moveTo(0.5f, home_[i]));
    }
    // The refill never wakes a game that has ended meanwhile (the last bag may have gone to a
    // rich person, or made the twentieth gift).
    frame::afterDelay(this, 0.5f, [this] {
        if (nextScene != 1) unfreeze();
    });
}

void SceneBermain13::voices() {
    if (!richRecipient_) return;
    // The type is still that of the rich person, because the freeze set at the drop lets no other
    // gift overwrite it.
    const int type = lastRecipientType;
    playReceivingSound(type);
    richRecipient_->setSpriteFrame(getSpriteframeSenyum(type - 1));
}

// A missed bag may arrive home while another is being dragged, so the bag in hand is left out and
// stays above the rest.
void SceneBermain13::balikinZOrder() {
    for (int i = 0; i < kBags; ++i)
        if (!(drag.dragging && i == drag.index)) bags_[i]->setLocalZOrder(kBagZ);
}

void SceneBermain13::playReceivingSound(int type) {
    if (type < 1 || type > kTypes) return;
    const char* sound = kReceiving[type - 1];
    if (isRich(type)) {
        OrvikAudio::playEffect(sound, false);
    } else {
        CustomVar::playVoiceSFX(sound);
    }
}

eng::Ref<eng::SpriteFrame> SceneBermain13::getSpriteframeMinta(int index) {
    return games::stillFrame(kWalking[pictureIndex(index)]);
}

eng::Ref<eng::SpriteFrame> SceneBermain13::getSpriteframeSenyum(int index) {
    return games::stillFrame(kSmiling[pictureIndex(index)]);
}

bool SceneBermain13::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (frozen) return false;
    const eng::Vec2 p = touch->getLocation();
    for (int i = 0; i < kBags; ++i) {
        if (!bags_[i]->isVisible() || !games::hitIdle(bags_[i], p)) continue;
        drag.pickUp(bags_[i], i, bags_[i]->getLocalZOrder());
        break;
    }
    // The touch is accepted even when no bag was hit, so the move and end handlers have to check
    // drag.dragging.
    return true;
}

void SceneBermain13::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (frozen || !drag.dragging) return;
    drag.follow(touch->getLocation());
    drag.item->setLocalZOrder(kBagLiftedZ);
}

void SceneBermain13::onTouchEnded(eng::Touch*, eng::Event*) {
    if (frozen || !drag.dragging) return;
    eng::Sprite* bag = bags_[drag.index];
    const eng::Rect dropped = bag->getBoundingBox();
    // People are searched in order of arrival, so when the bag overlaps two of them the earlier
    // one gets it. Touching bounding boxes are enough; the bag's centre need not be inside.
    auto receiver = std::find_if(people.begin(), people.end(), [&dropped](eng::Sprite* person) {
        return person->getTag() != 0 && person->getBoundingBox().intersects(dropped);
    });

    if (receiver == people.end()) {
        drag.sendBack(
            moveTo(0.5f, home_[drag.index]), [this] { balikinZOrder(); }, "sfx/bendaBalik");
        return;
    }

    eng::Sprite* person = *receiver;
    const int type = person->getTag();
    --stock;
    // The table bag is only hidden, ready for the refill. The one carried off is a new sprite made
    // a child of the person, so it moves along with the walk.
    bag->setVisible(false);
    auto carried = OrvikRes::createSprite("SceneBermain13/Zakat.png");
    carried->setPosition(kCarried);
    carried->setName("zakatCarried");
    person->add(carried);
    lastRecipientType = type;
    bar_->runAction(progressFromTo(0.2f, bar_->getPercentage(), bar_->getPercentage() + kBarStep));

    if (isRich(type)) {
        frozen = true;
        CustomVar::playVoiceSFX("zonk");
        richRecipient_ = std::static_pointer_cast<eng::Sprite>(person->ref());
        // This must be set before stokZakat is called below: if this was the fourth bag, the
        // refill's delayed callback reads it and leaves the game frozen.
        nextScene = 1;
        GlobalVar::resultsType = 2;
        // The answer comes 0.5 seconds after the drop and the closing 1.7 seconds later, 2.2
        // seconds in all.
        runAction(seq(delay(0.5f), call([this] { voices(); }), delay(1.7f), call([this] { playClosing(); })));
    } else {
        ++gifts;
        // From here on the person can neither take a second bag nor count as neglected. The
        // picture and sound below therefore use the type saved before the tag was cleared.
        person->setTag(0);
        person->setSpriteFrame(getSpriteframeSenyum(type - 1));
        playReceivingSound(type);
    }
    if (stock == 0) stokZakat();
    drag.release();
}
