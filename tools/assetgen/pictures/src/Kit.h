#pragma once
// The game's look on top of the drawing kit: panels, buttons, title lettering, text pictures.

#include <string>

#include "Draw.h"
#include "Registry.h"

namespace pic {

// Fonts of the lettering on pictures.
inline const char* kLatin = "Comic Neue";

// Cream panel with a golden frame and a soft drop shadow, inside (x, y, w, h).
void drawPanel(cairo_t* cr, double x, double y, double w, double h, RGB face = pal::cream,
               RGB frame = pal::goldDeep);
// Rounded button face of colour c filling (x, y, w, h), with a glossy top and a darker rim.
void drawButtonFace(cairo_t* cr, double x, double y, double w, double h, RGB c, double radius = -1);
// A round button with an icon painted by `icon` inside a circle of radius r at (cx, cy).
void drawRoundButton(cairo_t* cr, double cx, double cy, double r, RGB c);
// A label button: face and centred lettering.
void drawLabelButton(cairo_t* cr, int w, int h, RGB c, const std::string& text, double size = 0);
// Lettering of a heading: white with a dark outline and a shadow, fitted into w x h (oneLine:
// made smaller rather than wrapped).
void drawHeading(cairo_t* cr, int w, int h, const std::string& text, RGB color = pal::white,
                 RGB outline = pal::brownDeep, double size = 0, bool oneLine = false);
// Body text for parents: dark, wrapped, centred.
void drawParagraph(cairo_t* cr, int w, int h, const std::string& text, double size, RGB color = pal::ink,
                   int align = 1);
// Plate: a ribbon banner with lettering, used for titles of screens.
void drawRibbon(cairo_t* cr, int w, int h, const std::string& text, RGB c = pal::red);
// Icons.
void iconArrow(cairo_t* cr, double cx, double cy, double r, double dirDeg, RGB c = pal::white);
void iconSpeaker(cairo_t* cr, double cx, double cy, double r, bool on);
void iconCross(cairo_t* cr, double cx, double cy, double r);
void iconHouse(cairo_t* cr, double cx, double cy, double r);
void iconReload(cairo_t* cr, double cx, double cy, double r);
void iconMusic(cairo_t* cr, double cx, double cy, double r, bool on);
void iconInfo(cairo_t* cr, double cx, double cy, double r);
void iconMail(cairo_t* cr, double cx, double cy, double r);
void iconGear(cairo_t* cr, double cx, double cy, double r);
void iconBook(cairo_t* cr, double cx, double cy, double r);
void iconPlay(cairo_t* cr, double cx, double cy, double r);
void iconDownload(cairo_t* cr, double cx, double cy, double r);
// A word of the table of words in a language: word(l, "menu.cards").
inline std::string word(Language l, words::Key key) {
    return std::string(words::kRows[key.index].text[static_cast<int>(l)]);
}

}  // namespace pic
