#pragma once
// Pieces of the recitation games' pictures: the text panel and the prayer's lettering (read from
// the shared prayer texts), and children with their hands raised in prayer, drawn so that a body,
// a head and a pair of hands made as separate pictures meet at their scene positions.

#include <string>

#include "People.h"
#include "Registry.h"

namespace pic::prayer {

// The scroll the prayer's text sits on, filling w x h.
void drawTextPanel(cairo_t* cr, int w, int h);

// The prayer's Arabic text (Amiri, vowelled), its transliteration and its meaning, by the key of
// the lesson that teaches it ("NiatPuasa", "DoaBerbukaPuasa" ...).
void addArabic(Registry& reg, const std::string& name, const std::string& key, int w, int h);
void addLatin(Registry& reg, const std::string& name, const std::string& key, int w, int h);
// In each language of the table, under the name in that language (plain, "EN_" in English).
void addMeaning(Registry& reg, const std::string& name, const std::string& key, int w, int h);

// A child of the scene: how it looks, its size, where its head is in design units (y up).
struct Figure {
    Person person;
    double scale = 1;
    double headX = 0, headY = 0;
};

// The parts of a figure, each drawn into a picture whose centre is at (picX, picY) in design
// units, so that they line up with the head when the pictures are placed there.
void drawFigureBody(cairo_t* cr, int w, int h, const Figure& f, double picX, double picY, bool withArms);
void drawFigureHands(cairo_t* cr, int w, int h, const Figure& f, double picX, double picY);
void drawFigureHead(cairo_t* cr, int w, int h, const Figure& f, Eyes eyes, Mouth mouth);

}  // namespace pic::prayer
