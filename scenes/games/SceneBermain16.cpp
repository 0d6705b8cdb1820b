/*
 * Shows a scene that moves by itself and reacts to touches on four figures. init places everything
 * and ends with playOpening, which starts the endless movements and one timed sequence on the
 * layer: touches open after 1 second, voices1 follows at 6 seconds and bcYee at 9, and bcYee leads
 * to animPartikel a second later. Independently, onTouchBegan starts a figure's sound and jump and
 * clears its ready flag, which the matching Finish method sets again. The year in the greeting is
 * worked out from the device's local date.
 */
#include "scenes/games/SceneBermain16.h"

#include "scenes/shell/SceneMap.h"

#include <cstdio>
#include <ctime>

#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/ads/OrvikAds.h"
#include "app/audio/Voices.h"
#include "app/frame/SceneFrame.h"
#include "app/res/OrvikRes.h"
#include "app/words/Words.h"
#include "eng/action/Actions.h"
#include "eng/particles/ParticleSystem.h"
#include "scenes/games/GameKit.h"

using namespace eng::act;

namespace {

constexpr const char* kGlitter = "particle/PartikelKilapBermain16.png";
// Colours above 1 make the glitter burn white.
constexpr eng::Color4F kStartColour{3.5f, 3.5f, 3.5f, 3.0f};
constexpr eng::Color4F kEndColour{3.1f, 3.1f, 3.1f, 3.2f};

// Shared look of the fireworks and the rain. Auto-removal takes the burst off the layer once its 1
// second is over; the endless rain never reaches that point.
void glitterLook(eng::ParticleSystem* p) {
    p->setTexture(kGlitter);
    p->setStartColor(kStartColour);
    p->setStartColorVar(kStartColour);
    p->setEndColor(kEndColour);
    p->setEndColorVar(kEndColour);
    p->setBlendAdditive(true);
    p->setAutoRemoveOnFinish(true);
}

// One family member: skeleton files, place, what it says and how it jumps when touched.
struct Member {
    const char* json;
    const char* atlas;
    float x, y;
    const char* sound;
    // A negative height turns the jump into a dip: the parents sink by 10 where the children rise
    // by 30.
    float jumpHeight;
    const char* name;
};
// Boy, girl, mother, father.
const Member kFamily[4] = {
    {"spine/Cowok.json", "spine/Cowok.atlas", 408, 302, "sfx/senang2", 30, "adik"},
    {"spine/Cewek.json", "spine/Cewek.atlas", 567, 300, "sfx/kakak16", 30, "kakak"},
    {"spine/Ibu.json", "spine/Ibu.atlas", 763, 343, "sfx/ibu16", -10, "ibu"},
    {"spine/Ayah.json", "spine/Ayah.atlas", 244, 330, "sfx/ayah16", -10, "ayah"},
};

bool isLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Day number of the first day of Hijri year h (1 January of year 1 is day 1).
int hijriYearStart(int h) {
    // A common year has 354 days; the integer division adds the leap days of the earlier years, 11
    // in every 30. For h = 1445 the sum is 227014 + 511176 + 529 + 1 = 738720.
    return 227014 + 354 * (h - 1) + (11 * h + 3) / 30 + 1;
}

}  // namespace

eng::Ref<eng::Scene> SceneBermain16::scene() {
    return frame::makeScene<SceneBermain16>();
}

bool SceneBermain16::init() {
    if (!Layer::init()) return false;
    frame::initLayer(this, [this] { ButtonBackCallback(back_); });
    offset_ = GlobalVar::relativeSize.width;
    frozen = false;
    bAdik = bKakak = bIbu = bAyah = true;
    nextScene = 0;
    questVoice = OrvikAudio::kNoHandle;

    const games::Placer put{this, 0};
    const float o = offset_;
    put("SceneBermain16/BackgroundBermain16.png", o + 512, 384, 0);
    put("SceneBermain16/Masjid.png", o + 512, 354, 1);
    cloud_[0] = put("SceneBermain16/AwanBermain16.png", o + 294, 628, 1);
    cloud_[1] = put("SceneBermain16/AwanBermain16.png", o + 694, 633, 1);
    // The sun's face below the text ad's right end at every shape.
    const eng::Vec2 sunAt{o + 875, 570};
    sun_[0] = put("SceneBermain16/MatahariBermain16Glow.png", sunAt.x, sunAt.y, 1);
    sun_[1] = put("SceneBermain16/MatahariBermain16Putar.png", sunAt.x, sunAt.y, 1);
    sun_[2] = put("SceneBermain16/MatahariBermain16Kepala.png", sunAt.x, sunAt.y, 1);
    sun_[1]->setName("sunRays");
    games::comeInside(sun_[1], {sun_[0], sun_[2]});

    // Drawn father, mother, boy, girl (the girl in front); touches test boy, girl, mother, father.
    for (int i : {3, 2, 0, 1}) {
        // The index i selects the table row, the slot in family_ and, in onTouchBegan, the ready
        // flag, so these orders must stay alike.
        const Member& m = kFamily[i];
        auto member = eng::SkeletonAnimation::createWithJsonFile(m.json, m.atlas, 0.8f);
        member->setPosition(o + m.x, m.y);
        member->setName(m.name);
        member->setAnimation(0, "Idle", true);
        family_[i] = add(member, 2);
    }

    put("SceneBermain16/PanelBermain16.png", o + 512, 125, 2);
    // Room for 63 bytes and the terminator; snprintf cuts off a longer greeting. The word itself
    // serves as the format, so it must take exactly one int, the year.
    char text[64];
    // The greeting in the language the greeting voice speaks.
    std::snprintf(text, sizeof text, Voices::word("game16.eid_year").c_str(), getHijriyahYear());
    auto label = eng::Label::create(text, "fonts/Hobo Std.ttf", 35);
    label->setTextColor({41, 88, 17, 255});
    label->setPosition(o + 512, 147);
    label->setOpacity(0);
    label->setName("greeting");
    label_ = add(label, 2);
    text2_ = put(OrvikRes::localized("SceneBermain16/Text2Berman16.png").c_str(), o + 512, 97, 2);
    text2_->setScale(0);
    text2_->setName("text2");

    ketupat_[0] = put("SceneBermain16/KetupatBermain16.png", 89, 462, 1);
    ketupat_[0]->setRotation(20);
    ketupat_[1] = put("SceneBermain16/KetupatBermain16.png", 2 * o + 934, 457, 1);
    ketupat_[1]->setRotation(-20);
    const eng::Vec2 sparkles[6] = {{135, 399}, {49, 568}, {119, 630}, {977, 666}, {907, 601}, {894, 401}};
    for (int i = 0; i < 6; ++i)
        sparkle_[i] = put("SceneBermain16/PartikelKilapBermain16.png", o + sparkles[i].x, sparkles[i].y, 1);

    back_ = games::addBackButton(this, [this] { ButtonBackCallback(back_); });
    back_->getParent()->setLocalZOrder(2);

    for (eng::Node* member : family_) games::pressable({member});
    playOpening();
    return true;
}

// Turns the date into a day count from 1 January of year 1, then looks for the Hijri year that
// holds this day. For 19 July 2023, n is 181 + 19 = 200 and a is 738720, exactly the first day of
// 1445.
int SceneBermain16::hijriYearOf(int year, int monthIndex, int day) {
    int lengths[12] = {31, isLeapYear(year) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int n = day;
    for (int k = 0; k < monthIndex && k < 12; ++k) n += lengths[k];
    const int y = year - 1;
    const int a = n + 365 * y + y / 4 - y / 100 + y / 400;
    // 355 is longer than the mean Hijri year, so from Hijri year 1 on the estimate is never too
    // late and the loop only has to climb: 511706 / 355 gives 1441, and four steps lead to 1445.
    // The early return serves only dates before that calendar begins.
    int h = (a - 227014) / 355;
    if (a < hijriYearStart(h)) return h - 1;
    while (a >= hijriYearStart(h + 1)) ++h;
    return h;
}

int SceneBermain16::getHijriyahYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, while tm_mon already starts at 0 for January, as hijriYearOf
    // expects.
    return hijriYearOf(local.tm_year + 1900, local.tm_mon, local.tm_mday);
}

void SceneBermain16::playOpening() {
    frozen = true;
    // The handle is kept so that voices1 can stop the first prompt before it plays the second.
    questVoice = games::openingCommon(kRow, back_);

    runAction(seq(delay(1), call([this] { afterOpening(); }), delay(5), call([this] { voices1(); }), delay(3),
                  call([this] { bcYee(); })));

    cloud_[1]->runAction(
        forever(seq(moveBy(6, {80, 0}), moveBy(6, {-80, 0}), moveBy(6, {80, 0}), moveBy(6, {-80, 0}))));
    cloud_[0]->runAction(
        forever(seq(moveBy(3, {50, 0}), moveBy(3, {-50, 0}), moveBy(3, {50, 0}), moveBy(3, {-50, 0}))));

    for (int i = 0; i < 6; ++i) {
        if (i % 2 == 0) {
            sparkle_[i]->runAction(callN([this](eng::Node* n) { animasiKelip(n); }));
        } else {
            sparkle_[i]->runAction(callN([this](eng::Node* n) { animasiKelip1(n); }));
        }
    }
    for (eng::Sprite* part : sun_) {
        animasiMatahari(part);
        part->runAction(forever(seq(scaleTo(2, 0.8f), scaleTo(2, 1))));
    }

    // Each one already hangs at its first target angle, set in init, so it stays still for 2.5
    // seconds; after that the two swing as mirror images.
    ketupat_[0]->runAction(forever(seq(rotateTo(2.5f, 20), rotateTo(2.5f, -20))));
    ketupat_[1]->runAction(forever(seq(rotateTo(2.5f, -20), rotateTo(2.5f, 20))));

    // Raised from 147 to 207 first, so that the move down by 60 ends at the height given in init.
    label_->setPositionY(label_->getPositionY() + 60);
    label_->runAction(spawn(sineOut(moveBy(2, {0, -60})), fadeIn(2)));

    text2_->runAction(seq(delay(6.5f), scaleTo(1, 1.2f), bounceOut(scaleTo(0.75f, 1))));

    frame::addNativeAd(this);
}

void SceneBermain16::afterOpening() {
    frozen = false;
}

void SceneBermain16::unfreeze() {
    frozen = false;
}

void SceneBermain16::voices1() {
    if (questVoice != OrvikAudio::kNoHandle) OrvikAudio::stop(static_cast<int>(questVoice));
    questVoice = OrvikAudio::kNoHandle;
    CustomVar::playVoiceSFX("game16tagadd");
}

void SceneBermain16::bcYee() {
    OrvikAudio::playEffect("sfx/change2", false);
    auto burst = eng::ParticleFireworks::create();
    glitterLook(burst.get());
    burst->setDuration(1);
    burst->setPosition(offset_ + 512, 484);
    burst->setSpeed(150);
    burst->setLife(0.7f);
    burst->setScale(2);
    burst->setName("fireworks");
    // Level 0 keeps the burst behind the mosque at level 1 and the family at level 2.
    addChild(burst, 0);
    frame::afterDelay(this, 1, [this] { animPartikel(); });
}

void SceneBermain16::animPartikel() {
    OrvikAudio::playEffect("sfx/cring_panjang", true);
    auto rain = eng::ParticleRain::create();
    glitterLook(rain.get());
    rain->setDuration(eng::ParticleSystem::kDurationInfinity);
    rain->setPosition(10, 800);
    rain->setSpeed(20);
    rain->setLife(2);
    rain->setEmissionRate(90);
    rain->setRotationIsDir(true);
    rain->setStartSpin(360);
    rain->setScale(4);
    rain->setTotalParticles(1000);
    rain->setName("glitter");
    addChild(rain, 1);
}

void SceneBermain16::animasiKelip(eng::Node* sparkle) {
    sparkle->runAction(forever(seq(scaleTo(0.9f, 0.7f), scaleTo(0.9f, 1.4f))));
    sparkle->runAction(forever(rotateBy(1.8f, 180)));
}

// Turns the other way and more slowly, 80 degrees in 1.8 seconds against 180; playOpening gives
// this one to the sparkles with an odd index.
void SceneBermain16::animasiKelip1(eng::Node* sparkle) {
    sparkle->runAction(forever(seq(scaleTo(0.9f, 0.7f), scaleTo(0.9f, 1.4f))));
    sparkle->runAction(forever(rotateBy(1.8f, -80)));
}

void SceneBermain16::animasiMatahari(eng::Node* sunPart) {
    sunPart->runAction(forever(rotateBy(5, 360)));
}

void SceneBermain16::bAdikFinish() {
    bAdik = true;
}

void SceneBermain16::bKakakFinish() {
    bKakak = true;
}

void SceneBermain16::bIbuFinish() {
    bIbu = true;
}

void SceneBermain16::bAyahFinish() {
    bAyah = true;
}

void SceneBermain16::ButtonBackCallback(eng::MenuItem*) {
    games::backPressed(*this);
}

void SceneBermain16::playClosing() {
    games::closeGame(*this);
}

void SceneBermain16::afterClosing() {
    // Leaving is how this game is finished, by whatever way the child leaves.
    frame::leave(this, nextScene == 0 ? &SceneMap::scene : nullptr,
                 games::gameLeaving<SceneBermain16>([this] {
                     GlobalVar::resultsGame = kRow.game;
                     CustomVar::setState(2);
                     // The lines above count for either destination; the touch sound, the theme
                     // and the ad belong only to the way to the map.
                     if (nextScene != 0) return;
                     games::playTouch();
                     OrvikAudio::playMainTheme();
                     OrvikAds::showInterstitial(true);
                 }));
}

// At most one figure answers a touch: the loop ends at the first ready one whose bounding box
// holds the point. A figure still busy is passed over, so another whose box overlaps it can take
// the touch instead.
bool SceneBermain16::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (frozen) return false;
    const eng::Vec2 p = touch->getLocation();
    bool* ready[4] = {&bAdik, &bKakak, &bIbu, &bAyah};
    for (int i = 0; i < 4; ++i) {
        eng::SkeletonAnimation* member = family_[i];
        if (!*ready[i] || !member->getBoundingBox().containsPoint(p)) continue;
        *ready[i] = false;
        OrvikAudio::playEffect(kFamily[i].sound, false);
        // Clears the running tracks, on the first touch the Idle that init put on track 0, and the
        // pose they left behind. From then on Idle is queued on track 1, behind the reaction.
        member->clearTracks();
        member->setToSetupPose();
        member->setAnimation(1, GlobalVar::getRandom(0, 1) == 1 ? "Klik" : "Auto", false);
        member->addAnimation(1, "Idle", true);
        // With no offset the jump ends where it began. Its 1 second is also the wait before the
        // flag is set again, so the jumps of one figure do not overlap.
        member->runAction(jumpBy(1, {0, 0}, kFamily[i].jumpHeight, 2));
        switch (i) {
            case 0:
                frame::afterDelay(this, 1, [this] { bAdikFinish(); });
                break;
            case 1:
                frame::afterDelay(this, 1, [this] { bKakakFinish(); });
                break;
            case 2:
                frame::afterDelay(this, 1, [this] { bIbuFinish(); });
                break;
            default:
                frame::afterDelay(this, 1, [this] { bAyahFinish(); });
                break;
        }
        break;
    }
    return true;
}
