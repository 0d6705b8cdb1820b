#include "scenes/shell/SceneBye.h"

#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/frame/SceneFrame.h"
#include "eng/skeleton/SkeletonAnimation.h"
#include "eng/ui/LayerColor.h"

eng::Ref<eng::Scene> SceneBye::scene() {
    return frame::makeScene<SceneBye>();
}

bool SceneBye::init() {
    if (!Layer::init()) return false;
    frame::initLayer(this);  // hides the banner
    frozen = false;
    const float offset = GlobalVar::relativeSize.width, oy = GlobalVar::relativeSize.height;

    auto white = eng::LayerColor::create({255, 255, 255, 255}, GlobalVar::winSize);
    white->setPosition(0, 0);
    addChild(white);

    auto waving = eng::SkeletonAnimation::createWithJsonFile("spine/bye.json", "spine/bye.atlas", 0.9f);
    waving->setPosition(512 + offset, 256 + oy);
    waving->setAnimation(0, "Bye", true);
    waving_ = add(waving);

    playOpening();
    return true;
}

void SceneBye::playOpening() {
    frozen = true;
    OrvikAudio::stopBackgroundMusic();
    frame::afterDelay(this, 0.3f, [this] { playClosing(); });
    // The app ends on time whether or not the goodbye was heard.
    frame::afterDelay(this, 2.0f, [this] { afterOpening(); });
}

void SceneBye::afterOpening() {
    frozen = false;
    GlobalVar::jniExitApp();
}

void SceneBye::unfreeze() {
    frozen = false;
}

// Here the closing is only the goodbye voice; the host ends the app, so nothing follows it.
void SceneBye::playClosing() {
    OrvikAudio::playEffect("sfx/bye", false);
}

void SceneBye::afterClosing() {}

bool SceneBye::onTouchBegan(eng::Touch*, eng::Event*) {
    return !frozen;
}
