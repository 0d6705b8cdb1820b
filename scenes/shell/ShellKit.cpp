/*
 * Helpers shared by the screens around the games: the star counter's label and idle wobble, a
 * sound step for action sequences, and the table from game number to first screen. They keep no
 * state of their own. The two action helpers build a new action on each call, which the caller
 * runs on its own node.
 */
#include "scenes/shell/ShellKit.h"

#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "eng/director/Director.h"
#include "eng/sprite/Sprite.h"
#include "eng/ui/Label.h"
#include "scenes/games/SceneBermain01.h"
#include "scenes/games/SceneBermain02A.h"
#include "scenes/games/SceneBermain03.h"
#include "scenes/games/SceneBermain04.h"
#include "scenes/games/SceneBermain05.h"
#include "scenes/games/SceneBermain06.h"
#include "scenes/games/SceneBermain07.h"
#include "scenes/games/SceneBermain08.h"
#include "scenes/games/SceneBermain09.h"
#include "scenes/games/SceneBermain10.h"
#include "scenes/games/SceneBermain11.h"
#include "scenes/games/SceneBermain12.h"
#include "scenes/games/SceneBermain13.h"
#include "scenes/games/SceneBermain14.h"
#include "scenes/games/SceneBermain15.h"
#include "scenes/games/SceneBermain16.h"

using namespace eng::act;

// The panel owns the label once it is added as a child, so the returned pointer is good only as
// long as the panel keeps it. The "99" is replaced by the real count at once.
eng::Label* shell::addStarCounter(eng::Sprite* panel, int stars) {
    auto label = eng::Label::createWithTTF("99", "fonts/Cloudy With a Chance of Love.ttf", 30, {100, 50},
                                           eng::HAlign::Center, eng::VAlign::Center);
    label->setTextColor({50, 4, 1, 255});
    label->setName("stars");
    GlobalVar::setLabelWithValue(label.get(), stars, 2);
    GlobalVar::addChildFromParent(label.get(), panel, 30, 0);
    return label.get();
}

// One round takes 6.85 seconds: two bursts of squash and stretch, the second mirroring the first,
// with pauses before them. The scales are absolute and each burst settles at 1, so the wobble
// suits a panel whose resting scale is 1.
eng::Ref<eng::RepeatForever> shell::starPanelWobble() {
    return forever(seq(delay(2), scaleTo(0.2f, 0.9f, 1.1f), scaleTo(0.2f, 1.1f, 0.9f),
                       scaleTo(0.2f, 0.9f, 1.1f), scaleTo(0.2f, 1.1f, 0.9f),
                       elasticOut(scaleTo(0.75f, 1), 0.3f), delay(1.75f), scaleTo(0.2f, 1.1f, 0.9f),
                       scaleTo(0.2f, 0.9f, 1.1f), scaleTo(0.2f, 1.1f, 0.9f), scaleTo(0.2f, 0.9f, 1.1f),
                       elasticOut(scaleTo(0.75f, 1), 0.3f)));
}

// The action keeps the pointer, not a copy of the text, so name must outlive it; a string literal
// does.
eng::Ref<eng::CallFuncN> shell::sound(const char* name) {
    return callN([name](eng::Node* node) {
        // A step left running on a screen that is fading out stays silent: the screen that
        // replaced it has its own sounds.
        eng::Node* root = node;
        while (root->getParent() != nullptr) root = root->getParent();
        // The climb ends at the node without a parent, which is the scene while the node is on
        // screen.
        if (root == eng::Director::instance().getOutgoingScene()) return;
        OrvikAudio::playEffect(name, false);
    });
}

SceneFactory shell::gameFactory(int n) {
    static constexpr SceneFactory kFirstScreens[] = {
        &SceneBermain01::scene, &SceneBermain02A::scene, &SceneBermain03::scene, &SceneBermain04::scene,
        &SceneBermain05::scene, &SceneBermain06::scene,  &SceneBermain07::scene, &SceneBermain08::scene,
        &SceneBermain09::scene, &SceneBermain10::scene,  &SceneBermain11::scene, &SceneBermain12::scene,
        &SceneBermain13::scene, &SceneBermain14::scene,  &SceneBermain15::scene, &SceneBermain16::scene,
    };
    // Game 1 is entry 0 and game 16 entry 15; numbers outside that range, such as 0 or 17, give a
    // null factory instead of reading past the table. A longer table needs this bound raised too.
    return n >= 1 && n <= 16 ? kFirstScreens[n - 1] : nullptr;
}
