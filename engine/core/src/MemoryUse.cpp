#include "eng/core/MemoryUse.h"

#include <malloc.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "eng/core/Trace.h"

namespace eng::memory {

namespace {

// Plain atomics, never destroyed in any way that matters: counting may go on to the last thread.
std::array<std::atomic<std::int64_t>, 4> counters{};

std::atomic<std::int64_t>& counter(Kind kind) {
    return counters[static_cast<size_t>(kind)];
}

// The "Name:   123 kB" lines of /proc/self/status that are asked for.
void readStatus(std::int64_t& rss, std::int64_t& hwm, std::int64_t& anon) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        long long v = 0;
        if (std::sscanf(line, "VmRSS: %lld", &v) == 1)
            rss = v;
        else if (std::sscanf(line, "VmHWM: %lld", &v) == 1)
            hwm = v;
        else if (std::sscanf(line, "RssAnon: %lld", &v) == 1)
            anon = v;
    }
    std::fclose(f);
}

}  // namespace

void add(Kind kind, std::int64_t n) {
    counter(kind).fetch_add(n, std::memory_order_relaxed);
}

std::int64_t bytes(Kind kind) {
    return counter(kind).load(std::memory_order_relaxed);
}

Snapshot snapshot() {
    Snapshot s;
    std::int64_t anon = 0;
    readStatus(s.residentKb, s.peakKb, anon);
    s.textures = bytes(Kind::Textures);
    s.pieces = bytes(Kind::Pieces);
    s.sounds = bytes(Kind::Sounds);
    s.fonts = bytes(Kind::Fonts);
#if defined(__GLIBC__)  // other C libraries (the browser's) say nothing of their heap
    const struct mallinfo2 m = mallinfo2();
    s.heapUsed = std::int64_t(m.uordblks + m.hblkhd);
    s.heapFree = std::int64_t(m.fordblks);
    const std::int64_t heapKb = std::int64_t(m.arena + m.hblkhd) / 1024;
    s.driverKb = anon > heapKb ? anon - heapKb : 0;
#endif
    return s;
}

void giveBack() {
#if defined(__GLIBC__)
    const auto start = std::chrono::steady_clock::now();
    malloc_trim(0);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Trace::event("give_back", {{"ms", std::round(ms * 100) / 100}});
#endif
}

}  // namespace eng::memory
