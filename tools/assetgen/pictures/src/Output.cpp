/*
 * Turns picture recipes into pixels and puts the results on disk. While render runs a recipe, a
 * thread-local pointer leads to that picture's ink list, and noteInk, called from inside the
 * drawing, appends boxes to it. The writers create missing directories, write to a temporary name
 * beside the target and rename it into place; PNG failures are returned as false, while the
 * filesystem calls throw.
 */
#include "Output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace fs = std::filesystem;

namespace pic {

namespace {
// One pointer for each thread keeps the boxes of pictures rendered in parallel apart. Null means
// no recipe is running.
thread_local std::vector<std::pair<InkKind, texpack::Rect>>* inksOfPicture = nullptr;
}  // namespace

const char* inkKindName(InkKind k) {
    return k == InkKind::Text ? "text" : "face";
}

void noteInk(cairo_t* cr, InkKind kind, double x0, double y0, double x1, double y1) {
    if (!inksOfPicture) return;
    // All four corners: the head may be tilted or mirrored.
    double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
    for (double x : {x0, x1})
        for (double y : {y0, y1}) {
            double dx = x, dy = y;
            cairo_user_to_device(cr, &dx, &dy);
            l = std::min(l, dx), t = std::min(t, dy), r = std::max(r, dx), b = std::max(b, dy);
        }
    // Rounds outwards so the box covers partly touched pixels: 10.2 to 20.7 becomes x = 10 and
    // width 21 - 10 = 11.
    const int x = static_cast<int>(std::floor(l)), y = static_cast<int>(std::floor(t));
    inksOfPicture->push_back(
        {kind, {x, y, static_cast<int>(std::ceil(r)) - x, static_cast<int>(std::ceil(b)) - y}});
}

Rendered render(const Picture& p) {
    Rendered r;
    inksOfPicture = &r.inks;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.w, p.h);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    p.draw(cr, p.w, p.h);
    // Cleared before r leaves this function, so the pointer can't outlive the list.
    inksOfPicture = nullptr;
    cairo_destroy(cr);
    // Cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(s);
    r.surface.reset(s, cairo_surface_destroy);
    const auto* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
    // The stride comes in bytes and may include padding; divided by 4 it counts ARGB32 pixels.
    r.trim = texpack::trimAlpha(px, p.w, p.h, cairo_image_surface_get_stride(s) / 4);
    return r;
}

namespace {
fs::path tempFor(const fs::path& path) {
    return path.string() + ".tmp";
}
}  // namespace

bool writePng(const fs::path& path, cairo_surface_t* s) {
    fs::create_directories(path.parent_path());
    fs::path tmp = tempFor(path);
    if (cairo_surface_write_to_png(s, tmp.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen_pictures: cannot write %s\n", path.c_str());
        return false;
    }
    fs::rename(tmp, path);
    return true;
}

bool writeAtlas(const fs::path& path, int w, int h, const std::vector<const texpack::PlacedFrame*>& frames,
                const std::vector<const Rendered*>& src) {
    cairo_surface_t* atlas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(atlas);
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto& f = *frames[i];
        // Copy the trimmed part as it is (SOURCE), so the pixels are exact.
        cairo_save(cr);
        cairo_rectangle(cr, f.atlas.x, f.atlas.y, f.atlas.w, f.atlas.h);
        // SOURCE also writes transparent pixels, so without the clip each frame would erase its
        // neighbours.
        cairo_clip(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        // Shifts the whole picture so its trimmed corner meets the slot: trim (12, 5) and slot
        // (100, 40) put the picture's origin at (88, 35).
        cairo_set_source_surface(cr, src[i]->surface.get(), f.atlas.x - f.trim.x, f.atlas.y - f.trim.y);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    bool ok = writePng(path, atlas);
    cairo_surface_destroy(atlas);
    return ok;
}

bool writeLoose(const fs::path& path, const Rendered& img) {
    return writePng(path, img.surface.get());
}

void writeTextFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    fs::path tmp = tempFor(path);
    {
        std::ofstream o(tmp, std::ios::binary);
        o << text;
    }
    fs::rename(tmp, path);
}

}  // namespace pic
