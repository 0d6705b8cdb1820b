/*
 * Drawing helpers for cairo, from bare paths up to whole props and fitted text. roundRect, ellipse
 * and starPath add outlines to the current path and paint nothing; fillOutline and fillVertical
 * then paint that path and use it up. The prop functions chain such steps from back to front,
 * sizing parts as fractions of one width, height or radius so that a picture scales as a whole.
 * The cairo context is the shared state: path, colour and line settings carry over from step to
 * step unless saved and restored. Text goes through Pango layouts, which are rebuilt at smaller
 * sizes until they fit.
 */
#include "Draw.h"

#include "Output.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace pic {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corner arcs overlap, so it is capped: a
    // 20 by 10 box asked for radius 8 gets 5 and becomes a pill.
    r = std::min({r, w / 2, h / 2});
    // Starts a fresh subpath, otherwise cairo_arc would draw a line from the last point of an
    // earlier shape. The straight sides need no calls, as each arc is joined to the previous one
    // by a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // An empty ellipse adds nothing; scaling by zero would also put the cairo context into an
    // error state.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    // The path survives the restore but the scaling does not, so a later stroke has an even width
    // all round instead of being stretched with the ellipse.
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotDeg) {
    cairo_new_sub_path(cr);
    // Vertices alternate between outer and inner radius. With five points the step is 36 degrees,
    // and the -90 puts the first tip straight up when rotDeg is 0.
    for (int i = 0; i < points * 2; ++i) {
        double a = (rotDeg - 90 + i * 180.0 / points) * kPi / 180;
        double r = (i % 2 == 0) ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void drawCrescent(cairo_t* cr, double cx, double cy, double r, double cut, RGB c) {
    // A disc with a second, shifted disc cut away: drawn in a group so the cut clears only itself.
    cairo_push_group(cr);
    ellipse(cr, cx, cy, r, r);
    setColor(cr, c);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // The cutting disc sits to the right and a little up, which leaves the thick side at the lower
    // left. With r 100 and cut 40 it has radius 92 and lies about 42 away, so the crescent is
    // about 50 at its thickest.
    ellipse(cr, cx + cut, cy - cut * 0.35, r * 0.92, r * 0.92);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void setColor(cairo_t* cr, RGB c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Paints the current path and consumes it. The stroke is centred on the edge, so half of lw lies
// outside the shape and half covers the fill; lw of 0 or less gives the fill alone. Line width,
// join and cap stay changed on the context, so callers that stroke afterwards set their own width.
void fillOutline(cairo_t* cr, RGB fill, double lw, RGB outline) {
    setColor(cr, fill);
    if (lw > 0) {
        cairo_fill_preserve(cr);
        setColor(cr, outline);
        cairo_set_line_width(cr, lw);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void fillOutline(cairo_t* cr, RGB fill, double lw) {
    fillOutline(cr, fill, lw, fill.darker());
}

// The gradient runs from y0 to y1 in user coordinates, not over the path's own bounds, so the
// caller passes the span that fits its shape. Above and below it the end colours continue.
void fillVertical(cairo_t* cr, double y0, double y1, RGB top, RGB bottom, double lw) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    if (lw > 0) {
        cairo_fill_preserve(cr);
        setColor(cr, bottom.darker());
        cairo_set_line_width(cr, lw);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    // Drops only this function's reference; the context holds its own for as long as the pattern
    // is its source.
    cairo_pattern_destroy(p);
}

void drawStarShape(cairo_t* cr, double cx, double cy, double r, RGB fill, double lw) {
    cairo_save(cr);
    starPath(cr, cx, cy, r, r * 0.5, 5);
    fillOutline(cr, fill, lw, fill.darker(0.7));
    // A soft highlight on the upper-left arms.
    starPath(cr, cx - r * 0.08, cy - r * 0.1, r * 0.55, r * 0.26, 5);
    setColor(cr, fill.lighter(0.45).alpha(0.7));
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawCloud(cairo_t* cr, double cx, double cy, double w, RGB fill) {
    // Works in sixths of the width: the side puffs reach 3u left and 3u right of cx, so the cloud
    // spans exactly w. The flat base lies 1.3u below cy and the top 1.9u above it.
    double u = w / 6;
    cairo_new_path(cr);
    ellipse(cr, cx - 1.6 * u, cy + 0.3 * u, 1.4 * u, 1.0 * u);
    ellipse(cr, cx, cy - 0.4 * u, 1.8 * u, 1.5 * u);
    ellipse(cr, cx + 1.7 * u, cy + 0.2 * u, 1.3 * u, 1.1 * u);
    roundRect(cr, cx - 2.8 * u, cy, 5.6 * u, 1.3 * u, 0.65 * u);
    // The puffs overlap in one path, and the winding rule merges them; an even-odd fill would
    // leave holes where two of them cross.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setColor(cr, fill);
    cairo_fill(cr);
}

// Hangs down from `top`, with cord, cap, body, foot and tassel filling the height h. The glow is
// larger: for h 100 its radius is 60 around a centre at 55, so it spills 5 above and 15 below.
void drawLantern(cairo_t* cr, double cx, double top, double h, RGB body) {
    double w = h * 0.5;
    cairo_save(cr);
    cairo_set_line_width(cr, std::max(1.5, h * 0.02));
    setColor(cr, pal::brownDeep);
    cairo_move_to(cr, cx, top);
    cairo_line_to(cr, cx, top + h * 0.12);
    cairo_stroke(cr);
    // cap
    cairo_move_to(cr, cx - w * 0.35, top + h * 0.24);
    cairo_line_to(cr, cx, top + h * 0.1);
    cairo_line_to(cr, cx + w * 0.35, top + h * 0.24);
    cairo_close_path(cr);
    fillOutline(cr, body.darker(0.8), h * 0.02);
    // glowing body
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, top + h * 0.55, 1, cx, top + h * 0.55, w * 1.2);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.7, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.4, 0);
    cairo_set_source(cr, g);
    ellipse(cr, cx, top + h * 0.55, w * 1.2, w * 1.2);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    ellipse(cr, cx, top + h * 0.55, w * 0.5, h * 0.32);
    fillOutline(cr, body, h * 0.025, body.darker(0.6));
    ellipse(cr, cx, top + h * 0.55, w * 0.22, h * 0.28);
    setColor(cr, pal::goldPale);
    cairo_fill(cr);
    roundRect(cr, cx - w * 0.3, top + h * 0.84, w * 0.6, h * 0.08, h * 0.03);
    fillOutline(cr, body.darker(0.8), h * 0.02);
    cairo_move_to(cr, cx, top + h * 0.92);
    cairo_line_to(cr, cx, top + h);
    setColor(cr, pal::red);
    // The fillOutline calls have changed the line width, so the tassel sets its own.
    cairo_set_line_width(cr, std::max(2.0, h * 0.04));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// `base` is the ground line and everything is built upwards from it. For w 400 the hall unit h is
// 220, the minaret tips stand 330 above the ground and the crescent ends at about 335, while the
// balconies reach 196 to each side of cx.
void drawMosque(cairo_t* cr, double cx, double base, double w, RGB wall, RGB dome) {
    double h = w * 0.55;
    double lw = std::max(2.0, w * 0.012);
    cairo_save(cr);
    // minarets
    for (int s = -1; s <= 1; s += 2) {
        double mx = cx + s * w * 0.44;
        roundRect(cr, mx - w * 0.035, base - h * 1.25, w * 0.07, h * 1.25, w * 0.01);
        fillOutline(cr, wall, lw);
        cairo_move_to(cr, mx - w * 0.05, base - h * 1.25);
        cairo_line_to(cr, mx, base - h * 1.5);
        cairo_line_to(cr, mx + w * 0.05, base - h * 1.25);
        cairo_close_path(cr);
        fillOutline(cr, dome, lw);
        roundRect(cr, mx - w * 0.05, base - h * 0.95, w * 0.1, h * 0.05, 2);
        fillOutline(cr, dome, lw);
    }
    // hall
    roundRect(cr, cx - w * 0.36, base - h * 0.62, w * 0.72, h * 0.62, w * 0.01);
    fillOutline(cr, wall, lw);
    // dome
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w * 0.24, base - h * 0.62);
    cairo_curve_to(cr, cx - w * 0.26, base - h * 1.05, cx - w * 0.05, base - h * 1.15, cx, base - h * 1.3);
    cairo_curve_to(cr, cx + w * 0.05, base - h * 1.15, cx + w * 0.26, base - h * 1.05, cx + w * 0.24,
                   base - h * 0.62);
    cairo_close_path(cr);
    fillOutline(cr, dome, lw);
    cairo_move_to(cr, cx, base - h * 1.3);
    cairo_line_to(cr, cx, base - h * 1.42);
    setColor(cr, pal::gold);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
    drawCrescent(cr, cx, base - h * 1.47, w * 0.028, w * 0.016, pal::gold);
    // arched door and windows
    auto arch = [&](double x, double y, double aw, double ah) {
        cairo_new_path(cr);
        cairo_move_to(cr, x - aw / 2, y);
        cairo_line_to(cr, x - aw / 2, y - ah + aw / 2);
        cairo_arc(cr, x, y - ah + aw / 2, aw / 2, kPi, 2 * kPi);
        cairo_line_to(cr, x + aw / 2, y);
        cairo_close_path(cr);
    };
    arch(cx, base, w * 0.12, h * 0.36);
    fillOutline(cr, dome.darker(0.7), lw);
    for (int s = -1; s <= 1; s += 2) {
        arch(cx + s * w * 0.2, base - h * 0.18, w * 0.07, h * 0.22);
        fillOutline(cr, pal::goldPale, lw, wall.darker(0.6));
    }
    cairo_restore(cr);
}

void drawNightSky(cairo_t* cr, int w, int h, unsigned seed) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, pal::nightDeep, pal::dusk);
    // The star loop repeats exactly for the same seed and size. Unsigned arithmetic wraps by
    // definition, and the + 1 keeps seed 0 from starting at 0.
    unsigned s = seed * 2654435761u + 1;
    auto rnd = [&]() {
        s = s * 1103515245u + 12345u;
        // Takes middle bits because the lowest bits of such a generator repeat after a short
        // cycle. The result runs from 0 to 1, both included.
        return ((s >> 8) & 0xffff) / 65535.0;
    };
    // Star count follows the area: 900 by 600 gives 60. They stay in the upper 70 percent of the
    // picture, with radii from 1 to 3.2.
    for (int i = 0; i < w * h / 9000; ++i) {
        double x = rnd() * w, y = rnd() * h * 0.7, r = 1 + rnd() * 2.2;
        ellipse(cr, x, y, r, r);
        setColor(cr, pal::goldPale.alpha(0.5 + rnd() * 0.5));
        cairo_fill(cr);
    }
    for (int i = 0; i < 6; ++i) drawSparkle(cr, rnd() * w, rnd() * h * 0.5, 6 + rnd() * 8, pal::goldPale);
}

void drawDaySky(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, pal::sky, pal::skyPale);
}

void drawKetupat(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    cairo_move_to(cr, cx, cy - r);
    cairo_line_to(cr, cx + r, cy);
    cairo_line_to(cr, cx, cy + r);
    cairo_line_to(cr, cx - r, cy);
    cairo_close_path(cr);
    fillOutline(cr, pal::greenLeaf, std::max(2.0, r * 0.08), pal::greenDeep);
    cairo_set_line_width(cr, std::max(1.5, r * 0.06));
    setColor(cr, pal::greenDeep.alpha(0.8));
    // Each pass adds one strip in each direction, parallel to the diamond's sides. With r 40 and t
    // 0.25 the first runs from (cx - 30, cy - 10) to (cx + 10, cy + 30), and the second is its
    // mirror image.
    for (int i = 1; i < 4; ++i) {
        double t = i / 4.0;
        cairo_move_to(cr, cx - r + t * r, cy - t * r);
        cairo_line_to(cr, cx + t * r, cy + r - t * r);
        cairo_move_to(cr, cx + r - t * r, cy - t * r);
        cairo_line_to(cr, cx - t * r, cy + r - t * r);
    }
    // All six strips go into one stroke, so the half-transparent colour does not darken where they
    // cross.
    cairo_stroke(cr);
    cairo_move_to(cr, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.2, cy + r * 1.4, cx + r * 0.3, cy + r * 1.5, cx + r * 0.1, cy + r * 1.8);
    setColor(cr, pal::greenDeep);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawBunting(cairo_t* cr, double x0, double x1, double y, double sag, int flags) {
    const RGB cols[] = {pal::red, pal::gold, pal::green, pal::teal, pal::pink};
    cairo_save(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, pal::brownDeep);
    cairo_move_to(cr, x0, y);
    // Control points at one and two thirds of the span make x advance evenly with the curve
    // parameter, which the flag placement below relies on.
    cairo_curve_to(cr, x0 + (x1 - x0) / 3, y + sag, x0 + 2 * (x1 - x0) / 3, y + sag, x1, y);
    cairo_stroke(cr);
    for (int i = 0; i < flags; ++i) {
        double t = (i + 0.5) / flags;
        double px = x0 + (x1 - x0) * t;
        // This is the height of the cord's curve at t, 3 * sag * t * (1 - t), so flags hang
        // exactly on it. A sag of 40 drops the middle by 30. Changing the curve's control points
        // means changing this too.
        double py = y + sag * 4 * t * (1 - t) * 0.75;
        // Each flag takes 70 percent of its share of the span, leaving a gap between neighbours.
        double fw = (x1 - x0) / flags * 0.7;
        cairo_move_to(cr, px - fw / 2, py);
        cairo_line_to(cr, px + fw / 2, py);
        cairo_line_to(cr, px, py + fw * 1.1);
        cairo_close_path(cr);
        fillOutline(cr, cols[i % 5], 2);
    }
    cairo_restore(cr);
}

void drawSparkle(cairo_t* cr, double cx, double cy, double r, RGB c) {
    starPath(cr, cx, cy, r, r * 0.22, 4);
    setColor(cr, c);
    cairo_fill(cr);
}

void drawTree(cairo_t* cr, double cx, double base, double h, RGB leaves) {
    // The trunk is drawn first and ends at 0.45h, above the crown's lower edge, so the leaves hide
    // its top.
    roundRect(cr, cx - h * 0.06, base - h * 0.45, h * 0.12, h * 0.45, h * 0.03);
    fillOutline(cr, pal::brown, std::max(2.0, h * 0.015));
    cairo_new_path(cr);
    ellipse(cr, cx, base - h * 0.7, h * 0.32, h * 0.28);
    ellipse(cr, cx - h * 0.2, base - h * 0.55, h * 0.2, h * 0.17);
    ellipse(cr, cx + h * 0.2, base - h * 0.55, h * 0.2, h * 0.17);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    fillOutline(cr, leaves, std::max(2.0, h * 0.015), leaves.darker(0.6));
    ellipse(cr, cx - h * 0.1, base - h * 0.82, h * 0.1, h * 0.06);
    setColor(cr, leaves.lighter(0.4));
    cairo_fill(cr);
}

// w is the width of the walls, not of the picture: for w 100 the roof is 120 wide and peaks 102
// above `base`.
void drawHouse(cairo_t* cr, double cx, double base, double w, RGB wall, RGB roof) {
    double h = w * 0.6, lw = std::max(2.0, w * 0.015);
    roundRect(cr, cx - w / 2, base - h, w, h, 4);
    fillOutline(cr, wall, lw);
    cairo_move_to(cr, cx - w * 0.6, base - h);
    cairo_line_to(cr, cx, base - h - w * 0.42);
    cairo_line_to(cr, cx + w * 0.6, base - h);
    cairo_close_path(cr);
    fillOutline(cr, roof, lw);
    roundRect(cr, cx - w * 0.1, base - h * 0.55, w * 0.2, h * 0.55, 3);
    fillOutline(cr, pal::wood, lw);
    for (int s = -1; s <= 1; s += 2) {
        roundRect(cr, cx + s * w * 0.3 - w * 0.08, base - h * 0.75, w * 0.16, h * 0.3, 3);
        fillOutline(cr, pal::goldPale, lw, wall.darker(0.6));
    }
}

void drawHand(cairo_t* cr, double cx, double cy, double s) {
    // A child's pointing hand: finger up, palm below, cuff at the bottom.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Shapes below use fixed units, and line widths scale with them. The fingertip is 60 units
    // above the origin, so to point at a spot the caller places cy at 60 * s below it.
    cairo_scale(cr, s, s);
    RGB skin = pal::skin;
    roundRect(cr, -14, -60, 28, 70, 14);  // index finger
    fillOutline(cr, skin, 4, pal::brown);
    // Painted over the lower end of the finger to hide the joint; the thumb and cuff cover the
    // palm's edges in the same way.
    roundRect(cr, -36, 0, 72, 60, 26);  // palm with curled fingers
    fillOutline(cr, skin, 4, pal::brown);
    cairo_set_line_width(cr, 3);
    setColor(cr, pal::brown.alpha(0.7));
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, -2 + i * 11, 8);
        cairo_line_to(cr, -2 + i * 11, 24);
    }
    cairo_stroke(cr);
    ellipse(cr, -34, 26, 12, 18);  // thumb
    fillOutline(cr, skin, 4, pal::brown);
    roundRect(cr, -30, 54, 60, 26, 8);  // sleeve cuff
    fillOutline(cr, pal::teal, 4);
    ellipse(cr, -4, -48, 6, 4);  // nail shine
    setColor(cr, pal::white.alpha(0.6));
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace {
// Builds a layout that the caller owns and must release with g_object_unref.
PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const TextStyle& st, double size) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* fd = pango_font_description_new();
    pango_font_description_set_family(fd, st.family.c_str());
    pango_font_description_set_weight(fd, static_cast<PangoWeight>(st.weight));
    // Absolute size is in device units rather than points, so the screen resolution setting does
    // not alter it.
    pango_font_description_set_absolute_size(fd, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);
    pango_layout_set_alignment(layout, st.align == 0   ? PANGO_ALIGN_LEFT
                                       : st.align == 2 ? PANGO_ALIGN_RIGHT
                                                       : PANGO_ALIGN_CENTER);
    if (st.lineSpacing != 1.0) pango_layout_set_line_spacing(layout, static_cast<float>(st.lineSpacing));
    // With ownLines, or without a maxW, no width is set and lines break only where the text itself
    // has breaks.
    if (st.maxW > 0 && !st.ownLines) {
        pango_layout_set_width(layout, static_cast<int>(st.maxW * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    }
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}
}  // namespace

// Gives the line-box size at the full st.size, wrapped as the style asks but without the shrinking
// that drawText does, so the drawn text can be smaller.
void measureText(cairo_t* cr, const std::string& text, const TextStyle& st, double& w, double& h) {
    PangoLayout* layout = makeLayout(cr, text, st, st.size);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    w = logical.width;
    h = logical.height;
    g_object_unref(layout);
}

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& st) {
    double size = st.size;
    PangoLayout* layout = nullptr;
    PangoRectangle ink{}, logical{};
    // Shrink until the text fits its box (wrapped lines count towards the height).
    for (int i = 0; i < 40; ++i) {
        if (layout) g_object_unref(layout);
        layout = makeLayout(cr, text, st, size);
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        bool wide = st.maxW > 0 && ink.width > st.maxW;
        // Stacked vowel marks can reach past the line box: the ink must fit as well.
        bool tall = st.maxH > 0 && std::max(logical.height, ink.height) > st.maxH;
        // A single word longer than the box also makes pango overflow: check the widest line.
        if (!wide && !tall) break;
        size *= 0.94;
    }
    // Horizontally the ink is centred, so st.align only arranges the lines against each other.
    // Vertically the line box is centred, so words with and without descenders keep the same
    // baseline.
    double ox = cx - (ink.x + ink.width / 2.0);
    double oy = cy - (logical.y + logical.height / 2.0);
    if (st.maxH > 0) {  // centred on the line box, but with all of the ink inside the box
        // If the box runs from 70 to 130 and the ink starts at 66, the text moves down by 4. One
        // shift is enough because the loop has already made the ink no taller than the box.
        double top = oy + ink.y, bottom = top + ink.height;
        if (top < cy - st.maxH / 2)
            oy += cy - st.maxH / 2 - top;
        else if (bottom > cy + st.maxH / 2)
            oy -= bottom - (cy + st.maxH / 2);
    }
    {
        // The ink box is widened by the outline on all sides, and by the shadow's offset to the
        // right and below. These offsets must match those used when the shadow is drawn.
        const double m = st.outline, sx = st.shadow ? size * 0.05 : 0, sy = st.shadow ? size * 0.07 : 0;
        noteInk(cr, InkKind::Text, ox + ink.x - m, oy + ink.y - m, ox + ink.x + ink.width + m + sx,
                oy + ink.y + ink.height + m + sy);
    }
    cairo_save(cr);
    if (st.shadow) {
        cairo_move_to(cr, ox + size * 0.05, oy + size * 0.07);
        // The glyph outlines are added at the current point, so the move has to come first.
        pango_cairo_layout_path(cr, layout);
        setColor(cr, pal::ink.alpha(0.35));
        if (st.outline > 0) {
            cairo_set_line_width(cr, st.outline * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    cairo_move_to(cr, ox, oy);
    pango_cairo_layout_path(cr, layout);
    if (st.outline > 0) {
        setColor(cr, st.outlineColor);
        // The stroke is centred on the glyph edge and the fill then covers its inner half, so
        // double width leaves st.outline visible outside without thinning the letters.
        cairo_set_line_width(cr, st.outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, st.color);
    cairo_fill(cr);
    cairo_restore(cr);
    g_object_unref(layout);
}

TextStyle arabicStyle(double size, RGB color) {
    TextStyle st;
    st.family = "Amiri";
    st.weight = 700;
    st.size = size;
    st.color = color;
    // Any value other than 1.0 makes makeLayout apply it; here it opens the lines a little. Fields
    // not set here, such as the box limits, keep the defaults of TextStyle.
    st.lineSpacing = 1.15;
    return st;
}

}  // namespace pic
