#pragma once
// Drawing kit shared by every picture recipe: the palette, outlined flat shapes, gradients, the
// night-sky and village props that recur across screens, and pango text (Latin and Arabic).
// Coordinates are cairo's: pixels, origin top-left, y down.

#include <cairo.h>

#include <cstdint>
#include <string>

namespace pic {

struct RGB {
    double r = 0, g = 0, b = 0, a = 1;
    RGB darker(double k = 0.62) const { return {r * k, g * k, b * k, a}; }
    RGB lighter(double k = 0.35) const { return {r + (1 - r) * k, g + (1 - g) * k, b + (1 - b) * k, a}; }
    RGB alpha(double v) const { return {r, g, b, v}; }
};
constexpr RGB hex(uint32_t v, double a = 1.0) {
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, a};
}

// The warm evening palette: night blues, lantern golds, mosque greens, soft creams.
namespace pal {
inline constexpr RGB night = hex(0x1d2b5a), nightDeep = hex(0x111a3d), dusk = hex(0x3b3f86),
                     sky = hex(0x7fc8f0), skyPale = hex(0xcdeefc), gold = hex(0xf6b93b),
                     goldDeep = hex(0xd98b12), goldPale = hex(0xffe08a), green = hex(0x2f9e6e),
                     greenDeep = hex(0x1f6f4d), greenLeaf = hex(0x7cc45a), cream = hex(0xfff4dc),
                     creamDeep = hex(0xf2dcb0), brown = hex(0x8a5a35), brownDeep = hex(0x5b3a22),
                     wood = hex(0xc98a4f), red = hex(0xe0473a), pink = hex(0xf58fb0), purple = hex(0x8c5bc2),
                     teal = hex(0x2bb3b1), orange = hex(0xf7893b), white = hex(0xffffff), ink = hex(0x3a2418),
                     grey = hex(0x9aa3ad), skin = hex(0xf5c9a0), skinTan = hex(0xe0a878),
                     skinDark = hex(0xb57b52), hair = hex(0x3b2417), blush = hex(0xf4978e);
}

// Paths.
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5,
              double rotDeg = 0);
void drawCrescent(cairo_t* cr, double cx, double cy, double r, double cut, RGB c);

// Painting: fill with colour, then a soft darker outline of width lw (0 = none).
void setColor(cairo_t* cr, RGB c);
void fillOutline(cairo_t* cr, RGB fill, double lw, RGB outline);
void fillOutline(cairo_t* cr, RGB fill, double lw);
void fillVertical(cairo_t* cr, double y0, double y1, RGB top, RGB bottom, double lw = 0);

// Props.
void drawStarShape(cairo_t* cr, double cx, double cy, double r, RGB fill = pal::gold, double lw = 4);
void drawCloud(cairo_t* cr, double cx, double cy, double w, RGB fill = pal::white);
void drawLantern(cairo_t* cr, double cx, double top, double h, RGB body = pal::gold);
void drawMosque(cairo_t* cr, double cx, double base, double w, RGB wall = pal::cream, RGB dome = pal::green);
void drawNightSky(cairo_t* cr, int w, int h, unsigned seed);
void drawDaySky(cairo_t* cr, int w, int h);
void drawKetupat(cairo_t* cr, double cx, double cy, double r);
void drawBunting(cairo_t* cr, double x0, double x1, double y, double sag, int flags);
void drawSparkle(cairo_t* cr, double cx, double cy, double r, RGB c = pal::white);
void drawTree(cairo_t* cr, double cx, double base, double h, RGB leaves = pal::greenLeaf);
void drawHouse(cairo_t* cr, double cx, double base, double w, RGB wall, RGB roof);
void drawHand(cairo_t* cr, double cx, double cy, double scale);  // pointing hand, finger up

// Text. The centre of the text's ink box lands at (cx, cy); it is shrunk to fit maxW x maxH.
struct TextStyle {
    std::string family = "Comic Neue";
    int weight = 700;
    double size = 40;
    RGB color = pal::white;
    double outline = 0;
    RGB outlineColor = pal::ink;
    bool shadow = false;
    double maxW = 0, maxH = 0;  // 0 = no limit
    double lineSpacing = 1.0;
    int align = 1;  // 0 left, 1 centre, 2 right
    // Lines break only where the text has "\n" (a prayer's own line breaks): the text is made
    // smaller until its widest line fits maxW, never wrapped elsewhere.
    bool ownLines = false;
};
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& st);
// The size (w, h) the text would take at style st (before fitting).
void measureText(cairo_t* cr, const std::string& text, const TextStyle& st, double& w, double& h);

// Arabic: Amiri, right-to-left, shaped and vowelled by HarfBuzz.
TextStyle arabicStyle(double size, RGB color);

}  // namespace pic
