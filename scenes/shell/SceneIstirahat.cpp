/*
 * Puts a rest screen in the child's way when play time calls for a break or the day's end, and
 * leads on from it afterwards. Once installed, the gate sees each change of screen and may swap
 * the rest screen in, keeping the wanted screen in gOnward; tick does the same for an idle menu or
 * map by making it leave towards itself. The rest screen reads once in init which case applies,
 * speaks its line with input frozen, then offers the matching buttons. They end in afterClosing,
 * which goes to the goodbye or to the kept screen.
 */
#include "scenes/shell/SceneIstirahat.h"

#include <array>
#include <cstring>

#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/host/HostPolicy.h"
#include "app/progress/PlayTime.h"
#include "app/res/OrvikRes.h"
#include "app/words/Words.h"
#include "catalogue/GameCatalogue.h"
#include "eng/action/Actions.h"
#include "eng/core/Clock.h"
#include "eng/director/Director.h"
#include "eng/menu/Menu.h"
#include "eng/ui/Label.h"
#include "scenes/VoiceWaits.h"
#include "scenes/shell/SceneBye.h"
#include "scenes/shell/SceneMap.h"
#include "scenes/shell/SceneMenu.h"

using namespace eng::act;

namespace {

// These are the delays before the buttons appear, one for each spoken line, so they must match the
// sound played in playOpening.
constexpr float kEndLine = waits::of("playtime.end");
constexpr float kBreakLine = waits::of("playtime.break");

// The screen asked for when the rest screen took its place.
SceneFactory gOnward = nullptr;

bool isGameScreen(const char* name) {
    // Names are compared by content, since the same name may be held at different addresses.
    for (const catalogue::Screen& s : catalogue::kScreens)
        if (std::strcmp(s.screen, name) == 0) return true;
    return false;
}

// Returns the screen to open in place of the one asked for. Leaving a game for its result passes
// through even when a break is due; leaving it for the map then gives the rest screen, with the
// map kept for later.
SceneFactory gate(const char* from, SceneFactory next) {
    // Every change of screen writes what was counted, so a kill loses little.
    PlayTime::save();
    // The start runs to the title screen; the goodbye ends the game; the rest screen leads on.
    if (std::strcmp(from, "SceneSplash") == 0 || std::strcmp(from, SceneIstirahat::kRow.name) == 0 ||
        next == &SceneBye::scene)
        return next;
    // Inside a game only leaving it ends a step: on to its result, or from one of its screens to
    // the next, the game goes on.
    if (isGameScreen(from) && next != &SceneMap::scene) return next;
    if (PlayTime::due() == PlayTime::Due::Nothing) return next;
    gOnward = next;
    return &SceneIstirahat::scene;
}

// The screens where nothing is under way, which the rest screen may replace at once.
template <class L>
bool restOn(eng::Node* layer) {
    // The cast gives null for another kind of screen, so tick can try one type after another. A
    // frozen screen is left alone and tried again on a later tick.
    auto* screen = dynamic_cast<L*>(layer);
    if (!screen || screen->frozen) return false;
    screen->frozen = true;
    // The screen asks for itself: the gate finds a rest due, puts the rest screen in between and
    // keeps this one as the place to go on to.
    frame::leave(screen, &L::scene, {.stopMusic = true});
    return true;
}

eng::Label* addLine(eng::Layer* layer, const std::string& text, const char* font, float size, eng::Size box,
                    eng::Color4B colour) {
    auto label = eng::Label::createWithTTF(text, font, size, box, eng::HAlign::Center, eng::VAlign::Center);
    label->setTextColor(colour);
    return layer->add(label);
}

}  // namespace

eng::Ref<eng::Scene> SceneIstirahat::scene() {
    return frame::makeScene<SceneIstirahat>();
}

bool SceneIstirahat::init() {
    if (!Layer::init()) return false;
    frame::initLayer(this);
    offset_ = GlobalVar::relativeSize.width;
    // Read before breakTaken, which may change what is due, and kept in a field because the
    // buttons, sound and back key all depend on this one answer.
    endOfDay = PlayTime::due() == PlayTime::Due::End;
    // Shown is taken: the next break is a whole interval away.
    if (!endOfDay) PlayTime::breakTaken();

    const auto place = [this](const char* picture, float x, float y) {
        auto sprite = OrvikRes::createSprite(picture);
        sprite->setPosition(x + offset_, y);
        return add(sprite);
    };
    place("BackgroundAtas.png", 512, 384);
    place("PanelKecil.png", 512, 354);
    night = place("PlayTime/Night.png", 512, 560);
    place("SceneResult/KarakterAdikCowokResultBerhasil.png", 243, 347);
    place("SceneResult/KarakterKakakCewekBerhasil.png", 772, 352);

    title = addLine(this, endOfDay ? word("playtime.end_title") : word("playtime.break_title"),
                    "fonts/Hobo Std.ttf", 32, {350, 50}, {255, 255, 255, 255});
    title->enableOutline({127, 30, 2, 255}, 3);
    title->setPosition(512 + offset_, 410);
    text = addLine(this, endOfDay ? word("playtime.end_text") : word("playtime.break_text"),
                   "fonts/Curse Casual.ttf", 27, {330, 120}, {58, 36, 24, 255});
    text->setPosition(512 + offset_, 320);

    auto bye = OrvikRes::createButton(OrvikRes::localized("PlayTime/ButtonBye.png").c_str(),
                                      [this](eng::MenuItem* b) { ButtonByeCallback(b); });
    bye->setPosition(417 + offset_, 200);
    auto parents = OrvikRes::createButton(OrvikRes::localized("PlayTime/ButtonParents.png").c_str(),
                                          [this](eng::MenuItem* b) { ButtonParentsCallback(b); });
    parents->setPosition(607 + offset_, 200);
    auto playOn = OrvikRes::createButton(OrvikRes::localized("PlayTime/ButtonPlayOn.png").c_str(),
                                         [this](eng::MenuItem* b) { ButtonPlayOnCallback(b); });
    // The single break button stands midway between the two end-of-day buttons at 417 and 607. The
    // menu holds all three, and endOfDay decides which are visible.
    playOn->setPosition(512 + offset_, 200);
    bye->setName("bye");
    parents->setName("parents");
    playOn->setName("playOn");
    byeButton = bye.get();
    parentsButton = parents.get();
    playOnButton = playOn.get();
    byeButton->setVisible(endOfDay);
    parentsButton->setVisible(endOfDay);
    playOnButton->setVisible(!endOfDay);
    auto menu = eng::Menu::createWithItems(bye, parents, playOn);
    menu->setPosition(0, 0);
    addChild(menu, 1);

    playOpening();
    return true;
}

std::array<eng::Node*, 3> SceneIstirahat::buttons() const {
    return {byeButton, parentsButton, playOnButton};
}

void SceneIstirahat::playOpening() {
    frozen = true;
    OrvikAudio::stopBackgroundMusic();
    night->setScale(0);
    night->runAction(seq(delay(0.3f), elasticOut(scaleTo(0.75f, 1), 0.3f)));
    // All three are shrunk and later grown, hidden ones included, so no case is needed here;
    // visibility alone keeps the wrong ones off the screen.
    for (eng::Node* n : buttons()) n->setScale(0);
    OrvikAudio::playEffect(endOfDay ? "sfx/playtime_end" : "sfx/playtime_break", false);
    // The buttons come once the line has been said.
    frame::afterDelay(this, endOfDay ? kEndLine : kBreakLine, [this] { afterOpening(); });
}

void SceneIstirahat::afterOpening() {
    frozen = false;
    for (eng::Node* n : buttons()) n->runAction(backOut(scaleTo(0.4f, 1)));
}

void SceneIstirahat::onKeyPressed(int code) {
    // Back is a way on only at a break; at the end of the day it is the adult's to open.
    if (code == eng::KEY_BACK && !endOfDay) ButtonPlayOnCallback(playOnButton);
}

void SceneIstirahat::ButtonByeCallback(eng::MenuItem*) {
    // The endOfDay test ties each answer to its own case, so a call in the other case does
    // nothing.
    if (frozen || !endOfDay) return;
    nextScene = 0;
    OrvikAudio::playEffect("sfx/touch", false);
    playClosing();
}

void SceneIstirahat::ButtonParentsCallback(eng::MenuItem*) {
    if (frozen || !endOfDay) return;
    OrvikAudio::playEffect("sfx/touch", false);
    // Frozen is set before the adult is asked, so no other button acts meanwhile. A refusal lifts
    // it again and the child is back at the same choice; approval waives the limit first and then
    // leaves, still frozen.
    frozen = true;
    host_policy::alwaysWithAdult(
        [this] {
            PlayTime::waive();
            nextScene = 1;
            playClosing();
        },
        [this] { frozen = false; });
}

void SceneIstirahat::ButtonPlayOnCallback(eng::MenuItem*) {
    if (frozen || endOfDay) return;
    nextScene = 1;
    OrvikAudio::playEffect("sfx/touch", false);
    playClosing();
}

void SceneIstirahat::playClosing() {
    // Leaving follows at once, so nextScene must already be set: 0 for the goodbye, anything else
    // for onward.
    frozen = true;
    afterClosing();
}

void SceneIstirahat::afterClosing() {
    frame::leave(this, nextScene == 0 ? &SceneBye::scene : playtime_guard::onward());
}

namespace playtime_guard {

void install() {
    // A screen remembered from an earlier installation must not become the way on from the next
    // rest.
    gOnward = nullptr;
    frame::setLeaveGate(&gate);
}

void uninstall() {
    frame::setLeaveGate({});
    gOnward = nullptr;
}

SceneFactory onward() {
    // The menu is the fallback when the gate has kept no screen, so there is somewhere to go on
    // to.
    return gOnward ? gOnward : &SceneMenu::scene;
}

void tick() {
    // Time is counted before the checks below, so it goes on during transitions and on screens
    // that cannot be replaced.
    PlayTime::tick(eng::Clock::now());
    auto& director = eng::Director::instance();
    eng::Scene* running = director.getRunningScene();
    if (director.isInTransition() || !running || PlayTime::due() == PlayTime::Due::Nothing) return;
    eng::Node* layer = running->getChildByTag(1);
    if (!layer || layer->isPaused()) return;  // an adult check is open over it
    // The map is tried only if the menu was not replaced. Other screens stay, and their rest waits
    // for the gate.
    if (!restOn<SceneMenu>(layer)) restOn<SceneMap>(layer);
}

}  // namespace playtime_guard
