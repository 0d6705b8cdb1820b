#include "scenes/shell/ShellKit.h"

#include <cstdio>

#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "eng/core/Log.h"
#include "eng/sprite/Sprite.h"
#include "eng/ui/Label.h"
#include "scenes/SceneTable.h"

using namespace eng::act;

eng::Label* shell::addStarCounter(eng::Sprite* panel, int stars) {
    auto label = eng::Label::createWithTTF("99", "fonts/Cloudy With a Chance of Love.ttf", 30, {100, 50},
                                           eng::HAlign::Center, eng::VAlign::Center);
    label->setTextColor({50, 4, 1, 255});
    label->setName("stars");
    GlobalVar::setLabelWithValue(label.get(), stars, 2);
    GlobalVar::addChildFromParent(label.get(), panel, 30, 0);
    return label.get();
}

eng::Ref<eng::RepeatForever> shell::starPanelWobble() {
    return forever(seq(delay(2), scaleTo(0.2f, 0.9f, 1.1f), scaleTo(0.2f, 1.1f, 0.9f),
                       scaleTo(0.2f, 0.9f, 1.1f), scaleTo(0.2f, 1.1f, 0.9f),
                       elasticOut(scaleTo(0.75f, 1), 0.3f), delay(1.75f), scaleTo(0.2f, 1.1f, 0.9f),
                       scaleTo(0.2f, 0.9f, 1.1f), scaleTo(0.2f, 1.1f, 0.9f), scaleTo(0.2f, 0.9f, 1.1f),
                       elasticOut(scaleTo(0.75f, 1), 0.3f)));
}

eng::Ref<eng::CallFunc> shell::sound(const char* name) {
    return call([name] { OrvikAudio::playEffect(name, false); });
}

eng::Ref<eng::Scene> shell::gameScene(int n) {
    if (n < 1 || n > 16) return nullptr;
    char name[32];
    if (n == 2) {
        std::snprintf(name, sizeof name, "SceneBermain02A");
    } else {
        std::snprintf(name, sizeof name, "SceneBermain%02d", n);
    }
    auto factory = scenes::factory(name);
    if (!factory) {
        ENG_LOGW("shell: %s is not part of this build", name);
        return nullptr;
    }
    return factory();
}
