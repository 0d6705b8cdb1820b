#pragma once
// The game's own command-line flags, taken out before the engine reads the rest:
//   --profile NAME   play (or report) as this child; a new name makes a new profile
//   --progress       print the child's progress as plain text and exit
//   --captions       show captions this run, whatever the parents' page says

#include <optional>
#include <string>
#include <vector>

namespace eng {
struct LaunchOptions;
struct ProgramFlag;
}  // namespace eng

struct GameFlags {
    std::string profile;
    bool progress = false;
    bool captions = false;
    std::string error;

    // Removes the flags above from argv (argc shrinks); the last ones read are kept for the launch.
    static GameFlags take(int& argc, char** argv);
    // The flags above as the help lists them (take has removed them before the engine reads
    // the command line, so their entries never take anything themselves).
    static std::vector<eng::ProgramFlag> helpEntries();
    // Before the launch: an exit code when the program is done (--progress, a bad flag), else
    // nullopt and the run goes on.
    std::optional<int> runBeforeLaunch(const eng::LaunchOptions& options) const;
    // At the launch, once the records are open: the profile picked (or made), captions forced.
    static void applyAtLaunch();
};
