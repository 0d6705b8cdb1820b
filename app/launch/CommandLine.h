#pragma once
// Every flag of the game's own, in one table read by the engine's one parser beside its own flags
// (eng::parseCommandLine): the help lists it, the options files take the same keys
// (player_options::keys(), each "--" + key here), and a test holds the man page to it.

#include <string>
#include <vector>

#include "app/launch/GameFlags.h"
#include "app/launch/PlayerOptions.h"

namespace eng {
struct ProgramFlag;
}  // namespace eng

namespace launch {

// Where the flags put what they read.
struct CommandLine {
    PlayerOptions& player;
    GameFlags& game;
    std::string& settingsFile;  // --settings, made absolute
};

std::vector<eng::ProgramFlag> programFlags(const CommandLine& into);

}  // namespace launch
