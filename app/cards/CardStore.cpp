/*
 * Names greeting cards, numbers them and decides which folder they go to. claimName() builds a
 * stem from the greeting and today's date and claims a free file name from it. The folder choice
 * is stored as a position in the list that folders() builds, so folder() and chooseNextFolder()
 * both depend on that list's order. The set-up folder and the last saved name live in memory,
 * while the counter and the choice are in the records.
 */
#include "app/cards/CardStore.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/host/DesktopHost.h"
#include "app/profiles/Profiles.h"
#include "app/state/RecordKeys.h"
#include "eng/core/Files.h"
#include "eng/storage/Records.h"

namespace card_store {

namespace {

std::string gSetUp;
std::string gLastSaved;

constexpr size_t kMaxGreeting = 40;

}  // namespace

std::string stem(std::string_view greeting, const std::tm& day) {
    std::string out;
    bool wordStart = true;
    for (const char c : greeting) {
        const auto u = static_cast<unsigned char>(c);
        // The cast keeps negative char values out of isalnum, and the limit admits ASCII only: the
        // bytes of an accented letter count as a word break.
        if (std::isalnum(u) && u < 0x80) {
            // The dash waits for the next word's first letter, so "Eid  Mubarak!" gives
            // "Eid-Mubarak" with no doubled or trailing dash.
            if (wordStart && !out.empty()) out += '-';
            out += wordStart ? static_cast<char>(std::toupper(u)) : c;
            wordStart = false;
        } else if (c != '\'') {  // "Sa'eed" stays one word
            wordStart = true;
        }
        if (out.size() >= kMaxGreeting) break;
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    if (out.empty()) out = "Kartu";
    char date[48];
    // tm_year counts from 1900 and tm_mon from 0, so 127 and 0 print as 2027-01.
    std::snprintf(date, sizeof date, "-%04d-%02d-%02d", day.tm_year + 1900, day.tm_mon + 1, day.tm_mday);
    return out + date;
}

std::string fileName(const std::string& stem, int n) {
    return n <= 1 ? stem + ".png" : stem + "-" + std::to_string(n) + ".png";
}

std::string claimName(const std::string& folder, std::string_view greeting) {
    const std::time_t now = std::time(nullptr);
    std::tm day{};
    localtime_r(&now, &day);
    // Built once, so the date stays the same for every name tried, even across midnight.
    const std::string s = stem(greeting, day);
    const auto n = eng::Files::claimNewFile(
        folder, [&s](int i) { return fileName(s, i); }, 1);
    return n ? fileName(s, *n) : std::string();
}

int takeNumber() {
    auto& records = eng::Records::instance();
    const std::string key = Profiles::key(keys::kCardCounter);
    const int n = records.getIntegerForKey(key, 1);
    // The first call for a child returns 1 and stores 2.
    records.setIntegerForKey(key, n + 1);
    return n;
}

void setSetUpFolder(const std::string& folder) {
    // As a parent writes it in an options file: "~/Kartu", or relative to where the game started.
    std::string path = folder;
    const char* home = std::getenv("HOME");
    // Only a bare "~" or a leading "~/" is expanded; "~name/Kartu" falls through and is taken as a
    // relative path.
    if ((path == "~" || path.starts_with("~/")) && home && *home) path = home + path.substr(1);
    std::error_code ec;
    // Resolved against the working directory at this moment. If that fails the path comes back
    // empty, which means no set-up folder.
    if (!path.empty() && path.front() != '/')
        path = std::filesystem::absolute(path, ec).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    gSetUp = path;
}

// The list is never empty, which folder() and chooseNextFolder() need for their index and
// remainder. A folder that is already listed is left out, so the length varies.
std::vector<std::string> folders() {
    std::vector<std::string> out;
    if (!gSetUp.empty()) out.push_back(gSetUp);
    for (const std::string& f :
         {DesktopHost::picturesFolder(), DesktopHost::userFolder("DOCUMENTS", "Documents") + "/Kelvara",
          DesktopHost::userFolder("DESKTOP", "Desktop") + "/Kelvara"})
        if (std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
    return out;
}

std::string folder() {
    const auto all = folders();
    const int chosen = eng::Records::instance().getIntegerForKey(keys::kCardFolder, 0);
    // A stored position outside the current list falls back to the first folder.
    return all[chosen >= 0 && static_cast<size_t>(chosen) < all.size() ? static_cast<size_t>(chosen) : 0];
}

std::string chooseNextFolder() {
    const auto all = folders();
    auto& records = eng::Records::instance();
    const int next = (records.getIntegerForKey(keys::kCardFolder, 0) + 1) % static_cast<int>(all.size());
    // A negative stored number can leave a negative remainder: -5 with three folders gives -1,
    // raised here to 0.
    records.setIntegerForKey(keys::kCardFolder, std::max(next, 0));
    return folder();
}

std::string shown(const std::string& folder) {
    const char* home = std::getenv("HOME");
    const std::string h = home && *home ? home : "";
    std::string out = folder;
    // The slash after the home folder keeps "/home/ana2" from being shortened when home is
    // "/home/ana".
    if (!h.empty() && h != "/" && folder.starts_with(h + "/")) out = "~" + folder.substr(h.size());
    // A line under the card: a long path keeps its last folders, which say the most.
    constexpr size_t kMax = 44;
    if (out.size() > kMax) {
        // For 60 characters the search starts at 19, leaving at most 41 after the dots, 44 in all.
        // With no slash from there on, the cut falls inside a name.
        const size_t cut = out.find('/', out.size() - kMax + 3);
        out = "..." + out.substr(cut == std::string::npos ? out.size() - kMax + 3 : cut);
    }
    return out;
}

void setLastSaved(const std::string& name) {
    gLastSaved = name;
}

const std::string& lastSaved() {
    return gLastSaved;
}

}  // namespace card_store
