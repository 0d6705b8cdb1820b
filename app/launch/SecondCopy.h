#pragma once
// A second copy of the game on a data folder that one copy already uses: it says so, in both
// languages, on standard error and in its window, and ends (AppDelegate's exit code kExitCode)
// without touching the folder. Two copies writing one folder would each keep their own records in
// memory and overwrite each other's; a copy that only read would let a child play and lose it all.

#include <string>

#include "eng/director/Scene.h"

namespace second_copy {

// The process's exit code when another copy holds the folder.
constexpr int kExitCode = 4;
// The lock file in the data folder.
constexpr const char* kLockFile = "running.lock";
// The window says "launch.second_copy" of the table of words in Indonesian and in English at
// once: the language of the records the other copy holds is not known.

// The line for standard error: the folder, and the other copy's process when known.
std::string message(const std::string& folder, long holder);
// The window's screen: the game's background and panel, the words in both languages, and the
// close button (or the back key) that ends the program.
eng::Ref<eng::Scene> scene();

}  // namespace second_copy
