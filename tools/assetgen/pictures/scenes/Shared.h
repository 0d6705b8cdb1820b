#pragma once
// Pieces several scene groups draw with.

#include <cairo.h>

namespace pic {
// A game backdrop is 1366 wide and covers the 1024-wide design area with 171 px on each side;
// these give the picture's x of a design x and the picture's y (down) of a design y (up).
inline double bx(double x) {
    return x + 171;
}
inline double by(double y) {
    return 768 - y;
}
// A game's little picture on its map popup, centred at (cx, cy) within radius r, by the name the
// game's catalogue row gives (GAME_ICON below); a name no file draws stops the generator.
using IconFn = void (*)(cairo_t* cr, double cx, double cy, double r);
IconFn gameIcon(const char* name);
struct IconRegistrar {
    IconRegistrar(const char* name, IconFn fn);
};
// The part of the village map whose centre is at map height centreY, 1366 x 768.
void drawMapSection(cairo_t* cr, int w, int h, double centreY);
void drawStarCounterPanel(cairo_t* cr, int w, int h);
void drawBackButtonPic(cairo_t* cr, int w, int h, bool pressed);
void drawStarCard(cairo_t* cr, int w, int h);
void drawBeachBall(cairo_t* cr, int w, int h);
}  // namespace pic

#include <string>

#include "People.h"
#include "Registry.h"

namespace pic {
// A frame showing one person standing, feet at the bottom centre, scaled to fill the height.
void personFrame(Registry& reg, const std::string& name, int w, int h, Person p, Pose pose);
// Praise / failure headline lettering.
void drawBadgeWord(cairo_t* cr, int w, int h, const std::string& text, RGB c);
// White minus and plus signs of half-length r on a round button.
void drawMinusSign(cairo_t* cr, double cx, double cy, double r);
void drawPlusSign(cairo_t* cr, double cx, double cy, double r);
}  // namespace pic

#define GAME_ICON(Name)                                                        \
    static void Name##_icon(cairo_t* cr, double cx, double cy, double r);      \
    static const pic::IconRegistrar Name##_iconRegistrar(#Name, &Name##_icon); \
    static void Name##_icon(cairo_t* cr, double cx, double cy, double r)
