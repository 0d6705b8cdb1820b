/*
 * Runs a procession of twenty children, each of whom must be handed at least one thing it wants
 * before its walk ends. init builds the sprites and starts the opening; when that is over,
 * generateAnak deals out looks and wants and starts the walks together with the timer that ends a
 * won game. A touch takes a random item in onTouchBegan, and onTouchEnded either passes it to
 * serve or sends it back. Sprite tags carry the state between these steps: serve clears a child's
 * tag, and cek reads it to decide whether the game is lost.
 */
#include "scenes/games/SceneBermain08.h"

#include <algorithm>
#include <string>

#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/frame/SceneFrame.h"
#include "app/res/OrvikRes.h"
#include "app/screen/ScreenGeometry.h"
#include "eng/action/Actions.h"

using namespace eng::act;

namespace {

// Indexed from 0, while wants and item tags count kinds from 1; kindFrame does the conversion.
constexpr const char* kKindPicture[SceneBermain08::kKinds] = {
    "SceneBermain08/KotakNasi.png", "SceneBermain08/Minuman.png", "SceneBermain08/Puding.png"};

// Home spots of the items in their containers (design x without the offset).
constexpr eng::Vec2 kHomes[SceneBermain08::kKinds][SceneBermain08::kMaxItems] = {
    {{572, 612}, {665, 612}, {570, 534}, {665, 534}},
    {{560, 413}, {630, 413}, {694, 413}, {560, 338}, {624, 338}, {688, 338}},
    {{555, 214}, {619, 214}, {683, 214}, {555, 150}, {619, 150}, {683, 150}},
};
constexpr eng::Vec2 kContainers[SceneBermain08::kKinds] = {{618, 568}, {618, 374}, {618, 180}};

// Where every child enters (above the screen) and how it walks.
constexpr eng::Vec2 kChildStart{328, 949};
// Shorter than a walk, so the next child sets out one second before the one ahead of it reaches
// cek.
constexpr float kChildEvery = 4.5f;
constexpr float kWalkSeconds = 5.5f;
// Must outlast the procession. The last child, index 19, sets out after 19 * 4.5 = 85.5 s and
// reaches cek at 91 s, so a change to the number of children, the gap or the walk time has to be
// carried over here.
constexpr float kGameSeconds = 92;

constexpr float kDesignHeight = 768;

// look counts from 1, as the children's tags do, so the eighth look falls into the H case. Look 3
// with mood 2 gives "SceneBermain08/AniAnakCBermain082.png".
std::string lookPicture(int look, int mood) {
    const char letter = static_cast<char>('A' + (look >= 1 && look <= 7 ? look - 1 : 7));
    return std::string("SceneBermain08/AniAnak") + letter + "Bermain08" + std::to_string(mood) + ".png";
}

std::string numbered(const char* stem, int n) {
    return stem + std::to_string(n);
}

}  // namespace

eng::Ref<eng::Scene> SceneBermain08::scene() {
    return frame::makeScene<SceneBermain08>();
}

bool SceneBermain08::init() {
    if (!Layer::init()) return false;
    // Also hides the banner: this game needs the whole screen.
    frame::initLayer(this, [this] { ButtonBackCallback(back_); });
    // Needed before anything is placed: the position tables hold design x, and the offset is added
    // on the way to the layer.
    offset_ = GlobalVar::relativeSize.width;
    frozen = false;
    nextScene = 0;
    walkSound = -1;
    for (int k = 0; k < kKinds; ++k) {
        itemsLeft[k] = kFullCount[k];
        drag[k] = games::Drag{};
    }

    const games::Placer put{this, offset_};
    put("SceneBermain08/BackgroundBermain08.png", {512, 384});
    sister_ = put("SceneBermain08/KarakterKakakCewekBermain08.png", {895, 499});
    sister_->setName("sister");
    brother_ = put("SceneBermain08/KarakterAdikCowokBermain08.png", {903, 191});
    brother_->setName("brother");

    hand_ = add(OrvikRes::createSprite("Tangan.png"), 10);
    hand_->setName("hand");
    hand_->setAnchorPoint({0, 1});
    hand_->setScale(1.2f);
    // The hand shows a drag to the left: it appears on the second drink, moves 200 to the left,
    // fades and starts over.
    hand_->runAction(forever(seq(place({kHomes[1][1].x + offset_, kHomes[1][1].y}),
                                 spawn(scaleTo(0.25f, 1), fadeIn(0.25f)), moveBy(0.5f, {-200, 0}),
                                 spawn(fadeOut(0.25f), scaleTo(0.25f, 1.2f)), delay(0.5f))));
    // The loop above has no end of its own, so it is stopped from a second action after 3 s. The
    // fade is started after stopAllActions, which would otherwise remove it too.
    hand_->runAction(seq(delay(3), call([this] {
                             hand_->stopAllActions();
                             hand_->runAction(fadeOut(0.25f));
                         })));

    for (int k = 0; k < kKinds; ++k) {
        container_[k] = put("SceneBermain08/WadahBesar.png", kContainers[k]);
        container_[k]->setName(numbered("container", k));
    }
    auto putItem = [&](int kind, int i) {
        // Rice fills only four of its six places, so items[0][4] and items[0][5] stay null. Loops
        // over a kind's items must therefore stop at kFullCount, not at kMaxItems.
        items[kind][i] = put(kKindPicture[kind], kHomes[kind][i]);
        items[kind][i]->setTag(kind + 1);
        items[kind][i]->setName(numbered(kind == 0 ? "rice" : kind == 1 ? "drink" : "pudding", i));
    };
    for (int i = 0; i < kFullCount[0]; ++i) putItem(0, i);
    for (int i = 0; i < kMaxItems; ++i) {
        putItem(1, i);
        putItem(2, i);
    }

    for (int i = 0; i < kChildren; ++i) {
        Anak& a = anak[i];
        a = Anak{};
        auto child = eng::Sprite::create();
        child->setName(numbered("anak", i));
        child->setPosition(kChildStart.x + offset_, kChildStart.y);
        // These pictures are children of the walking sprite, so their positions are relative to it
        // and they move with it. They stay hidden until generateAnak or serve shows them.
        auto sub = [&](const char* picture, eng::Vec2 at) {
            auto s = OrvikRes::createSprite(picture);
            s->setPosition(at);
            s->setVisible(false);
            return child->add(s);
        };
        // The balloon opens towards the child, who stands on its right; placed with its wants when
        // the child's picture is known (placeWish).
        a.balloon = sub("SceneBermain03/BalonPermintaanSahur.png", {});
        a.balloon->setFlippedX(true);
        a.want1 = sub(kKindPicture[0], {});
        a.want2 = sub(kKindPicture[1], {});
        a.sprite = add(child);
        a.tray = sub("SceneBermain08/Nampan.png", {100, 100});
        a.slot[0] = sub(kKindPicture[0], {80, 100});
        a.slot[0]->setScale(0.6f);
        a.slot[1] = sub(kKindPicture[1], {130, 130});
        a.slot[2] = sub(kKindPicture[2], {130, 100});
        for (auto* slot : a.slot) slot->setTag(1);
    }

    // Has to exist before playOpening, which hands it to openingCommon, and before placeWish,
    // which measures it. The callbacks capture this and read back_ when they run, so the one
    // registered earlier in init gets the button as well.
    back_ = games::addBackButton(this, [this] { ButtonBackCallback(back_); });

    // A container gives one of its items, carried to a child in the procession.
    games::pressable({sister_, brother_});
    for (eng::Sprite* c : container_) games::draggable({c});
    for (const Anak& a : anak) games::dropTargets({a.sprite});
    playOpening();
    return true;
}

void SceneBermain08::playOpening() {
    frozen = true;
    games::openingCommon(kRow, back_);
    frame::afterDelay(this, 1.9f, [this] { afterOpening(); });
}

void SceneBermain08::afterOpening() {
    frozen = false;
    CustomVar::playVoiceSFX("game8tag2");
    // The handle is kept because the sound loops; cek uses it to silence the footsteps when the
    // game is lost.
    walkSound = static_cast<int>(OrvikAudio::playEffect("sfx/jalan_sandal", true));
    generateAnak();
}

void SceneBermain08::generateAnak() {
    int looks[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    shuffle(looks, 8);
    for (int i = 0; i < kChildren; ++i) {
        Anak& a = anak[i];
        // Children 0, 8 and 16 share a look, so the same look is at least eight children apart.
        a.look = looks[i % 8];  // 0-7, then the same again, then its first four
        a.balloon->setVisible(true);
        a.want1->setVisible(true);
        a.want2->setVisible(true);

        a.wants = GlobalVar::getRandom(1, 2);
        a.wantsLeft = a.wants;
        a.want1Kind = GlobalVar::getRandom(1, 3);
        a.want1->setSpriteFrame(kindFrame(a.want1Kind));
        if (a.wants == 1) {
            // 0 equals no kind from 1 to 3, so the test in onTouchEnded can compare both wants
            // without asking how many there are.
            a.want2Kind = 0;
            a.want2->setVisible(false);
        } else {
            // Draws again until the kinds differ. Each child has one tray slot per kind, so two
            // equal wants could not both be served.
            do {
                a.want2Kind = GlobalVar::getRandom(1, 3);
            } while (a.want2Kind == a.want1Kind);
            a.want2->setSpriteFrame(kindFrame(a.want2Kind));
            // Rice is drawn smaller only when it shares the balloon; a single rice box keeps its
            // full size.
            if (a.want1Kind == 1) a.want1->setScale(0.6f);
            if (a.want2Kind == 1) a.want2->setScale(0.6f);
        }

        a.tray->setVisible(true);
        a.sprite->setPosition(kChildStart.x + offset_, kChildStart.y);
        // Never 0 here, since looks start at 0 and one is added: 0 is the mark for a served child.
        a.sprite->setTag(a.look + 1);
        a.sprite->setSpriteFrame(getSpriteFrameSenyum(a.look + 1));
        // Comes after the child's frame is set, because the balloon's place depends on the width
        // of that picture.
        placeWish(a);
        a.sprite->runAction(
            seq(delay(static_cast<float>(i) * kChildEvery), jumpBy(kWalkSeconds, {0, -920}, 10, 10),
                callN([this](eng::Node* n) { cek(n); }), jumpBy(1, {0, -190}, 10, 2), toggle()));
    }
    // Winning is the default result, set in advance. cek overwrites it with 2 when a child arrives
    // unserved.
    nextScene = 1;
    GlobalVar::resultsType = 1;
    frame::afterDelay(this, kGameSeconds, [this] { playClosing(); });
}

void SceneBermain08::placeWish(Anak& a) const {
    // Beside the child's chest, on its left: it comes into view with the child rather than seconds
    // after it, and it passes right of the back button.
    constexpr eng::Vec2 kBeside{-60, 130};
    // The child's left edge on the layer, which is x = 0 for the pictures it carries. The walk
    // does not change x, so placing the balloon once is enough.
    const float childLeft =
        a.sprite->getPositionX() - a.sprite->getContentSize().width * a.sprite->getAnchorPoint().x;
    const float half = a.balloon->getContentSize().width / 2;
    const float clearOfBack =
        frame::kBackButtonHome.x + back_->getContentSize().width / 2 + screen::kEdgeMargin + half;
    // Subtracting childLeft turns the layer limit into the child's own coordinates. With childLeft
    // 250 and clearOfBack 230, for instance, the limit is -20, which wins over -60 and moves the
    // balloon right.
    const eng::Vec2 at{std::max(kBeside.x, clearOfBack - childLeft), kBeside.y};
    a.balloon->setPosition(at);
    // One want in the middle; two side by side.
    a.want1->setPosition(at + eng::Vec2{a.wants == 1 ? 0.0f : -30.0f, 0});
    a.want2->setPosition(at + eng::Vec2{35, 0});
}

// Called at the end of the main walk, at y 949 - 920 = 29. A served child returns at once and
// walks on out of view; an unserved one stops the whole procession and ends the game.
void SceneBermain08::cek(eng::Node* child) {
    const int tag = child->getTag();
    if (tag == 0) return;
    // frozen is tested only when a touch begins, so a drag already under way has to be let go
    // separately.
    for (auto& d : drag) d.release();
    frozen = true;
    if (auto* s = dynamic_cast<eng::Sprite*>(child)) s->setSpriteFrame(getSpriteFrameSedih(tag));
    nextScene = 1;
    GlobalVar::resultsType = 2;
    for (auto& a : anak) a.sprite->stopAllActions();
    OrvikAudio::stop(walkSound);
    walkSound = -1;
    OrvikAudio::playEffect(("sfx/marah" + std::to_string(tag)).c_str(), false);
    frame::afterDelay(this, 1.5f, [this] { playClosing(); });
}

void SceneBermain08::ButtonBackCallback(eng::MenuItem*) {
    games::backPressed(*this);
}

void SceneBermain08::playClosing() {
    games::closeGame(*this);
}

void SceneBermain08::afterClosing() {
    games::leaveCommon(*this);
}

bool SceneBermain08::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (frozen) return false;
    const eng::Vec2 p = touch->getLocation();

    // The characters are tested before the containers, so a tap that hits one of them does not
    // also take an item.
    if (games::hitIdle(sister_, p)) {
        OrvikAudio::playEffect("sfx/hem_hem1", false);
        sister_->runAction(jumpBy(1, {0, 0}, 10, 2));
        return true;
    }
    if (games::hitIdle(brother_, p)) {
        OrvikAudio::playEffect("sfx/hem_hem2", false);
        brother_->runAction(jumpBy(1, {0, 0}, 10, 2));
        return true;
    }
    int kind = -1;
    for (int k = 0; k < kKinds && kind < 0; ++k)
        if (container_[k]->getBoundingBox().containsPoint(p)) kind = k;
    if (kind < 0) return true;

    // Any visible item of the kind, not necessarily the one under the finger.
    bool anyVisible = false;
    for (int i = 0; i < kFullCount[kind]; ++i) anyVisible = anyVisible || items[kind][i]->isVisible();
    if (!anyVisible) return true;  // cannot happen while refills work; never spin
    int index = GlobalVar::getRandom(0, kFullCount[kind] - 1);
    OrvikAudio::playEffect("sfx/touch", false);
    while (!items[kind][index]->isVisible()) index = GlobalVar::getRandom(0, kFullCount[kind] - 1);
    eng::Sprite* item = items[kind][index];
    // Taking a moving item would store a point halfway along its slide as its return point, and
    // its home spot would be lost.
    if (item->isRunningAnyAction()) return false;  // still sliding back

    OrvikAudio::playEffect("sfx/touch", false);
    games::Drag& d = drag[kind];
    d.index = index;
    d.item = item;
    d.returnPoint = item->getPosition();
    d.dragging = true;
    return true;
}

void SceneBermain08::onTouchMoved(eng::Touch* touch, eng::Event*) {
    for (auto& d : drag) {
        if (!d.dragging) continue;
        d.follow(touch->getLocation());
        d.item->setLocalZOrder(5);
        return;
    }
}

void SceneBermain08::onTouchEnded(eng::Touch*, eng::Event*) {
    for (int k = 0; k < kKinds; ++k) {
        games::Drag& d = drag[k];
        if (!d.dragging) continue;
        const eng::Rect box = d.item->getBoundingBox();
        for (Anak& a : anak) {
            // Only a child on the path takes things: not one still waiting above the screen or
            // already gone below it.
            const eng::Rect body = a.sprite->getBoundingBox();
            if (!a.sprite->isVisible() || body.minY() > kDesignHeight || body.maxY() < 0) continue;
            // A filled slot passes over this child, so an overlapping child further on in the
            // array can still take the item. A free slot settles the matter: the item is either
            // served or sent back.
            if (!body.intersects(box) || a.slot[k]->getTag() == 0) continue;
            if (a.want1Kind != k + 1 && a.want2Kind != k + 1) {
                d.sendBack(0.5f, nullptr);
            } else {
                serve(k, a);
            }
            return;
        }
        d.sendBack(0.5f, nullptr);
        return;
    }
}

// Expects a kind the child wants, a free slot for it and an active drag of that kind. It moves the
// item from the drag to the tray and updates both the child's state and the container's stock.
void SceneBermain08::serve(int kind, Anak& a) {
    const bool one = a.wants == 1;
    // The kind of the other want, or 0 if there is none. It decides the drink's side of the tray:
    // with rice the drink stands at 130 and the rice at 80, with a pudding the drink moves to 80
    // and the pudding takes 130.
    const int other = a.want1Kind == kind + 1 ? a.want2Kind : a.want1Kind;
    eng::Sprite* slot = a.slot[kind];
    switch (kind) {
        case 0:
            slot->setPosition(one ? 100 : 80, 100);
            OrvikAudio::playEffect("sfx/taruh", false);
            break;
        case 1:
            slot->setPosition(one ? 100 : (other == 3 ? 80 : 130), 110);
            break;
        default:
            slot->setPosition(one ? 100 : 130, 100);
            break;
    }
    // With two wants the first serving leaves 1, so the balloon stays up. The sound is chosen by
    // look because the tag may already be 0 from that first serving.
    if (--a.wantsLeft == 0) {
        a.balloon->setVisible(false);
        a.want1->setVisible(false);
        a.want2->setVisible(false);
        OrvikAudio::playEffect(("sfx/senang" + std::to_string(a.look + 1)).c_str(), false);
    }
    // Served from the first thing it wanted on, also while a second want is still open.
    a.sprite->setTag(0);
    slot->setTag(0);
    slot->setVisible(true);

    games::Drag& d = drag[kind];
    d.item->setVisible(false);
    // Served items are only hidden, and they lie where they were dropped. When the last one goes,
    // the fourth for rice or the sixth for the others, all return to their home spots, so
    // onTouchBegan has a visible item to find.
    if (--itemsLeft[kind] == 0) {
        for (int i = 0; i < kFullCount[kind]; ++i) {
            items[kind][i]->setPosition(kHomes[kind][i].x + offset_, kHomes[kind][i].y);
            items[kind][i]->setVisible(true);
        }
        itemsLeft[kind] = kFullCount[kind];
    }
    // Last, because d.item is still needed above.
    d.release();
}

eng::Ref<eng::SpriteFrame> SceneBermain08::getSpriteFrameSedih(int look) {
    return games::stillFrame(lookPicture(look, 1));
}

eng::Ref<eng::SpriteFrame> SceneBermain08::getSpriteFrameSenyum(int look) {
    return games::stillFrame(lookPicture(look, 2));
}

// count must not be negative: the cast would turn it into a huge length.
void SceneBermain08::shuffle(int* values, int count) {
    GlobalVar::shuffle(values, static_cast<unsigned>(count));
}

// kind must be 1 to 3. The 0 that stands for no second want would read before the table, so
// generateAnak skips the call in that case.
eng::Ref<eng::SpriteFrame> SceneBermain08::kindFrame(int kind) const {
    return games::stillFrame(kKindPicture[kind - 1]);
}
