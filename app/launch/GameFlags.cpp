#include "app/launch/GameFlags.h"

#include <cstdio>
#include <string_view>

#include "app/captions/Captions.h"
#include "app/profiles/Profiles.h"
#include "app/progress/Progress.h"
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

GameFlags GameFlags::take(int& argc, char** argv) {
    GameFlags f;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--profile") {
            if (i + 1 >= argc) {
                f.error = "--profile needs a name";
            } else {
                f.profile = argv[++i];
                if (!Profiles::checkName(f.profile))
                    f.error = "--profile: '" + f.profile +
                              "' is not a name (1 to 12 letters, digits, spaces, '-', '.' or ''')";
            }
        } else if (a == "--progress") {
            f.progress = true;
        } else if (a == "--captions") {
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

std::optional<int> GameFlags::runBeforeLaunch(const eng::LaunchOptions& options) const {
    if (!error.empty()) {
        std::fprintf(stderr, "kelvara: %s\n", error.c_str());
        return 2;
    }
    if (options.help && options.error.empty()) {
        std::fputs((eng::usageText() + usage()).c_str(), stdout);
        return 0;
    }
    if (!progress || !options.error.empty()) return std::nullopt;
    eng::Files::setAssetRoots({options.assetDir});
    auto& records = eng::Records::instance();
    records.open(options.dataDir);
    int n = Profiles::current();
    if (!profile.empty() && !(n = profileNamed(profile, false))) {
        std::fprintf(stderr, "kelvara: no profile named '%s'\n", profile.c_str());
        records.close();
        return 2;
    }
    const int language = records.getIntegerForKey(Profiles::key("LANGUAGE", n), 0);
    std::fputs(Progress::text(Progress::read(n, language), language).c_str(), stdout);
    records.close();
    return 0;
}

void GameFlags::applyAtLaunch() {
    Captions::forceOn(atLaunch.captions);
    Captions::install();
    if (atLaunch.profile.empty()) return;
    if (const int n = profileNamed(atLaunch.profile, true))
        Profiles::pick(n);
    else
        ENG_LOGW("profiles: no room for '%s'; playing as the current child", atLaunch.profile.c_str());
}

const char* GameFlags::usage() {
    return "               [--profile NAME] [--progress] [--captions]\n";
}
