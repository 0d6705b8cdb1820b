#pragma once
#include <filesystem>

namespace pic {
// Copies the Debian fonts the game uses into the asset tree under the names the scenes ask for.
bool copyFonts(const std::filesystem::path& root);
}  // namespace pic
