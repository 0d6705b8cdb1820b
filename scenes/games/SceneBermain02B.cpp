/*
 * Lets the child rub dirty spots off the teeth with a dragged brush. Each movement of the finger
 * goes through onTouchMoved(), which looks for one dirty spot under the bristles and has cekKena()
 * fade it a little. When the last spot is gone, cekKena() ends the drag, plays the smile and
 * closes the screen. CustomVar carries the round across the two screens: indexGosokGigi tells
 * whose brush is shown, and jumlahGosokGigi, raised on each entry, tells whether the toothpaste
 * screen or the result follows.
 */
#include "scenes/games/SceneBermain02B.h"

#include <algorithm>
#include <string>

#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/frame/SceneFrame.h"
#include "app/res/OrvikRes.h"
#include "eng/action/Actions.h"
#include "eng/director/Director.h"
#include "scenes/games/GameKit.h"
#include "scenes/games/SceneBermain02A.h"

using namespace eng::act;

namespace {

// One position per spot, before offset_ is added; a larger kSpots needs further positions here.
constexpr eng::Vec2 kSpotAt[SceneBermain02B::kSpots] = {
    {453, 502}, {644, 396}, {507, 309}, {332, 336}, {531, 342}, {719, 486}, {415, 320},
    {759, 355}, {290, 284}, {212, 503}, {294, 488}, {613, 277}, {323, 403}, {195, 393},
    {527, 460}, {380, 476}, {641, 485}, {824, 495}, {823, 369}, {502, 408}, {710, 317},
    {443, 270}, {666, 335}, {252, 317}, {587, 412}};

// A spot is dirty while its tag is 1.
constexpr int kDirty = 1;
// Opacity taken off a spot by one stroke: 51 strokes clean it.
constexpr int kStroke = 5;

bool brushingTheBrother() {
    // Any value but 1, including the -1 left after a finished round, means the sister.
    return CustomVar::indexGosokGigi == 1;
}

}  // namespace

eng::Ref<eng::Scene> SceneBermain02B::scene() {
    return frame::makeScene<SceneBermain02B>();
}

bool SceneBermain02B::init() {
    if (!Layer::init()) return false;
    frame::initLayer(this, [this] { ButtonBackCallback(back_); });
    offset_ = GlobalVar::relativeSize.width;
    frozen = false;
    nextScene = 0;
    drag = {};
    brushed = false;
    // Here and in brushSound, -1 stands for none; spot indices start at 0.
    current = -1;
    clean = 0;
    brushSound = -1;

    const games::Placer put{this, offset_};
    put("SceneBermain02A/BackgroundBermain02.png", 512, 384);
    put("SceneBermain02A/ForegroundBermain02.png", 512, 62);
    panel_ = put("SceneBermain02B/PanelGigiBuka.png", 534, 344);
    panel_->setName("panel");
    for (int n = 0; n < kSpots; ++n) {
        // The four pictures take turns: spots 0 to 3 use 1 to 4, and spot 4 starts again with 1.
        const std::string picture = "SceneBermain02B/Kotor" + std::to_string(n % 4 + 1) + ".png";
        spots_[n] = put(picture.c_str(), kSpotAt[n].x, kSpotAt[n].y);
        spots_[n]->setTag(kDirty);
        spots_[n]->setName("spot" + std::to_string(n));
    }
    // The brush of the child chosen on the toothpaste screen; the sister's when none was chosen.
    brush_ = put(
        brushingTheBrother() ? "SceneBermain02B/SikatGosokCowok.png" : "SceneBermain02B/SikatGosokCewek.png",
        150, 157);
    brush_->setName("brush");
    brushHome_ = brush_->getPosition();

    back_ = games::addBackButton(this, [this] { ButtonBackCallback(back_); });

    games::draggable({brush_});
    // Carried from spot to spot, the brush rubs each one on the way.
    for (eng::Sprite* spot : spots_) games::dropTargets({spot});
    playOpening();
    return true;
}

void SceneBermain02B::playOpening() {
    frozen = true;
    games::openingCommon(kRow, back_);
    // Counted on entry, so during the first child's brushing the value is already 1 and during the
    // second's 2; cekKena() relies on this.
    CustomVar::jumlahGosokGigi += 1;
    frame::afterDelay(this, 1, [this] { afterOpening(); });
    frame::addNativeAd(this);
}

void SceneBermain02B::afterOpening() {
    frozen = false;
}

void SceneBermain02B::unfreeze() {
    frozen = false;
}

void SceneBermain02B::ButtonBackCallback(eng::MenuItem*) {
    games::backPressed(*this);
}

void SceneBermain02B::playClosing() {
    games::closeGame(*this);
}

void SceneBermain02B::afterClosing() {
    if (nextScene == 0) {
        games::leaveCommon(*this);
    } else if (nextScene == 2) {
        GlobalVar::resultsType = 1;
        // Both values go back to their starting state, so that the next round shows both children
        // and the hint again. On the way back to the toothpaste screen they must be kept, as it
        // hides the finished child by them.
        CustomVar::indexGosokGigi = -1;
        CustomVar::jumlahGosokGigi = 0;
        games::leaveToResult(*this);
    } else {
        frame::leave(this, nextScene == 1 ? &SceneBermain02A::scene : nullptr,
                     games::gameLeaving<SceneBermain02B>());
    }
}

bool SceneBermain02B::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (frozen) return false;
    // Once the teeth are clean the brush has faded out; it cannot be taken up again.
    if (brush_->getOpacity() > 0 && brush_->getBoundingBox().containsPoint(touch->getLocation())) {
        OrvikAudio::playEffect("sfx/touch", false);
        drag.pickUp(brush_, 0, brush_->getLocalZOrder());
    }
    return true;
}

void SceneBermain02B::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (frozen || !drag.dragging) return;
    drag.follow(touch->getLocation());
    // The looping sound starts with the first movement, not with the touch, and its id is kept so
    // that later movements do not start it again.
    if (brushSound == -1) brushSound = static_cast<int>(OrvikAudio::playEffect("sfx/sikat", true));

    // The bristles: the quarter of the brush above and right of its centre.
    const eng::Rect box = brush_->getBoundingBox();
    // The rectangle begins at the brush's centre: a box 200 wide and 100 high would give bristles
    // reaching 100 to the right and 50 up.
    const eng::Rect bristles{brush_->getPosition(), {box.size.width / 2, box.size.height / 2}};
    // One movement is one stroke on one spot: where several lie under the bristles, the lowest
    // index is cleaned first and the others wait.
    for (int n = 0; n < kSpots; ++n) {
        if (spots_[n]->getTag() != kDirty || !spots_[n]->getBoundingBox().intersects(bristles)) continue;
        current = n;
        brushed = true;
        brush_->setLocalZOrder(1);
        cekKena();
        break;
    }
}

void SceneBermain02B::onTouchEnded(eng::Touch*, eng::Event*) {
    if (frozen || !drag.dragging) return;
    stopBrushSound();
    // brushed is cleared only in init(). Until the first spot is rubbed, a released brush flies
    // home with touches refused; afterwards it stays where it was let go.
    if (!brushed) {
        frozen = true;
        drag.sendBack(moveTo(0.5f, brushHome_), [this] { unfreeze(); });
    }
    drag.release();
}

void SceneBermain02B::cekKena() {
    eng::Sprite* spot = spots_[current];
    // Computed as an int and held at 0, since a negative value would wrap round to a high opacity
    // in uint8_t. From 255, the 51st stroke reaches 0 and falls through to the counting below.
    const int opacity = spot->getOpacity() - kStroke;
    spot->setOpacity(static_cast<uint8_t>(opacity > 0 ? opacity : 0));
    if (opacity > 0) return;
    ++clean;
    // Without the dirty tag onTouchMoved() skips the spot, so it is counted only once.
    spot->setTag(0);
    spot->stopAllActions();
    if (clean < kSpots) return;

    // The visit decides: back for the other child after the first, the result after the second
    // (a count outside 1..2 cannot come from the toothpaste screen; it is kept from being stuck).
    nextScene = std::clamp(CustomVar::jumlahGosokGigi, 1, 2);
    drag.release();
    frozen = true;
    // Needed here because onTouchEnded() returns early while frozen is set and would leave the
    // loop playing when the finger lifts.
    stopBrushSound();
    OrvikAudio::playEffect("sfx/star", false);
    sparkle();
    brush_->runAction(spawn(moveTo(0.5f, brushHome_), fadeOut(0.5f)));
    // The smile appears after 1 s, when the brush has long faded out, and the screen closes 1 s
    // later.
    runAction(seq(delay(1), call([this] { animSenyum(); }), call([this] { unfreeze(); }), delay(1),
                  call([this] { playClosing(); })));
}

void SceneBermain02B::sparkle() {
    games::addBurst(this, "particle/PartikelKilapBermain16.png", 0.2f, 0.002f, 100, 5, "sparkle");
}

void SceneBermain02B::animSenyum() {
    panel_->setSpriteFrame(games::stillFrame("SceneBermain02B/PanelGigiSenyum.png"));
    OrvikAudio::playEffect(brushingTheBrother() ? "sfx/adik_cowok_ya" : "sfx/kakak_cewek_ya", false);
}

void SceneBermain02B::stopBrushSound() {
    // May be called with no sound playing, and twice in a row, because the id is reset to -1.
    if (brushSound != -1) OrvikAudio::stop(brushSound);
    brushSound = -1;
}

void SceneBermain02B::onTouchCancelled(eng::Touch* touch, eng::Event* event) {
    // A cancelled touch has to end the drag too, or the brushing sound would go on looping.
    onTouchEnded(touch, event);
}
