/*
 * Runs two dragging stages on one set of touch handlers, with stage choosing the branch. In stage
 * 1 a piece is scored while it is being moved, as soon as it overlaps the zone of its bin; in
 * stage 2 each touch or move of the vacuum wears down one dust spot. Both report to cekBenar,
 * which counts in counter and moves on: the last piece leads to STATE2, the last spot to the
 * closing. drag, current, hit and counter are shared by the stages, so STATE1 and STATE2 reset the
 * counter before play goes on.
 */
#include "scenes/games/SceneBermain06.h"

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

// Layout positions without the sideways offset; the index of a spot here is its index in spots.
constexpr eng::Vec2 kSpotHomes[SceneBermain06::kSpots] = {
    {172, 580}, {452, 591}, {826, 584}, {444, 475}, {357, 533}, {595, 499}, {778, 478},
    {930, 527}, {158, 433}, {233, 315}, {398, 368}, {388, 256}, {618, 369}, {917, 254},
    {896, 388}, {585, 250}, {787, 302}, {162, 231}, {915, 145}};

struct Piece {
    eng::Vec2 at;
    int tag;  // 1 inorganic, 2 organic
};
constexpr Piece kPieceHomes[SceneBermain06::kPieces] = {
    {{739, 512}, 1}, {{92, 125}, 1},  {{329, 561}, 1}, {{386, 410}, 1}, {{750, 370}, 2}, {{236, 464}, 2},
    {{148, 627}, 2}, {{869, 595}, 2}, {{554, 412}, 2}, {{922, 221}, 1}, {{75, 502}, 1},  {{475, 579}, 2},
    {{106, 380}, 1}, {{626, 586}, 1}, {{564, 275}, 1}, {{908, 421}, 2}, {{113, 280}, 2}};

// The bins and their fronts: in the room, and out of sight below it.
constexpr eng::Vec2 kBinIn[2] = {{726, 148}, {300, 151}};
// Each hidden position lies 300 below the visible one, for example 148 - 300 = -152. A bin and its
// front move by the same distance and so stay together.
constexpr eng::Vec2 kBinOut[2] = {{726, -152}, {300, -149}};
constexpr eng::Vec2 kFrontIn[2] = {{726, 118}, {300, 121}};
constexpr eng::Vec2 kFrontOut[2] = {{726, -182}, {300, -179}};
constexpr const char* kBinPictures[2] = {"SceneBermain06/AniSampahAnorganik",
                                         "SceneBermain06/AniSampahOrganik"};

// Picture 1 is the bin at rest, picture 2 the one shown while a piece falls in.
std::string binFrame(int bin, int n) {
    return kBinPictures[bin] + std::to_string(n) + ".png";
}

}  // namespace

eng::Ref<eng::Scene> SceneBermain06::scene() {
    return frame::makeScene<SceneBermain06>();
}

bool SceneBermain06::init() {
    if (!Layer::init()) return false;
    frame::initLayer(this, [this] { ButtonBackCallback(back_); });
    offset_ = GlobalVar::relativeSize.width;
    frozen = false;
    nextScene = 0;
    stage = 1;
    drag = {};
    hit = false;
    current = lastBin = -1;
    counter = 0;
    vacuumSound = -1;

    const games::Placer put{this, offset_};
    put("SceneBermain06/BackgroundBermain06.png", {512, 384});
    put("SceneBermain06/ForegroundBermain06.png", {512, 46});
    vacuum_ = put("SceneBermain06/VacuumMati.png", {513, 94});
    // At scale 0 the vacuum cannot be seen during stage 1; STATE2 lets it grow to full size.
    vacuum_->setScale(0);
    vacuum_->setName("vacuum");
    for (int i = 0; i < kSpots; ++i) {
        // Odd spots up to 13 get the second picture, which makes seven of them (1, 3, 5, 7, 9, 11,
        // 13). The other twelve get the first.
        const bool second = i % 2 == 1 && i <= 13;
        spots[i] = put(second ? "SceneBermain06/Debu2.png" : "SceneBermain06/Debu1.png", kSpotHomes[i]);
        spots[i]->setTag(1);
        spots[i]->setName("dust" + std::to_string(i));
    }
    for (int b = 0; b < 2; ++b) {
        bin_[b] = put(binFrame(b, 1), kBinOut[b]);
        // Invisibility is more than looks: onTouchMoved skips invisible bins, so no piece can be
        // sorted until STATE1 has shown them.
        bin_[b]->setVisible(false);
        bin_[b]->setTag(b + 1);
        bin_[b]->setName(b == 0 ? "binInorganic" : "binOrganic");
    }
    for (int i = 0; i < kPieces; ++i) {
        pieces[i] = put("SceneBermain06/Sampah" + std::to_string(i + 1) + ".png", kPieceHomes[i].at);
        pieces[i]->setTag(kPieceHomes[i].tag);
        pieces[i]->setName("piece" + std::to_string(i + 1));
        sorted[i] = false;
    }
    hand_ = put("Tangan.png", {510, 549}, 10);
    hand_->setVisible(false);
    hand_->setName("hand");
    // The fronts have order 1. A carried piece has order 2 and passes before them, a sorted one
    // has 0 and falls behind them.
    binFront_[0] = put("SceneBermain06/SampahAnorganikDepan.png", kFrontOut[0], 1);
    binFront_[1] = put("SceneBermain06/SampahOrganikDepan.png", kFrontOut[1], 1);

    back_ = games::addBackButton(this, [this] { ButtonBackCallback(back_); });

    // The pieces go into the bins; the vacuum goes over the dust.
    for (eng::Sprite* piece : pieces) games::draggable({piece});
    games::draggable({vacuum_});
    games::dropTargets({bin_[0], bin_[1]});
    for (eng::Sprite* spot : spots) games::dropTargets({spot});
    playOpening();
    return true;
}

void SceneBermain06::playOpening() {
    stage = 1;
    frozen = true;
    games::openingCommon(kRow, back_);
    // The steps come at 1 second (touches allowed), 1.75 seconds (prompt) and 7.25 seconds (bins).
    // Between the first and the last, pieces can already be dragged about but not sorted.
    runAction(seq(delay(1), call([this] { afterOpening(); }), delay(0.75f), call([this] { vQuest1(); }),
                  delay(5.5f), call([this] { STATE1(); })));
    frame::addNativeAd(this);
}

void SceneBermain06::afterOpening() {
    frozen = false;
}

void SceneBermain06::unfreeze() {
    frozen = false;
}

void SceneBermain06::vQuest1() {
    CustomVar::playVoiceSFX("game6tag2");
}

void SceneBermain06::vQuest2() {
    CustomVar::playVoiceSFX("game6tag3");
}

void SceneBermain06::vQuest3() {
    CustomVar::playVoiceSFX("game6tag4");
}

void SceneBermain06::sSampah() {
    OrvikAudio::playEffect("sfx/taruh", false);
}

void SceneBermain06::STATE1() {
    // A piece still held while the bins come in goes back to its place, so none is left astray.
    if (drag.dragging && current >= 0 && !hit) pieces[current]->runAction(moveTo(0.5f, drag.returnPoint));
    // onTouchMoved looks only at drag.dragging, not at frozen, so it is the release that stops a
    // finger still on the screen from dragging the piece on.
    drag.release();
    frozen = true;
    vQuest2();
    counter = 0;
    stage = 1;
    for (int b = 0; b < 2; ++b) {
        bin_[b]->setVisible(true);
        bin_[b]->runAction(backOut(moveTo(1, {kBinIn[b].x + offset_, kBinIn[b].y})));
        binFront_[b]->runAction(backOut(moveTo(1, {kFrontIn[b].x + offset_, kFrontIn[b].y})));
    }
    // Matches the 1 second the bins need to slide in; only then are touches and the hint of use.
    frame::afterDelay(this, 1, [this] {
        unfreeze();
        petunjuk();
    });
}

void SceneBermain06::STATE2() {
    vQuest3();
    counter = 0;
    stage = 2;
    vacuum_->runAction(seq(delay(0.5f), backOut(scaleTo(0.5f, 1))));
    // The vacuum waits 0.5 seconds and grows for 0.5, so the hint starts when it has its full
    // size.
    frame::afterDelay(this, 1, [this] { petunjuk(); });
}

void SceneBermain06::petunjuk() {
    auto at = [this](float x, float y) { return eng::Vec2{x + offset_, y}; };
    // The hint runs forever, so an earlier one has to go before the hint for the current stage
    // starts.
    hand_->stopAllActions();
    hand_->setVisible(true);
    if (stage == 1) {
        hand_->runAction(forever(seq(games::handTrip(at(769, 462), at(340, 149), 1, 0.2f, 0.4f),
                                     games::handTrip(at(510, 549), at(786, 152), 1, 0.2f, 0.4f))));
    } else {
        hand_->setPosition(at(513, 34));
        hand_->setOpacity(225);
        hand_->runAction(forever(games::handTrip(at(513, 34), at(610, 229), 1, 0.2f, 0.4f)));
    }
}

// The zone starts at the height of the bin's position and reaches 100 above the top of its
// picture, if the position is the middle of the picture. With a picture of 200 by 240 at (726,
// 148) it is 200 wide and 240 / 2 + 100 = 220 high, from 148 to 368, while the picture ends at
// 268.
eng::Rect SceneBermain06::dropZone(const eng::Sprite* bin) const {
    const eng::Rect box = bin->getBoundingBox();
    const eng::Vec2 p = bin->getPosition();
    return {p.x - box.size.width / 2, p.y, box.size.width, box.size.height / 2 + 100};
}

bool SceneBermain06::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (frozen) return false;
    const eng::Vec2 p = touch->getLocation();
    if (stage == 1) {
        for (int i = 0; i < kPieces; ++i) {
            if (sorted[i] || !pieces[i]->getBoundingBox().containsPoint(p)) continue;
            games::hideHint(hand_);
            // Must name the piece that drag holds, because onTouchMoved and STATE1 find the piece
            // through current.
            current = i;
            drag.pickUp(pieces[i], i, pieces[i]->getLocalZOrder());
            hit = false;
            return true;
        }
        return true;
    }
    if (vacuum_->getBoundingBox().containsPoint(p)) {
        games::hideHint(hand_);
        vacuum_->setSpriteFrame(games::stillFrame("SceneBermain06/VacuumHidup.png"));
        // The index is -1 because the vacuum is not one of the pieces.
        drag.pickUp(vacuum_, -1, vacuum_->getLocalZOrder());
        vacuum_->runAction(forever(seq(scaleTo(0.2f, 0.9f), scaleTo(0.2f, 1))));
        // Pressing the vacuum already starts the motor and counts as a first pass, even if the
        // finger never moves.
        cekKena();
    }
    return true;
}

void SceneBermain06::onTouchMoved(eng::Touch* touch, eng::Event*) {
    // frozen is not asked here: while a sorted piece falls, the drag has already been released.
    if (!drag.dragging) return;
    const eng::Vec2 p = touch->getLocation();
    drag.follow(p);
    if (stage == 2) {
        vacuum_->setLocalZOrder(1);
        cekKena();
        return;
    }
    eng::Sprite* piece = pieces[current];
    piece->setLocalZOrder(2);
    for (int b = 0; b < 2; ++b) {
        // The picture of the piece is tested and not the finger, and this happens during the move,
        // so a piece is taken without being let go.
        if (!bin_[b]->isVisible() || !dropZone(bin_[b]).intersects(piece->getBoundingBox())) continue;
        if (bin_[b]->getTag() != piece->getTag()) break;  // the wrong bin: the piece stays in hand
        frozen = true;
        hit = true;
        lastBin = b;
        ++counter;
        sorted[current] = true;
        // Takes the piece out of the hand before it is placed, so that later moves of the same
        // finger cannot pull it along and lifting the finger does not send it back.
        drag.release();
        piece->setLocalZOrder(0);
        // The piece starts 155 above the bin's position and falls by 235 while shrinking to 0.3,
        // ending 80 below that position behind the front: 148 + 155 - 235 = 68 for the inorganic
        // bin.
        piece->setPosition(bin_[b]->getPosition() + eng::Vec2{0, 155});
        // The steps after the fall run in this order on the piece itself. frozen holds until
        // cekBenar has run, so no other piece can change lastBin before its bin is put back to
        // rest.
        piece->runAction(seq(spawn(scaleTo(0.5f, 0.3f), moveBy(0.5f, {0, -235})),
                             call([this] { cekBenar(); }), call([this] { unfreeze(); }),
                             call([this] { sSampah(); }), hide()));
        bin_[b]->setSpriteFrame(games::stillFrame(binFrame(b, 2)));
        return;
    }
    hit = false;
}

void SceneBermain06::onTouchEnded(eng::Touch*, eng::Event*) {
    if (!drag.dragging) return;
    if (stage == 2) {
        OrvikAudio::stop(vacuumSound);
        // cekKena starts the motor only when this is -1, so without the reset the next drag would
        // be silent.
        vacuumSound = -1;
        vacuum_->stopAllActions();
        vacuum_->setScale(1);  // not left mid-pulse
        vacuum_->setSpriteFrame(games::stillFrame("SceneBermain06/VacuumMati.png"));
        drag.release();
        return;
    }
    if (hit) return;
    // Nothing else can be picked up during the half second in which the piece travels home.
    frozen = true;
    drag.sendBack(0.5f, [this] { unfreeze(); });
}

// Wears down at most one spot per call, the dusty one with the lowest index under the nozzle.
// Where two spots overlap, the second starts to fade only when the first is clean.
void SceneBermain06::cekKena() {
    const eng::Rect box = vacuum_->getBoundingBox();
    const eng::Vec2 v = vacuum_->getPosition();
    // The nozzle is the picture's box less 20 on the right and 100 at the top. For a box of 200 by
    // 300 around (500, 300) it covers 400 to 580 across and 150 to 350 upwards. The box follows
    // the pulsing scale, so its size varies a little during a drag.
    const eng::Rect nozzle{v.x - box.size.width / 2, v.y - box.size.height / 2, box.size.width - 20,
                           box.size.height - 100};
    // The loop is started once per drag; without the test each move would add another motor sound.
    if (vacuumSound == -1) vacuumSound = static_cast<int>(OrvikAudio::playEffect("sfx/vacum", true));
    for (int i = 0; i < kSpots; ++i) {
        if (spots[i]->getTag() != 1 || !spots[i]->getBoundingBox().intersects(nozzle)) continue;
        current = i;
        hit = true;
        cekBenar();
        return;
    }
    hit = false;
}

void SceneBermain06::cekBenar() {
    if (stage == 1) {
        games::playRightVoice();
        if (lastBin >= 0) bin_[lastBin]->setSpriteFrame(games::stillFrame(binFrame(lastBin, 1)));
        if (counter == kPieces) {
            for (int b = 0; b < 2; ++b) {
                // The bins wait 0.5 seconds and slide for 1, so they are gone at 1.5 seconds and
                // STATE2 follows at 1.7.
                bin_[b]->runAction(seq(delay(0.5f), moveTo(1, {kBinOut[b].x + offset_, kBinOut[b].y})));
                binFront_[b]->runAction(
                    seq(delay(0.5f), moveTo(1, {kFrontOut[b].x + offset_, kFrontOut[b].y})));
            }
            frame::afterDelay(this, 1.7f, [this] { STATE2(); });
        }
        return;
    }
    eng::Sprite* spot = spots[current];
    // A spot at full opacity, 255, is gone after 51 passes of 5. The lower limit of 0 matters for
    // the cast below: an opacity of 3 would otherwise become -2 and wrap round to 254, almost
    // solid again.
    const int opacity = std::max(0, static_cast<int>(spot->getOpacity()) - kDustPerPass);
    spot->setOpacity(static_cast<uint8_t>(opacity));
    if (opacity > 0) return;
    ++counter;
    // Tag 0 makes cekKena pass over the spot, so it is counted once only.
    spot->setTag(0);
    spot->stopAllActions();
    if (counter < kSpots) return;

    nextScene = 1;
    // The motor has to be stopped here too: the drag is released below, so onTouchEnded will
    // return before it reaches its own stop.
    OrvikAudio::stop(vacuumSound);
    vacuumSound = -1;
    OrvikAudio::playEffect("sfx/star", false);
    starBurst();
    drag.release();
    hit = true;
    frozen = true;
    vacuum_->stopAllActions();
    vacuum_->runAction(fadeOut(1));
    // Leaves time for the vacuum to fade, which takes 1 second, before the closing begins.
    frame::afterDelay(this, 1.5f, [this] {
        unfreeze();
        playClosing();
    });
}

void SceneBermain06::starBurst() {
    games::addBurst(this, "particle/StarClear.png", 1.5f, 0.2f, 50, 10, "starBurst");
}

void SceneBermain06::ButtonBackCallback(eng::MenuItem*) {
    games::backPressed(*this);
}

void SceneBermain06::playClosing() {
    games::closeGame(*this);
}

void SceneBermain06::afterClosing() {
    // nextScene becomes 1 when the last dust spot is gone. Leaving before that does not write a
    // result here.
    if (nextScene == 1) GlobalVar::resultsType = 1;
    games::leaveCommon(*this);
}
