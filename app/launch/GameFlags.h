#pragma once
// The game's own command-line flags about children and captions (read by the one parser with
// every other flag, app/launch/CommandLine.h):
//   --profile NAME   play (or report) as this child; a new name makes a new profile
//   --progress       print every child's progress (or the --profile's) as plain text and exit
//   --json           with --progress: one JSON object of every child, for schools' own tools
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
    bool json = false;
    bool captions = false;

    // The flags above as entries of the command line's table, each writing into `into`.
    static std::vector<eng::ProgramFlag> entries(GameFlags& into);
    // What this run's command line set: the launch reads it.
    static GameFlags& forLaunch();
    // Before the launch: an exit code when the program is done (--progress, no room for a new
    // child), else nullopt and the run goes on.
    std::optional<int> runBeforeLaunch(const eng::LaunchOptions& options) const;
    // At the launch, once the records are open: the profile picked (or made), captions forced.
    static void applyAtLaunch();
};
