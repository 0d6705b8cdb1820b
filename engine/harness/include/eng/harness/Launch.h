#pragma once
// The program's command line and its main loop.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "eng/core/Program.h"

namespace eng {

class Application;

// A flag of the program's own, read beside the engine's and listed in the help.
struct ProgramFlag {
    std::string name;   // "--lang"
    std::string value;  // the value's name in the help ("id|en"); empty: the flag takes none
    std::string help;   // meaning and default, one line
    // Takes the value (empty for a flag without one); returns an error text, empty when taken.
    std::function<std::string(const std::string& value)> take;
};

// What the program tells the engine about itself before the command line is read.
struct ProgramInfo {
    ProgramIdentity identity;   // name (messages, folders), window title, version
    int width = 0, height = 0;  // the window size it is designed for (the --window default)
    // Where the asset tree may be, relative to the program's own folder, first found wins
    // (the installed tree, then the build tree); without one, the first is named.
    std::vector<std::string> assetDirs;
    std::string dataDir;  // default writable folder (usually under $XDG_DATA_HOME)
    // Default folders of downloads and of the program's state (usually under $XDG_CACHE_HOME and
    // $XDG_STATE_HOME); empty: the data folder. An explicit --data-dir holds all three.
    std::string cacheDir, stateDir;
    std::string iconAsset;           // the window's icon, a PNG among the assets; empty: none
    std::string summary;             // the help's first line after the usage
    std::vector<ProgramFlag> flags;  // the program's own flags
    std::string helpFooter;          // keys, files and folders, printed at the end of the help
};

struct LaunchOptions {
    ProgramInfo program;
    int width = 0, height = 0;       // --window WxH (default: the program's design size)
    bool fullscreen = false;         // --fullscreen
    bool headless = false;           // --headless: offscreen drawing, simulated clock, no sound device
    bool silent = false;             // no sound device even with a window (the program's mute)
    std::string dataDir;             // --data-dir DIR (default: the program's)
    std::string cacheDir, stateDir;  // the program's, or the --data-dir given
    std::string assetDir;            // --assets DIR
    std::string scriptFile;          // --script FILE
    std::string traceFile;           // --trace FILE
    std::optional<unsigned> seed;    // --seed N (the engine's random generator; rand() is left alone)
    bool strictAssets = false;       // --strict-assets: a missing asset stops the program
    bool help = false;               // --help
    bool version = false;            // --version
    // Set when the command line could not be read; runApplication then prints it and returns 2.
    std::string error;
};

// Reads the flags (the engine's and the program's). Paths are taken relative to the working
// folder and made absolute here, so that a later change of folder cannot change what they name.
LaunchOptions parseCommandLine(int argc, const char* const* argv, const ProgramInfo& program);
// The help: usage, every flag with its meaning and default, then the program's footer.
std::string usageText(const ProgramInfo& program);

// Sets up files, trace, random seed and the drawing device, launches the application, plays the
// script (a headless run ends with its script, or after one frame without one) and runs the main
// loop until Director::end(). Returns the process exit code: the application's own
// (applicationExitCode, 0 unless it says otherwise); 1 when launching failed or there is no display
// to open a window on; 2 for a bad command line, an unreadable script or trace file.
int runApplication(Application& app, const LaunchOptions& options);

}  // namespace eng
