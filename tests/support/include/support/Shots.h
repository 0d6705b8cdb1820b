#pragma once
// Where tests leave screenshots for a person to look at: "shots/" beside the test program in the
// build tree, whatever the working directory.

#include <filesystem>
#include <string>

namespace support {

// The path of a screenshot named `name` (".png" added when missing); its folder exists.
inline std::string shotPath(const std::string& name) {
    const std::filesystem::path dir = KELVARA_TEST_SHOTS;
    std::filesystem::create_directories(dir);
    const bool png = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
    return (dir / (png ? name : name + ".png")).string();
}

}  // namespace support
