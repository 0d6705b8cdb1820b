#pragma once
// What the drawing benchmarks share: the device they measure (refused loudly when it is not the one
// asked for), waiting for a frame to finish, and a frame timed with that wait.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "eng/render/RenderDevice.h"

namespace bench {

constexpr int kW = 1366, kH = 768;

// The renderer's name ("software", "opengl", ...), empty when SDL cannot tell.
inline std::string rendererName(eng::RenderDevice& device) {
    SDL_RendererInfo info{};
    auto* r = static_cast<SDL_Renderer*>(device.nativeRenderer());
    return r && SDL_GetRendererInfo(r, &info) == 0 && info.name ? info.name : "";
}

// Set when a case was refused for the wrong device: the program's exit status says so (a skipped
// case alone would leave a run that looks fine with figures of another device, or none).
inline bool& wrongDevice() {
    static bool wrong = false;
    return wrong;
}

// The offscreen software device, or a window on an accelerated renderer. A window that could not
// be made, or one that fell back to the software renderer, stops the case with an error on
// stderr, and the program then exits with status 1. BENCH_RENDERER=name asks for that renderer
// by name in a window (e.g. "opengl").
inline std::unique_ptr<eng::RenderDevice> openDevice(benchmark::State& state, bool window,
                                                     const char* title) {
    auto device = eng::RenderDevice::create(
        {.width = kW, .height = kH, .headless = !window, .vsync = false, .title = title});
    std::string why;
    if (!device)
        why = "no drawing device";
    else if (device->isHeadless() == window)
        why = window ? "no window: the device fell back to offscreen drawing (run under xvfb-run -a)"
                     : "a window where the offscreen device was asked for";
    else if (window) {
        const std::string name = rendererName(*device);
        const char* wanted = std::getenv("BENCH_RENDERER");
        if (name == "software")
            why = "the window fell back to the software renderer";
        else if (wanted && *wanted && name != wanted)
            why = "renderer " + name + " instead of " + wanted;
    }
    if (why.empty()) return device;
    std::fprintf(stderr, "%s (%s): %s\n", title, window ? "window" : "offscreen", why.c_str());
    wrongDevice() = true;
    state.SkipWithError(why.c_str());
    return nullptr;
}

// Waits for the drawing to finish (a one-pixel read) so that frame times include the GPU's work.
inline void sync(SDL_Renderer* r) {
    uint32_t px;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
}

using Clock = std::chrono::steady_clock;
inline double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Whole frame time; `submit` gets the part spent issuing the draws (CPU only).
template <typename Draw>
double timedFrame(SDL_Renderer* r, Draw draw, double& submit) {
    const auto t0 = Clock::now();
    draw();
    submit += seconds(t0, Clock::now());
    sync(r);
    SDL_RenderPresent(r);
    return seconds(t0, Clock::now());
}

// How many pixels differ between the frame `ours` draws and the one `raw` draws (software
// renderer: both frames are still in the surface after presenting).
template <typename Ours, typename Raw>
size_t differingPixels(SDL_Renderer* r, Ours ours, Raw raw) {
    auto front = [r] {
        std::vector<uint8_t> px(size_t(kW) * kH * 4);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kW * 4);
        return px;
    };
    ours();
    const auto a = front();
    raw();
    const auto b = front();
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); i += 4) differing += std::memcmp(&a[i], &b[i], 4) != 0;
    return differing;
}

// Ours and raw frames interleaved, so that both see the same machine state, after three of each
// to warm up; `next` runs after each pair. Reports ours_ms, raw_ms, ratio (ours/raw per frame)
// and submit_ratio (the CPU time of issuing the draws, where our own cost shows).
template <typename Ours, typename Raw, typename Next>
void interleave(benchmark::State& state, SDL_Renderer* r, Ours ours, Raw raw, Next next) {
    double oursT = 0, rawT = 0, oursSubmit = 0, rawSubmit = 0;
    for (int i = 0; i < 3; ++i, next()) {
        timedFrame(r, ours, oursSubmit);
        timedFrame(r, raw, rawSubmit);
    }
    oursSubmit = rawSubmit = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        oursT += timedFrame(r, ours, oursSubmit);
        rawT += timedFrame(r, raw, rawSubmit);
        next();
        ++frames;
    }
    state.counters["ours_ms"] = oursT / double(frames) * 1e3;
    state.counters["raw_ms"] = rawT / double(frames) * 1e3;
    state.counters["ratio"] = oursT / rawT;
    state.counters["submit_ratio"] = oursSubmit / rawSubmit;
}

}  // namespace bench
