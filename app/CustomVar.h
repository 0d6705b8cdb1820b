#pragma once
// The game's progress and hand-over variables: states of the games, stars, the stored
// language, the native ad's place on game screens, and the voice prompts.

#include <array>
#include <functional>

#include "app/state/RecordKeys.h"
#include "catalogue/GameCatalogue.h"

#include "eng/core/Math.h"

namespace eng {
class Node;
}

class CustomVar {
public:
    static constexpr const char* VAR_LANGUAGE = keys::kLanguage;
    // The games of the catalogue, numbered 1..kGameCount.
    static constexpr int kGameCount = catalogue::kGameCount;
    // Stars needed to open game i + 1 (from the catalogue; tests may change them for a run).
    static std::array<int, kGameCount> JML_SYARAT;
    // The card chosen in the card chooser (from 0).
    static int CURRENT_KARTU;
    // Hand-over between the two screens of the tooth-brushing game.
    static int indexGosokGigi;
    static int jumlahGosokGigi;

    // State of game n: 0 locked, 1 open, 2 cleared.
    static int getState(int n);
    // State of the game after GlobalVar::resultsGame.
    static int getState();
    static void setState(int value);
    static void setNextState(int value);
    static int getUserXp();
    // -1 adds one star; any other value is stored as it is.
    static void setUserXp(int value);
    static int getLanguage();
    static void setLanguage(int value);

    // The map's entry rule: every locked game whose threshold the stars reach opens.
    static void openGamesForStars();
    // An adult or the class set-up opened game n for a lesson: open if it was locked (a cleared
    // game stays cleared). False for a number the catalogue lacks.
    static bool openForLesson(int n);
    // The result screen's rule after a won game: a star, the game cleared, the next one opened
    // when the stars suffice.
    static void recordWin();

    // Plays "<the voice folder of the prompts' language>/<name>" (Voices): as designed the
    // Indonesian prompt, sfx/voices_id, in every language. Returns the handle.
    static unsigned playVoiceSFX(const char* name);
    // Places the native text ad near the top of a game, card or result screen.
    static void addNativeAds(eng::Node* layer);

    // Back to the start-of-run values (tests).
    static void resetVariables();
};

// The native-ads service places its ad through this hook, so that the core does not depend on it.
// Arguments as the service's text-ad call takes them: layer, position, font, size, two colours and
// the last integer parameter.
struct NativeAdPlacement {
    using Fn = std::function<void(eng::Node* layer, eng::Vec2 position, const char* font, float size,
                                  eng::Color3B first, eng::Color3B second, int value)>;
    static Fn place;
    // Where the service's ribbon stands once it has slid in, in world units (empty before the first
    // one): captions keep clear of it from the moment a screen has one.
    static eng::Rect resting;
};
