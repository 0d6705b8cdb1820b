/*
 * Collects nine fruits by dragging, with a basket that counts towards the win and a bin that loses
 * the game at once. onTouchEnded compares the fruit with both containers and either calls drop or
 * sends the fruit home; drop changes the mood of the family, and cekBenar judges the result when
 * the fall is over. kakekMarah carries that mood to tapCharacters, which chooses the voices by it.
 * Three spoken prompts and a moving hand guide the player until a fruit is held or reaches the
 * basket.
 */
#include "scenes/games/SceneBermain07.h"

#include <string>

#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/frame/SceneFrame.h"
#include "app/res/OrvikRes.h"
#include "eng/action/Actions.h"

using namespace eng::act;

namespace {

constexpr const char* kKepalaSenang = "SceneBermain07/AniKakekKepalaBermain072.png";
constexpr const char* kKepalaMarah = "SceneBermain07/AniKakekKepalaBermain071.png";
constexpr const char* kCowokSenang = "SceneBermain07/KarakterAdikCowokBenarBermain07.png";
constexpr const char* kCowokSedih = "SceneBermain07/KarakterAdikCowokBermain07.png";
constexpr const char* kCewekSenang = "SceneBermain07/KarakterKakakCewekBenarBermain07.png";
constexpr const char* kCewekSedih = "SceneBermain07/KarakterKakakCewekBermain07.png";
constexpr const char* kSampahTutup = "SceneBermain07/AniTempatSampah1.png";
constexpr const char* kSampahBuka = "SceneBermain07/AniTempatSampah2.png";

struct Fruit {
    const char* picture;
    eng::Vec2 at;
};
// The order matters: buahPetunjuk is an index into this table, and its value 5 means the orange at
// (447, 243).
constexpr Fruit kFruitsOnTheGround[SceneBermain07::kFruits] = {
    {"SceneBermain07/Anggur.png", {260, 79}},  {"SceneBermain07/Anggur.png", {667, 172}},
    {"SceneBermain07/Apel.png", {114, 205}},   {"SceneBermain07/Apel.png", {506, 96}},
    {"SceneBermain07/Apel.png", {827, 98}},    {"SceneBermain07/Jeruk.png", {447, 243}},
    {"SceneBermain07/Jeruk.png", {871, 252}},  {"SceneBermain07/Mangga.png", {613, 295}},
    {"SceneBermain07/Mangga.png", {252, 295}},
};

// A cloud drifting to and fro: four steps of `dx`, alternating, `seconds` each, forever.
eng::Ref<eng::RepeatForever> drift(float dx, float seconds) {
    // Each step is undone by the next, so a cloud returns to its start and never wanders off. With
    // drift(50, 4) that takes 8 seconds.
    return forever(seq(moveBy(seconds, {dx, 0}), moveBy(seconds, {-dx, 0}), moveBy(seconds, {dx, 0}),
                       moveBy(seconds, {-dx, 0})));
}

}  // namespace

eng::Ref<eng::Scene> SceneBermain07::scene() {
    return frame::makeScene<SceneBermain07>();
}

bool SceneBermain07::init() {
    if (!Layer::init()) return false;
    frame::initLayer(this, [this] { ButtonBackCallback(back_); });
    offset_ = GlobalVar::relativeSize.width;
    frozen = false;
    nextScene = 0;
    jumlahBuah = salah = 0;
    kakekMarah = false;
    // True while grandfather is free to answer a tap; tapCharacters clears it for the length of
    // his gesture.
    bKakek = true;
    buahPetunjuk = 5;
    for (auto& prompt : idQuest) prompt.reset();
    drag = {};

    const games::Placer put{this, offset_};
    put("SceneBermain07/BackgroundBermain07Langit.png", {512, 640})->setScale(1.05f);
    put("SceneBermain07/BackgroundBermain07.png", {512, 384});
    const eng::Vec2 clouds[4] = {{132, 627}, {407, 627}, {606, 719}, {813, 642}};
    for (int i = 0; i < 4; ++i) awan_[i] = put("SceneBermain07/Awan.png", clouds[i]);
    put("SceneBermain07/KakekBadan.png", {227, 417});
    kakekKepala_ = put(kKepalaSenang, {269, 455});
    // The anchor is the point at which the picture is placed and round which it turns, so the
    // angry shaking swings the head about its lower edge.
    kakekKepala_->setAnchorPoint({0.7f, 0});
    kakekKepala_->setName("kakekKepala");
    put("SceneBermain07/KakekTangan.png", {200, 422})->setAnchorPoint({0.2f, 0});
    cowok_ = put(kCowokSenang, {602, 502});
    cowok_->setName("cowok");
    cewek_ = put(kCewekSenang, {708, 493});
    cewek_->setName("cewek");
    tempatSampah_ = put(kSampahTutup, {945, 405});
    tempatSampah_->setTag(kTagTempatSampah);
    tempatSampah_->setName("tempatSampah");
    keranjang_ = put("SceneBermain07/Keranjang.png", {410, 376});
    keranjang_->setTag(kTagKeranjang);
    keranjang_->setName("keranjang");
    auto* grass = put("SceneBermain07/RumputTempatSampah.png", {982, 323});
    for (int i = 0; i < kFruits; ++i) {
        buah_[i] = put(kFruitsOnTheGround[i].picture, kFruitsOnTheGround[i].at);
        buah_[i]->setTag(1);
        buah_[i]->setName("buah" + std::to_string(i));
    }
    // An unseen sprite at the place of grandfather's body serves as his tap area. Its scale of 0.5
    // shrinks the bounding box that tapCharacters tests.
    kakekArea_ = put("SceneBermain14/Trans.png", {227, 417});
    kakekArea_->setScale(0.5f);
    kakekArea_->setOpacity(0);
    kakekArea_->setName("kakek");
    hand_ = games::addHintHand(this, {477 + offset_, 203}, 0, 10);
    hand_->setName("hand");
    hand_->setVisible(false);
    games::comeInside(tempatSampah_, {grass, put("SceneBermain07/TempatSampahDepan.png", {945, 385}, 1)});
    // The basket's front stands at order 1. A dropped fruit goes back to order 0 and sinks behind
    // it.
    put("SceneBermain07/KeranjangDepan.png", {410, 376}, 1);

    back_ = games::addBackButton(this, [this] { ButtonBackCallback(back_); });

    for (eng::Sprite* fruit : buah_) games::draggable({fruit});
    games::dropTargets({tempatSampah_, keranjang_});
    games::pressable({cowok_, cewek_, kakekArea_});
    playOpening();
    return true;
}

void SceneBermain07::playOpening() {
    frozen = true;
    games::playOpeningMusic(kRow.music);
    games::enterBackButton(back_, kRow.backEntry);
    // Touches are allowed after 1 second; the second prompt comes at 6.1 seconds and the third,
    // with the hand, at 8.7.
    runAction(seq(delay(1.0f), call([this] { afterOpening(); }), delay(5.1f), call([this] { vQuest1(); }),
                  delay(2.6f), call([this] { vQuest2(); })));
    frame::addNativeAd(this);
    // The first prompt is played through idQuest like the other two, so that a fruit in the basket
    // can cut it short as well.
    idQuest[0].play(kRow.firstQuest);
}

void SceneBermain07::afterOpening() {
    frozen = false;
    awan_[0]->runAction(drift(50, 4));
    awan_[1]->runAction(drift(-30, 2));
    awan_[2]->runAction(drift(80, 4));
    awan_[3]->runAction(drift(-50, 3));
}

void SceneBermain07::unfreeze() {
    frozen = false;
}

void SceneBermain07::vQuest1() {
    idQuest[1].play("game7tag2");
}

void SceneBermain07::vQuest2() {
    // When the prompt is not played, the hand does not appear either.
    if (!idQuest[2].play("game7tag3")) return;
    // From the hinted fruit up into the basket, again and again.
    const eng::Vec2 start = buah_[buahPetunjuk]->getPosition() + eng::Vec2{30, -30};
    hand_->setPosition(start);
    hand_->setVisible(true);
    // The hand fades out before it is put back to the start and fades in there, so the jump back
    // is not seen. One round takes 1.5 seconds.
    hand_->runAction(forever(
        seq(moveTo(0.7f, {470 + offset_, 366}), delay(0.4f), fadeOut(0.2f), place(start), fadeIn(0.2f))));
}

void SceneBermain07::sBuah() {
    OrvikAudio::playEffect("sfx/taruh", false);
}

void SceneBermain07::balikinZOrder() {
    if (drag.item) drag.item->setLocalZOrder(0);
}

void SceneBermain07::bKakekFinish() {
    bKakek = true;
}

void SceneBermain07::ButtonBackCallback(eng::MenuItem*) {
    games::backPressed(*this);
}

void SceneBermain07::playClosing() {
    games::closeGame(*this);
}

void SceneBermain07::afterClosing() {
    games::leaveCommon(*this);
}

bool SceneBermain07::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // While the game closes after a fruit in the bin, the fruits rest but the family still answers
    // a tap: that is when the children plead and grandfather grumbles.
    const bool ending = nextScene == 1;
    if (frozen && !ending) return false;
    const eng::Vec2 p = touch->getLocation();
    if (!frozen) {
        for (int i = 0; i < kFruits; ++i) {
            // A fruit in a container is hidden where it fell; it cannot be taken out again.
            if (!buah_[i]->isVisible() || !games::hitIdle(buah_[i], p)) continue;
            games::hideHint(hand_);
            OrvikAudio::playEffect("sfx/touch", false);
            drag.pickUp(buah_[i], i, 0);
            break;
        }
    }
    tapCharacters(p);
    return true;
}

// At most one figure answers a tap, tried in the order brother, sister, grandfather.
bool SceneBermain07::tapCharacters(eng::Vec2 p) {
    const auto hop = [] { return jumpBy(1.0f, {0, 0}, 10, 2); };
    if (games::hitIdle(cowok_, p)) {
        cowok_->runAction(hop());
        OrvikAudio::playEffect(kakekMarah ? "sfx/cowok_jangan" : "sfx/hem_hem2", false);
        return true;
    }
    if (games::hitIdle(cewek_, p)) {
        cewek_->runAction(hop());
        OrvikAudio::playEffect(kakekMarah ? "sfx/cewek_jangan" : "sfx/hem_hem1", false);
        return true;
    }
    // The gestures run on the head and not on the tap area, so the area itself cannot show that he
    // is busy; bKakek does. Without it, quick taps would pile up voices and movements.
    if (bKakek && kakekArea_->getBoundingBox().containsPoint(p)) {
        bKakek = false;
        if (kakekMarah) {
            OrvikAudio::playEffect("sfx/kakek_marah", false);
            kakekKepala_->runAction(
                seq(rotateTo(0.5f, -5), rotateTo(0.5f, 5), rotateTo(0.5f, -5), rotateTo(0.5f, 5)));
            // Four turns of 0.5 seconds make the 2 seconds after which he can be tapped again.
            frame::afterDelay(this, 2.0f, [this] { bKakekFinish(); });
        } else {
            CustomVar::playVoiceSFX("orang5");
            const auto nod = [] { return seq(moveBy(0.5f, {0, -5}), moveBy(0.2f, {0, 5})); };
            kakekKepala_->runAction(seq(nod(), nod()));
            // One nod takes 0.5 + 0.2 seconds, so two of them last 1.4. Each goes down 5 and up 5,
            // which leaves the head where it was.
            frame::afterDelay(this, 1.4f, [this] { bKakekFinish(); });
        }
        return true;
    }
    return false;
}

void SceneBermain07::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (frozen || !drag.dragging) return;
    // Lifts the fruit above the container fronts while it is carried; balikinZOrder or drop sets
    // the order back to 0.
    drag.item->setLocalZOrder(5);
    drag.follow(touch->getLocation());
}

// Covers the container from the height of its position to 100 above the top of its picture, given
// a position in the middle. For a picture of 160 by 200 at (945, 405) the zone is 160 wide and 200
// / 2 + 100 = 200 high, from 405 to 605.
eng::Rect SceneBermain07::zone(const eng::Sprite* container) const {
    const eng::Rect box = container->getBoundingBox();
    const eng::Vec2 at = container->getPosition();
    return {at.x - box.size.width / 2, at.y, box.size.width, box.size.height / 2 + 100};
}

void SceneBermain07::onTouchEnded(eng::Touch*, eng::Event*) {
    if (frozen || !drag.dragging) return;
    const eng::Rect fruit = drag.item->getBoundingBox();
    // The bin first: a fruit over both goes into the bin.
    for (eng::Sprite* container : {tempatSampah_, keranjang_}) {
        // The box of the fruit counts, not the finger, so touching the zone with an edge is
        // enough.
        if (zone(container).intersects(fruit)) {
            // drop takes the fruit from drag.item and therefore comes before the release.
            drop(container);
            drag.release();
            return;
        }
    }
    frozen = true;
    drag.sendBack(0.5f, [this] {
        balikinZOrder();
        unfreeze();
    });
}

void SceneBermain07::drop(eng::Sprite* container) {
    frozen = true;
    // Counts each dropped fruit, including one in the bin; cekBenar therefore has to look at salah
    // as well.
    ++jumlahBuah;
    const bool intoBasket = container == keranjang_;
    if (intoBasket) {
        for (auto& prompt : idQuest) prompt.cut();
        kakekMarah = false;
        kakekKepala_->setSpriteFrame(games::stillFrame(kKepalaSenang));
        showFaces(true);
        games::playRightVoice();
    } else {
        // Stays true after a fruit in the bin, so that taps during the closing get the pleading
        // and grumbling voices.
        kakekMarah = true;
        games::playWrongVoice();
        kakekKepala_->setSpriteFrame(games::stillFrame(kKepalaMarah));
        showFaces(false);
        ++salah;
        tempatSampah_->setSpriteFrame(games::stillFrame(kSampahBuka));
    }
    eng::Node* fruit = drag.item;
    fruit->setLocalZOrder(0);
    // The fruit starts above the container's position and sinks by 75. In the basket it goes from
    // 376 + 95 = 471 to 396, in the bin from 405 + 125 = 530 to 455.
    fruit->setPosition(container->getPosition() + eng::Vec2{0, intoBasket ? 95.0f : 125.0f});
    // The result is judged only when the fall is over. Hiding the fruit comes last and also takes
    // it out of play, because onTouchBegan skips invisible fruits.
    fruit->runAction(seq(spawn(scaleTo(0.3f, 0.3f), moveBy(0.3f, {0, -75})), call([this] { sBuah(); }),
                         call([this] { cekBenar(); }), hide()));
    frame::afterDelay(this, 0.3f, [this] { unfreeze(); });
}

void SceneBermain07::showFaces(bool glad) {
    cowok_->setSpriteFrame(games::stillFrame(glad ? kCowokSenang : kCowokSedih));
    cewek_->setSpriteFrame(games::stillFrame(glad ? kCewekSenang : kCewekSedih));
}

void SceneBermain07::cekBenar() {
    // Failure is tested first: if the ninth fruit goes into the bin, jumlahBuah is 9 too, yet the
    // game is lost. With fewer than nine fruits and none in the bin, neither branch applies and
    // play goes on.
    if (salah > 0) {
        tempatSampah_->setSpriteFrame(games::stillFrame(kSampahTutup));
        endGame(2);
    } else if (jumlahBuah == kFruits) {
        endGame(1);
    }
}

void SceneBermain07::endGame(int resultsType) {
    // Stops opening steps that are still waiting on the layer, so a late prompt or hint does not
    // break into the ending. The fruit's own sequence, from which this is called, belongs to the
    // fruit and still hides it.
    stopAllActions();
    games::endGame(*this, resultsType, 1.5f);
}
