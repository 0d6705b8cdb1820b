/*
 * Writes log lines to stderr, leaving out those below a minimum level. The level is an atomic, so
 * it can be changed while other threads log.
 */
#include "eng/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "eng/core/Program.h"

namespace eng::log {

namespace {
std::atomic<Level> gMinimum{Level::Info};
std::mutex gMutex;
const char* tag(Level l) {
    switch (l) {
        case Level::Debug:
            return "D";
        case Level::Info:
            return "I";
        case Level::Warn:
            return "W";
        case Level::Error:
            return "E";
    }
    return "?";
}
}  // namespace

void setMinimumLevel(Level level) {
    gMinimum.store(level, std::memory_order_relaxed);
}

std::optional<Level> levelNamed(std::string_view name) {
    if (name == "debug") return Level::Debug;
    if (name == "info") return Level::Info;
    if (name == "warn") return Level::Warn;
    if (name == "error") return Level::Error;
    return std::nullopt;
}

void write(Level level, const char* fmt, ...) {
    if (level < gMinimum.load(std::memory_order_relaxed)) return;
    char buf[2048];
    va_list ap;
    va_start(ap, fmt);
    // A message longer than 2047 characters is cut short, not overrun.
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    // Formatting is done in a local buffer before the lock, so threads wait for each other only
    // while a line is printed.
    std::lock_guard lock(gMutex);
    std::fprintf(stderr, "[%s %s] %s\n", programIdentity().name.c_str(), tag(level), buf);
}

}  // namespace eng::log
