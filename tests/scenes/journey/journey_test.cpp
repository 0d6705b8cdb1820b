// The ways a child really goes: from the map into every game, from the result screen on to the
// next game, a replay or the map, and a whole evening from the splash to the goodbye. Each screen
// reached must keep what it starts as it opens: its music and its first spoken prompt. A screen
// started alone in a test cannot show this, because the stop of the screen before it is missing.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/audio/Voices.h"
#include "eng/audio/AudioEngine.h"
#include "eng/director/Director.h"
#include "eng/focus/Focus.h"
#include "eng/input/EventDispatcher.h"
#include "eng/menu/Menu.h"
#include "eng/storage/Records.h"
#include "scenes/shell/SceneExit.h"
#include "scenes/shell/SceneMap.h"
#include "scenes/shell/SceneMenu.h"
#include "scenes/shell/SceneResult.h"
#include "scenes/shell/SceneSplash.h"

namespace {

// A 4:3 window: design coordinates are screen coordinates.
constexpr int kW = 1024, kH = 768;

// A sound that a trace line says was started.
struct Started {
    double t = 0;
    unsigned id = 0;
    std::string path;
};

class Journey : public SceneFixture {
protected:
    // A returning child: the notice confirmed (unless `noticeDue`), `stars` stars, games up to
    // `open` open, on a store that the screen's factory reads.
    static void storeProgress(int stars, int open, bool noticeDue = false) {
        auto& r = eng::Records::instance();
        r.setBoolForKey("panelAwal", noticeDue);
        r.setIntegerForKey("userXp", stars);
        for (int n = 1; n <= 16; ++n)
            r.setIntegerForKey(("state" + std::to_string(n)).c_str(), n <= open ? 1 : 0);
    }
    // A first start with two stars and two games open: the splash, then the notice shown.
    void firstStartToTheNotice() {
        launch(
            [] {
                storeProgress(2, 2, /*noticeDue=*/true);
                return SceneSplash::scene();
            },
            kW, kH);
        h().advance(17);
        ASSERT_EQ(lastScene().str("name"), "SceneInfoAwal");
        h().advance(1);
    }
    void startOnTheMap() {
        launch(
            [] {
                storeProgress(60, 16);
                return SceneMap::scene();
            },
            kW, kH);
        h().advance(1.7);  // the map's opening
    }

    // The centre of a node on screen.
    eng::Vec2 centre(const std::string& name) const {
        eng::Node* n = h().find(name);
        EXPECT_NE(n, nullptr) << name;
        if (n == nullptr) return {};
        const eng::Rect box = n->getWorldBoundingBox();
        return {box.midX(), box.midY()};
    }
    // Scrolls the map until game n's button is in the middle band of the screen, then taps it.
    void tapGameOnTheMap(int n) {
        const std::string name = "game" + std::to_string(n);
        for (int i = 0; i < 8; ++i) {
            const float y = centre(name).y;
            if (y > 150 && y < 600) break;
            const float dy = std::max(-500.f, std::min(500.f, 384 - y));
            h().drag(512, 384 - dy / 2, 512, 384 + dy / 2, 0.3);
            h().advance(0.1);
        }
        const eng::Vec2 p = centre(name);
        h().tap(p.x, p.y);
    }

    // Game 1 once its prompts are over: both clocks rung four times wake both children, and the
    // result screen is asked for.
    void winGameOne() {
        for (int i = 0; i < 4; ++i) {
            h().tap(90, 444);
            h().tap(932, 446);
            h().advance(1.6);
        }
        h().advance(2);
    }

    // The last screen asked for, and when.
    TraceLine lastScene() const {
        auto all = lines("scene");
        return all.empty() ? TraceLine{} : std::move(all.back());
    }
    // Effects started at time t (in the frame a screen was asked for), the touch sound left out.
    std::vector<Started> startedAt(double t) const {
        std::vector<Started> out;
        for (const auto& l : lines("effect"))
            if (l.t == t && l.str("path") != "sfx/touch.ogg")
                out.push_back({l.t, l.doc["id"].GetUint(), l.str("path")});
        return out;
    }
    std::string musicPlayedAt(double t) const {
        std::string path;
        for (const auto& l : lines("music"))
            if (l.t == t && l.str("op") == "play") path = l.str("path");
        return path;
    }

    // One move of a journey: a tap at `at` (or the back key), then `screen` must be the one asked
    // for, and the child takes `look` seconds before the next move.
    struct Move {
        const char* what;
        eng::Vec2 at;
        const char* screen;
        double look = 2;
    };
    static constexpr eng::Vec2 kBackKey{-1, -1};
    void go(std::initializer_list<Move> moves) {
        for (const Move& m : moves) {
            SCOPED_TRACE(m.what);
            if (m.at == kBackKey) {
                h().key(eng::KEY_BACK);
            } else {
                h().tap(m.at.x, m.at.y);
            }
            h().advance(0.6);
            ASSERT_EQ(lastScene().str("name"), m.screen);
            h().advance(m.look);
        }
    }

    // What the screen just asked for starts as it opens must still play half a second later:
    // `voice` (if given) among its effects, `music` (if given) as the track.
    void expectOpeningKept(const std::string& screen, const char* voice, const char* music) {
        const TraceLine asked = lastScene();
        ASSERT_EQ(asked.str("name"), screen);
        const auto sounds = startedAt(asked.t);
        const std::string track = musicPlayedAt(asked.t);
        h().advance(0.5);
        auto& audio = eng::AudioEngine::instance();
        if (voice != nullptr) {
            bool found = false;
            for (const auto& s : sounds) {
                if (s.path.find(voice) == std::string::npos) continue;
                found = true;
                EXPECT_TRUE(audio.isEffectPlaying(s.id)) << screen << ": " << s.path << " was cut short";
            }
            EXPECT_TRUE(found) << screen << " did not start " << voice << " as it opened";
        }
        if (music != nullptr) {
            EXPECT_NE(track.find(music), std::string::npos) << screen << " did not start " << music;
            EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << screen << ": its music was stopped";
            EXPECT_EQ(audio.currentMusicPath(), track) << screen;
        }
        // Nothing stops the track once this screen has started it.
        bool started = false;
        for (const auto& l : lines("music")) {
            started = started || (l.t == asked.t && l.str("op") == "play" && !track.empty());
            if (started && l.str("op") == "stop")
                ADD_FAILURE() << screen << ": its music stopped " << l.t - asked.t << " s after it opened";
        }
    }
};

struct GameCase {
    int game;            // the map's button
    const char* screen;  // the screen that opens
    const char* voice;   // its first prompt, started as it opens (null: none)
    const char* music;   // its track (null: none)
};

// The music of each row is the one its design names: "sfx/gameplay" for most, the prayer tune for
// the recitation games, the takbir for game 16, none for game 14.
const GameCase kGames[] = {
    {1, "SceneBermain01", "game1tag1", "sfx/gameplay.ogg"},
    {2, "SceneBermain02A", "game2atag", "sfx/gameplay.ogg"},
    {3, "SceneBermain03", "game3tag1", "sfx/gameplay.ogg"},
    {4, "SceneBermain04", "game4tag", "sfx/gameplaydoa.ogg"},
    {5, "SceneBermain05", "game5tag1", "sfx/gameplay.ogg"},
    {6, "SceneBermain06", "game6tag1", "sfx/gameplay.ogg"},
    {7, "SceneBermain07", "game7tag1", "sfx/gameplay.ogg"},
    {8, "SceneBermain08", "game8tag1", "sfx/gameplay.ogg"},
    {9, "SceneBermain09", "game9tag", "sfx/gameplaydoa.ogg"},
    {10, "SceneBermain10", "game10tag1", "sfx/gameplay.ogg"},
    {11, "SceneBermain11", "game11tag1", "sfx/gameplaydoa.ogg"},
    {12, "SceneBermain12", "game12tag1", "sfx/gameplay.ogg"},
    {13, "SceneBermain13", "game13tag1", "sfx/gameplay.ogg"},
    {14, "SceneBermain14", "game14tag1", nullptr},
    {15, "SceneBermain15", nullptr, "sfx/gameplaydoa.ogg"},
    {16, "SceneBermain16", "game16tag", "takbir"},
};

class FromTheMap : public Journey, public ::testing::WithParamInterface<GameCase> {};

}  // namespace

TEST_P(FromTheMap, TheGameKeepsItsMusicAndFirstPrompt) {
    const GameCase& c = GetParam();
    startOnTheMap();
    tapGameOnTheMap(c.game);
    h().advance(0.4);  // a tap on a popup starts the game 0.3 s later
    expectOpeningKept(c.screen, c.voice, c.music);
    // The music lasts until the game is left.
    h().advance(2);
    if (c.music != nullptr) {
        EXPECT_TRUE(eng::AudioEngine::instance().isBackgroundMusicPlaying());
    }
}

// Every game answers the keys: once it has opened, the focus is on something the game is played
// with, and a press on it picks it up or is heard. The recitation games are won by listening: the
// keys have only their buttons (back, and the sound button once it shows).
TEST_P(FromTheMap, TheGameAnswersTheKeys) {
    const GameCase& c = GetParam();
    auto& nav = eng::focus::Navigator::instance();
    nav.reset();
    startOnTheMap();
    tapGameOnTheMap(c.game);
    h().advance(5);
    ASSERT_EQ(lastScene().str("name"), c.screen);
    h().key(eng::KEY_TAB);  // shows the focus
    h().advance(0.5);
    eng::Node* focused = nav.focused();
    ASSERT_NE(focused, nullptr);
    const bool recitation = c.game == 4 || c.game == 9 || c.game == 15;
    EXPECT_EQ(dynamic_cast<eng::MenuItem*>(focused) != nullptr, recitation) << "the focus is on a button";
    if (recitation) return;
    const size_t before = lines("effect").size();
    eng::EventDispatcher::instance().keyPressed(eng::KEY_ENTER);
    h().advance(0.3);
    const bool answered = nav.isCarrying() || lines("effect").size() > before;
    eng::EventDispatcher::instance().keyReleased(eng::KEY_ENTER);
    EXPECT_TRUE(answered) << "nothing was picked up or heard";
    EXPECT_EQ(lastScene().str("name"), c.screen);
    nav.reset();
}

INSTANTIATE_TEST_SUITE_P(EveryGame, FromTheMap, ::testing::ValuesIn(kGames),
                         [](const auto& p) { return std::string(p.param.screen); });

// Game 2's brushing screen is reached from the toothpaste screen, with the tube on a brush.
TEST_F(Journey, TheBrushingScreenKeepsItsMusicAndPromptAfterTheToothpaste) {
    startOnTheMap();
    tapGameOnTheMap(2);
    h().advance(1.6);
    const eng::Vec2 tube = centre("tube"), brush = centre("brushCewek");
    h().drag(tube.x, tube.y, brush.x, brush.y, 0.3);
    h().advance(3);
    expectOpeningKept("SceneBermain02B", "game2btag", "sfx/gameplay.ogg");
}

namespace {

// The result screen's map button and its next / again button (one place, one of them shown).
constexpr eng::Vec2 kResultMap{440, 200}, kResultOnward{595, 200};

enum class Way { Onward, BackKey, MapButton };

struct ResultCase {
    const char* name;
    int game, type;  // the game that closed and how (1 won, 2 not won)
    Way way;
    const char *screen, *voice, *music;
};

const ResultCase kResults[] = {
    {"NextAfterAWin", 4, 1, Way::Onward, "SceneBermain05", "game5tag1", "sfx/gameplay.ogg"},
    {"AgainAfterALoss", 10, 2, Way::Onward, "SceneBermain10", "game10tag1", "sfx/gameplay.ogg"},
    {"NextIntoAPrayerGame", 8, 1, Way::Onward, "SceneBermain09", "game9tag", "sfx/gameplaydoa.ogg"},
    // The back key acts as the button that is shown: here "next".
    {"BackKeyActsAsNext", 6, 1, Way::BackKey, "SceneBermain07", "game7tag1", "sfx/gameplay.ogg"},
    {"AgainByTheBackKey", 12, 2, Way::BackKey, "SceneBermain12", "game12tag1", "sfx/gameplay.ogg"},
    // The map carries on with the theme the result screen plays.
    {"ToTheMap", 3, 1, Way::MapButton, "SceneMap", nullptr, nullptr},
};

class FromTheResult : public Journey, public ::testing::WithParamInterface<ResultCase> {};

}  // namespace

TEST_P(FromTheResult, TheNextScreenKeepsWhatItStarts) {
    const ResultCase& c = GetParam();
    launch(
        [c] {
            storeProgress(60, 16);
            GlobalVar::resultsGame = c.game;
            GlobalVar::resultsType = c.type;
            return SceneResult::scene();
        },
        kW, kH);
    h().advance(6);  // the star's flight and the buttons' arrival
    switch (c.way) {
        case Way::Onward:
            h().tap(kResultOnward.x, kResultOnward.y);
            break;
        case Way::BackKey:
            h().key(eng::KEY_BACK);
            break;
        case Way::MapButton:
            h().tap(kResultMap.x, kResultMap.y);
            break;
    }
    h().advance(0.1);
    expectOpeningKept(c.screen, c.voice, c.music);
    if (c.way == Way::MapButton) {
        EXPECT_EQ(eng::AudioEngine::instance().currentMusicPath(), "sfx/theme.ogg");
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, FromTheResult, ::testing::ValuesIn(kResults),
                         [](const auto& p) { return std::string(p.param.name); });

// A whole evening: the first start, the notice, the menu, a lesson, the map, game 1 won, the
// result, game 2 by "next", the map again, the cards, the parents' corner and the goodbye.
TEST_F(Journey, AWholeEveningFromTheSplashToTheGoodbye) {
    ASSERT_NO_FATAL_FAILURE(firstStartToTheNotice());
    ASSERT_NO_FATAL_FAILURE(go({{"I understand", {358, 259}, "SceneMenu"},
                                {"the lessons", {400, 260}, "SceneBelajar", 3},
                                {"back from the lesson", kBackKey, "SceneMenu"},
                                {"the map", {625, 260}, "SceneMap"}}));
    tapGameOnTheMap(1);
    h().advance(0.4);
    expectOpeningKept("SceneBermain01", "game1tag1", "sfx/gameplay.ogg");

    h().advance(4);
    winGameOne();
    ASSERT_EQ(lastScene().str("name"), "SceneResult");
    EXPECT_EQ(eng::Records::instance().getIntegerForKey("userXp", 0), 3);
    h().advance(6);
    h().tap(kResultOnward.x, kResultOnward.y);  // game 2 is open now: "next"
    h().advance(0.1);
    expectOpeningKept("SceneBermain02A", "game2atag", "sfx/gameplay.ogg");

    h().advance(2);
    ASSERT_NO_FATAL_FAILURE(go({{"back from game 2", kBackKey, "SceneMap"},
                                {"back from the map", kBackKey, "SceneMenu"},
                                {"the cards", {512, 59}, "ScenePilihKartuLebaran"},
                                {"back from the cards", kBackKey, "SceneMenu"},
                                {"the parents' corner", {78, 59}, "SceneKhususOrangTua"},
                                {"back from the parents' corner", kBackKey, "SceneMenu"},
                                {"the exit question", kBackKey, "SceneExit", 1}}));
    h().tap(SceneExit::kExitAt.x + GlobalVar::relativeSize.width, SceneExit::kExitAt.y);  // leave
    h().advance(0.1);
    ASSERT_EQ(lastScene().str("name"), "SceneBye");
    h().advance(0.4);  // the goodbye speaks 0.3 s after it opens
    const auto bye = effectTimes("sfx/voices_id/bye.ogg");
    ASSERT_EQ(bye.size(), 1u);
    h().advance(0.3);
    bool speaking = false;
    for (const auto& l : lines("effect"))
        if (l.str("path") == "sfx/voices_id/bye.ogg")
            speaking = eng::AudioEngine::instance().isEffectPlaying(l.doc["id"].GetUint());
    EXPECT_TRUE(speaking) << "the goodbye was cut short";
    h().advance(1.5);
    EXPECT_TRUE(eng::Director::instance().isEnding());
}

namespace {

// A child who plays without a pointer: the keyboard, or a game controller (SDL's virtual one).
struct NoPointer {
    const char* name;
    const char* press;  // Return / A
    const char* next;   // Tab / the right shoulder button
};

const NoPointer kNoPointer[] = {
    {"Keyboard", "key enter\n", "key tab\n"},
    {"GameController", "pad a\n", "pad rb\n"},
};

class WithoutAPointer : public Journey, public ::testing::WithParamInterface<NoPointer> {
protected:
    void press() { ASSERT_TRUE(h().runScript(GetParam().press).empty()); }
    std::string focused() const {
        eng::Node* n = eng::focus::Navigator::instance().focused();
        return n ? n->getName() : "";
    }
    // Moves the focus on until it is on the named thing (a child looking for it).
    void focusOn(const std::string& name) {
        for (int i = 0; i < 20 && focused() != name; ++i) ASSERT_TRUE(h().runScript(GetParam().next).empty());
        ASSERT_EQ(focused(), name);
    }
    void expectScreen(const char* screen) {
        h().advance(0.6);
        ASSERT_EQ(lastScene().str("name"), screen);
    }
};

}  // namespace

// The first start to game 2 with no pointer at all: the notice, the menu, the map, game 1 won by
// its clocks, the result and "next".
TEST_P(WithoutAPointer, FromTheSplashThroughGameOneToTheNext) {
    eng::focus::Navigator::instance().reset();
    ASSERT_NO_FATAL_FAILURE(firstStartToTheNotice());
    press();  // the first press shows where the focus is: on "I understand"
    EXPECT_EQ(lastScene().str("name"), "SceneInfoAwal");
    EXPECT_TRUE(eng::focus::Navigator::instance().isShown());
    press();
    ASSERT_NO_FATAL_FAILURE(expectScreen("SceneMenu"));
    h().advance(1.5);
    press();  // the focus is shown from now on, and starts on "play"
    ASSERT_NO_FATAL_FAILURE(expectScreen("SceneMap"));
    h().advance(2);
    ASSERT_NO_FATAL_FAILURE(focusOn("popup1"));
    press();
    h().advance(0.4);
    ASSERT_NO_FATAL_FAILURE(expectScreen("SceneBermain01"));
    h().advance(4);
    for (const char* clock : {"clockCowok", "clockCewek"}) {
        ASSERT_NO_FATAL_FAILURE(focusOn(clock));
        for (int i = 0; i < 4; ++i) {
            press();
            h().advance(1.6);
        }
    }
    h().advance(2);
    ASSERT_EQ(lastScene().str("name"), "SceneResult");
    EXPECT_EQ(eng::Records::instance().getIntegerForKey("userXp", 0), 3);
    h().advance(6);
    press();  // "next" has the focus
    h().advance(0.1);
    expectOpeningKept("SceneBermain02A", "game2atag", "sfx/gameplay.ogg");
}

INSTANTIATE_TEST_SUITE_P(Ways, WithoutAPointer, ::testing::ValuesIn(kNoPointer),
                         [](const auto& p) { return std::string(p.param.name); });

// A child quick to the play button leaves the menu while its characters are still coming in:
// their whoosh, due during the fade, is not heard over the map.
TEST_F(Journey, AScreenFadingOutStartsNoMoreSounds) {
    launch(
        [] {
            storeProgress(0, 1);
            return SceneMenu::scene();
        },
        kW, kH);
    h().advance(0.5 + 0.42);  // the opening, then the girl's whoosh is 0.08 s away
    h().tap(625, 260);
    const double left = now();
    ASSERT_EQ(lastScene().str("name"), "SceneMap");
    h().advance(0.5);
    for (const auto& l : lines("effect"))
        if (l.t > left)
            ADD_FAILURE() << l.str("path") << " started " << l.t - left << " s after the menu was left";
}

namespace {

// An English evening as a parent set it: the prompts from the folder `folder`, and the pictures
// that go with them under `prefix` (English pictures carry "EN_").
struct VoicesCase {
    const char* name;
    std::optional<int> voices;  // as --voices gives it; none: as designed
    const char* folder;
    const char* prefix;
};

const VoicesCase kVoicesCases[] = {
    {"FollowingTheScreen", Voices::kFollow, "sfx/voices_en/", "EN_"},
    {"AsDesigned", std::nullopt, "sfx/voices_id/", ""},
};

class EnglishEvening : public Journey, public ::testing::WithParamInterface<VoicesCase> {
protected:
    void TearDown() override {
        AppDelegate::options.voices.reset();
        Journey::TearDown();
    }
    // Every prompt started since `since`, by the folder it came from.
    std::vector<std::string> promptsSince(double since) const {
        std::vector<std::string> out;
        for (const auto& l : lines("effect"))
            if (l.t >= since && l.str("path").find("/voices_") != std::string::npos)
                out.push_back(l.str("path"));
        return out;
    }
    void expectPrompt(const std::string& prompt, double since) const {
        const auto played = promptsSince(since);
        const std::string want = std::string(GetParam().folder) + prompt + ".ogg";
        EXPECT_NE(std::find(played.begin(), played.end(), want), played.end()) << want;
    }
    bool shows(const std::string& picture) const {
        const std::string dump = h().dumpText();
        const size_t slash = picture.rfind('/') + 1;
        const std::string name = picture.substr(0, slash) + GetParam().prefix + picture.substr(slash);
        return dump.find("\"" + name + "\"") != std::string::npos;
    }
};

}  // namespace

TEST_P(EnglishEvening, FromTheSplashThroughALessonAndAGameToTheResult) {
    AppDelegate::options.voices = GetParam().voices;
    launch(
        [] {
            storeProgress(2, 2);
            eng::Records::instance().setIntegerForKey("LANGUAGE", 1);
            return SceneSplash::scene();
        },
        kW, kH);
    h().advance(17);
    ASSERT_EQ(lastScene().str("name"), "SceneMenu");
    EXPECT_EQ(GlobalVar::language, Language::English);
    expectPrompt("title", 0);

    double since = now();
    ASSERT_NO_FATAL_FAILURE(go({{"the lessons", {400, 260}, "SceneBelajar", 2}}));
    expectPrompt("game4tag", since);
    EXPECT_TRUE(shows("SceneBelajar/TextBelajar1NiatPuasaTitle.png"));
    EXPECT_TRUE(shows("SceneBelajar/TextBelajar1NiatPuasaArti.png"));
    // The recitation is the screen's language's folder whatever the prompts speak.
    h().advance(3);
    const auto recited = effectTimes("sfx/voices_en/niat_berpuasa1.ogg");
    EXPECT_EQ(recited.size(), 1u);

    ASSERT_NO_FATAL_FAILURE(
        go({{"back from the lesson", kBackKey, "SceneMenu"}, {"the map", {625, 260}, "SceneMap"}}));
    since = now();
    tapGameOnTheMap(1);
    h().advance(4.4);
    expectPrompt("game1tag1", since);
    expectPrompt("game1tag2", since);
    winGameOne();
    ASSERT_EQ(lastScene().str("name"), "SceneResult");
    since = lastScene().t;
    h().advance(3);  // the praise comes as the opening ends
    const auto praise = promptsSince(since);
    ASSERT_EQ(praise.size(), 1u);
    EXPECT_EQ(praise[0].rfind(GetParam().folder, 0), 0u) << praise[0];
    const int n = praise[0][praise[0].size() - 5] - '0';
    const char* headlines[] = {"SceneResult/Pintar.png", "SceneResult/LuarBiasa.png", "SceneResult/Hebat.png",
                               "SceneResult/Bagus.png", "SceneResult/Istimewa.png"};
    ASSERT_TRUE(n >= 1 && n <= 5) << praise[0];
    EXPECT_TRUE(shows(headlines[n - 1])) << "the headline goes with the praise voice";
    // No recording asked for is missing from the tree.
    EXPECT_TRUE(lines("missing_asset").empty());
}

INSTANTIATE_TEST_SUITE_P(Voices, EnglishEvening, ::testing::ValuesIn(kVoicesCases),
                         [](const auto& p) { return std::string(p.param.name); });
