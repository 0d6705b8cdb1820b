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
// Centres of the sixteen game buttons on the map, map coordinates (1024 wide, y up).
extern const double kGameButtons[16][2];
// The part of the village map whose centre is at map height centreY, 1366 x 768.
void drawMapSection(cairo_t* cr, int w, int h, double centreY);
void drawStarCounterPanel(cairo_t* cr, int w, int h);
void drawBackButtonPic(cairo_t* cr, int w, int h, bool pressed);
void drawStarCard(cairo_t* cr, int w, int h);
}  // namespace pic

#include <string>

#include "People.h"
#include "Registry.h"

namespace pic {
// A frame showing one person standing, feet at the bottom centre, scaled to fill the height.
void personFrame(Registry& reg, const std::string& name, int w, int h, Person p, Pose pose);
// Praise / failure headline lettering.
void drawBadgeWord(cairo_t* cr, int w, int h, const std::string& text, RGB c);
}  // namespace pic
