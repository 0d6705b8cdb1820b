/*
 * Sets up the wash basin and lets the tube be dragged to a brush. onTouchBegan() picks the tube
 * up, onTouchMoved() carries it, and onTouchEnded() either sends it home or calls squeezeOnto(),
 * which plays the squeezing and then closes the screen. The chosen child is written to
 * CustomVar::indexGosokGigi, which the brushing screen reads and which init() reads again on
 * return to hide that child. While frozen is set, touches are refused, so the opening, the tube's
 * flight home and the squeezing run undisturbed.
 */
#include "scenes/games/SceneBermain02A.h"

#include <string>

#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/frame/SceneFrame.h"
#include "app/res/OrvikRes.h"
#include "eng/action/Actions.h"
#include "eng/director/Director.h"
#include "scenes/games/GameKit.h"
#include "scenes/games/SceneBermain02B.h"

using namespace eng::act;

namespace {

// These values index child_ and are also stored in CustomVar::indexGosokGigi, where the brushing
// screen compares with 1 to find the brother. Change them only together with that test.
constexpr int kSister = 0, kBrother = 1;

// The face pictures: "SceneBermain02A/AniKarakterKakakCewekBermain02" + n + ".png".
std::string faceStem(int who) {
    // Of the numbered pictures, 1 and 2 make up the normal animation, 3 is shown while the tube is
    // held and 4 once the child has been chosen.
    return std::string("SceneBermain02A/AniKarakter") + (who == kBrother ? "AdikCowok" : "KakakCewek") +
           "Bermain02";
}

eng::Ref<eng::SpriteFrame> face(int who, int n) {
    return games::stillFrame(faceStem(who) + std::to_string(n) + ".png");
}

const char* nameOf(int who) {
    return who == kBrother ? "Cowok" : "Cewek";
}

// A nod: down and up twice.
eng::Ref<eng::Sequence> nod() {
    // The moves cancel out and last 2 s, the time after which onTouchBegan() lets the faces react
    // again. Face and head are separate sprites and each gets its own nod, started together so
    // that they stay aligned.
    return seq(moveBy(0.5f, {0, -10}), moveBy(0.5f, {0, 10}), moveBy(0.5f, {0, -10}), moveBy(0.5f, {0, 10}));
}

}  // namespace

eng::Ref<eng::Scene> SceneBermain02A::scene() {
    return frame::makeScene<SceneBermain02A>();
}

bool SceneBermain02A::init() {
    if (!Layer::init()) return false;
    frame::initLayer(this, [this] { ButtonBackCallback(back_); });
    offset_ = GlobalVar::relativeSize.width;
    frozen = false;
    nextScene = 0;
    drag = {};
    hit = false;
    bBebek = bAnak = true;

    const games::Placer put{this, offset_};
    auto faceSprite = [this](int who, float x, float y) {
        auto s = eng::Sprite::create();
        s->initWithSpriteFrame(getSpriteFrameNormal(who));
        s->setPosition(x + offset_, y);
        s->setName(std::string("face") + nameOf(who));
        return add(s);
    };

    put("SceneBermain02A/BackgroundBermain02.png", 512, 384);
    Child& sister = child_[kSister];
    Child& brother = child_[kBrother];
    brother.body = put("SceneBermain02A/KarakterAdikCowokBermain02Badan.png", 257, 146);
    brother.head = put("SceneBermain02A/KarakterAdikCowokBermain02Kepala.png", 257, 472);
    sister.body = put("SceneBermain02A/KarakterKakakCewekBermain02Badan.png", 758, 144);
    sister.head = put("SceneBermain02A/KarakterKakakCewekBermain02Kepala.png", 758, 399);
    sister.face = faceSprite(kSister, 757, 397);
    brother.face = faceSprite(kBrother, 257, 398);
    put("SceneBermain02A/ForegroundBermain02.png", 512, 62);
    duck_ = put("SceneBermain02A/Bebek.png", 57, 106);
    duck_->setName("duck");
    games::comeInside(duck_);

    // Invisible touch areas over the faces (the heads' pictures are larger than the faces).
    for (int who : {kSister, kBrother}) {
        Child& c = child_[who];
        const eng::Vec2 shift = who == kSister ? eng::Vec2{0, -20} : eng::Vec2{-20, -100};
        // The area takes its place from the head: the sister's lies 20 below the head's centre,
        // the brother's 20 to the left and 100 below. It is transparent through its opacity and
        // keeps its visible flag, because onTouchBegan() uses that flag to tell whether the child
        // is still here.
        c.faceArea = add(OrvikRes::createSprite("SceneBermain14/Trans.png"));
        c.faceArea->setPosition(c.head->getPosition() + shift);
        c.faceArea->setOpacity(0);
        c.faceArea->setName(std::string("faceArea") + nameOf(who));
    }

    // The paste on a brush grows out from the tube's end along the bristles: to the left on the
    // sister's brush, to the right on the brother's.
    auto brushWithPaste = [&](int who, const char* brush, eng::Vec2 at, eng::Vec2 pasteAt) {
        Child& c = child_[who];
        c.brush = put(brush, at.x, at.y);
        c.brush->setName(std::string("brush") + nameOf(who));
        c.paste = put("SceneBermain02A/OdolSikat.png", pasteAt.x, pasteAt.y);
        c.paste->setAnchorPoint(who == kSister ? eng::Vec2{1, 0.5f} : eng::Vec2{0, 0.5f});
        // No paste is seen at first; squeezeOnto() stretches it to full width from the anchored
        // end.
        c.paste->setScaleX(0);
        c.paste->setFlippedX(who == kSister);
        c.paste->setName(std::string("paste") + nameOf(who));
        // An unseen twin at the same point as the paste; squeezeOnto() reads its position to place
        // the tube.
        c.sparePaste = put("SceneBermain02A/OdolSikat.png", pasteAt.x, pasteAt.y);
        c.sparePaste->setOpacity(0);
    };
    brushWithPaste(kSister, "SceneBermain02A/SikatCewek.png", {722, 119}, {679, 153});
    brushWithPaste(kBrother, "SceneBermain02A/SikatCowok.png", {305, 119}, {343, 149});

    tube_ = put("SceneBermain02A/Odol.png", 962, 93);
    tube_->setName("tube");
    games::comeInside(tube_);
    // The hand starts below the tube's cap, high enough for its bob to stay on screen.
    handStart_ = tube_->getPosition() + eng::Vec2{30, -29};
    hand_ = games::addHintHand(this, handStart_);
    hand_->setVisible(false);
    hand_->setName("hand");

    // Coming back from the brushing screen: the child who has brushed has gone.
    const int done = CustomVar::indexGosokGigi;
    // Any other value, such as the -1 set when the whole game is finished, leaves both children in
    // place. Hiding the brush also takes it out of the drop test in onTouchEnded().
    if (done == kSister || done == kBrother) {
        const Child& c = child_[done];
        for (eng::Sprite* s : {c.body, c.head, c.face, c.faceArea, c.brush, c.paste, c.sparePaste})
            s->setVisible(false);
    }

    back_ = games::addBackButton(this, [this] { ButtonBackCallback(back_); });

    games::pressable({duck_, child_[kSister].faceArea, child_[kBrother].faceArea});
    games::draggable({tube_});
    games::dropTargets({child_[kSister].brush, child_[kBrother].brush});
    playOpening();
    return true;
}

void SceneBermain02A::playOpening() {
    frozen = true;
    games::playOpeningMusic(kRow.music);
    // Only the first visit has the spoken task and the hand, which travels from the tube to the
    // sister's brush and then to the brother's, over and over. The brushing screen raises the
    // count, so on return it is no longer 0 and the hand stays hidden.
    if (CustomVar::jumlahGosokGigi == 0) {
        CustomVar::playVoiceSFX(kRow.firstQuest);
        hand_->setVisible(true);
        hand_->runAction(forever(seq(games::handTrip(handStart_, {679 + offset_, 83}, 1, 0.2f, 0.2f),
                                     games::handTrip(handStart_, {413 + offset_, 79}, 1, 0.2f, 0.2f))));
    }
    games::enterBackButton(back_, kRow.backEntry);
    // Started for a hidden child too; its face simply is not seen.
    for (int who : {kSister, kBrother}) startNormal(who);
    frame::afterDelay(this, 1, [this] { afterOpening(); });
    frame::addNativeAd(this);
}

void SceneBermain02A::afterOpening() {
    frozen = false;
}

void SceneBermain02A::unfreeze() {
    frozen = false;
}

void SceneBermain02A::ButtonBackCallback(eng::MenuItem*) {
    games::backPressed(*this);
}

void SceneBermain02A::playClosing() {
    games::closeGame(*this);
}

void SceneBermain02A::afterClosing() {
    if (nextScene == 0) {
        // The map without an interstitial: the game is only half done.
        games::leaveToMap(*this, false);
    } else {
        frame::leave(this, nextScene == 1 ? &SceneBermain02B::scene : nullptr,
                     games::gameLeaving<SceneBermain02A>());
    }
}

bool SceneBermain02A::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (frozen) return false;
    const eng::Vec2 p = touch->getLocation();

    if (tube_->getBoundingBox().containsPoint(p)) {
        games::hideHint(hand_);
        // Both children look at the tube while it is held. Their loops must stop first, or the
        // next step of the animation would replace this picture.
        for (int who : {kSister, kBrother}) {
            stopNormal(who);
            child_[who].face->setSpriteFrame(getSpriteFrameSentuhOdol(who));
        }
        drag.pickUp(tube_, 0, tube_->getLocalZOrder());
    } else if (bBebek && duck_->getBoundingBox().containsPoint(p)) {
        OrvikAudio::playEffect("sfx/mainan", false);
        bBebek = false;
        // The two scalings take 1.5 s together, the same time after which the duck may react
        // again.
        duck_->runAction(seq(bounceOut(scaleTo(0.8f, 1.3f)), sineOut(scaleTo(0.7f, 1))));
        frame::afterDelay(this, 1.5f, [this] { bBebekFinish(); });
    }

    // Runs for each accepted touch, also one that has just taken the tube or the duck. The sister
    // is tested first, and only one face nods at a time, since both share bAnak.
    for (int who : {kSister, kBrother}) {
        Child& c = child_[who];
        // The gone child's area stays behind, hidden; it is not a face any more.
        if (!bAnak || !c.faceArea->isVisible() || !c.faceArea->getBoundingBox().containsPoint(p)) continue;
        bAnak = false;
        OrvikAudio::playEffect(who == kSister ? "sfx/hem_hem1" : "sfx/hem_hem2", false);
        c.face->runAction(nod());
        c.head->runAction(nod());
        frame::afterDelay(this, 2, [this] { banakFinish(); });
        break;
    }
    return true;
}

void SceneBermain02A::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (frozen || !drag.dragging) return;
    drag.follow(touch->getLocation());
}

void SceneBermain02A::onTouchEnded(eng::Touch*, eng::Event*) {
    if (frozen || !drag.dragging) return;
    int chosen = -1;
    for (int who : {kSister, kBrother}) {
        Child& c = child_[who];
        // stopNormal() comes before startNormal() so that no second loop is started beside a
        // running one. If the tube then proves to be on this child's brush, squeezeOnto() stops
        // the new loop again.
        stopNormal(who);
        c.face->setSpriteFrame(getSpriteFrameNormal(who));
        startNormal(who);
        // The boxes only have to overlap, and the sister is tested first: a tube touching both
        // brushes counts as hers.
        if (c.brush->isVisible() && tube_->getBoundingBox().intersects(c.brush->getBoundingBox())) {
            chosen = who;
            break;
        }
    }
    if (chosen >= 0) {
        squeezeOnto(chosen);
    } else {
        // After a miss, touches stay refused for the 0.5 s of the tube's way home; its arrival
        // calls unfreeze().
        frozen = true;
        drag.sendBack(
            moveTo(0.5f, drag.returnPoint), [this] { unfreeze(); }, nullptr);
    }
    // Comes after both branches, which have by then built the tube's way home from
    // drag.returnPoint.
    drag.release();
}

void SceneBermain02A::squeezeOnto(int who) {
    Child& c = child_[who];
    frozen = true;
    hit = true;
    OrvikAudio::playEffect(who == kSister ? "sfx/kakak_cewek_ya" : "sfx/adik_cowok_ya", false);
    nextScene = 1;
    // Stored before the screen closes: the next screen chooses its brush by it.
    CustomVar::indexGosokGigi = who;

    const bool sister = who == kSister;
    // The tube jumps to the start of the paste and later moves the way the paste grows. Before
    // offset_ is added, the sister's goes from (644, 203) to 574 and the brother's from (403, 199)
    // to 473.
    tube_->setPosition(c.sparePaste->getPosition() + (sister ? eng::Vec2{-35, 50} : eng::Vec2{60, 50}));
    // The tube turns until 0.5 s, moves along the brush until 1.5 s and is home at 2.0 s; then the
    // screen closes.
    tube_->runAction(seq(rotateTo(0.5f, sister ? 180 : -70), call([this] { soundOdol(); }),
                         moveBy(1, {sister ? -70.f : 70.f, 0}),
                         spawn(rotateTo(0.5f, 0), moveTo(0.5f, drag.returnPoint)),
                         call([this] { unfreeze(); }), call([this] { playClosing(); })));
    stopNormal(who);
    c.face->setSpriteFrame(getSpriteFrameBenar(who));
    // The wait of 0.5 s matches the tube's turn and the 1 s of growth its move, so paste and tube
    // advance together. Change these times in both sequences.
    c.paste->runAction(seq(delay(0.5f), scaleTo(1, 1, 1)));
}

void SceneBermain02A::onTouchCancelled(eng::Touch* touch, eng::Event* event) {
    onTouchEnded(touch, event);
}

void SceneBermain02A::startNormal(int who) {
    Child& c = child_[who];
    // The handle is kept so that stopNormal() can end this loop alone. Starting again without
    // stopping would overwrite it and leave the older loop running with no handle to stop it.
    c.normal = forever(AnimateNormal(who));
    c.face->runAction(c.normal);
}

// Only the face's picture animation stops: a nod under way goes on, so the face stays on its head.
void SceneBermain02A::stopNormal(int who) {
    Child& c = child_[who];
    // A null handle means that no loop runs, so a second stop does nothing, as when the tube is
    // let go after onTouchBegan() has already stopped both faces.
    if (c.normal) c.face->stopAction(c.normal.get());
    c.normal = nullptr;
}

void SceneBermain02A::soundOdol() {
    OrvikAudio::playEffect("sfx/odol", false);
}

void SceneBermain02A::bBebekFinish() {
    bBebek = true;
}

void SceneBermain02A::banakFinish() {
    bAnak = true;
}

eng::Ref<eng::Animate> SceneBermain02A::AnimateNormal(int who) {
    if (who == kBrother)
        return games::numberedAnimation(faceStem(who), {1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 2}, 0.2f);
    return games::numberedAnimation(faceStem(who), {1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1}, 0.2f);
}

eng::Ref<eng::SpriteFrame> SceneBermain02A::getSpriteFrameNormal(int who) {
    return face(who, 1);
}

eng::Ref<eng::SpriteFrame> SceneBermain02A::getSpriteFrameSentuhOdol(int who) {
    return face(who, 3);
}

eng::Ref<eng::SpriteFrame> SceneBermain02A::getSpriteFrameBenar(int who) {
    return face(who, 4);
}
