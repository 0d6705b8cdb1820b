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
    gMinimum = level;
}

void write(Level level, const char* fmt, ...) {
    if (level < gMinimum.load()) return;
    char buf[2048];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    std::lock_guard lock(gMutex);
    std::fprintf(stderr, "[%s %s] %s\n", programIdentity().name.c_str(), tag(level), buf);
}

}  // namespace eng::log
