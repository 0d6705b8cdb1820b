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

enum class InkKind { Text, Face };
const char* inkKindName(InkKind k);

// Called by the text and head drawing: a box in the current user space, noted for the picture
// being rendered on this thread (nothing happens outside render()).
void noteInk(cairo_t* cr, InkKind kind, double x0, double y0, double x1, double y1);

struct Rendered {
    std::shared_ptr<cairo_surface_t> surface;  // ARGB32, premultiplied
    texpack::Rect trim;
    // Boxes of the texts and faces drawn into the picture (pixels, origin top-left), for the
    // screens' layout check.
    std::vector<std::pair<InkKind, texpack::Rect>> inks;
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
