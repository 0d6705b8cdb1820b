#include "eng/harness/Launch.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include <SDL.h>

#include "Frame.h"
#include "FrameLoop.h"
#include "PlatformEvents.h"
#include "eng/audio/AudioEngine.h"
#include "eng/core/Clock.h"
#include "eng/core/Files.h"
#include "eng/core/Log.h"
#include "eng/core/MemoryUse.h"
#include "eng/core/Random.h"
#include "eng/core/Threads.h"
#include "eng/core/Trace.h"
#include "eng/director/Application.h"
#include "eng/director/Director.h"
#include "eng/harness/Script.h"
#include "eng/render/Png.h"
#include "eng/render/RenderDevice.h"

namespace eng {

namespace {

// How long each frame's work took (events, actions, drawing; not the wait for the next frame),
// per screen: trace "frames" {scene, count, p50_ms, p95_ms, p99_ms, longest_ms, over_budget,
// overdraw, overdraw_max} when the screen changes and at the end, and "slow_frame" {scene, frame,
// ms} for each frame over budget, so a run shows which screen dropped frames and when. Overdraw is
// the pixels a frame's draws covered over the frame's pixels (the median frame's, and the largest).
class FrameStats {
public:
    void add(Director& director, const RenderDevice& device, std::chrono::steady_clock::duration work) {
        // The screen's name is worked out only when the running scene changes, not every frame.
        Scene* running = director.getRunningScene();
        if (running != running_.lock().get()) {
            flush();
            running_ = running ? running->weak_from_this() : std::weak_ptr<Node>();
            scene_ = running ? running->screenName() : std::string();
        }
        const double ms = std::chrono::duration<double, std::milli>(work).count();
        times_.push_back(ms);
        const Size px = device.pixelSize();
        const double fill =
            px.width > 0 && px.height > 0 ? device.pixelsFilled() / (px.width * px.height) : 0;
        fills_.push_back(fill);
        if (ms > kBudgetMs) {
            ++over_;
            Trace::event(
                "slow_frame",
                {{"scene", scene_}, {"frame", static_cast<int>(times_.size())}, {"ms", rounded(ms)}});
        }
    }
    void flush() {
        if (!times_.empty()) {
            std::sort(times_.begin(), times_.end());
            Trace::event("frames",
                         {{"scene", scene_},
                          {"count", static_cast<int>(times_.size())},
                          {"p50_ms", rounded(percentile(0.50))},
                          {"p95_ms", rounded(percentile(0.95))},
                          {"p99_ms", rounded(percentile(0.99))},
                          {"longest_ms", rounded(times_.back())},
                          {"over_budget", over_},
                          {"overdraw", rounded(median(fills_))},
                          {"overdraw_max", rounded(*std::max_element(fills_.begin(), fills_.end()))}});
            const memory::Snapshot m = memory::snapshot();
            auto mb = [](std::int64_t bytes) { return rounded(double(bytes) / (1 << 20)); };
            Trace::event("memory", {{"scene", scene_},
                                    {"resident_mb", mb(m.residentKb << 10)},
                                    {"peak_mb", mb(m.peakKb << 10)},
                                    {"textures_mb", mb(m.textures)},
                                    {"pieces_mb", mb(m.pieces)},
                                    {"sounds_mb", mb(m.sounds)},
                                    {"fonts_mb", mb(m.fonts)},
                                    {"heap_used_mb", mb(m.heapUsed)},
                                    {"heap_free_mb", mb(m.heapFree)},
                                    {"driver_mb", mb(m.driverKb << 10)}});
        }
        times_.clear();
        fills_.clear();
        over_ = 0;
    }

private:
    static double rounded(double ms) { return std::round(ms * 100) / 100; }
    static double median(std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
    // Nearest rank of the sorted times: the smallest time at least `p` of the frames do not pass.
    double percentile(double p) const {
        const size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(times_.size())));
        return times_[std::clamp<size_t>(rank, 1, times_.size()) - 1];
    }
    static constexpr double kBudgetMs = 1000.0 / 60;
    std::weak_ptr<Node> running_;
    std::string scene_;
    std::vector<double> times_;
    int over_ = 0;
    std::vector<double> fills_;
};

}  // namespace

namespace {

namespace fs = std::filesystem;

bool parseInt(std::string_view s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

std::string programDir(const char* argv0) {
    std::error_code ec;
    auto self = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) self = fs::absolute(argv0, ec);
    return self.parent_path().string();
}

// A path from the command line names a file relative to the folder the program was started in.
std::string fromWorkingDir(const std::string& path) {
    std::error_code ec;
    auto abs = fs::absolute(path, ec);
    return ec ? path : abs.lexically_normal().string();
}

// The engine's own flags: parsing and help come from this one table.
struct EngineFlag {
    const char* name;
    const char* value;  // nullptr: no value
    std::function<std::string(const ProgramInfo&)> help;
    std::function<std::string(LaunchOptions&, const std::string&)> take;
};

// The window's own icon (the task bar and the window switcher show it), from a PNG asset.
void setWindowIcon(void* window, const std::string& asset) {
    if (!window) return;
    auto image = loadPngFile(asset);
    if (!image || image->empty()) {
        ENG_LOGW("no window icon: %s", asset.c_str());
        return;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(image->pixels.data(), image->width, image->height,
                                                           32, image->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(static_cast<SDL_Window*>(window), icon);
    SDL_FreeSurface(icon);
}

std::string sizeText(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

const std::vector<EngineFlag>& engineFlags() {
    auto path = [](std::string LaunchOptions::*field) {
        return [field](LaunchOptions& o, const std::string& v) {
            o.*field = fromWorkingDir(v);
            return std::string();
        };
    };
    static const std::vector<EngineFlag> flags = {
        {"--window", "WxH",
         [](const ProgramInfo& p) {
             return "window size in pixels (default " + sizeText(p.width, p.height) + ")";
         },
         [](LaunchOptions& o, const std::string& v) -> std::string {
             const std::string example =
                 " is not a size such as " + sizeText(o.program.width, o.program.height);
             auto x = v.find('x');
             long long w = 0, h = 0;
             if (x == std::string::npos || !parseInt(std::string_view(v).substr(0, x), w) ||
                 !parseInt(std::string_view(v).substr(x + 1), h) || w <= 0 || h <= 0 || w > 16384 ||
                 h > 16384)
                 return "--window: '" + v + "'" + example;
             o.width = static_cast<int>(w);
             o.height = static_cast<int>(h);
             return {};
         }},
        {"--headless", nullptr,
         [](const ProgramInfo&) {
             return std::string(
                 "no window and no sound device: offscreen drawing, 1/60 s per frame; "
                 "the run lasts as long as its --script (default off)");
         },
         [](LaunchOptions& o, const std::string&) {
             o.headless = true;
             return std::string();
         }},
        {"--data-dir", "DIR",
         [](const ProgramInfo& p) {
             return "records and card pictures before they are copied out (default " + p.dataDir +
                    "); given, it also holds the downloads and the local record of play";
         },
         path(&LaunchOptions::dataDir)},
        {"--assets", "DIR",
         [](const ProgramInfo&) {
             return std::string("the asset tree (default: the one installed beside the program)");
         },
         path(&LaunchOptions::assetDir)},
        {"--script", "FILE",
         [](const ProgramInfo&) {
             return std::string("plays an input script (see the developer documentation)");
         },
         path(&LaunchOptions::scriptFile)},
        {"--trace", "FILE",
         [](const ProgramInfo&) { return std::string("writes a trace of events, one JSON object a line"); },
         path(&LaunchOptions::traceFile)},
        {"--seed", "N",
         [](const ProgramInfo&) {
             return std::string("seeds the random generator (default: from the clock)");
         },
         [](LaunchOptions& o, const std::string& v) -> std::string {
             long long n = -1;
             if (!parseInt(v, n) || n < 0 || n > 0xFFFFFFFFll)
                 return "--seed needs a whole number from 0 to 4294967295";
             o.seed = static_cast<unsigned>(n);
             return {};
         }},
        {"--strict-assets", nullptr,
         [](const ProgramInfo&) { return std::string("a missing asset stops the program (default off)"); },
         [](LaunchOptions& o, const std::string&) {
             o.strictAssets = true;
             return std::string();
         }},
        {"--version", nullptr, [](const ProgramInfo&) { return std::string("prints the version and exits"); },
         [](LaunchOptions& o, const std::string&) {
             o.version = true;
             return std::string();
         }},
        {"--help", nullptr, [](const ProgramInfo&) { return std::string("prints this help and exits"); },
         [](LaunchOptions& o, const std::string&) {
             o.help = true;
             return std::string();
         }},
    };
    return flags;
}

// "  --flag VALUE          meaning", the meaning wrapped at 100 columns under its first line.
std::string helpLine(const std::string& name, const std::string& value, const std::string& help) {
    constexpr size_t kIndent = 24, kWidth = 100;
    std::string out = "  " + name + (value.empty() ? "" : " " + value);
    if (out.size() < kIndent)
        out.resize(kIndent, ' ');
    else
        out += "  ";
    size_t column = out.size();
    std::istringstream words(help);
    std::string word;
    bool first = true;
    while (words >> word) {
        if (!first && column + 1 + word.size() > kWidth) {
            out += "\n" + std::string(kIndent, ' ');
            column = kIndent;
        } else if (!first) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        first = false;
    }
    return out + "\n";
}

}  // namespace

std::string usageText(const ProgramInfo& p) {
    const std::string& name = p.identity.name;
    std::string out = "usage: " + name + " [OPTION]...\n";
    if (!p.summary.empty()) out += p.summary + "\n";
    out += "\nOptions:\n";
    // The program's flags first: they are the ones a player uses.
    for (const auto& f : p.flags) out += helpLine(f.name, f.value, f.help);
    for (const auto& f : engineFlags()) out += helpLine(f.name, f.value ? f.value : "", f.help(p));
    out += "  Values may also be given as --flag=value.\n";
    if (!p.helpFooter.empty()) out += "\n" + p.helpFooter;
    return out;
}

LaunchOptions parseCommandLine(int argc, const char* const* argv, const ProgramInfo& program) {
    LaunchOptions o;
    o.program = program;
    o.width = program.width;
    o.height = program.height;
    auto fail = [&](std::string msg) {
        o.error = std::move(msg);
        return o;
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::optional<std::string> inlineValue;
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg.resize(eq);
        }
        if (arg == "-h") arg = "--help";
        // A flag with a value takes the next argument (or the text after '=').
        auto value = [&](bool wanted, std::string& out) -> bool {
            if (!wanted) return !inlineValue;
            if (inlineValue) {
                out = *inlineValue;
            } else if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) {
                out = argv[++i];
            }
            return true;
        };
        std::string v, error;
        bool known = false;
        for (const auto& f : engineFlags()) {
            if (arg != f.name) continue;
            known = true;
            if (!value(f.value != nullptr, v)) return fail(arg + " takes no value");
            if (f.value && v.empty()) return fail(arg + " needs a value: " + f.value);
            error = f.take(o, v);
            break;
        }
        if (!known) {
            for (const auto& f : program.flags) {
                if (arg != f.name) continue;
                known = true;
                if (!value(!f.value.empty(), v)) return fail(arg + " takes no value");
                if (!f.value.empty() && v.empty()) return fail(arg + " needs a value: " + f.value);
                error = f.take(v);
                break;
            }
        }
        if (!known) return fail("unknown option '" + arg + "'");
        if (!error.empty()) return fail(error);
    }
    if (o.dataDir.empty()) {
        o.dataDir = program.dataDir;
        o.cacheDir = program.cacheDir;
        o.stateDir = program.stateDir;
    }
    if (o.assetDir.empty() && !program.assetDirs.empty()) {
        const fs::path here = programDir(argc > 0 ? argv[0] : nullptr);
        std::error_code ec;
        for (const auto& d : program.assetDirs) {
            if (!fs::is_directory(here / d, ec)) continue;
            o.assetDir = (here / d).lexically_normal().string();
            break;
        }
        if (o.assetDir.empty()) o.assetDir = (here / program.assetDirs.front()).lexically_normal().string();
    }
    return o;
}

namespace {

// What the options alone answer (a mistake, --help, --version), without starting anything.
std::optional<int> answerWithoutStarting(const LaunchOptions& o) {
    const char* name = o.program.identity.name.c_str();
    if (!o.error.empty()) {
        std::fprintf(stderr, "%s: %s (see %s --help)\n", name, o.error.c_str(), name);
        return 2;
    }
    if (o.help) {
        std::fputs(usageText(o.program).c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("%s %s\n", name, o.program.identity.version.c_str());
        return 0;
    }
    return std::nullopt;
}

// The script and the trace file the options name; false (having said why) when either cannot be
// used, so that nothing runs half-scripted or untraced.
bool openScriptAndTrace(Application& app, const LaunchOptions& o, std::unique_ptr<ScriptRunner>& script) {
    const char* name = o.program.identity.name.c_str();
    if (!o.scriptFile.empty()) {
        auto text = Files::readText(o.scriptFile);
        if (!text) {
            std::fprintf(stderr, "%s: cannot read the script %s\n", name, o.scriptFile.c_str());
            return false;
        }
        ScriptParse p = parseScript(*text);
        if (!p.ok()) {
            for (auto& e : p.errors)
                std::fprintf(stderr, "%s: %s: %s\n", name, o.scriptFile.c_str(), e.c_str());
            return false;
        }
        script = std::make_unique<ScriptRunner>(std::move(p.commands), frame::host(&app));
    }
    if (!o.traceFile.empty() && !Trace::openFile(o.traceFile)) {
        std::fprintf(stderr, "%s: cannot write the trace %s\n", name, o.traceFile.c_str());
        return false;
    }
    return true;
}

// The window (or the offscreen surface); null, having said why, when a window was asked for and
// none could be opened: better than playing unseen.
std::unique_ptr<RenderDevice> openDevice(const LaunchOptions& o) {
    const char* name = o.program.identity.name.c_str();
    RenderDeviceOptions ro;
    ro.width = o.width;
    ro.height = o.height;
    ro.headless = o.headless;
    ro.fullscreen = o.fullscreen;
    ro.vsync = !o.headless;
    ro.title = o.program.identity.title;
    ro.appId = o.program.identity.desktopId;
    auto device = RenderDevice::create(ro);
    if (!device) {
        std::fprintf(stderr, "%s: no drawing device\n", name);
        return nullptr;
    }
    if (!o.headless && device->isHeadless()) {
        std::fprintf(stderr,
                     "%s: no display to open a window on (is DISPLAY or WAYLAND_DISPLAY set?); "
                     "--headless runs without one\n",
                     name);
        return nullptr;
    }
    if (!o.program.iconAsset.empty()) setWindowIcon(device->nativeWindow(), o.program.iconAsset);
    return device;
}

void setUpDirector(Director& director, RenderDevice& device, const LaunchOptions& o) {
    director.setHeadless(device.isHeadless());
    director.setRenderDevice(&device);
    director.setFrameSize(device.pixelSize());
    // The program's design size until its application sets its own geometry.
    if (o.program.width > 0 && o.program.height > 0)
        director.setDesignResolutionSize(static_cast<float>(o.program.width),
                                         static_cast<float>(o.program.height), ResolutionPolicy::FixedHeight);
    Trace::event("launch", {{"width", static_cast<int>(device.pixelSize().width)},
                            {"height", static_cast<int>(device.pixelSize().height)},
                            {"headless", device.isHeadless()}});
}

// When the first frame was shown, on the system's monotonic clock (CLOCK_MONOTONIC, which the
// steady clock reads here), so that a launcher that noted the time before starting the program can
// tell how long the start took.
void traceFirstFrame() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    Trace::event("first_frame", {{"monotonic_ms", std::chrono::duration<double, std::milli>(now).count()}});
}

// Frames until the director ends: a headless run steps by the fixed interval and lasts as long as
// its script (without one it stops after a frame rather than spinning unseen for ever); a window
// run steps by the time that passed, capped at a quarter second.
// The signals that ask a program to end (a terminal's interrupt, a stop from the system, the
// terminal or session going away) end it at the next frame through the same way out as the last
// frame of a script or the window's close button, so the records are flushed. They are not the
// child's ways out: no adult check stands before them.
// Atomic, not a volatile sig_atomic_t: the signal may arrive on any thread, and the frame loop
// reads it on the main one.
std::atomic<int> gEndSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

extern "C" void onEndSignal(int signal) {
    // errno as the interrupted code left it, whatever runs here (the thread checker runs its own
    // code in the handler).
    const int saved = errno;
    gEndSignal.store(signal);
    errno = saved;
}

class EndSignals {
public:
    EndSignals() {
        gEndSignal.store(0);
        struct sigaction sa {};
        sa.sa_handler = &onEndSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &sa, &before_[i]);
    }
    ~EndSignals() {
        for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &before_[i], nullptr);
    }
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // The signal that asked for the end, said once in the log; 0 when none came.
    static int received() { return gEndSignal.load(); }

private:
    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction before_[std::size(kSignals)]{};
};

void playFrames(Application& app, Director& director, RenderDevice& device, ScriptRunner* script) {
    const bool headless = device.isHeadless();
    PlatformEvents events(device.nativeWindow(), &app);
    FrameStats stats;
    bool firstFrame = true;
    double last = Clock::now();
    auto oneFrame = [&] {
        if (director.isEnding()) return false;
        if (const int signal = EndSignals::received()) {
            ENG_LOGI("%s: ending", strsignal(signal));
            Trace::event("app", {{"state", "signal"}, {"signal", signal}});
            director.end();
            return false;
        }
        float dt;
        if (headless) {
            dt = static_cast<float>(director.getAnimationInterval());
        } else {
            events.poll();
            if (director.isEnding()) return false;
            frame::followFrameSize(&app);
            double now = Clock::now();
            dt = static_cast<float>(std::clamp(now - last, 0.0, 0.25));
            last = now;
        }
        const auto started = std::chrono::steady_clock::now();
        frame::run(dt, script);
        stats.add(director, device, std::chrono::steady_clock::now() - started);
        if (std::exchange(firstFrame, false)) traceFirstFrame();
        if (headless && (!script || script->finished())) director.end();
        return true;
    };
    repeatFrames(oneFrame, [&] {
        if (!headless) events.pace(director.getAnimationInterval(), director.isAnimating());
    });
    stats.flush();
}

}  // namespace

int runApplication(Application& app, const LaunchOptions& o) {
    if (auto answered = answerWithoutStarting(o)) return *answered;
    setProgramIdentity(o.program.identity);

    std::unique_ptr<ScriptRunner> script;
    if (!openScriptAndTrace(app, o, script)) return 2;

    Clock::useSimulatedTime(o.headless);
    if (o.seed) seedRandom(*o.seed);
    AssetCheck::setStrict(o.strictAssets);
    Files::setAssetRoots({o.assetDir});
    Files::setWritablePath(o.dataDir);
    Files::setCachePath(o.cacheDir);
    Files::setStatePath(o.stateDir);

    app.applicationWillOpenWindow();
    // Our own handlers, not the video library's (which would turn them into a close button that
    // kiosk mode ignores), from before the window opens until the threads have ended.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    EndSignals signals;
    auto device = openDevice(o);
    if (!device) {
        Trace::closeFile();
        return 1;
    }
    // Headless (and muted) runs never open a sound device; the silent player keeps the same timing.
    // Without a sound device the engine warns and the program plays on in silence.
    AudioEngine::instance().init(o.headless || o.silent);
    auto& director = Director::instance();
    setUpDirector(director, *device, o);

    int code = 0;
    if (app.applicationDidFinishLaunching()) {
        playFrames(app, director, *device, script.get());
        app.applicationWillTerminate();
        code = app.applicationExitCode();
    } else {
        ENG_LOGE("the application did not launch");
        code = 1;
    }

    director.reset();
    // Every thread ends now, in its stage, before the drawing device goes: work they handed over
    // and never got run (pictures among it) is let go while the renderer still exists.
    Clock::wakeAll();
    threads::endAll();
    device.reset();
    Trace::closeFile();
    return code;
}

}  // namespace eng
