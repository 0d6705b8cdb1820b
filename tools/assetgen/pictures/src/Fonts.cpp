#include "Fonts.h"

#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace pic {

namespace {
struct FontCopy {
    const char* target;                   // path under the asset root
    std::vector<const char*> candidates;  // first one found is used
};

// Which free face stands in for which name (docs/assets.md lists them with their licences).
const std::vector<FontCopy> kFonts = {
    {"fonts/Hobo Std.ttf",
     {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}},
    {"fonts/Cloudy With a Chance of Love.ttf",
     {"/usr/share/fonts/opentype/urw-base35/URWGothic-Demi.otf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}},
    {"fonts/CantedFX Bold.ttf",
     {"/usr/share/fonts/truetype/freefont/FreeSansBoldOblique.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf"}},
    {"fonts/Curse Casual.ttf",
     {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}},
    // What the game's own faces lack: the labels fall back to these for Arabic names and the rarer
    // Latin accents (Amiri), and for the other scripts a name may be written in (DejaVu).
    {"fonts/Amiri.ttf",
     {"/usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-Regular.ttf",
      "/usr/share/fonts/truetype/fonts-hosny-amiri/Amiri-Regular.ttf"}},
    {"fonts/DejaVu Sans.ttf", {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}},
    {"internal/data/ScenePromo/DEBUSSY.TTF",
     {"/usr/share/fonts/opentype/urw-base35/URWBookman-Demi.otf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"}},
};
}  // namespace

bool linkFonts(const fs::path& root) {
    for (const auto& f : kFonts) {
        const fs::path dst = root / f.target;
        bool done = false;
        for (const char* c : f.candidates) {
            std::error_code ec;
            if (!fs::exists(c, ec)) continue;
            fs::create_directories(dst.parent_path());
            // A link, not a copy: the installed tree then uses the font package's own file (its
            // licence and its security updates), and nothing is shipped twice.
            fs::remove(dst, ec);
            fs::create_symlink(c, dst, ec);
            if (ec) {
                std::fprintf(stderr, "assetgen_pictures: cannot link %s to %s: %s\n", dst.c_str(), c,
                             ec.message().c_str());
                return false;
            }
            done = true;
            break;
        }
        if (!done) {
            std::fprintf(stderr, "assetgen_pictures: no font found for %s\n", f.target);
            return false;
        }
    }
    return true;
}

}  // namespace pic
