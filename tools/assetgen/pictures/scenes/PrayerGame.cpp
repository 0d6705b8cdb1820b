/*
 * Draws the pieces of a prayer scene: the paper panel, a lesson's Arabic, Latin and meaning as
 * separate pictures, and a seated child with open palms. The text functions read the lesson from
 * prayers.json while registering and keep a copy in the drawing callback. The figure is split into
 * body, hands and head, and these must agree on one set of proportions and on the figure's design
 * position. Body and hands map design points into their picture through px and py, while the head
 * is simply centred in its own.
 */
#include "PrayerGame.h"

#include <rapidjson/document.h>

#include <fstream>
#include <sstream>

#include "Kit.h"

namespace pic::prayer {

namespace {

struct Text {
    std::string arabic, latin;
    std::string meaning[words::kLanguageCount];  // by the language's code in the prayer texts
};

// A file that is missing, does not parse or has no "lessons", or a key that no lesson has, gives a
// Text with every string empty.
Text readPrayer(const std::string& key) {
    std::ifstream in(std::string(KELVARA_SOURCE_DIR) + "/assets/text/prayers.json");
    std::stringstream ss;
    ss << in.rdbuf();
    rapidjson::Document d;
    d.Parse(ss.str().c_str());
    Text t;
    if (d.HasParseError() || !d.IsObject() || !d.HasMember("lessons")) return t;
    for (const auto& l : d["lessons"].GetArray()) {
        if (key != l["key"].GetString()) continue;
        // The lines become one string with single spaces between: "a" and "b" give "a b", with no
        // space in front.
        for (const auto& a : l["arabic_lines"].GetArray())
            t.arabic += (t.arabic.empty() ? "" : " ") + std::string(a.GetString());
        t.latin = l["latin"].GetString();
        // Slot i belongs to the language whose code is kCode[i], the order addMeaning relies on.
        // Every lesson read needs a meaning for each code, since rapidjson's [] asserts on an
        // absent member.
        for (int i = 0; i < words::kLanguageCount; ++i)
            t.meaning[i] = l["meaning"][std::string(words::kCode[i]).c_str()].GetString();
    }
    return t;
}

// Child proportions at scale 1, feet at 0, y down from there (as the cast is drawn).
constexpr double kNeck = 175.3, kHead = 228, kShoulderY = 152, kShoulderX = 40;

// Picture point of a design point, for a picture centred on (picX, picY).
double px(int w, double x, double picX) {
    return w / 2.0 + (x - picX);
}
// Design y grows upwards and cairo's downwards, hence the minus: with h 100 and picY 300, y 320
// lands at 30, above the middle.
double py(int h, double y, double picY) {
    return h / 2.0 - (y - picY);
}

}  // namespace

void drawTextPanel(cairo_t* cr, int w, int h) {
    // a soft shadow, the paper, a golden frame with a green inner line and little stars
    roundRect(cr, 10, 14, w - 20, h - 20, 34);
    setColor(cr, pal::ink.alpha(0.25));
    cairo_fill(cr);
    roundRect(cr, 6, 6, w - 16, h - 20, 32);
    fillVertical(cr, 6, h - 14, hex(0xfffaf0), pal::creamDeep);
    roundRect(cr, 6, 6, w - 16, h - 20, 32);
    setColor(cr, pal::goldDeep);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    // The inner line runs from 22 to w - 26 and from 20 to h - 28, so the corner stars below stand
    // just inside it.
    roundRect(cr, 22, 20, w - 48, h - 48, 22);
    setColor(cr, pal::green.alpha(0.7));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // a thin line between the Arabic text (upper half) and the meaning (lower half)
    cairo_move_to(cr, w * 0.2, h * 0.5);
    cairo_line_to(cr, w * 0.8, h * 0.5);
    setColor(cr, pal::goldDeep.alpha(0.6));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    for (double x : {w * 0.2, w * 0.8}) drawStarShape(cr, x, h * 0.5, 8, pal::gold, 1.5);
    for (double x : {34.0, w - 44.0})
        for (double y : {32.0, h - 60.0}) drawStarShape(cr, x, y, 10, pal::gold, 2);
}

void addArabic(Registry& reg, const std::string& name, const std::string& key, int w, int h) {
    reg.frame(name, w, h, [t = readPrayer(key).arabic](cairo_t* cr, int pw, int ph) {
        TextStyle st = arabicStyle(46, pal::greenDeep);
        st.maxW = pw - 16;
        st.maxH = ph - 6;
        drawText(cr, t, pw / 2.0, ph / 2.0, st);
    });
}

void addLatin(Registry& reg, const std::string& name, const std::string& key, int w, int h) {
    reg.frame(name, w, h, [t = readPrayer(key).latin](cairo_t* cr, int pw, int ph) {
        TextStyle st;
        st.size = 30;
        st.color = hex(0xb5461d);
        st.maxW = pw - 16;
        st.maxH = ph - 6;
        drawText(cr, t, pw / 2.0, ph / 2.0, st);
    });
}

void addMeaning(Registry& reg, const std::string& name, const std::string& key, int w, int h) {
    Text t = readPrayer(key);
    reg.frameText(name, w, h, [t](cairo_t* cr, int pw, int ph, Language l) {
        TextStyle st;
        st.size = 28;
        st.color = pal::brownDeep;
        st.maxW = pw - 16;
        st.maxH = ph - 6;
        drawText(cr, "\"" + t.meaning[static_cast<int>(l)] + "\"", pw / 2.0, ph / 2.0, st);
    });
}

void drawFigureBody(cairo_t* cr, int w, int h, const Figure& f, double picX, double picY, bool withArms) {
    const double s = f.scale;
    // headY is 228 units above the feet and the neck 175.3, so at scale 1 the neck lies 52.7 below
    // headY.
    const double neckX = px(w, f.headX, picX), neckY = py(h, f.headY - (kHead - kNeck) * s, picY);
    Pose pose;
    // The pose's own arms stay off because drawFigureHands supplies them, here or in a separate
    // picture.
    pose.arms = false;
    pose.sitting = true;
    drawBody(cr, neckX, neckY, s, f.person, pose);
    if (withArms) drawFigureHands(cr, w, h, f, picX, picY);
}

// Upper arms down along the body, forearms up, the two palms open together in front of the chest.
void drawFigureHands(cairo_t* cr, int w, int h, const Figure& f, double picX, double picY) {
    const double s = f.scale;
    const double feetY = py(h, f.headY - kHead * s, picY), cx = px(w, f.headX, picX);
    // Takes a body point, x from the middle and y up from the feet, both at scale 1.
    auto at = [&](double bx, double by) { return std::pair{cx + bx * s, feetY - by * s}; };
    const RGB sleeve = f.person.outfit;
    for (int side = -1; side <= 1; side += 2) {
        auto [sx, sy] = at(side * kShoulderX, kShoulderY - 8);
        auto [ex, ey] = at(side * 50, 96);
        auto [hx, hy] = at(side * 20, 126);
        strokeCapsule(cr, sx, sy, ex, ey, 24 * s, sleeve);
        strokeCapsule(cr, ex, ey, hx, hy, 22 * s, sleeve);
    }
    // A second loop, so both palms lie over both sleeves.
    for (int side = -1; side <= 1; side += 2) {
        auto [hx, hy] = at(side * 15, 134);
        cairo_save(cr);
        cairo_translate(cr, hx, hy);
        // Turned about its own centre after the move; the sign of side makes the two palms mirror
        // images, fingertips leaning outwards.
        cairo_rotate(cr, side * 0.35);
        ellipse(cr, 0, 0, 14 * s, 21 * s);
        fillOutline(cr, f.person.skin, 3 * s, f.person.skin.darker(0.62));
        // fingers
        cairo_set_line_width(cr, 1.6 * s);
        setColor(cr, f.person.skin.darker(0.7));
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, i * 5 * s, -18 * s);
            cairo_line_to(cr, i * 5 * s, -8 * s);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

// headX and headY are not used: the picture's centre stands for that point, so it has to be shown
// there to meet the neck.
void drawFigureHead(cairo_t* cr, int w, int h, const Figure& f, Eyes eyes, Mouth mouth) {
    Pose pose;
    pose.eyes = eyes;
    pose.mouth = mouth;
    pose.blush = true;
    drawHead(cr, w / 2.0, h / 2.0, f.scale, f.person, pose);
}

}  // namespace pic::prayer
