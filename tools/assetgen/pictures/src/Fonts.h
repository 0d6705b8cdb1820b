#pragma once
#include <filesystem>

namespace pic {
// Links the Debian fonts the game uses into the asset tree under the names the scenes ask for.
bool linkFonts(const std::filesystem::path& root);
}  // namespace pic
