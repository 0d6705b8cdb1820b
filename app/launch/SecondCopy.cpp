/*
 * Tells the player that another running copy holds the data folder. message() words it as one line
 * of text, and scene() builds a screen that stands in for the game and offers nothing but a way
 * out: the close button and the back key both end the director. The layout is worked out from
 * GlobalVar::winSize, which must be set before scene() is called.
 */
#include "app/launch/SecondCopy.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "app/GlobalVar.h"
#include "app/res/OrvikRes.h"
#include "app/words/Words.h"
#include "eng/core/Files.h"
#include "eng/director/Director.h"
#include "eng/input/EventDispatcher.h"
#include "eng/input/EventListener.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/SpriteFrameCache.h"
#include "eng/ui/Label.h"
#include "scenes/shell/SceneSplash.h"

namespace second_copy {

// A holder of 0 or less means the process is not known, and the bracket is left out; 812 gives
// "another copy of the game (process 812) is using the data folder ...".
std::string message(const std::string& folder, long holder) {
    std::string line = "another copy of the game";
    if (holder > 0) line += " (process " + std::to_string(holder) + ")";
    return line + " is using the data folder " + folder +
           "; only one copy may use it at a time. Close it first, or give this one its own --data-dir.";
}

eng::Ref<eng::Scene> scene() {
    // The packs of the background, the panel and the close button: the splash has not run. Which
    // packs hold them changes whenever pictures are added, so they are looked for.
    auto& frames = eng::SpriteFrameCache::instance();
    // Keep this list in step with the pictures used below: one that is not named here may have its
    // pack left unloaded.
    const char* needed[] = {"BackgroundAtas.png", "PanelKecil.png", "ButtonClose.png"};
    auto missing = [&] {
        return std::any_of(std::begin(needed), std::end(needed),
                           [&](const char* f) { return !frames.hasFrame(f); });
    };
    // The frames are asked for again before each pack, so loading stops at the first pack that
    // completes the three. If they are already present, no pack is loaded.
    for (int i = 0; i < SceneSplash::kPackCount && missing(); ++i)
        OrvikRes::loadTexturePack(("Kelvara-" + std::to_string(i)).c_str());
    auto scene = eng::Scene::create();
    auto layer = eng::Layer::create();
    scene->addChild(layer);
    const float x = GlobalVar::winSize.width / 2, y = GlobalVar::winSize.height / 2;

    auto background = OrvikRes::createSprite("BackgroundAtas.png");
    background->setPosition(x, y);
    layer->addChild(background);
    auto panel = OrvikRes::createSprite("PanelKecil.png");
    panel->setPosition(x, y);
    layer->addChild(panel);
    // Both languages are shown together, so no child's language has to be read from the records.
    // They sit on either side of the centre: with y at 320, Indonesian is at 400 and English at
    // 250.
    for (int language : {0, 1}) {
        auto words = eng::Label::createWithTTF(
            Words::text("launch.second_copy", static_cast<Language>(language)), "fonts/Hobo Std.ttf", 30,
            {620, 150}, eng::HAlign::Center, eng::VAlign::Center);
        words->setTextColor({255, 255, 255, 255});
        words->enableOutline({127, 30, 2, 255}, 3);
        words->setName(language ? "secondCopyEn" : "secondCopyId");
        words->setPosition(x, y + (language ? -70.0f : 80.0f));
        layer->addChild(words);
    }
    auto close =
        OrvikRes::createButton("ButtonClose.png", [](eng::MenuItem*) { eng::Director::instance().end(); });
    close->setName("secondCopyClose");
    close->setPosition(51, GlobalVar::winSize.height - 47);
    auto menu = eng::Menu::createWithItems(close);
    // With the menu at the origin, the button's position counts from the layer's own corner.
    menu->setPosition(0, 0);
    layer->addChild(menu, 1);

    auto keys = eng::KeyboardListener::create();
    keys->onKeyPressed = [](int code) {
        if (code == eng::KEY_BACK) eng::Director::instance().end();
    };
    // The listener is registered for the layer, which the returned scene holds.
    eng::EventDispatcher::instance().addListener(keys, layer.get());
    return scene;
}

}  // namespace second_copy
