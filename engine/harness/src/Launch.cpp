#include "eng/harness/Launch.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "Frame.h"
#include "PlatformEvents.h"
#include "eng/audio/AudioEngine.h"
#include "eng/core/Clock.h"
#include "eng/core/Files.h"
#include "eng/core/Log.h"
#include "eng/core/Random.h"
#include "eng/core/Trace.h"
#include "eng/director/Application.h"
#include "eng/director/Director.h"
#include "eng/harness/Script.h"
#include "eng/render/RenderDevice.h"

namespace eng {

namespace {

// How long each frame's work took (events, actions, drawing; not the wait for the next frame),
// per screen: trace "frames" {scene, count, p50_ms, p95_ms, p99_ms, longest_ms, over_budget} when
// the screen changes and at the end, and "slow_frame" {scene, frame, ms} for each frame over
// budget, so a run shows which screen dropped frames and when.
class FrameStats {
public:
    void add(Director& director, std::chrono::steady_clock::duration work) {
        // The screen's name is worked out only when the running scene changes, not every frame.
        Scene* running = director.getRunningScene();
        if (running != running_.lock().get()) {
            flush();
            running_ = running ? running->weak_from_this() : std::weak_ptr<Node>();
            scene_ = running ? running->screenName() : std::string();
        }
        const double ms = std::chrono::duration<double, std::milli>(work).count();
        times_.push_back(ms);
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
            Trace::event("frames", {{"scene", scene_},
                                    {"count", static_cast<int>(times_.size())},
                                    {"p50_ms", rounded(percentile(0.50))},
                                    {"p95_ms", rounded(percentile(0.95))},
                                    {"p99_ms", rounded(percentile(0.99))},
                                    {"longest_ms", rounded(times_.back())},
                                    {"over_budget", over_}});
        }
        times_.clear();
        over_ = 0;
    }

private:
    static double rounded(double ms) { return std::round(ms * 100) / 100; }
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
};

}  // namespace

namespace {

bool parseInt(std::string_view s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kelvara";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/kelvara";
}

std::string programDir(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) self = std::filesystem::absolute(argv0, ec);
    return self.parent_path().string();
}

}  // namespace

std::string usageText() {
    return "usage: kelvara [--window WxH] [--fullscreen] [--headless] [--data-dir DIR] [--assets DIR]\n"
           "               [--script FILE] [--trace FILE] [--seed N] [--strict-assets] [--settings FILE]\n";
}

LaunchOptions parseCommandLine(int argc, const char* const* argv, const std::string& defaultAssetDir) {
    LaunchOptions o;
    auto fail = [&](std::string msg) {
        o.error = std::move(msg);
        return o;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Flags with a value take the next argument.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("--")) return false;
            out = argv[++i];
            return !out.empty();
        };
        std::string v;
        if (a == "--window") {
            if (!value(v)) return fail("--window needs a size such as 1366x768");
            auto x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !parseInt(std::string_view(v).substr(0, x), w) ||
                !parseInt(std::string_view(v).substr(x + 1), h) || w <= 0 || h <= 0 || w > 16384 || h > 16384)
                return fail("--window: '" + v + "' is not a size such as 1366x768");
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return fail("--data-dir needs a directory");
        } else if (a == "--assets") {
            if (!value(o.assetDir)) return fail("--assets needs a directory");
        } else if (a == "--script") {
            if (!value(o.scriptFile)) return fail("--script needs a file");
        } else if (a == "--trace") {
            if (!value(o.traceFile)) return fail("--trace needs a file");
        } else if (a == "--settings") {
            if (!value(o.settingsFile)) return fail("--settings needs a file");
        } else if (a == "--seed") {
            long long n = -1;
            if (!value(v) || !parseInt(v, n) || n < 0 || n > 0xFFFFFFFFll)
                return fail("--seed needs a whole number from 0 to 4294967295");
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--strict-assets") {
            o.strictAssets = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            return fail("unknown argument '" + std::string(a) + "'");
        }
    }
    if (o.dataDir.empty()) o.dataDir = defaultDataDir();
    if (o.assetDir.empty())
        o.assetDir = !defaultAssetDir.empty()
                         ? defaultAssetDir
                         : programDir(argc > 0 ? argv[0] : nullptr) + "/../share/kelvara/assets";
    return o;
}

int runApplication(Application& app, const LaunchOptions& o) {
    if (!o.error.empty()) {
        std::fprintf(stderr, "kelvara: %s\n%s", o.error.c_str(), usageText().c_str());
        return 2;
    }
    if (o.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }

    std::unique_ptr<ScriptRunner> script;
    if (!o.scriptFile.empty()) {
        auto text = Files::readText(o.scriptFile);
        if (!text) {
            std::fprintf(stderr, "kelvara: cannot read the script %s\n", o.scriptFile.c_str());
            return 2;
        }
        ScriptParse p = parseScript(*text);
        if (!p.ok()) {
            for (auto& e : p.errors)
                std::fprintf(stderr, "kelvara: %s: %s\n", o.scriptFile.c_str(), e.c_str());
            return 2;
        }
        script = std::make_unique<ScriptRunner>(std::move(p.commands), frame::host(&app));
    }
    if (!o.traceFile.empty() && !Trace::openFile(o.traceFile)) {
        std::fprintf(stderr, "kelvara: cannot write the trace %s\n", o.traceFile.c_str());
        return 2;
    }

    Clock::useSimulatedTime(o.headless);
    if (o.seed) seedRandom(*o.seed);
    AssetCheck::setStrict(o.strictAssets);
    Files::setAssetRoots({o.assetDir});
    Files::setWritablePath(o.dataDir);

    RenderDeviceOptions ro;
    ro.width = o.width;
    ro.height = o.height;
    ro.headless = o.headless;
    ro.fullscreen = o.fullscreen;
    ro.vsync = !o.headless;
    auto device = RenderDevice::create(ro);
    if (!device) {
        std::fprintf(stderr, "kelvara: no drawing device\n");
        Trace::closeFile();
        return 1;
    }
    // Headless runs never open a sound device; the silent player keeps the same timing.
    AudioEngine::instance().init(o.headless);
    auto& director = Director::instance();
    director.setHeadless(device->isHeadless());
    director.setRenderDevice(device.get());
    director.setFrameSize(device->pixelSize());
    Trace::event("launch", {{"width", static_cast<int>(device->pixelSize().width)},
                            {"height", static_cast<int>(device->pixelSize().height)},
                            {"headless", device->isHeadless()}});

    int code = 0;
    if (!app.applicationDidFinishLaunching()) {
        ENG_LOGE("the application did not launch");
        code = 1;
    } else {
        const bool headless = device->isHeadless();
        PlatformEvents events(device->nativeWindow(), &app);
        FrameStats stats;
        double last = Clock::now();
        while (!director.isEnding()) {
            float dt;
            if (headless) {
                dt = static_cast<float>(director.getAnimationInterval());
            } else {
                events.poll();
                if (director.isEnding()) break;
                double now = Clock::now();
                dt = static_cast<float>(std::clamp(now - last, 0.0, 0.25));
                last = now;
            }
            const auto started = std::chrono::steady_clock::now();
            frame::run(dt, script.get());
            stats.add(director, std::chrono::steady_clock::now() - started);
            // A headless run lasts as long as its script; without one it stops after a frame
            // rather than spinning unseen for ever.
            if (headless && (!script || script->finished())) director.end();
            if (!headless) events.pace(director.getAnimationInterval(), director.isAnimating());
        }
        stats.flush();
    }

    director.reset();
    AudioEngine::instance().shutdown();
    device.reset();
    Clock::wakeAll();
    Trace::closeFile();
    return code;
}

}  // namespace eng
