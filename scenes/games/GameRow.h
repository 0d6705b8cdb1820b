#pragma once
// A game screen's row: the frame's row of every screen, and how the game differs from the others
// in the pieces the game kit shares. Each game screen holds its own as `kRow`.

#include "app/frame/SceneFrame.h"

namespace games {

// The track a game opens with.
enum class Music {
    GameTheme,   // the common game theme (when music is on)
    PrayerTune,  // "sfx/gameplaydoa" looped, only when music is on
    TakbirTune,  // "sfx/bstakbir" looped
    None,
};

// Where the back button drops in from.
enum class BackEntry {
    FromCorner,  // from (-40, 810), sliding in diagonally
    FromAbove,   // from (60, 810), straight down
};

struct GameRow : SceneRow {
    int game;  // the number handed to the result screen
    Music music;
    const char* firstQuest;     // prompt played by the opening; null when the opening has none
    bool backWaitsWhileFrozen;  // the back button does nothing while `frozen` is set
    BackEntry backEntry;
};

// What most games share; a game's row names only where it differs.
struct GameRowOptions {
    bool backWaitsWhileFrozen = false;
    BackEntry backEntry = BackEntry::FromCorner;
    float fade = 0.5f;
    bool nativeAd = true;
    BannerAtInit banner = BannerAtInit::None;
};

constexpr GameRow gameRow(const char* name, int game, Music music, const char* firstQuest,
                          GameRowOptions o = {}) {
    return {
        {name, o.banner, o.nativeAd, o.fade}, game, music, firstQuest, o.backWaitsWhileFrozen, o.backEntry};
}

}  // namespace games
