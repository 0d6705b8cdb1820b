#pragma once
// The platform log: one line per message on standard error, with a level tag.

#include <cstdarg>
#include <optional>
#include <string_view>

namespace eng::log {

enum class Level { Debug, Info, Warn, Error };

// Messages below this level are not written (default Info).
void setMinimumLevel(Level level);
// "debug", "info", "warn" or "error".
std::optional<Level> levelNamed(std::string_view name);

// printf-style; the line gets a trailing newline.
void write(Level level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

#define ENG_LOGD(...) ::eng::log::write(::eng::log::Level::Debug, __VA_ARGS__)
#define ENG_LOGI(...) ::eng::log::write(::eng::log::Level::Info, __VA_ARGS__)
#define ENG_LOGW(...) ::eng::log::write(::eng::log::Level::Warn, __VA_ARGS__)
#define ENG_LOGE(...) ::eng::log::write(::eng::log::Level::Error, __VA_ARGS__)

}  // namespace eng::log
