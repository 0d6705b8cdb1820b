// The program's icon for the desktop's menus, the task bar and the window: a night sky tile with
// the crescent, a star and a mosque, drawn at each size the desktop asks for so that the small one
// stays crisp rather than being shrunk from the large one.

#include <cairo-svg.h>

#include <string>

#include "Kit.h"
#include "Shared.h"

using namespace pic;

namespace {

void drawAppIcon(cairo_t* cr, int w, int h) {
    const double s = w / 256.0;  // the drawing is laid out on a 256-unit tile
    const double inset = 8 * s, side = w - 2 * inset;
    roundRect(cr, inset, inset, side, side, 52 * s);
    fillVertical(cr, inset, h - inset, pal::night, pal::dusk, std::max(2.0, 6 * s));
    drawCrescent(cr, 78 * s, 76 * s, 40 * s, 22 * s, pal::gold);
    drawStarShape(cr, 190 * s, 62 * s, 17 * s, pal::goldPale, std::max(1.0, 3 * s));
    drawMosque(cr, w / 2.0, h - 36 * s, 150 * s, pal::cream, pal::green);
}

// The same drawing as a vector file, for desktops that scale the icon to any size.
std::string appIconSvg() {
    constexpr int kSide = 256;
    std::string out;
    cairo_surface_t* svg = cairo_svg_surface_create_for_stream(
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out, kSide, kSide);
    cairo_t* cr = cairo_create(svg);
    drawAppIcon(cr, kSide, kSide);
    cairo_destroy(cr);
    cairo_surface_finish(svg);
    cairo_surface_destroy(svg);
    return out;
}

}  // namespace

PICTURE_GROUP(AppIcon) {
    for (int size : {48, 128, 256})
        reg.file("icon/app-" + std::to_string(size) + ".png", size, size, drawAppIcon);
    reg.text("icon/app.svg", appIconSvg);
}
