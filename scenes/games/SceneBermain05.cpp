/*
 * Sorts things into two containers by dragging, comparing the tag of the thing with the tag of the
 * container. A touch picks a thing up, moving carries it, and lifting the finger either hands it
 * to drop or sends it back to where it lay. The flag frozen closes the game to touches while
 * something is in flight, and each path that sets it must see to clearing it unless the game is
 * over. drop keeps the score and decides between going on, winning and failing.
 */
#include "scenes/games/SceneBermain05.h"

#include <string>

#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/frame/SceneFrame.h"
#include "app/res/OrvikRes.h"
#include "eng/action/Actions.h"
#include "eng/focus/Focus.h"

using namespace eng::act;

namespace {

struct Thing {
    eng::Vec2 at;
    // Equals the tag of the container the thing belongs in: kTagTas (1) or kTagEmber (2).
    int tag;
};
// Where each thing lies and where it belongs: ten school things, six toys.
constexpr Thing kThings[SceneBermain05::kObjects] = {
    {{846, 568}, 2}, {{458, 538}, 1}, {{149, 489}, 1}, {{325, 415}, 1}, {{264, 558}, 2}, {{647, 555}, 1},
    {{275, 282}, 2}, {{111, 189}, 1}, {{887, 440}, 1}, {{590, 279}, 1}, {{621, 431}, 1}, {{459, 374}, 2},
    {{725, 243}, 2}, {{774, 367}, 1}, {{126, 332}, 1}, {{927, 225}, 2},
};

// A thing's name doubles as its state: onTouchBegan picks up only things named touchable, and drop
// renames them for good.
constexpr const char* kTouchable = "touchable";
constexpr const char* kUntouchable = "untouchable";

}  // namespace

eng::Ref<eng::Scene> SceneBermain05::scene() {
    return frame::makeScene<SceneBermain05>();
}

bool SceneBermain05::init() {
    if (!Layer::init()) return false;
    frame::initLayer(this, [this] { ButtonBackCallback(back_); });
    offset_ = GlobalVar::relativeSize.width;
    frozen = false;
    nextScene = 0;
    benar = salah = 0;
    idQuest.reset();
    drag = {};

    const games::Placer put{this, offset_};
    put("SceneBermain05/BackgroundBermain05.png", {512, 384});
    tas_ = put("SceneBermain05/TasSekolah.png", {402, 142});
    tas_->setTag(kTagTas);
    tas_->setName("tas");
    ember_ = put("SceneBermain05/Ember.png", {677, 90});
    ember_->setTag(kTagEmber);
    ember_->setName("ember");
    for (int i = 0; i < kObjects; ++i) {
        // Entry i of kThings goes with picture i + 1, so the table must stay in the order of the
        // numbered pictures.
        benda_[i] = put("SceneBermain05/Benda" + std::to_string(i + 1) + ".png", kThings[i].at);
        benda_[i]->setTag(kThings[i].tag);
        benda_[i]->setName(kTouchable);
    }
    // The fronts of both containers are separate pictures at the same positions, drawn above order
    // 0. A thing that has been dropped gets order 0 and so appears to be inside.
    put("SceneBermain05/EmberDepan.png", {677, 90}, 2);
    put("SceneBermain05/TasSekolahDepan.png", {402, 142}, 2);
    hand_ = games::addHintHand(this, {189 + offset_, 439}, 0, 3);
    hand_->setName("hand");
    hand_->setVisible(false);

    back_ = games::addBackButton(this, [this] { ButtonBackCallback(back_); });

    for (eng::Sprite* thing : benda_) games::draggable({thing});
    games::dropTargets({tas_, ember_});
    playOpening();
    return true;
}

void SceneBermain05::playOpening() {
    frozen = true;
    games::openingCommon(kRow, back_);
    // Touches are accepted after 1 second, the second prompt follows at 2.1 seconds. The game can
    // thus already be in play when the prompt is due.
    runAction(seq(delay(1.0f), call([this] { afterOpening(); }), delay(1.1f), call([this] { vQuest(); })));
    frame::addNativeAd(this);
}

void SceneBermain05::afterOpening() {
    frozen = false;
    // From a school thing to the bag, then from a toy to the bucket, again and again.
    const eng::Vec2 bag{402 + offset_, 142}, bucket{677 + offset_, 90};
    const eng::Vec2 toy{846 + offset_, 528}, start{189 + offset_, 439};
    hand_->setVisible(true);
    hand_->runAction(forever(
        seq(games::handTrip(toy, bag, 1.0f, 0.4f, 0.4f), games::handTrip(start, bucket, 1.0f, 0.4f, 0.4f))));
}

void SceneBermain05::unfreeze() {
    frozen = false;
}

void SceneBermain05::vQuest() {
    idQuest.play("game5tag2");
}

void SceneBermain05::sBenda() {
    OrvikAudio::playEffect("sfx/taruh", false);
}

void SceneBermain05::ButtonBackCallback(eng::MenuItem*) {
    games::backPressed(*this);
}

void SceneBermain05::playClosing() {
    games::closeGame(*this);
}

void SceneBermain05::afterClosing() {
    games::leaveCommon(*this);
}

bool SceneBermain05::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (frozen) return false;
    const eng::Vec2 p = touch->getLocation();
    for (int i = 0; i < kObjects; ++i) {
        eng::Sprite* thing = benda_[i];
        // Things already put away still have their sprite on the screen, so the name is what keeps
        // them from being picked up again.
        if (thing->getName() != kTouchable || !games::hitIdle(thing, p)) continue;
        games::hideHint(hand_);
        OrvikAudio::playEffect("sfx/touch", false);
        drag.pickUp(thing, i, 3);
        break;
    }
    // The touch is claimed even when it hit nothing; the move and end handlers then find
    // drag.dragging false and do nothing.
    return true;
}

void SceneBermain05::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (frozen || !drag.dragging) return;
    drag.follow(touch->getLocation());
}

void SceneBermain05::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (frozen || !drag.dragging) return;
    // Blocks a second pick-up while this thing is still flying. A right drop clears the flag after
    // 0.75 seconds and a return clears it on arrival; when the game ends, it stays set here.
    frozen = true;
    const eng::Vec2 p = touch->getLocation();
    // The finger decides, not the thing's outline.
    for (eng::Sprite* container : {tas_, ember_}) {
        if (container->getBoundingBox().containsPoint(p)) {
            // drop reads drag.item, so the drag is released only after it.
            drop(container);
            drag.release();
            return;
        }
    }
    // Copied because the callback runs later and should not depend on what the drag holds by then.
    eng::Node* thing = drag.item;
    drag.sendBack(games::squashBack(drag.returnPoint), [this, thing] {
        thing->setLocalZOrder(0);
        unfreeze();
    });
}

// Plays the fall into the container and scores it. The caller must still hold the thing in drag
// and must have set frozen, since only the branch that goes on playing clears it.
void SceneBermain05::drop(eng::Sprite* container) {
    eng::Node* thing = drag.item;
    sBenda();
    thing->setName(kUntouchable);
    eng::focus::removeTarget(thing);  // put away for good: the keys pass it by
    const bool intoBag = container == tas_;
    // In the bag each thing falls straight down; in the bucket a random shift of roughly -40 to 40
    // spreads the toys out.
    const float dx = intoBag ? 0.0f : static_cast<float>(-40 + GlobalVar::getRandom(0, 80));
    // The thing jumps to 155 above the container's position and then sinks by 135, so it rests 20
    // above it: in the bag, 142 + 155 - 135 = 162. The change to order 0 comes between the two
    // moves, so that it arcs over the front and sinks behind it. The three timed steps take 0.75
    // seconds together, the same time after which drop allows touches again.
    thing->runAction(seq(jumpTo(0.25f, container->getPosition() + eng::Vec2{0, 155}, 150, 1),
                         callN([](eng::Node* n) { n->setLocalZOrder(0); }),
                         spawn(moveBy(0.25f, {dx, -135}), scaleTo(0.25f, 0.75f, 1.1f)),
                         backOut(scaleTo(0.25f, 0.8f))));

    if (thing->getTag() == container->getTag()) {
        ++benar;
        idQuest.cut();
        games::playRightVoice();
        // The first wrong drop ends the game, so salah is still 0 here and the sum reaches 16 with
        // the sixteenth right thing.
        if (benar + salah < kObjects) {
            frame::afterDelay(this, 0.75f, [this] { unfreeze(); });
        } else {
            endGame(1);
        }
    } else {
        ++salah;
        games::playWrongVoice();
        endGame(2);
    }
}

void SceneBermain05::endGame(int resultsType) {
    // Cancels what is still waiting on the layer itself, such as a prompt from the opening that
    // has not been spoken. The falling thing runs its actions on its own node and finishes its
    // fall.
    stopAllActions();
    games::endGame(*this, resultsType, 1.5f);
}
