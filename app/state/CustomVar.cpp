/*
 * Keeps the current child's game states, stars and language in the records, and opens games as
 * stars are earned. Keys pass through Profiles::key, so the same call reaches another child's
 * records after a profile change. A win runs through recordWin, which adds the star, marks the
 * game and then tests the next one against its threshold.
 */
#include "app/CustomVar.h"

#include <string>

#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/audio/Voices.h"
#include "app/profiles/Profiles.h"
#include "app/progress/Progress.h"
#include "app/words/Words.h"
#include "eng/core/Log.h"
#include "eng/storage/Records.h"

namespace {

// Games count from 1 and the array from 0, so game n's threshold lies at n - 1.
constexpr std::array<int, CustomVar::kGameCount> catalogueThresholds() {
    std::array<int, CustomVar::kGameCount> stars{};
    for (int n = 1; n <= CustomVar::kGameCount; ++n) stars[size_t(n - 1)] = catalogue::game(n)->stars;
    return stars;
}

std::string stateKey(int n) {
    return Profiles::key(keys::gameState(n));
}

eng::Records& records() {
    return eng::Records::instance();
}

}  // namespace

std::array<int, CustomVar::kGameCount> CustomVar::JML_SYARAT = catalogueThresholds();
int CustomVar::CURRENT_KARTU = 0;
int CustomVar::indexGosokGigi = -1;
int CustomVar::jumlahGosokGigi = 0;
NativeAdPlacement::Fn NativeAdPlacement::place;
eng::Rect NativeAdPlacement::resting;

// Only the values in memory go back to their start; the stored records stay as they are.
void CustomVar::resetVariables() {
    JML_SYARAT = catalogueThresholds();
    CURRENT_KARTU = 0;
    indexGosokGigi = -1;
    jumlahGosokGigi = 0;
}

int CustomVar::getState(int n) {
    return records().getIntegerForKey(stateKey(n), 0);
}

// Without a number this reads the game after resultsGame, whereas setState writes resultsGame
// itself.
int CustomVar::getState() {
    return getState(GlobalVar::resultsGame + 1);
}

void CustomVar::setState(int value) {
    records().setIntegerForKey(stateKey(GlobalVar::resultsGame), value);
    // A game is recorded cleared only when it was won (the result screen, games 14 and 16).
    if (value == 2) Progress::markWon(GlobalVar::resultsGame);
}

void CustomVar::setNextState(int value) {
    records().setIntegerForKey(stateKey(GlobalVar::resultsGame + 1), value);
}

int CustomVar::getUserXp() {
    return records().getIntegerForKey(Profiles::key(keys::kStars), 0);
}

void CustomVar::setUserXp(int value) {
    // The value -1 means one star more than stored; other values are stored as given.
    records().setIntegerForKey(Profiles::key(keys::kStars), value == -1 ? getUserXp() + 1 : value);
}

int CustomVar::getLanguage() {
    return records().getIntegerForKey(Profiles::key(VAR_LANGUAGE), 0);
}

void CustomVar::setLanguage(int value) {
    records().setIntegerForKey(Profiles::key(VAR_LANGUAGE), value);
}

void CustomVar::openGamesForStars() {
    for (int n = 1; n <= kGameCount; ++n) {
        // Only locked games are touched, so a won game's 2 is not lowered to 1.
        if (getState(n) == 0 && getUserXp() >= JML_SYARAT[n - 1]) records().setIntegerForKey(stateKey(n), 1);
    }
}

// Opens the game whatever the stars; true also when it was open or won already, false only for a
// number outside the catalogue.
bool CustomVar::openForLesson(int n) {
    if (n < 1 || n > kGameCount) return false;
    if (getState(n) == 0) records().setIntegerForKey(stateKey(n), 1);
    return true;
}

void CustomVar::recordWin() {
    const int g = GlobalVar::resultsGame;
    setUserXp(-1);
    setState(2);
    // The result screen follows games 1 to 13 and 15 only, so g indexes 1..15 of the thresholds.
    if (g >= 1 && g < kGameCount && getState() == 0 && getUserXp() >= JML_SYARAT[g]) setNextState(1);
}

unsigned CustomVar::playVoiceSFX(const char* name) {
    return OrvikAudio::playEffect(Voices::promptPath(name).c_str(), false);
}

void CustomVar::addNativeAds(eng::Node* layer) {
    if (!NativeAdPlacement::place) {
        ENG_LOGW("native ads: no service to place the ad");
        return;
    }
    // 512 is the middle of the 1024 base; on a 1366 wide screen relativeSize.width is 171, which
    // gives 683, the middle again.
    NativeAdPlacement::place(layer, {512 + GlobalVar::relativeSize.width, 703}, "fonts/Hobo Std.ttf", 25,
                             {127, 30, 2}, {255, 255, 255}, 10);
}
