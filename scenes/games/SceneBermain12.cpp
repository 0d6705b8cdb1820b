/*
 * Runs a serving game on two independent tracks: a timer sends sandals across the screen while
 * mulai() brings in waves of children who each want one numbered pair. The number is the link
 * between them, kept as the tag of both sandal and child, and onTouchEnded() compares the two. A
 * match goes to tryOn(), which counts it and calls mulai() again once the whole wave is served;
 * any other drop goes to dropAway(). Used sandals are only hidden, and a second timer removes them
 * from the layer and from conveyor_.
 */
#include "scenes/games/SceneBermain12.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/frame/SceneFrame.h"
#include "app/res/OrvikRes.h"
#include "app/screen/ScreenGeometry.h"
#include "eng/action/Actions.h"
#include "scenes/games/GameKit.h"

using namespace eng::act;

namespace {

std::string sandalPicture(int number) {
    char name[64];
    std::snprintf(name, sizeof name, "SceneBermain12/Sandal%d.png", number);
    return name;
}

// The younger children (kinds 1 to 4) want one of the first nine pairs, the older ones (5 to 8)
// one of the last nine.
int wantedSandal(int kind) {
    // The ranges overlap at 4 to 9, so a younger and an older child can draw the same pair;
    // mulai() redraws some of these cases.
    return kind <= 4 ? GlobalVar::getRandom(1, 9) : GlobalVar::getRandom(4, 12);
}

constexpr float kChildY = 384;
constexpr float kConveyorY = 178;
// Low enough beside the head to stay clear of the text ad at the top, at every shape.
constexpr eng::Vec2 kInBalloon{150, 345};

}  // namespace

eng::Ref<eng::Scene> SceneBermain12::scene() {
    return frame::makeScene<SceneBermain12>();
}

bool SceneBermain12::init() {
    if (!Layer::init()) return false;
    frame::initLayer(this, [this] { ButtonBackCallback(back_); });
    offset_ = GlobalVar::relativeSize.width;
    frozen = false;
    drag = {};
    nextScene = 0;
    servedInWave = servedInAll = 0;
    // No sandal has this number, so the first draw is always accepted.
    lastSandal = -1;

    // The placer is given offset_, so the x values passed to it leave it out.
    const games::Placer put{this, offset_};
    background_ = put("SceneBermain12/BackgroundBermain12.png", 512, 384, 0);
    for (int i = 0; i < kChildren; ++i) {
        auto child = eng::Sprite::createWithSpriteFrame(getSpriteFrame(i + 1));
        child->setName("child" + std::to_string(i));
        child->setPosition(2 * offset_ + 1418, kChildY);
        child_[i] = add(child, 1);

        auto balloon = OrvikRes::createSprite("SceneBermain12/BalonPermintaan.png");
        balloon->setPosition(kInBalloon);
        balloon->setVisible(false);
        balloon->setName("balloon" + std::to_string(i));
        // Balloon and wanted pair hang on the child, so they travel with it and their positions
        // are relative to it. The pair is added second and so shows on top of the balloon.
        balloon_[i] = child_[i]->add(balloon, 1);

        auto wanted = OrvikRes::createSprite(sandalPicture(1).c_str());
        wanted->setPosition(kInBalloon);
        wanted->setScale(0.7f);
        wanted->setVisible(false);
        wanted->setName("wanted" + std::to_string(i));
        wanted_[i] = child_[i]->add(wanted, 1);
    }
    // Lies in front of the children at z 1 and behind the sandals, which are added at z 3.
    foreground_ = put("SceneBermain12/ForegroundBermain12.png", 512, 126, 2);
    // Needs the last child and its balloon in place, and has to measure them before mulai() scales
    // the balloons to 0. mulai() then reads the places worked out here.
    placeChildren();

    back_ = games::addBackButton(this, [this] { ButtonBackCallback(back_); });

    for (eng::Sprite* c : child_) games::dropTargets({c});
    playOpening();
    return true;
}

void SceneBermain12::playOpening() {
    games::openingCommon(kRow, back_);
    frozen = true;
    // Touches open after one second and the instruction follows at 1.0 + 2.25 = 3.25 seconds. The
    // timers and the first wave start without waiting for either.
    runAction(seq(delay(1.0f), call([this] { afterOpening(); }), delay(2.25f), call([this] { vQuest(); })));
    schedule([this](float dt) { sandalRandom(dt); }, "sandalRandom", 1.0f);
    schedule([this](float dt) { bersihkanSandal(dt); }, "bersihkanSandal", 1.0f);
    mulai();
    frame::addNativeAd(this);
}

void SceneBermain12::afterOpening() {
    frozen = false;
    conveyorSound_ = OrvikAudio::playEffect("sfx/conveyor", true);
}

void SceneBermain12::unfreeze() {
    frozen = false;
}

void SceneBermain12::vQuest() {
    CustomVar::playVoiceSFX("game12tag2");
}

void SceneBermain12::ButtonBackCallback(eng::MenuItem*) {
    games::backPressed(*this);
}

void SceneBermain12::playClosing() {
    games::closeGame(*this);
}

void SceneBermain12::afterClosing() {
    games::leaveCommon(*this);
}

void SceneBermain12::shuffle(int* values, int count) {
    // Also catches a negative count, which the cast would turn into a huge unsigned number.
    if (count < 2) return;
    GlobalVar::shuffle(values, static_cast<unsigned>(count));
}

void SceneBermain12::mulai() {
    // Tested only when a wave is due, so reaching kToWin in the middle of a wave does not end the
    // game before that wave has been served.
    if (servedInAll >= kToWin) {
        nextScene = 1;
        GlobalVar::resultsType = 1;
        playClosing();
        return;
    }
    servedInWave = 0;
    for (int i = 0; i < kKinds; ++i) kinds_[i] = i;
    shuffle(kinds_, kKinds);

    // Drawn in child order; the second never asks for the first one's pair, the fourth never for
    // the second's or the third's.
    int wanted[kChildren];
    for (int i = 0; i < kChildren; ++i) {
        auto taken = [&wanted, i](int w) {
            return (i == 1 && w == wanted[0]) || (i == 3 && (w == wanted[1] || w == wanted[2]));
        };
        // Each draw has nine possible values and at most two are barred, so a free one remains. If
        // the first child wants 5 and the second draws 5 as well, the second draws again.
        do {
            wanted[i] = wantedSandal(kindOf(i));
        } while (taken(wanted[i]));
    }

    for (int i = 0; i < kChildren; ++i) {
        eng::Sprite* c = child_[i];
        // Clears the picture loop of the last wave, which would otherwise run on beside the new
        // one.
        c->stopAllActions();
        c->setPosition(2 * offset_ + 1418, kChildY);
        balloon_[i]->setVisible(true);
        balloon_[i]->setScale(0);
        wanted_[i]->setVisible(true);
        wanted_[i]->setScale(0);
        OrvikRes::initSprite(wanted_[i], sandalPicture(wanted[i]).c_str());
        c->setLocalZOrder(1);
        // The tag is the number of the wanted pair until tryOn() sets it to 0.
        c->setTag(wanted[i]);
        c->setSpriteFrame(getSpriteFrame(kindOf(i)));
        c->runAction(forever(getAnimateAnak(kindOf(i))));
    }

    footsteps_ = OrvikAudio::playEffect("sfx/jalan", false);
    // Each child starts 0.2 seconds after the one before, and its balloon opens just as it
    // arrives. The fourth waits 0.6 seconds and arrives at 2.6, when the footsteps are stopped.
    for (int i = 0; i < kChildren; ++i) {
        const float wait = 0.2f * static_cast<float>(i);
        child_[i]->runAction(seq(delay(wait), jumpTo(2.0f, places_[i], 5, 5)));
        balloon_[i]->runAction(seq(delay(2.0f + wait), scaleTo(0.2f, 1)));
        wanted_[i]->runAction(seq(delay(2.0f + wait), scaleTo(0.2f, 0.7f)));
    }
    frame::afterDelay(this, 2.6f, [this] { stopsound(); });
}

void SceneBermain12::stopsound() {
    OrvikAudio::stop(static_cast<int>(footsteps_));
}

void SceneBermain12::placeChildren() {
    // The last child with its balloon, as far as they reach either side of where the child stands.
    eng::Node* last = child_[kChildren - 1];
    const eng::Affine toLayer = last->getNodeToParentTransform();
    const eng::Rect body = screen::pictureBox(*last);
    // The balloon's box is in the child's coordinates and is brought into the layer's, so that it
    // can be compared with the body.
    const eng::Rect wish = toLayer.applyRect(screen::pictureBox(*balloon_[kChildren - 1]));
    const float at = last->getPositionX();
    const float left = at - std::min(body.minX(), wish.minX()),
                right = std::max(body.maxX(), wish.maxX()) - at;
    // The row keeps its spacing where the screen has room; on a narrow one the last place comes in
    // until the balloon shows whole and the row closes up evenly.
    const float first = offset_ + 133;
    // With room to spare and offset_ 0 the places are 133, 390, 647 and 904. If the last has to
    // come in to 874, the step becomes (874 - 133) / 3 = 247 and the first place stays where it
    // is.
    const float step =
        (screen::keptInside(first + 257 * (kChildren - 1), left, right) - first) / (kChildren - 1);
    for (int i = 0; i < kChildren; ++i) places_[i] = {first + step * i, kChildY};
}

void SceneBermain12::soundJalan() {
    OrvikAudio::playEffect("sfx/jalan_sandal", false);
}

void SceneBermain12::sandalRandom(float) {
    int number = GlobalVar::getRandom(1, kSandals);
    while (number == lastSandal) number = GlobalVar::getRandom(1, kSandals);
    auto sandal = OrvikRes::createSprite(sandalPicture(number).c_str());
    sandal->setPosition(2 * offset_ + 1295, kConveyorY);
    sandal->setTag(number);
    sandal->setName("sandal");
    // Across the whole window and out at x = -200.
    sandal->runAction(seq(moveBy(5.0f, {-(2 * offset_ + 1495), 0}), hide()));
    games::draggable({sandal.get()});
    conveyor_.push_back(add(sandal, 3));
    lastSandal = number;
}

// Removes at most one hidden sandal per call, which keeps pace with sandalRandom() adding one per
// call at the same interval.
void SceneBermain12::bersihkanSandal(float) {
    auto gone =
        std::find_if(conveyor_.begin(), conveyor_.end(), [](eng::Sprite* s) { return !s->isVisible(); });
    if (gone == conveyor_.end()) return;
    (*gone)->removeFromParent();
    // The sprite may already be gone after removeFromParent(); erase() drops the pointer without
    // following it.
    conveyor_.erase(gone);
}

bool SceneBermain12::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (frozen) return false;
    const eng::Vec2 p = touch->getLocation();
    for (eng::Sprite* sandal : conveyor_) {
        // Hidden sandals can stay in the list until the timer reaches them, so they are passed
        // over here.
        if (!sandal->isVisible() || !sandal->getBoundingBox().containsPoint(p)) continue;
        OrvikAudio::playEffect("sfx/touch", false);
        // Stops the ride along with the hide() at its end; otherwise the sandal would slip from
        // the finger and could vanish while held. A sandal falling after a wrong drop can be
        // caught again in the same way.
        sandal->stopAllActions();
        drag.pickUp(sandal, -1, 5);
        break;
    }
    return true;
}

void SceneBermain12::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (drag.dragging) drag.follow(touch->getLocation());
}

void SceneBermain12::onTouchEnded(eng::Touch*, eng::Event*) {
    if (!drag.dragging) return;
    drag.release();
    // Only sandals are picked up.
    auto* sandal = static_cast<eng::Sprite*>(drag.item);
    const eng::Rect box = sandal->getBoundingBox();
    int on = -1;
    // Only the first child touched is considered, in child order, even if the sandal overlaps a
    // second one that wants it.
    for (int i = 0; i < kChildren && on < 0; ++i)
        if (child_[i]->getBoundingBox().intersects(box)) on = i;
    // A served child has tag 0, which no sandal has. The balloon must be fully open, so a child
    // still walking in can't be served.
    if (on >= 0 && sandal->getTag() == child_[on]->getTag() && balloon_[on]->getScale() >= 1.0f) {
        tryOn(on, sandal);
    } else {
        dropAway(sandal);
    }
}

void SceneBermain12::tryOn(int i, eng::Sprite* sandal) {
    ++servedInWave;
    ++servedInAll;
    eng::Sprite* c = child_[i];
    sandal->setScale(0.8f);
    c->setLocalZOrder(0);
    sandal->setLocalZOrder(0);
    wanted_[i]->setVisible(false);
    balloon_[i]->setVisible(false);

    char thanks[32];
    std::snprintf(thanks, sizeof thanks, "sfx/senang%d", kindOf(i));
    OrvikAudio::playEffect(thanks, false);
    c->setTag(0);

    // Off to the left in small hops, the new sandals on the feet.
    auto hopAway = [this] { return jumpBy(2.0f, {-1100 - offset_, 0}, 2, 10); };
    // hopAway() makes a new action at each call. Child and sandals get the same delay and the same
    // jump, so the pair stays under the feet.
    c->runAction(seq(delay(0.5f), call([this] { soundJalan(); }), hopAway()));
    // A separate sprite goes along with the child because the sandal from the conveyor is hidden
    // below and then removed by bersihkanSandal().
    auto worn = OrvikRes::createSprite(sandal->frameName().c_str());
    worn->setPosition(c->getPosition() - eng::Vec2{0, 100});
    worn->setName("worn");
    add(worn, 0)->runAction(seq(delay(0.5f), hopAway()));
    sandal->setVisible(false);

    // The last hop ends after 0.5 + 2.0 = 2.5 seconds, so mulai() does not move the children back
    // while one is still leaving.
    if (servedInWave == kChildren) frame::afterDelay(this, 3.0f, [this] { mulai(); });
}

void SceneBermain12::dropAway(eng::Sprite* sandal) {
    OrvikAudio::playEffect("sfx/bendabalik", false);
    // The sandal does not return to the conveyor: it falls, is hidden and is then cleared away.
    sandal->runAction(seq(moveBy(0.5f, {0, -800}), hide()));
}

eng::Ref<eng::SpriteFrame> SceneBermain12::getSpriteFrame(int kind) {
    if (kind < 1 || kind > kKinds) kind = kKinds;
    char name[64];
    // The final 1 is the picture number, so kind 3 gives AniAnak3Bermain121.png, the first picture
    // of its animation.
    std::snprintf(name, sizeof name, "SceneBermain12/AniAnak%dBermain121.png", kind);
    return games::stillFrame(name);
}

eng::Ref<eng::Animate> SceneBermain12::getAnimateAnak(int kind) {
    if (kind < 1 || kind > kKinds) kind = kKinds;
    const std::string stem = "SceneBermain12/AniAnak" + std::to_string(kind) + "Bermain12";
    // Picture 2 comes once in each round. The rounds differ in length and in where it stands, so
    // not all kinds change picture together; kinds 2 and 4 share one list.
    switch (kind) {
        case 1:
            return games::numberedAnimation(stem, {1, 1, 1, 1, 1, 2, 1, 1, 1}, 0.2f);
        case 2:
        case 4:
            return games::numberedAnimation(stem, {1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1}, 0.2f);
        case 3:
            return games::numberedAnimation(stem, {1, 1, 1, 2, 1, 1, 1, 1}, 0.2f);
        case 5:
            return games::numberedAnimation(stem, {1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1}, 0.2f);
        case 6:
            return games::numberedAnimation(stem, {1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1}, 0.2f);
        case 7:
            return games::numberedAnimation(stem, {1, 2, 1, 1, 1, 1, 1, 1, 1}, 0.2f);
        default:
            return games::numberedAnimation(stem, {1, 1, 1, 1, 1, 1, 2, 1, 1, 1}, 0.1f);
    }
}
