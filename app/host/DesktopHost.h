#pragma once
// Our own host for the desktop: every host method the game calls, replaced by a local
// equivalent. Analytics stay on the machine (JSON lines in the data directory); links open in the
// desktop's browser or mail program; a saved card is copied into the user's pictures folder.
// The ad networks' wrappers exist and do nothing: there are no ads on the desktop. The
// platform's message box is the game's own non-modal dialog (MessageDialog).

#include <cstdint>
#include <string>

class DesktopHost {
public:
    // Registers every method with the host bridge.
    static void install();

    // File the analytics lines go to.
    static std::string analyticsPath();
    // The record of play moves aside to analyticsPath() + ".1" once it reaches this size.
    static constexpr std::uintmax_t kMaxAnalyticsBytes = 1 << 20;
    // The default card folder, Kelvara inside the pictures folder: $XDG_PICTURES_DIR
    // when set, else the one user-dirs.dirs names (what `xdg-user-dir PICTURES` answers), else
    // ~/Pictures.
    static std::string picturesFolder();
    // One of the user's folders by its xdg-user-dirs name ("PICTURES", "DOCUMENTS", "DESKTOP"):
    // $XDG_<name>_DIR when set, else the one user-dirs.dirs names, else ~/<fallback>.
    static std::string userFolder(const std::string& name, const std::string& fallback);
    // The pictures folder a user-dirs.dirs file names ($HOME replaced by home); "" when none.
    static std::string picturesFromUserDirs(const std::string& file, const std::string& home);
    // The same for any of its names.
    static std::string userDirFromFile(const std::string& file, const std::string& home,
                                       const std::string& name);
    // Copies `source` into the card folder (card_store::folder()) under `name`, durably; an existing file is
    // never replaced (a number is added to the new name, claimed so that two copies of the game never take
    // the same). Returns the path written, or "" on failure.
    static std::string copyToPictures(const std::string& source, const std::string& name);
    // Country name of the locale's territory ("id_ID.UTF-8" gives "Indonesia"); "" if unknown.
    static std::string countryFromLocale(const std::string& locale);
};
