#pragma once
// The program's command line and its main loop.

#include <optional>
#include <string>

namespace eng {

class Application;

struct LaunchOptions {
    int width = 1366, height = 768;  // --window WxH
    bool fullscreen = false;         // --fullscreen
    bool headless = false;           // --headless: offscreen drawing, simulated clock, no sound device
    std::string dataDir;     // --data-dir DIR (default $XDG_DATA_HOME/kelvara or ~/.local/share/kelvara)
    std::string assetDir;    // --assets DIR
    std::string scriptFile;  // --script FILE
    std::string traceFile;   // --trace FILE
    std::optional<unsigned> seed;  // --seed N (the engine's random generator; rand() is left alone)
    bool strictAssets = false;     // --strict-assets: a missing asset stops the program
    std::string settingsFile;      // --settings FILE (kept for the application to read)
    bool help = false;             // --help
    // Set when the command line could not be read; runApplication then prints it and returns 2.
    std::string error;
};

// Reads the flags. defaultAssetDir is used without --assets; when it is empty too, the assets are
// looked for at <program dir>/../share/kelvara/assets.
LaunchOptions parseCommandLine(int argc, const char* const* argv, const std::string& defaultAssetDir = {});
// The usage text printed for --help and after a bad flag.
std::string usageText();

// Sets up files, trace, random seed and the drawing device, launches the application, plays the
// script (a headless run ends with its script, or after one frame without one) and runs the main
// loop until Director::end(). Returns the process exit code: 0, 1 when launching failed, 2 for a bad command
// line, an unreadable script or trace file.
int runApplication(Application& app, const LaunchOptions& options);

}  // namespace eng
