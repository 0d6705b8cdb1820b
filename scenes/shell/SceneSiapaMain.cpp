/*
 * Lays out one avatar button per child and turns a tap into the current profile. init() builds the
 * rows, playOpening() pops the avatars up, and afterOpening() lifts the frozen lock. Both a tap
 * and the handler given to initLayer() end in ButtonAnakCallback(), which picks the child before
 * playClosing() chooses the next screen from that child's own records.
 */
#include "scenes/shell/SceneSiapaMain.h"

#include <algorithm>

#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/profiles/Profiles.h"
#include "app/res/OrvikRes.h"
#include "app/state/RecordKeys.h"
#include "app/words/Words.h"
#include "eng/action/Actions.h"
#include "eng/menu/Menu.h"
#include "eng/storage/Records.h"
#include "eng/ui/Label.h"
#include "scenes/parents/SceneInfoAwal.h"
#include "scenes/shell/SceneMenu.h"

using namespace eng::act;

namespace {

constexpr float kPitch = 170, kAvatarY = 400;

}  // namespace

eng::Ref<eng::Scene> SceneSiapaMain::scene() {
    return frame::makeScene<SceneSiapaMain>();
}

bool SceneSiapaMain::wanted() {
    // The switch is stored once for all children, under a plain key, and counts as off while
    // nothing is stored.
    return eng::Records::instance().getBoolForKey(keys::kAskWhoPlays, false) && Profiles::count() > 1;
}

bool SceneSiapaMain::init() {
    if (!Layer::init()) return false;
    // The current child is looked up when the handler runs, not when the screen is built. Going
    // through the button callback keeps the frozen test in force here too.
    frame::initLayer(this, [this] { ButtonAnakCallback(Profiles::current()); });
    offset_ = GlobalVar::relativeSize.width;
    const float offset = offset_;

    auto background = OrvikRes::createSprite("BackgroundAtas.png");
    background->setPosition(512 + offset, 384);
    addChild(background);
    // The children's panel of the parents' page: the same children, the same look.
    auto panel = OrvikRes::createSprite("Profiles/Panel.png");
    panel->setPosition(512 + offset, 384);
    addChild(panel);
    auto title = eng::Label::create(word("child.who"), "fonts/Hobo Std.ttf", 56);
    title->setTextColor({255, 255, 255, 255});
    title->enableOutline({91, 58, 34, 255}, 4);
    title->setPosition(512 + offset, 630);
    title->setName("title");
    addChild(title);

    // Two rows when the children do not fit in one at 4:3.
    const int count = Profiles::count();
    // Rounds half the count up, so the first row is never the shorter one: 4 children stay in one
    // row, 5 give 3 and 2, 7 give 4 and 3. With no children perRow is 0, but the loop that divides
    // by it does not run.
    const int perRow = count > 4 ? (count + 1) / 2 : count;
    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);
    for (int n = 1; n <= count; ++n) {
        const int row = (n - 1) / perRow, column = (n - 1) % perRow;
        // Each row is centred by its own length. With 5 children the first row sits at -170, 0 and
        // 170 from the middle, the second at -85 and 85.
        const int inRow = std::min(perRow, count - row * perRow);
        const float x = 512 + offset + (float(column) - float(inRow - 1) / 2) * kPitch;
        // A single row sits at 400, two rows at 490 and 240.
        const float y = (count > perRow ? kAvatarY + 90 : kAvatarY) - 250.f * float(row);
        auto button =
            OrvikRes::createButton(("Profiles/Avatar" + std::to_string(Profiles::avatar(n)) + ".png").c_str(),
                                   [this, n](eng::MenuItem*) { ButtonAnakCallback(n); });
        button->setPosition(x, y);
        button->setName("child" + std::to_string(n));
        button->setScale(0);
        children.push_back(button.get());
        menu->addItem(button);
        // The width of 162 leaves 8 units between neighbouring names. The anchor is the top edge,
        // so a taller label grows downwards, away from the avatar.
        auto name = eng::Label::createWithTTF(Profiles::displayName(n, GlobalVar::language),
                                              "fonts/Hobo Std.ttf", 28, {kPitch - 8, 0}, eng::HAlign::Center);
        name->setTextColor({255, 255, 255, 255});
        name->enableOutline({91, 58, 34, 255}, 3);
        name->setAnchorPoint({0.5f, 1});
        name->setPosition(x, y - 80);
        name->setName("name" + std::to_string(n));
        addChild(name);
    }
    addChild(menu, 1);
    playOpening();
    return true;
}

void SceneSiapaMain::playOpening() {
    frozen = true;
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->runAction(seq(delay(0.15f + 0.08f * float(i)), backOut(scaleTo(0.3f, 1))));
    // Input opens at a fixed 0.5 s, whatever the number of children. The fifth avatar, for
    // example, starts at 0.47 s and is full size at 0.77 s.
    frame::afterDelay(this, 0.5f, [this] { afterOpening(); });
}

void SceneSiapaMain::afterOpening() {
    frozen = false;
}

void SceneSiapaMain::ButtonAnakCallback(int child) {
    if (frozen) return;
    // Must come first: the language and the notice key read below both depend on the child picked.
    Profiles::pick(child);
    // Their language from here on, and the sound of the tap.
    GlobalVar::getLanguage();
    playClosing();
    OrvikAudio::playEffect("sfx/touch", false);
}

void SceneSiapaMain::playClosing() {
    frozen = true;
    // The key belongs to the picked child and defaults to true, so a child with nothing stored yet
    // gets the notice.
    const bool notice = eng::Records::instance().getBoolForKey(Profiles::key(keys::kFirstRunNotice), true);
    frame::leave(this, notice ? &SceneInfoAwal::scene : &SceneMenu::scene);
}
