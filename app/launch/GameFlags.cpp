/*
 * Carries out the flags about children and captions in two steps. The entries fill a GameFlags
 * while the command line is parsed; runBeforeLaunch then opens the records for a moment, to print
 * a report or to refuse a new child when there is no room, and applyAtLaunch later picks the child
 * for play. runBeforeLaunch reads the object it is called on, but applyAtLaunch reads the one
 * shared object, so the flags must be parsed into forLaunch() for both to see them.
 */
#include "app/launch/GameFlags.h"

#include <cstdio>

#include "app/captions/Captions.h"
#include "app/profiles/Profiles.h"
#include "app/progress/PlayTime.h"
#include "app/progress/Progress.h"
#include "app/state/RecordKeys.h"
#include "app/words/Words.h"
#include "eng/core/Files.h"
#include "eng/core/Log.h"
#include "eng/harness/Launch.h"
#include "eng/storage/Records.h"

namespace {

GameFlags atLaunch;

// The profile a name names, made when asked to and there is room; 0 otherwise.
int profileNamed(const std::string& name, bool make) {
    // Profile numbers start at 1, which leaves 0 free to mean that there is none.
    if (int n = Profiles::find(name)) return n;
    // Avatars are handed out in turn and start again after the last: with 6 of them, the first
    // child gets 1, the sixth 6 and the seventh 1.
    return make ? Profiles::add(name, Profiles::count() % Profiles::kAvatarCount + 1) : 0;
}

}  // namespace

std::vector<eng::ProgramFlag> GameFlags::entries(GameFlags& into) {
    // The inner lambda refers to the field of the GameFlags itself, not to this lambda's
    // parameter, so it stays valid for as long as that object does.
    const auto on = [](bool& flag) {
        return [&flag](const std::string&) {
            flag = true;
            return std::string();
        };
    };
    return {
        {"--profile", "NAME", "plays as this child, made if new (default: the child who played last)",
         [&into](const std::string& name) {
             // Checked while parsing, so a name that is refused never reaches the profile field or
             // the records.
             if (!Profiles::checkName(name))
                 return "--profile: '" + name + "' is not a name (1 to " +
                        std::to_string(Profiles::kMaxNameLength) + " characters, no control characters)";
             into.profile = name;
             return std::string();
         }},
        {"--progress", "",
         "prints every child's progress (with --profile, that child's): games, tries and wins, lessons, "
         "time played, and exits",
         on(into.progress)},
        {"--json", "", "with --progress: prints it as JSON (docs/progress.md)", on(into.json)},
        {"--captions", "", "shows the words of every voice while it plays (default off)", on(into.captions)},
    };
}

GameFlags& GameFlags::forLaunch() {
    return atLaunch;
}

std::optional<int> GameFlags::runBeforeLaunch(const eng::LaunchOptions& options) const {
    // With help, version or a parse error there is nothing to do here, and the records are not
    // even opened.
    if (options.help || options.version || !options.error.empty()) return std::nullopt;
    if (json && !progress) {
        std::fputs("kelvara: --json goes with --progress\n", stderr);
        return 2;
    }
    if (profile.empty() && !progress) return std::nullopt;
    eng::Files::setAssetRoots({options.assetDir});
    auto& records = eng::Records::instance();
    records.open(options.dataDir);
    // Looks the name up without making it, so an unknown name gives 0 in every branch below.
    // Without --profile it is the current child.
    const int named = profile.empty() ? Profiles::current() : profileNamed(profile, false);
    std::optional<int> code;
    if (progress && !named) {
        // Reporting never makes a child.
        std::fprintf(stderr, "kelvara: no profile named '%s'\n", profile.c_str());
        code = 2;
    } else if (progress && json) {
        // Without --profile the 0 asks for every child, and the current child serves only to
        // choose the day.
        std::fputs(Progress::json(PlayTime::dayInUse(named), profile.empty() ? 0 : named).c_str(), stdout);
        code = 0;
    } else if (progress) {
        // One child when named, else every child, one after the other.
        const int from = profile.empty() ? 1 : named, to = profile.empty() ? Profiles::count() : named;
        // With three children and no name this runs from 1 to 3; with --profile naming the second,
        // from 2 to 2. Each report is in that child's own stored language.
        for (int p = from; p <= to; ++p) {
            const Language language =
                Words::of(records.getIntegerForKey(Profiles::key(keys::kLanguage, p), 0));
            if (p > from) std::fputs("\n", stdout);
            std::fputs(Progress::text(Progress::read(p, language), language).c_str(), stdout);
        }
        code = 0;
    } else if (!named && Profiles::count() >= Profiles::kMaxProfiles) {
        // Reached only without --progress, for a name that is new while the profiles are full.
        // When there is still room, code stays empty and applyAtLaunch makes the child.
        std::fprintf(stderr, "kelvara: no room for '%s': there are %d profiles already\n", profile.c_str(),
                     Profiles::kMaxProfiles);
        code = 2;
    }
    // Each branch sets code instead of returning, so that the records are closed on every path
    // that opened them.
    records.close();
    return code;
}

void GameFlags::applyAtLaunch() {
    // Done before the profile is looked at, because captions apply with or without --profile.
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
