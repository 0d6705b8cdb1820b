/*
 * Plays a timed logo animation and then steps a loading bar through the game's texture packs.
 * init() sets everything on delays: the logo, the streaks, the background reading of the packs
 * and, last, loadAsset(). That builds the bar and gives each pack a turn in packTurn(), and the
 * final turn leads to finish(), which drops the splash's own sound and pack and goes on to
 * SceneLoading. Nothing here waits for an event; the order rests on the delays alone.
 */
#include "scenes/shell/SceneSplash.h"

#include <cstdio>

#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/frame/SceneFrame.h"
#include "app/res/OrvikRes.h"
#include "eng/action/Actions.h"
#include "eng/core/Random.h"
#include "eng/director/Director.h"
#include "eng/ui/ProgressTimer.h"
#include "scenes/shell/SceneLoading.h"

using namespace eng::act;

namespace {

// The splash's own pictures, apart from the numbered packs: read ahead in prepare(), loaded in
// init() and unloaded in finish().
constexpr const char* kOwnPack = "SceneSplash";
// Seconds into the logo (long before the first pack's turn).
constexpr float kPacksReadAfter = 0.1f;

}  // namespace

std::string SceneSplash::packName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "Kelvara-%d", i);
    return name;
}

eng::Ref<eng::Scene> SceneSplash::scene() {
    return frame::makeScene<SceneSplash>();
}

void SceneSplash::prepare() {
    OrvikRes::readTexturePackAhead(kOwnPack);
}

bool SceneSplash::init() {
    if (!Layer::init()) return false;
    frame::initLayerWithoutInput(this);  // logs the screen, hides the banner; no listeners at all

    const float offset = GlobalVar::relativeSize.width, oy = GlobalVar::relativeSize.height;
    OrvikRes::loadTexturePack(kOwnPack);
    // Loaded now so that it is ready when the stroke's sequence plays it at 0.5 s; finish()
    // unloads it.
    OrvikAudio::preloadEffect("sfx/orvikstudio");

    // The fifteen packs are read off the main thread while the logo plays; each one's turn on the
    // bar then only puts its frames into the frame cache. Their textures wait until a screen
    // shows their pictures. Reading starts once the first frames are out: on two cores it would
    // otherwise take the first frame's time.
    frame::afterDelay(this, kPacksReadAfter, [] {
        for (int i = 0; i < kPackCount; ++i) OrvikRes::prefetchTexturePack(packName(i).c_str());
    });

    auto background = OrvikRes::createSprite("SceneSplash/Splash.jpg");
    background->setPosition(512 + offset, 384 + oy);
    auto stroke = OrvikRes::createSprite("SceneSplash/Stroke.png");
    stroke->setPosition(512 + offset, 386 + oy);
    stroke->setOpacity(0);
    auto name = OrvikRes::createSprite("SceneSplash/TextOrvikStudio.png");
    name->setPosition(517 + offset, 318 + oy);
    name->setScale(0.9f);
    name->setOpacity(0);
    auto link = OrvikRes::createSprite("SceneSplash/TextLink.png");
    link->setPosition(512 + offset, 310 + oy);
    link->setVisible(false);
    auto logoO = OrvikRes::createSprite("SceneSplash/LogoO.png");
    logoO->setPosition(512 + offset, 428 + oy);
    logoO->setOpacity(0);
    auto logoS = OrvikRes::createSprite("SceneSplash/LogoS.png");
    logoS->setPosition(512 + offset, 394 + oy);
    logoS->setOpacity(0);
    addChild(background);

    // The streaks begin at 1.5 s, just when the last logo parts have settled (0.9 s + 0.6 s). Each
    // one pushes t on by 0.2 s plus a random share of another 0.2 s, so after seven t lies between
    // 2.9 and 4.3 s.
    float t = 1.5f;
    for (int i = 0; i < 7; ++i) {
        const float y = static_cast<float>(
            std::uniform_real_distribution<double>(100 + oy, 650 + oy)(eng::randomEngine()));
        auto streak = OrvikRes::createSprite("SceneSplash/Line.png");
        streak->setPosition(-160, y);
        // Added after the background and before the logo parts, so the streaks pass behind the
        // logo.
        addChild(streak);
        streak->runAction(seq(delay(t), moveTo(0.5f, {1500, y})));
        t += 0.2f + 0.2f * static_cast<float>(eng::random01());
    }

    addChild(stroke);
    addChild(name);
    addChild(link);
    addChild(logoS);
    addChild(logoO);

    // The two letters swing 50 units in opposite directions and come back, so they end at the
    // places set above while fading in over the same 0.6 s.
    logoO->runAction(spawn(seq(moveBy(0.3f, {0, 50}), moveBy(0.3f, {0, -50})), fadeIn(0.6f)));
    logoS->runAction(spawn(seq(moveBy(0.3f, {0, -50}), moveBy(0.3f, {0, 50})), fadeIn(0.6f)));
    stroke->runAction(seq(delay(0.5f), call([this] { playOrvikStudio(); }), fadeIn(0.4f)));
    link->runAction(seq(delay(0.9f), show(), moveBy(0.6f, {0, -50})));
    name->runAction(seq(delay(0.9f), fadeIn(0.6f)));

    // t has already moved past the last streak's start, so that streak has left well before the
    // bar appears, between 4.4 and 5.8 s.
    frame::afterDelay(this, t + 1.5f, [this] { loadAsset(); });
    return true;
}

void SceneSplash::playOrvikStudio() {
    OrvikAudio::playEffect("sfx/orvikstudio", false);
}

void SceneSplash::loadAsset() {
    const float offset = GlobalVar::relativeSize.width, oy = GlobalVar::relativeSize.height;
    auto panel = OrvikRes::createSprite("SceneSplash/LoadingBarPanel.png");
    panel->setPosition(512 + offset, 180 + oy);
    addChild(panel);
    auto fill = eng::ProgressTimer::create(OrvikRes::createSprite("SceneSplash/LoadingBar.png"));
    fill->setType(eng::ProgressType::Bar);
    // Midpoint and change rate together make the bar fill from the left, in width only.
    fill->setMidpoint({0, 0});
    fill->setBarChangeRate({1, 0});
    fill->setPercentage(0);
    fill->setPosition(512 + offset, 180 + oy);
    bar_ = add(fill);
    // The turns fall at 0.1, 0.2 and so on up to 1.5 s. Separate delays let the bar be drawn
    // between packs, which one plain loop would not.
    for (int i = 0; i < kPackCount; ++i) frame::afterDelay(this, 0.1f + 0.1f * i, [this, i] { packTurn(i); });
}

void SceneSplash::packTurn(int i) {
    OrvikRes::loadTexturePack(packName(i).c_str());
    // The factor is 100 / 15, so pack 0 brings the bar to about 6.7 and pack 14 to 100. It is
    // written out and must change along with kPackCount.
    bar_->setPercentage((i + 1) * 6.6666665f);
    // Only the highest number ends the screen, so its turn has to stay the last one; the others
    // are not checked. The 0.2 s leave the full bar visible for a moment.
    if (i == kPackCount - 1) frame::afterDelay(this, 0.2f, [this] { finish(); });
}

void SceneSplash::finish() {
    OrvikAudio::unloadEffect("sfx/orvikstudio");
    OrvikRes::unloadTexturePack(kOwnPack);
    frame::leave(this, &SceneLoading::scene);
}
