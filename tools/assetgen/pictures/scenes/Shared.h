#pragma once
// Pieces several scene groups draw with.

#include <cairo.h>

namespace pic {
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
