#include "app/launch/GameFlags.h"

#include <cstdio>
#include <string_view>

#include "app/captions/Captions.h"
#include "app/profiles/Profiles.h"
#include "app/progress/Progress.h"
#include "app/state/RecordKeys.h"
#include "eng/core/Files.h"
#include "eng/core/Log.h"
#include "eng/harness/Launch.h"
#include "eng/storage/Records.h"

namespace {

GameFlags atLaunch;

// The profile a name names, made when asked to and there is room; 0 otherwise.
int profileNamed(const std::string& name, bool make) {
    if (int n = Profiles::find(name)) return n;
    return make ? Profiles::add(name, Profiles::count() % Profiles::kAvatarCount + 1) : 0;
}

}  // namespace

constexpr const char* kProfile = "--profile";
constexpr const char* kProgress = "--progress";
constexpr const char* kCaptions = "--captions";

GameFlags GameFlags::take(int& argc, char** argv) {
    GameFlags f;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == kProfile) {
            if (i + 1 >= argc) {
                f.error = "--profile needs a name";
            } else {
                f.profile = argv[++i];
                if (!Profiles::checkName(f.profile))
                    f.error = "--profile: '" + f.profile +
                              "' is not a name (1 to 12 letters, digits, spaces, '-', '.' or ''')";
            }
        } else if (a == kProgress) {
            f.progress = true;
        } else if (a == kCaptions) {
            f.captions = true;
        } else {
            argv[out++] = argv[i];
        }
    }
    argc = out;
    argv[argc] = nullptr;
    atLaunch = f;
    return f;
}

std::vector<eng::ProgramFlag> GameFlags::helpEntries() {
    const auto taken = [](const std::string&) { return std::string(); };
    return {
        {kProfile, "NAME", "plays as this child, made if new (default: the first child)", taken},
        {kProgress, "", "prints the child's progress and exits", taken},
        {kCaptions, "", "shows the words of every voice while it plays (default off)", taken},
    };
}

std::optional<int> GameFlags::runBeforeLaunch(const eng::LaunchOptions& options) const {
    if (!error.empty()) {
        std::fprintf(stderr, "kelvara: %s\n", error.c_str());
        return 2;
    }
    if (options.help || options.version || !options.error.empty() || (profile.empty() && !progress))
        return std::nullopt;
    eng::Files::setAssetRoots({options.assetDir});
    auto& records = eng::Records::instance();
    records.open(options.dataDir);
    const int named = profile.empty() ? Profiles::current() : profileNamed(profile, false);
    std::optional<int> code;
    if (progress && !named) {
        // Reporting never makes a child.
        std::fprintf(stderr, "kelvara: no profile named '%s'\n", profile.c_str());
        code = 2;
    } else if (progress) {
        const int language = records.getIntegerForKey(Profiles::key(keys::kLanguage, named), 0);
        std::fputs(Progress::text(Progress::read(named, language), language).c_str(), stdout);
        code = 0;
    } else if (!named && Profiles::count() >= Profiles::kMaxProfiles) {
        std::fprintf(stderr, "kelvara: no room for '%s': there are %d profiles already\n", profile.c_str(),
                     Profiles::kMaxProfiles);
        code = 2;
    }
    records.close();
    return code;
}

void GameFlags::applyAtLaunch() {
    Captions::forceOn(atLaunch.captions);
    Captions::install();
    if (atLaunch.profile.empty()) return;
    // Room was checked before the launch; a store that cannot be written still takes the child
    // for this run.
    if (const int n = profileNamed(atLaunch.profile, true))
        Profiles::pick(n);
    else
        ENG_LOGW("profiles: no room for '%s'; playing as the current child", atLaunch.profile.c_str());
}
