/*
 * Runs a sorting game as a loop of turns: mulai() walks the current child down to stop_,
 * animHenti() halts it there, and the drop in onTouchEnded() leads back to mulai() or ends the
 * game. The turns are chained through delayed actions, and frozen keeps touches out while they
 * play. current picks both the child and its entry in kinds, so it must not change between a
 * child's arrival and the end of its drop. Sides are compared by tag: init() tags the areas,
 * generateAnak() the children.
 */
#include "scenes/games/SceneBermain10.h"

#include <algorithm>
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

// Kind 1 to 4 are the boys ("Putra"), 5 to 8 the girls ("Putri"); each has three walking pictures,
// the third of which is also its standing picture.
std::string kindStem(int kind) {
    if (kind < 1 || kind > 7) kind = 8;
    // The picture number starts again at 1 for the girls: kind 4 gives Putra4, kind 5 gives (5 -
    // 1) % 4 + 1 = 1 and so Putri1, kind 8 gives Putri4.
    return std::string("SceneBermain10/AniAnak") + (kind <= 4 ? "Putra" : "Putri") +
           std::to_string((kind - 1) % 4 + 1);
}

// The step digit follows the kind's own digit directly: kind 6 at step 3 gives
// SceneBermain10/AniAnakPutri23.png.
std::string walkingPicture(int kind, int step) {
    return kindStem(kind) + std::to_string(step) + ".png";
}

// side is a tag, kPutra or kPutri, and also the digit in the file name, so the two constants must
// keep matching the names of the pictures.
std::string iconPicture(const char* state, int side) {
    return "SceneBermain10/Icon" + std::string(state) + std::to_string(side) + ".png";
}

// The hint arrows stand above the children; a child in the finger is lifted above them while it is
// dragged and goes back to its resting z when it is let go.
constexpr int kArrowZ = 10;
constexpr int kChildZ = 0;
constexpr int kDraggedChildZ = kArrowZ + 1;

}  // namespace

eng::Ref<eng::Scene> SceneBermain10::scene() {
    return frame::makeScene<SceneBermain10>();
}

bool SceneBermain10::init() {
    if (!Layer::init()) return false;
    frame::initLayer(this, [this] { ButtonBackCallback(back_); });
    offset_ = GlobalVar::relativeSize.width;
    frozen = lastDropRight = false;
    drag = {};
    nextScene = 0;
    current = -1;
    for (int& k : kinds) k = -1;
    stop_ = {offset_ + 530, 376};

    // The placer adds no offset, so the x values carry their own: none keeps a picture by the left
    // edge, one offset_ keeps it with the middle, two keep it by the right edge.
    const games::Placer put{this, 0};
    background_ = put("SceneBermain10/BackgroundBermain10.png", offset_ + 512, 384);
    sprites_[kAreaPutra] = put("SceneBermain10/AreaPutra.png", 2 * offset_ + 840, 384);
    sprites_[kAreaPutra]->setTag(kPutra);
    sprites_[kIconPutra] = put("SceneBermain10/IconNormal1.png", offset_ + 952, 635);
    sprites_[kAreaPutri] = put("SceneBermain10/AreaPutri.png", 184, 384);
    sprites_[kAreaPutri]->setTag(kPutri);
    sprites_[kIconPutri] = put("SceneBermain10/IconNormal2.png", offset_ + 75, 634);
    sprites_[kAreaPutra]->setName("areaPutra");
    sprites_[kAreaPutri]->setName("areaPutri");
    sprites_[kIconPutra]->setName("iconPutra");
    sprites_[kIconPutri]->setName("iconPutri");
    // The children start without a picture; generateAnak() gives them one. They wait straight
    // above stop_, at the same x, so the walk in mulai() goes straight down.
    for (int i = 0; i < kChildren; ++i) {
        auto c = eng::Sprite::create();
        c->setPosition(offset_ + 530, 960);
        c->setName("child" + std::to_string(i));
        sprites_[kFirstChild + i] = add(c, kChildZ);
    }

    back_ = games::addBackButtonOfTwoPictures(this, [this] { ButtonBackCallback(back_); });

    for (int n = 0; n < kChildren; ++n) games::draggable({child(n)});
    games::dropTargets({sprites_[kAreaPutra], sprites_[kAreaPutri]});
    playOpening();
    return true;
}

void SceneBermain10::playOpening() {
    games::openingCommon(kRow, back_);
    frozen = true;
    generateAnak();

    sprites_[kIconPutra]->setScale(0);
    sprites_[kIconPutra]->runAction(seq(delay(0.5f), backOut(scaleTo(0.5f, 1))));
    sprites_[kIconPutri]->setScale(0);
    sprites_[kIconPutri]->runAction(seq(delay(0.7f), backOut(scaleTo(0.5f, 1))));

    frame::afterDelay(this, 2.1f, [this] { afterOpening(); });
    frame::addNativeAd(this);
}

void SceneBermain10::afterOpening() {
    frozen = false;
    CustomVar::playVoiceSFX("game10tag2");
    // mulai() sets frozen again at once, so touches stay off until the first child has stopped.
    mulai();

    // Two arrows either side of the waiting child show the two ways it can go: each in the gap
    // between the child and an area, wobbling towards the child, and smaller where the gap is
    // narrow (4:3, 5:4) so that it never lies over the area it points to.
    constexpr float kChildHalfWidth = 55, kWobble = 30, kRoom = 8;
    // Row 0 runs from the right edge of the girls' area to the child, row 1 from the child to the
    // left edge of the boys' area.
    const float gapEdges[2][2] = {
        {screen::pictureBox(*sprites_[kAreaPutri]).maxX(), stop_.x - kChildHalfWidth},
        {stop_.x + kChildHalfWidth, screen::pictureBox(*sprites_[kAreaPutra]).minX()}};
    for (int side = 0; side < 2; ++side) {
        auto arrow = OrvikRes::createSprite("SceneBermain10/ButtonArah.png");
        const float gap = gapEdges[side][1] - gapEdges[side][0];
        const float width = screen::pictureBox(*arrow).size.width;
        // Its picture and its wobble, both scaled, within the gap.
        const float scale = std::clamp((gap - 2 * kRoom) / (width + kWobble), 0.3f, 1.0f);
        const float wobble = (side == 0 ? kWobble : -kWobble) * scale;
        arrow->setScale(scale);
        // Half the wobble is taken off so that the swing as a whole is centred in the gap: with
        // edges 100 and 200 and a wobble of 20, the arrow starts at 140, swings to 160 and
        // averages 150.
        arrow->setPosition((gapEdges[side][0] + gapEdges[side][1] - wobble) / 2, stop_.y);
        arrow->setFlippedX(side == 0);
        arrow->setOpacity(0);
        arrow->setName(side == 0 ? "arrowLeft" : "arrowRight");
        // The arrow is fully visible after 1.75 + 0.25 = 2 seconds, just as the walk begun by
        // mulai() above ends.
        add(arrow, kArrowZ)
            ->runAction(
                seq(delay(1.75f), fadeIn(0.25f), callN([wobble](eng::Node* n) {
                        // An endless action would never let the sequence go on, so it is started
                        // beside the sequence and not as a step of it.
                        n->runAction(forever(seq(moveBy(0.25f, {wobble, 0}), moveBy(0.25f, {-wobble, 0}))));
                    }),
                    delay(3.0f), callN([](eng::Node* n) {
                        // Ends the endless wobble. The fade has to start after this call, or it
                        // would be stopped as well.
                        n->stopAllActions();
                        n->runAction(fadeOut(0.25f));
                    })));
    }
}

void SceneBermain10::unfreeze() {
    frozen = false;
}

void SceneBermain10::ButtonBackCallback(eng::MenuItem*) {
    games::backPressed(*this);
}

void SceneBermain10::playClosing() {
    games::closeGame(*this);
}

void SceneBermain10::afterClosing() {
    games::leaveCommon(*this);
}

void SceneBermain10::generateAnak() {
    for (int i = 0; i < 8; ++i) kinds[i] = i;
    shuffle(kinds, 8);
    // The repeats keep the shuffled order: if kinds[0] is 5, children 0, 8 and 16 are all of kind
    // 6. Each kind therefore comes two or three times, and the number of boys lies between 8 and
    // 12.
    for (int i = 0; i < 8; ++i) kinds[8 + i] = kinds[i];
    for (int i = 0; i < 4; ++i) kinds[16 + i] = kinds[i];
    for (int i = 0; i < kChildren; ++i) {
        const int kind = kinds[i] + 1;
        eng::Sprite* c = child(i);
        c->initWithSpriteFrame(getSpriteFrame(kind));
        // The walking pictures loop from here on, even while the child still waits above the
        // screen; animHenti() ends the loop.
        c->runAction(forever(getAnimateAnak(kind)));
        c->setTag(kind <= 4 ? kPutra : kPutri);
    }
}

void SceneBermain10::shuffle(int* values, int count) {
    GlobalVar::shuffle(values, static_cast<unsigned>(count));
}

void SceneBermain10::mulai() {
    frozen = true;
    ++current;
    // After the twentieth right drop current becomes 20, which is no child. frozen is already set,
    // so nothing can be picked up while the game closes.
    if (current > kChildren - 1) {
        nextScene = 1;
        GlobalVar::resultsType = 1;
        playClosing();
        return;
    }
    walkingSound = OrvikAudio::playEffect("sfx/jalan_sandal", true);
    // Both icons go back to normal, whichever one the last turn changed.
    OrvikRes::initSprite(sprites_[kIconPutra], iconPicture("Normal", kPutra).c_str());
    OrvikRes::initSprite(sprites_[kIconPutri], iconPicture("Normal", kPutri).c_str());
    // One call for both: stopping the child's actions ends this sequence too.
    child(current)->runAction(seq(moveTo(2.0f, stop_), call([this] {
                                      animHenti();
                                      unfreeze();
                                  })));
}

void SceneBermain10::animHenti() {
    OrvikAudio::stop(static_cast<int>(walkingSound));
    eng::Sprite* c = child(current);
    // The walking loop must end before the standing picture is set, or its next step would replace
    // that picture.
    c->stopAllActions();
    c->setSpriteFrame(getSpriteFrameHenti(kinds[current] + 1));
    const int side = c->getTag();
    OrvikRes::initSprite(sprites_[side == kPutra ? kIconPutra : kIconPutri],
                         iconPicture("Kedip", side).c_str());
}

void SceneBermain10::soundBenarSalah() {
    // Runs half a second after the drop, so onTouchEnded() has to set lastDropRight before it
    // schedules this call.
    if (lastDropRight) {
        games::playRightVoice();
    } else {
        games::playWrongVoice();
    }
}

bool SceneBermain10::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (frozen) return false;
    // current is -1 before the first child and 20 after the last; child(20) would read past the
    // end of the table.
    if (current >= 0 && current < kChildren &&
        child(current)->getBoundingBox().containsPoint(touch->getLocation()))
        drag.pickUp(child(current), current, kDraggedChildZ);
    // A touch that misses the child is accepted too; the move and end handlers then do nothing,
    // because drag.dragging is false.
    return true;
}

void SceneBermain10::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (drag.dragging) drag.follow(touch->getLocation());
}

void SceneBermain10::onTouchEnded(eng::Touch*, eng::Event*) {
    if (!drag.dragging) return;
    drag.release();
    eng::Sprite* c = child(current);
    c->setLocalZOrder(kChildZ);
    bool hitArea = false;
    for (int place : {kAreaPutra, kAreaPutri}) {
        eng::Sprite* area = sprites_[place];
        if (!c->getBoundingBox().intersects(area->getBoundingBox())) continue;
        hitArea = true;
        // Stays set through the hop: after a right drop mulai() keeps it until the next child has
        // arrived, after a wrong one the game closes.
        frozen = true;
        OrvikAudio::playEffect("sfx/jalan_masjid1", false);
        // The child hops through its area and off the edge of the screen.
        c->setPosition(area->getPosition() + eng::Vec2{0, 16});
        // From the boys' area at 2 * offset_ + 840 the hop ends at 3 * offset_ + 1140, from the
        // girls' at 184 it ends at -116 - offset_; both lie outside the picture.
        const float away = place == kAreaPutra ? offset_ + 300 : -(offset_ + 300);
        c->runAction(jumpBy(1.0f, {away, 0}, 10, 5));
        const int side = c->getTag();
        if (side == area->getTag()) {
            lastDropRight = true;
            OrvikAudio::playEffect(side == kPutra ? "sfx/adik_cowok_ya" : "sfx/kakak_cewek_ya", false);
            OrvikRes::initSprite(sprites_[side == kPutra ? kIconPutra : kIconPutri],
                                 iconPicture("Benar", side).c_str());
            // Runs on the layer, not on the child. The next child is called after 0.5 + 1.0 = 1.5
            // seconds, when the one-second hop is over.
            runAction(seq(delay(0.5f), call([this] { soundBenarSalah(); }), delay(1.0f),
                          call([this] { mulai(); })));
        } else {
            lastDropRight = false;
            // The sad icon belongs to the area that was hit, not to the child's own side: a boy
            // dropped on the girls' area changes the girls' icon.
            if (side == kPutra) {
                OrvikAudio::playEffect("sfx/marah6", false);
                OrvikRes::initSprite(sprites_[kIconPutri], "SceneBermain10/IconSedih2.png");
            } else {
                OrvikAudio::playEffect("sfx/marah1", false);
                OrvikRes::initSprite(sprites_[kIconPutra], "SceneBermain10/IconSedih1.png");
            }
            nextScene = 1;
            GlobalVar::resultsType = 2;
            runAction(seq(delay(0.5f), call([this] { soundBenarSalah(); }), delay(1.5f),
                          call([this] { playClosing(); })));
        }
    }
    if (!hitArea) {
        // Touches stay off while the child glides back, so it can't be picked up again before it
        // stands at stop_.
        frozen = true;
        drag.sendBack(moveTo(0.5f, stop_), [this] { unfreeze(); });
    }
}

eng::Ref<eng::Animate> SceneBermain10::getAnimateAnak(int kind) {
    return games::numberedAnimation(kindStem(kind), {1, 2, 3}, 0.2f);
}

eng::Ref<eng::SpriteFrame> SceneBermain10::getSpriteFrame(int kind) {
    return games::stillFrame(walkingPicture(kind, 1));
}

eng::Ref<eng::SpriteFrame> SceneBermain10::getSpriteFrameHenti(int kind) {
    return games::stillFrame(walkingPicture(kind, 3));
}
