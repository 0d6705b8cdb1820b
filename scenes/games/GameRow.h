#pragma once
// A game screen's row: the frame's row of every screen, and how the game differs from the others
// in the pieces the game kit shares, both read from the screen's row in the catalogue of games
// (assets/games/games.tsv). Each game screen holds its own as `kRow`.

#include <string_view>

#include "app/frame/SceneFrame.h"
#include "catalogue/GameCatalogue.h"

namespace games {

using catalogue::BackEntry;
using catalogue::Music;

struct GameRow : SceneTraits {
    int game;  // the number handed to the result screen
    Music music;
    const char* firstQuest;     // prompt played by the opening; null when the opening has none
    bool backWaitsWhileFrozen;  // the back button does nothing while `frozen` is set
    BackEntry backEntry;
};

// The row of the game screen of that class name: a name the catalogue lacks does not compile.
consteval GameRow gameRow(std::string_view screen) {
    const catalogue::Screen& s = catalogue::row(screen);
    return {{s.screen, s.hidesBanner ? BannerAtInit::Hide : BannerAtInit::None, s.nativeAd, s.fade},
            s.game,
            s.music,
            s.firstPrompt,
            s.backWaitsWhileFrozen,
            s.backEntry};
}

}  // namespace games
