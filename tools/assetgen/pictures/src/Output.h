#pragma once
// Rendering a recipe to pixels and writing atlases, loose pictures and text files atomically.

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Registry.h"
#include "kelvara/TexturePacker.h"

namespace pic {

struct Rendered {
    std::shared_ptr<cairo_surface_t> surface;  // ARGB32, premultiplied
    texpack::Rect trim;
};

struct PackSummary {
    std::string name;
    int w = 0, h = 0;
    std::vector<std::pair<texpack::PlacedFrame, const Rendered*>> frames;
};

Rendered render(const Picture& p);
bool writeAtlas(const std::filesystem::path& path, int w, int h,
                const std::vector<const texpack::PlacedFrame*>& frames,
                const std::vector<const Rendered*>& src);
bool writeLoose(const std::filesystem::path& path, const Rendered& img);
bool writePng(const std::filesystem::path& path, cairo_surface_t* s);
void writeTextFile(const std::filesystem::path& path, const std::string& text);

}  // namespace pic
