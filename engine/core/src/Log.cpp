/*
 * Formats each message into a local buffer and writes it to standard error behind the program's
 * name, dropping levels below Info. The mutex covers only the writing, which keeps lines of
 * different threads apart.
 */
#include "eng/core/Log.h"

#include <cstdio>
#include <mutex>

#include "eng/core/Program.h"

namespace eng::log {

namespace {
constexpr Level kMinimum = Level::Info;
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

void write(Level level, const char* fmt, ...) {
    if (level < kMinimum) return;
    char buf[2048];
    va_list ap;
    va_start(ap, fmt);
    // Longer text is cut to 2047 characters plus the terminator.
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    std::lock_guard lock(gMutex);
    std::fprintf(stderr, "[%s %s] %s\n", programIdentity().name.c_str(), tag(level), buf);
}

}  // namespace eng::log
