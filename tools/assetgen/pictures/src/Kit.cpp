/*
 * Builds the panels, buttons, lettering and icons of the pictures from the primitives of Draw.h
 * and plain cairo calls. Shapes are painted back to front: shadow or dark base first, then the
 * face, then rim, gloss and lettering, so the order of the blocks is what makes them look layered.
 * Sizes are mostly fractions of the width, height or radius handed in, with a few fixed pixel
 * margins. Functions share nothing but the cairo context: colour, line width and round caps set by
 * one stay set for the next, and iconArrow is the one that saves and restores it.
 */
#include "Kit.h"

#include <algorithm>
#include <cmath>

namespace pic {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

void drawPanel(cairo_t* cr, double x, double y, double w, double h, RGB face, RGB frame) {
    // The corner radius grows with the shorter side but never falls below 10 for a positive size:
    // a 400 x 300 panel gets 300 * 0.08 + 10 = 34.
    double r = std::min(w, h) * 0.08 + 10;
    // shadow
    roundRect(cr, x + 6, y + 10, w - 8, h - 8, r);
    setColor(cr, pal::ink.alpha(0.25));
    cairo_fill(cr);
    // golden frame
    roundRect(cr, x + 2, y + 2, w - 10, h - 10, r);
    fillOutline(cr, frame, 5, frame.darker(0.6));
    // The face sits 12 pixels inside the frame on each side (x + 14 against x + 2, x + w - 20
    // against x + w - 8), with a tighter radius to follow the frame's corners.
    roundRect(cr, x + 14, y + 14, w - 34, h - 34, r * 0.75);
    fillVertical(cr, y + 14, y + h - 20, face.lighter(0.3), face, 0);
    // The fill above is given width 0 and so draws no outline; the same shape is built again to
    // stroke the thin rim by hand.
    roundRect(cr, x + 14, y + 14, w - 34, h - 34, r * 0.75);
    setColor(cr, frame.darker(0.8));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // studs at the corners
    double cs[4][2] = {{x + 8 + r * 0.4, y + 8 + r * 0.4},
                       {x + w - 16 - r * 0.4, y + 8 + r * 0.4},
                       {x + 8 + r * 0.4, y + h - 16 - r * 0.4},
                       {x + w - 16 - r * 0.4, y + h - 16 - r * 0.4}};
    // An eight-pointed star of fixed size marks each corner. Its centre moves inwards with the
    // radius, so it stays on the rounded part of the frame.
    for (auto& c : cs) {
        starPath(cr, c[0], c[1], 9, 4, 8);
        setColor(cr, pal::goldPale);
        cairo_fill(cr);
    }
}

// Two offset plates give the button its depth. The dark one ends at y + h - 2 and the face at y +
// h - 10, which leaves a lip of 8 pixels showing below. The face is h - 12 high, a number
// drawLabelButton repeats to centre its text, so change both together. The height must be well
// above 12.
void drawButtonFace(cairo_t* cr, double x, double y, double w, double h, RGB c, double radius) {
    // A negative radius asks for the default, 32% of the shorter side (200 x 100 gives 32), while
    // 0 is taken as given and makes square corners.
    double r = radius < 0 ? std::min(w, h) * 0.32 : radius;
    roundRect(cr, x + 2, y + 8, w - 4, h - 10, r);
    setColor(cr, c.darker(0.5));
    cairo_fill(cr);
    roundRect(cr, x + 2, y + 2, w - 4, h - 12, r);
    fillVertical(cr, y, y + h - 12, c.lighter(0.25), c, 0);
    roundRect(cr, x + 2, y + 2, w - 4, h - 12, r);
    setColor(cr, c.darker(0.55));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The gloss is a half-clear white strip over the upper third of the face, pulled in by half a
    // radius on each side so that it stays clear of the round corners.
    roundRect(cr, x + r * 0.5, y + 7, w - r, (h - 12) * 0.32, r * 0.5);
    setColor(cr, pal::white.alpha(0.35));
    cairo_fill(cr);
}

// The dark disc lies 8% of r lower than the face and shows as a lip beneath it, so the button
// reaches down to cy + 1.08 r; leave that room below the circle.
void drawRoundButton(cairo_t* cr, double cx, double cy, double r, RGB c) {
    ellipse(cr, cx, cy + r * 0.08, r, r);
    setColor(cr, c.darker(0.5));
    cairo_fill(cr);
    ellipse(cr, cx, cy, r * 0.96, r * 0.96);
    // The highlight starts from a small circle up and to the left. Its centre is 0.5 r from the
    // middle and its radius 0.1 r, so it lies wholly inside the outer circle and the gradient
    // covers the entire face.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r);
    RGB a = c.lighter(0.35), b = c;
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    // The path is kept for the rim stroke below. Destroying the pattern next only drops this
    // function's reference, as the context holds its own.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColor(cr, c.darker(0.55));
    cairo_set_line_width(cr, std::max(3.0, r * 0.07));
    cairo_stroke(cr);
    ellipse(cr, cx, cy, r * 0.82, r * 0.82);
    setColor(cr, pal::white.alpha(0.5));
    cairo_set_line_width(cr, std::max(2.0, r * 0.04));
    cairo_stroke(cr);
}

void drawLabelButton(cairo_t* cr, int w, int h, RGB c, const std::string& text, double size) {
    drawButtonFace(cr, 0, 0, w, h, c);
    TextStyle st;
    // Without a size the lettering takes 55% of the face height. For h = 92 the face is 80 high
    // and runs from y 2 to 82, the text starts at size 44, and its centre (80 / 2 + 2 = 42) is the
    // middle of the face, not of the whole button.
    st.size = size > 0 ? size : (h - 12) * 0.55;
    st.outline = 3;
    st.outlineColor = c.darker(0.45);
    st.maxW = w * 0.86;
    st.maxH = (h - 12) * 0.9;
    drawText(cr, text, w / 2.0, (h - 12) / 2.0 + 2, st);
}

void drawHeading(cairo_t* cr, int w, int h, const std::string& text, RGB color, RGB outline, double size,
                 bool oneLine) {
    TextStyle st;
    st.ownLines = oneLine;
    st.size = size > 0 ? size : h * 0.7;
    st.color = color;
    // The outline follows the requested size, and the room for the text is cut by it on both
    // sides. For h = 100 the size is 70, the outline 6.3 and the height left 100 - 12.6 - 4 =
    // 83.4.
    st.outline = std::max(3.0, st.size * 0.09);
    st.outlineColor = outline;
    st.shadow = true;
    st.maxW = w - st.outline * 2 - 8;
    st.maxH = h - st.outline * 2 - 4;
    drawText(cr, text, w / 2.0, h / 2.0, st);
}

// The size is used as given, with no default for 0. The align value places lines against each
// other only: drawText still centres the ink box, so a left-aligned block sits in the middle of
// the picture.
void drawParagraph(cairo_t* cr, int w, int h, const std::string& text, double size, RGB color, int align) {
    TextStyle st;
    st.size = size;
    st.weight = 700;
    st.color = color;
    st.maxW = w - 8;
    st.maxH = h - 4;
    st.align = align;
    drawText(cr, text, w / 2.0, h / 2.0, st);
}

void drawRibbon(cairo_t* cr, int w, int h, const std::string& text, RGB c) {
    double t = h * 0.18;
    // tails
    for (int s = -1; s <= 1; s += 2) {
        // The factor s * -w points inwards from either edge, so one set of points draws both
        // tails: for s = -1 they run from 0 to 0.12 w, for s = 1 from w back to 0.88 w. The point
        // at 0.05 w cuts the notch.
        double x0 = s < 0 ? 0 : w;
        cairo_move_to(cr, x0, t + h * 0.15);
        cairo_line_to(cr, x0 + s * -w * 0.12, t + h * 0.15);
        cairo_line_to(cr, x0 + s * -w * 0.12, h - 4);
        cairo_line_to(cr, x0, h - 4);
        cairo_line_to(cr, x0 + s * -w * 0.05, (t + h) / 2 + h * 0.05);
        cairo_close_path(cr);
        fillOutline(cr, c.darker(0.75), 4);
    }
    // The band is painted after the tails and covers their inner ends, since it starts at 0.08 w
    // while they reach 0.12 w.
    roundRect(cr, w * 0.08, 4, w * 0.84, h - t - 6, h * 0.2);
    fillVertical(cr, 4, h - t, c.lighter(0.2), c, 4);
    TextStyle st;
    st.size = (h - t) * 0.6;
    st.outline = 3;
    st.outlineColor = c.darker(0.45);
    st.shadow = true;
    st.maxW = w * 0.76;
    st.maxH = (h - t) * 0.85;
    drawText(cr, text, w / 2.0, (h - t) / 2.0 + 3, st);
}

// The arrow is drawn pointing right and then turned. With y down, positive degrees turn clockwise:
// 90 points down, 180 left and -90 up.
void iconArrow(cairo_t* cr, double cx, double cy, double r, double dirDeg, RGB c) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, dirDeg * kPi / 180);
    cairo_move_to(cr, r, 0);
    cairo_line_to(cr, -r * 0.1, -r * 0.85);
    cairo_line_to(cr, -r * 0.1, -r * 0.35);
    cairo_line_to(cr, -r * 0.85, -r * 0.35);
    cairo_line_to(cr, -r * 0.85, r * 0.35);
    cairo_line_to(cr, -r * 0.1, r * 0.35);
    cairo_line_to(cr, -r * 0.1, r * 0.85);
    cairo_close_path(cr);
    fillOutline(cr, c, std::max(3.0, r * 0.12), pal::ink.alpha(0.7));
    cairo_restore(cr);
}

void iconSpeaker(cairo_t* cr, double cx, double cy, double r, bool on) {
    cairo_move_to(cr, cx - r * 0.8, cy - r * 0.3);
    cairo_line_to(cr, cx - r * 0.4, cy - r * 0.3);
    cairo_line_to(cr, cx + r * 0.1, cy - r * 0.75);
    cairo_line_to(cr, cx + r * 0.1, cy + r * 0.75);
    cairo_line_to(cr, cx - r * 0.4, cy + r * 0.3);
    cairo_line_to(cr, cx - r * 0.8, cy + r * 0.3);
    cairo_close_path(cr);
    fillOutline(cr, pal::white, std::max(3.0, r * 0.1), pal::ink.alpha(0.7));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, pal::white);
    cairo_set_line_width(cr, r * 0.14);
    if (on) {
        for (int i = 1; i <= 2; ++i) {
            // A new sub-path keeps cairo from joining each sound wave to the end of the previous
            // one with a straight line. The radii are 0.35 r and 0.65 r.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + r * 0.1, cy, r * 0.3 * i + r * 0.05, -0.8, 0.8);
        }
        cairo_stroke(cr);
    } else {
        cairo_move_to(cr, cx + r * 0.35, cy - r * 0.35);
        cairo_line_to(cr, cx + r * 0.85, cy + r * 0.35);
        cairo_move_to(cr, cx + r * 0.85, cy - r * 0.35);
        cairo_line_to(cr, cx + r * 0.35, cy + r * 0.35);
        cairo_stroke(cr);
    }
}

void iconCross(cairo_t* cr, double cx, double cy, double r) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The same cross is stroked twice, wide and dark, then narrower and white, which leaves a rim
    // of 0.06 r. The path is built in each pass because cairo_stroke clears it.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, cx - r * 0.5, cy - r * 0.5);
        cairo_line_to(cr, cx + r * 0.5, cy + r * 0.5);
        cairo_move_to(cr, cx + r * 0.5, cy - r * 0.5);
        cairo_line_to(cr, cx - r * 0.5, cy + r * 0.5);
        setColor(cr, pass ? pal::white : pal::ink.alpha(0.6));
        cairo_set_line_width(cr, pass ? r * 0.28 : r * 0.4);
        cairo_stroke(cr);
    }
}

void iconHouse(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx - r * 0.8, cy);
    cairo_line_to(cr, cx, cy - r * 0.8);
    cairo_line_to(cr, cx + r * 0.8, cy);
    cairo_line_to(cr, cx + r * 0.55, cy);
    cairo_line_to(cr, cx + r * 0.55, cy + r * 0.7);
    cairo_line_to(cr, cx - r * 0.55, cy + r * 0.7);
    cairo_line_to(cr, cx - r * 0.55, cy);
    cairo_close_path(cr);
    fillOutline(cr, pal::white, r * 0.1, pal::ink.alpha(0.6));
}

void iconReload(cairo_t* cr, double cx, double cy, double r) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    // The arc runs clockwise and leaves a gap of 0.9 radians, about 52 degrees, at the right. The
    // arrowhead is placed at its end angle, -0.6, so the two must change together.
    cairo_arc(cr, cx, cy, r * 0.55, 0.3, 2 * kPi - 0.6);
    setColor(cr, pal::white);
    cairo_set_line_width(cr, r * 0.22);
    cairo_stroke(cr);
    double ax = cx + r * 0.55 * std::cos(-0.6), ay = cy + r * 0.55 * std::sin(-0.6);
    cairo_move_to(cr, ax + r * 0.3, ay - r * 0.05);
    cairo_line_to(cr, ax - r * 0.15, ay - r * 0.35);
    cairo_line_to(cr, ax - r * 0.05, ay + r * 0.25);
    cairo_close_path(cr);
    setColor(cr, pal::white);
    cairo_fill(cr);
}

void iconMusic(cairo_t* cr, double cx, double cy, double r, bool on) {
    ellipse(cr, cx - r * 0.35, cy + r * 0.45, r * 0.25, r * 0.2);
    ellipse(cr, cx + r * 0.4, cy + r * 0.3, r * 0.25, r * 0.2);
    setColor(cr, pal::white);
    cairo_fill(cr);
    // Stem, beam and stem form one open line along the right sides of the two note heads, stroked
    // in the white still set from the fill.
    cairo_move_to(cr, cx - r * 0.12, cy + r * 0.45);
    cairo_line_to(cr, cx - r * 0.12, cy - r * 0.55);
    cairo_line_to(cr, cx + r * 0.63, cy - r * 0.7);
    cairo_line_to(cr, cx + r * 0.63, cy + r * 0.3);
    cairo_set_line_width(cr, r * 0.13);
    cairo_stroke(cr);
    if (!on) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, cx - r * 0.8, cy - r * 0.8);
        cairo_line_to(cr, cx + r * 0.8, cy + r * 0.8);
        setColor(cr, pal::red);
        cairo_set_line_width(cr, r * 0.2);
        cairo_stroke(cr);
    }
}

void iconInfo(cairo_t* cr, double cx, double cy, double r) {
    ellipse(cr, cx, cy - r * 0.5, r * 0.16, r * 0.16);
    setColor(cr, pal::white);
    cairo_fill(cr);
    roundRect(cr, cx - r * 0.13, cy - r * 0.2, r * 0.26, r * 0.85, r * 0.1);
    cairo_fill(cr);
}

void iconMail(cairo_t* cr, double cx, double cy, double r) {
    roundRect(cr, cx - r * 0.75, cy - r * 0.5, r * 1.5, r, r * 0.12);
    fillOutline(cr, pal::white, r * 0.08, pal::ink.alpha(0.6));
    cairo_move_to(cr, cx - r * 0.7, cy - r * 0.45);
    cairo_line_to(cr, cx, cy + r * 0.1);
    cairo_line_to(cr, cx + r * 0.7, cy - r * 0.45);
    setColor(cr, pal::ink.alpha(0.6));
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
}

void iconGear(cairo_t* cr, double cx, double cy, double r) {
    // a wheel with eight square teeth and a hole: read as "settings" at a glance
    const int teeth = 8;
    // The angles tip and base are half widths: with a step of 45 degrees a tooth is 18 degrees
    // wide at its top and 25.2 at its foot.
    const double outer = r * 0.92, inner = r * 0.68, step = 2 * kPi / teeth, tip = step * 0.2,
                 base = step * 0.28;
    auto at = [&](double rad, double a) {
        cairo_line_to(cr, cx + std::cos(a) * rad, cy + std::sin(a) * rad);
    };
    cairo_new_path(cr);
    cairo_move_to(cr, cx + std::cos(-base) * inner, cy + std::sin(-base) * inner);
    for (int i = 0; i < teeth; ++i) {
        double a = i * step;
        at(inner, a - base);
        at(outer, a - tip);
        at(outer, a + tip);
        at(inner, a + base);
        // The arc along the wheel ends at a + step - base, exactly where the next tooth begins, so
        // the outline stays unbroken.
        cairo_arc(cr, cx, cy, inner, a + base, a + step - base);
    }
    cairo_close_path(cr);
    fillOutline(cr, pal::white, r * 0.08, pal::ink.alpha(0.5));
    // The hole is a grey disc painted on top, not an opening; the background does not show
    // through.
    ellipse(cr, cx, cy, r * 0.3, r * 0.3);
    fillOutline(cr, pal::grey, r * 0.06, pal::ink.alpha(0.5));
}

void iconBook(cairo_t* cr, double cx, double cy, double r) {
    // Both pages are mirrored by s and closed along the shared spine at cx, so their outlines draw
    // the fold.
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, cx, cy - r * 0.45);
        cairo_curve_to(cr, cx + s * r * 0.3, cy - r * 0.65, cx + s * r * 0.7, cy - r * 0.6, cx + s * r * 0.85,
                       cy - r * 0.5);
        cairo_line_to(cr, cx + s * r * 0.85, cy + r * 0.55);
        cairo_curve_to(cr, cx + s * r * 0.6, cy + r * 0.45, cx + s * r * 0.3, cy + r * 0.5, cx,
                       cy + r * 0.65);
        cairo_close_path(cr);
        fillOutline(cr, pal::white, r * 0.08, pal::ink.alpha(0.6));
    }
}

void iconPlay(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx - r * 0.4, cy - r * 0.6);
    cairo_line_to(cr, cx + r * 0.65, cy);
    cairo_line_to(cr, cx - r * 0.4, cy + r * 0.6);
    cairo_close_path(cr);
    fillOutline(cr, pal::white, r * 0.1, pal::ink.alpha(0.6));
}

void iconDownload(cairo_t* cr, double cx, double cy, double r) {
    // The tip of the arrow reaches cy + 0.6 r and the tray starts at cy + 0.55 r; the tray is
    // drawn last and covers the overlap.
    iconArrow(cr, cx, cy - r * 0.1, r * 0.7, 90);
    roundRect(cr, cx - r * 0.75, cy + r * 0.55, r * 1.5, r * 0.2, r * 0.08);
    fillOutline(cr, pal::white, r * 0.06, pal::ink.alpha(0.6));
}

}  // namespace pic
