// Sahur meal game: the dining room before dawn, the table with its dishes, jugs, glasses and fruit
// plates, the two children seated behind it (body and animated head and arms as separate pictures),
// their request balloon and their fullness bars.

#include <cmath>
#include <string>

#include "Kit.h"
#include "People.h"
#include "Shared.h"

using namespace pic;

namespace {

// Radians, as std::cos, std::sin and cairo's own rotations expect; in this picture set it places
// the spokes of the cross puff in drawChildUpper.
constexpr double kPi = 3.14159265358979323846;

// --- the room and the table ------------------------------------------------------------------

void drawChair(cairo_t* cr, double cx, double top, RGB wood) {
    // The parts go on from back to front: the rounded back, a darker panel inset into it, then the
    // two posts. The posts are centred 100 either side of cx and 28 wide, so they reach cx ± 114
    // and cover the back's straight sides at cx ± 110.
    roundRect(cr, cx - 110, top, 220, 200, 40);
    fillOutline(cr, wood, 6, pal::brownDeep);
    roundRect(cr, cx - 85, top + 24, 170, 120, 30);
    setColor(cr, wood.darker(0.85));
    cairo_fill(cr);
    for (int s = -1; s <= 1; s += 2) {
        roundRect(cr, cx + s * 100 - 14, top + 20, 28, 300, 12);
        fillOutline(cr, wood.darker(0.9), 5, pal::brownDeep);
    }
}

// Paints strictly from back to front, since later shapes simply cover earlier ones: wall, lamp
// glow, window, lamp, clock and calendar, chairs, bunting. Moving a block changes what hides what;
// the glow, for instance, comes before the window so that it warms the wall but does not tint the
// night sky.
void drawDiningRoom(cairo_t* cr, int w, int h) {
    // warm lamp-lit wall with a wainscot
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, hex(0xf3c98b), hex(0xe09a5a));
    // Stripes 36 wide at a step of 90 leave gaps of 54. They run from the ceiling to by(300),
    // where the wainscot takes over.
    for (int i = 0; i < 16; ++i) {  // soft stripes of wallpaper
        cairo_rectangle(cr, i * 90 + 20, 0, 36, by(300));
        setColor(cr, pal::white.alpha(0.08));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, by(300), w, 300);
    setColor(cr, hex(0xa8643a));
    cairo_fill(cr);
    // The rail goes on after both wall areas so that it hides the seam between them.
    roundRect(cr, 0, by(306), w, 16, 4);
    fillOutline(cr, hex(0xe8c08a), 3, pal::brownDeep);
    // the lamp's glow
    cairo_pattern_t* glow = cairo_pattern_create_radial(bx(512), by(640), 20, bx(512), by(640), 520);
    // Both stops have the same colour and differ in alpha alone, 0.55 in the middle and 0 at
    // radius 520, so the light fades out without a visible ring or a shift of hue.
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.7, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.95, 0.7, 0);
    cairo_set_source(cr, glow);
    // Paint needs no path: it lays the glow over the whole picture, and past the outer radius the
    // gradient keeps its last, fully transparent stop.
    cairo_paint(cr);
    // The context holds its own reference to the pattern while it is the source, so this gives
    // back just the reference taken at creation. Leaving it out would leak the pattern.
    cairo_pattern_destroy(glow);
    // window with the dark sky before dawn, between the children
    double wx = bx(512), wy = by(520);
    roundRect(cr, wx - 120, wy - 110, 240, 200, 18);
    // The wooden frame shows as an even border of 18, because the pane below is inset by 18 on all
    // four sides: 240 x 200 outside, 204 x 164 inside.
    fillOutline(cr, pal::wood, 8, pal::brownDeep);
    roundRect(cr, wx - 102, wy - 92, 204, 164, 10);
    fillVertical(cr, wy - 92, wy + 72, pal::nightDeep, pal::dusk);
    // Stars step 26 to the right and cycle through three heights, 22 apart, so they look scattered
    // yet come out the same on every run. Star 4, for example, lands at wx + 24, wy - 48.
    for (int i = 0; i < 7; ++i) drawSparkle(cr, wx - 80 + i * 26, wy - 70 + (i % 3) * 22, 5, pal::goldPale);
    drawCrescent(cr, wx + 52, wy - 50, 20, 11, pal::goldPale);
    // Passing the same dark blue twice makes the mosque a flat silhouette against the sky; its y
    // is the lower edge of the pane.
    drawMosque(cr, wx - 30, wy + 72, 110, hex(0x2a3566), hex(0x2a3566));
    // The bars come after the sky, moon and mosque so that they cross in front of them. The
    // crossbar's wy - 10 is the middle of the pane, halfway between wy - 92 and wy + 72.
    cairo_move_to(cr, wx, wy - 92);
    cairo_line_to(cr, wx, wy + 72);
    cairo_move_to(cr, wx - 102, wy - 10);
    cairo_line_to(cr, wx + 102, wy - 10);
    setColor(cr, pal::wood);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    // the lamp hanging from the ceiling
    cairo_move_to(cr, bx(512), 0);
    cairo_line_to(cr, bx(512), by(700));
    setColor(cr, pal::brownDeep);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Drawn after the cord, so the lantern covers the cord's lower end.
    drawLantern(cr, bx(512), by(705), 70, pal::gold);
    // a wall clock at half past three and a calendar with the crescent
    double cx = bx(80), cy = by(430);
    ellipse(cr, cx, cy, 52, 52);
    fillOutline(cr, pal::green, 7);
    ellipse(cr, cx, cy, 40, 40);
    fillOutline(cr, pal::cream, 3, pal::brownDeep);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Both hands start at the centre and are stroked together. Cairo's y axis points down, so the
    // long hand's +30 points at the six, while the short one, about 19 long, points to the lower
    // right.
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + 16, cy + 10);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy + 30);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    roundRect(cr, bx(944), by(470), 90, 110, 8);
    fillOutline(cr, pal::white, 4, pal::grey);
    // The red header has the same origin, width and corner radius as the sheet, so their top
    // corners coincide. The crescent's x of 989 is the sheet's 944 plus half its width of 90.
    roundRect(cr, bx(944), by(470), 90, 28, 8);
    fillOutline(cr, pal::red, 4);
    drawCrescent(cr, bx(989), by(410), 22, 12, pal::gold);
    // the chairs behind the children
    drawChair(cr, bx(286), by(410), pal::wood);
    drawChair(cr, bx(685), by(410), pal::wood);
    // bunting across the top
    drawBunting(cr, bx(-120), bx(1140), by(760), 50, 16);
}

// The far edge is a thick board drawn over the top of the table surface, covering the seam at y
// 18. It starts at -10 and is 20 wider than the picture, so its rounded corners of radius 10 fall
// outside and the table seems to run on past the screen.
void drawTable(cairo_t* cr, int w, int h) {
    // The table top seen from the children's side: the far edge, then the cloth down to the screen.
    cairo_move_to(cr, 0, 18);
    cairo_line_to(cr, w, 18);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    fillVertical(cr, 18, h, hex(0xc98a4f), hex(0xa86d3a));
    roundRect(cr, -10, 8, w + 20, 24, 10);
    fillOutline(cr, hex(0xd99a5c), 5, pal::brownDeep);
    // a cloth with a woven border, lighter toward the children
    roundRect(cr, 120, 34, w - 240, h - 24, 26);
    // The cloth starts at 34 and is h - 24 high, so it ends 10 below the picture and its lower
    // edge is never seen: with h = 256 it reaches 266.
    fillVertical(cr, 34, h, hex(0xfff4dc), hex(0xf2dcb0));
    cairo_set_line_width(cr, 5);
    setColor(cr, hex(0xd9a441));
    // The outline is traced a second time for the golden edge, which is a stroke over the finished
    // gradient. It must keep the same numbers as the fill above, or the edge drifts off the cloth.
    roundRect(cr, 120, 34, w - 240, h - 24, 26);
    cairo_stroke(cr);
    for (int i = 0; i < 40; ++i) {
        drawStarShape(cr, 150 + i * 28.5, 54, 6, i % 2 ? pal::green : pal::red, 1);
    }
    // This line is inset 16 from the cloth on both sides: 136 against 120, and a width smaller by
    // 32.
    roundRect(cr, 136, 70, w - 272, 6, 3);
    setColor(cr, pal::green.alpha(0.5));
    cairo_fill(cr);
}

// --- dishes ------------------------------------------------------------------------------------

void drawPlate(cairo_t* cr, int w, int h, RGB rim) {
    // Three nested ellipses: a shadow lowered by 3, the white plate, and the well inside it. The
    // rim colour goes to the outline of the well, which is what tells the plates apart. For a 170
    // x 64 picture the half-axes are 81 x 26, 80 x 25 and 67 x 17, so the shadow peeps out along
    // the bottom.
    ellipse(cr, w / 2.0, h / 2.0 + 3, w / 2.0 - 4, h / 2.0 - 6);
    setColor(cr, pal::ink.alpha(0.18));
    cairo_fill(cr);
    ellipse(cr, w / 2.0, h / 2.0, w / 2.0 - 5, h / 2.0 - 7);
    fillOutline(cr, pal::white, 4, pal::grey);
    ellipse(cr, w / 2.0, h / 2.0, w / 2.0 - 18, h / 2.0 - 15);
    fillOutline(cr, hex(0xf4f6fa), 3, rim);
}

// Works from the picture's centre with fixed sizes, so a larger picture adds margin and not a
// larger drumstick. The bone comes first because the meat, reaching from -28 to 12, has to cover
// the bone's inner end at 4. The turn of -0.35 radians, about 20 degrees, lifts the bone's knobs.
void drawDrumstick(cairo_t* cr, int w, int h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_rotate(cr, -0.35);
    roundRect(cr, 4, -5, 22, 10, 5);  // the bone
    fillOutline(cr, hex(0xfff4e0), 3, pal::grey);
    ellipse(cr, 27, -5, 6, 6);
    fillOutline(cr, hex(0xfff4e0), 3, pal::grey);
    ellipse(cr, 27, 5, 6, 6);
    fillOutline(cr, hex(0xfff4e0), 3, pal::grey);
    ellipse(cr, -8, 0, 20, 16);
    fillOutline(cr, hex(0xc8741f), 4, hex(0x7a3e10));
    ellipse(cr, -13, -6, 8, 4);
    setColor(cr, pal::goldPale.alpha(0.7));
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawOmelette(cairo_t* cr, int w, int h) {
    cairo_move_to(cr, 6, h - 10);
    cairo_curve_to(cr, 8, 8, w - 8, 4, w - 6, h - 12);
    cairo_curve_to(cr, w * 0.6, h - 4, w * 0.4, h - 2, 6, h - 10);
    cairo_close_path(cr);
    fillOutline(cr, hex(0xffd34d), 4, hex(0xc98a10));
    // The herbs divide the width evenly and alternate between two heights. At w = 68 they stand at
    // about 16, 29, 41 and 54.
    for (int i = 0; i < 4; ++i) {
        ellipse(cr, 16 + i * (w - 30) / 3.0, h * 0.5 + (i % 2) * 6, 5, 3);
        setColor(cr, pal::greenLeaf);
        cairo_fill(cr);
    }
    ellipse(cr, w * 0.35, h * 0.35, 8, 3);
    setColor(cr, pal::white.alpha(0.6));
    cairo_fill(cr);
}

void drawRiceMound(cairo_t* cr, int w, int h) {
    cairo_move_to(cr, 6, h - 8);
    cairo_curve_to(cr, 10, 2, w - 10, 2, w - 6, h - 8);
    cairo_close_path(cr);
    fillOutline(cr, pal::white, 4, hex(0x9aa3ad));
    // The fixed seed scatters the grains in a way that repeats exactly, so the picture is the same
    // on every run. Changing the seed, or adding another draw in the loop, moves the grains that
    // follow.
    unsigned s = 5;
    for (int i = 0; i < 26; ++i) {
        s = s * 1103515245u + 12345u;
        // A linear congruential step; unsigned overflow wraps by definition, so it is well
        // defined. The shift drops the lowest bits, which are the least random in such a
        // generator. The width must exceed 32 and the height 26, or the modulus becomes zero or
        // huge. At w = 110 the range is 16 to 93: the first step gives 4775864 after the shift,
        // which modulo 78 is 2, so x = 18.
        double x = 16 + (s >> 8) % static_cast<unsigned>(w - 32);
        s = s * 1103515245u + 12345u;
        double y = 16 + (s >> 8) % static_cast<unsigned>(h - 26);
        ellipse(cr, x, y, 4, 2);
        setColor(cr, hex(0xdfe3ea));
        cairo_fill(cr);
    }
}

// A rice paddle or a soup spoon lying on the table, the bowl on the right. `load`: what it holds.
enum class Load { None, Rice, Soup };
// The spoon is the same for all loads and the load is laid on top, so None simply leaves the bowl
// bare. Handle and bowl overlap around the centre: at w = 96 the handle ends at about 4 and the
// bowl, drawn over it, begins at about -4. The turn of -0.3 radians raises the bowl's end.
void drawSpoon(cairo_t* cr, int w, int h, Load load) {
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_rotate(cr, -0.3);
    roundRect(cr, -w * 0.46, -6, w * 0.5, 12, 6);
    fillOutline(cr, hex(0xe9eef5), 3, pal::grey);
    ellipse(cr, w * 0.2, 0, w * 0.24, h * 0.3);
    fillOutline(cr, hex(0xf4f7fb), 4, pal::grey);
    // Rice is heaped: its ellipse is lifted by 3, so at h = 46 its top is 14 above the axis
    // against 13.8 for the bowl. Soup is smaller and lies a little lower, so the rim stays visible
    // all round it.
    if (load == Load::Rice) {
        ellipse(cr, w * 0.2, -3, w * 0.2, h * 0.24);
        fillOutline(cr, pal::white, 3, hex(0xc8ccd6));
    } else if (load == Load::Soup) {
        ellipse(cr, w * 0.2, 1, w * 0.18, h * 0.2);
        setColor(cr, hex(0xf0a43a));
        cairo_fill(cr);
        ellipse(cr, w * 0.16, -1, 4, 3);
        setColor(cr, pal::greenLeaf);
        cairo_fill(cr);
        ellipse(cr, w * 0.26, 3, 4, 3);
        setColor(cr, pal::orange.darker(0.9));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void drawSoupBowl(cairo_t* cr, int w, int h) {
    // The soup's surface and its pieces are drawn before the bowl, whose front wall then covers
    // the near edge. At h = 70 the soup reaches down to about 41, while the wall's upper edge dips
    // to about 36 in the middle.
    ellipse(cr, w / 2.0, h * 0.36, w / 2.0 - 4, h * 0.22);
    fillOutline(cr, hex(0xf0a43a), 4, hex(0xa0641e));
    for (int i = 0; i < 5; ++i) {
        ellipse(cr, w * 0.25 + i * w * 0.12, h * 0.34 + (i % 2) * 5, 6, 4);
        setColor(cr, i % 2 ? pal::greenLeaf : pal::orange.darker(0.9));
        cairo_fill(cr);
    }
    cairo_move_to(cr, 4, h * 0.38);
    cairo_curve_to(cr, 8, h - 2, w - 8, h - 2, w - 4, h * 0.38);
    cairo_curve_to(cr, w * 0.7, h * 0.56, w * 0.3, h * 0.56, 4, h * 0.38);
    cairo_close_path(cr);
    fillOutline(cr, hex(0x3aa7e0), 4, hex(0x1f6090));
    cairo_move_to(cr, w * 0.2, h * 0.72);
    cairo_curve_to(cr, w * 0.4, h * 0.8, w * 0.6, h * 0.8, w * 0.8, h * 0.72);
    setColor(cr, pal::white.alpha(0.7));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // steam
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, w / 2.0 + i * 22, h * 0.22);
        cairo_curve_to(cr, w / 2.0 + i * 22 - 8, h * 0.14, w / 2.0 + i * 22 + 8, h * 0.08, w / 2.0 + i * 22,
                       2);
    }
    // The loop only gathers the three wisps into one path; this single stroke paints them
    // together.
    setColor(cr, pal::white.alpha(0.75));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// A standing triangle with a fold down the middle; the outline and fold are darker shades of the
// given colour, so one argument recolours the whole picture.
void drawTissues(cairo_t* cr, int w, int h, RGB c) {
    cairo_move_to(cr, 6, h - 6);
    cairo_line_to(cr, w * 0.5, 6);
    cairo_line_to(cr, w - 6, h - 6);
    cairo_close_path(cr);
    fillOutline(cr, c, 3, c.darker(0.7));
    cairo_move_to(cr, w * 0.5, 6);
    cairo_line_to(cr, w * 0.5, h - 6);
    setColor(cr, c.darker(0.8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// A jug with its spout on the right (water) or the left (milk).
void drawJug(cairo_t* cr, int w, int h, bool spoutRight, RGB body, RGB drink) {
    cairo_save(cr);
    // Mirrors the picture by mapping x to w - x, so the drawing below can assume a spout on the
    // right. At w = 116 the tip at 112 comes out at 4. The restore at the end undoes it.
    if (!spoutRight) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    // handle on the left
    cairo_move_to(cr, 26, 34);
    cairo_curve_to(cr, 6, 38, 6, 92, 28, 96);
    setColor(cr, body.darker(0.6));
    cairo_set_line_width(cr, 14);
    // The path is kept for a second, narrower stroke. A stroke of 14 under one of 8 leaves a dark
    // edge 3 wide on both sides of the handle. The body is drawn afterwards and covers the
    // handle's ends.
    cairo_stroke_preserve(cr);
    setColor(cr, body);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    // body and spout
    cairo_move_to(cr, 30, 22);
    // Apart from the spout's tip, the x values are fixed and reach about 100, so w sets the length
    // of the spout and the mirror line, not the width of the jug.
    cairo_line_to(cr, 80, 22);
    cairo_line_to(cr, w - 4, 8);
    cairo_line_to(cr, 86, 38);
    cairo_curve_to(cr, 100, 70, 96, h - 14, 84, h - 6);
    cairo_line_to(cr, 26, h - 6);
    cairo_curve_to(cr, 14, h - 14, 14, 60, 30, 22);
    cairo_close_path(cr);
    fillOutline(cr, body.alpha(0.75), 5, body.darker(0.55));
    // what is inside, seen through
    cairo_move_to(cr, 24, 52);
    // The drink is laid over the body, not under it, and kept a few pixels inside the outline: its
    // base is at h - 10 against h - 6 for the jug. Its top edge is a shallow wave.
    cairo_curve_to(cr, 50, 46, 70, 58, 92, 52);
    cairo_curve_to(cr, 94, 80, 92, h - 16, 82, h - 10);
    cairo_line_to(cr, 28, h - 10);
    cairo_curve_to(cr, 18, h - 18, 18, 70, 24, 52);
    cairo_close_path(cr);
    setColor(cr, drink);
    cairo_fill(cr);
    roundRect(cr, 36, 60, 10, 44, 5);
    setColor(cr, pal::white.alpha(0.55));
    cairo_fill(cr);
    cairo_restore(cr);
}

// The inside of a glass (left, right at the top; left, right at the bottom), in the glass picture.
struct GlassShape {
    // The x positions of the inner walls. drawGlass puts its outline 3 outside them and drawDrink
    // interpolates between them, so one value must serve both pictures of a glass. The water glass
    // {6, 54, 11, 49} narrows from 48 at the top to 38 at the bottom.
    double topL, topR, botL, botR;
};
// A glass with thick rim and base, see-through; the drink is a separate picture laid inside.
void drawGlass(cairo_t* cr, int w, int h, GlassShape g) {
    // The walls run from y 4 to h - 3. drawDrink relies on these same two heights to find the
    // slope of the walls, so they must change together.
    cairo_move_to(cr, g.topL - 3, 4);
    cairo_line_to(cr, g.topR + 3, 4);
    cairo_line_to(cr, g.botR + 3, h - 3);
    cairo_line_to(cr, g.botL - 3, h - 3);
    cairo_close_path(cr);
    fillOutline(cr, hex(0xdff4ff, 0.45), 3, hex(0x7aa9c4));
    roundRect(cr, g.botL - 2, h - 10, g.botR - g.botL + 4, 8, 3);
    setColor(cr, hex(0xbfe6fa, 0.8));
    cairo_fill(cr);
    roundRect(cr, g.topL + 4, 12, 6, h * 0.6, 3);
    setColor(cr, pal::white.alpha(0.7));
    cairo_fill(cr);
    (void)w;
}

// The drink filling the glass's inside from its bottom up to `topY` of the glass picture; drawn in
// a picture of size w x h whose own origin sits at (ox, oy) of the glass picture.
void drawDrink(cairo_t* cr, int w, int h, GlassShape g, int glassH, double ox, double oy, RGB drink,
               RGB edge) {
    cairo_save(cr);
    // From here on the coordinates are those of the glass picture, so the drink follows the
    // glass's walls without any conversion of its own.
    cairo_translate(cr, -ox, -oy);
    auto xAt = [&](double y, bool right) {
        // t is 0 at the rim (y 4) and 1 at the base (glassH - 3). For the water, y = 35 in a glass
        // 84 high gives 31 / 77, about 0.40, so the walls are at about 8 and 52. With ox = 6 that
        // is 2 and 46 in the drink's 48-wide picture.
        double t = (y - 4) / (glassH - 7.0);
        return right ? g.topR + (g.botR - g.topR) * t : g.topL + (g.botL - g.topL) * t;
    };
    // The margin of 3 leaves room for the outline, which is 4 wide and so reaches 2 beyond the
    // path; without it the picture's edge would cut the line.
    double top = oy + 3, bottom = oy + h - 3;
    cairo_move_to(cr, xAt(top, false), top);
    cairo_curve_to(cr, xAt(top, false) + 10, top + 5, xAt(top, true) - 10, top + 5, xAt(top, true), top);
    cairo_line_to(cr, xAt(bottom, true), bottom);
    cairo_line_to(cr, xAt(bottom, false), bottom);
    cairo_close_path(cr);
    fillOutline(cr, drink, 4, edge);
    roundRect(cr, xAt(top, false) + 5, top + 8, 5, (bottom - top) * 0.6, 2.5);
    setColor(cr, pal::white.alpha(0.6));
    cairo_fill(cr);
    cairo_restore(cr);
    (void)w;
}

// A stream of drink falling from the tipped jug's spout at `from` down into the glass at `to`.
void drawStream(cairo_t* cr, double fx, double fy, double tx, double ty, RGB drink, int frame) {
    // Frame 1 has no wobble; any other number gives the second look. The offset is added to both
    // edges near the top and subtracted from both lower down, so the stream bends into a slight S
    // while its ends stay put and it keeps its width of 12.
    const double wobble = frame == 1 ? 0 : 2.5;
    const double len = ty - fy;
    cairo_move_to(cr, fx - 6, fy);
    cairo_curve_to(cr, fx - 6 + wobble, fy + len * 0.35, tx - 6 - wobble, fy + len * 0.65, tx - 6, ty);
    cairo_line_to(cr, tx + 6, ty);
    cairo_curve_to(cr, tx + 6 - wobble, fy + len * 0.65, fx + 6 + wobble, fy + len * 0.35, fx + 6, fy);
    cairo_close_path(cr);
    fillOutline(cr, drink.alpha(0.92), 2, drink.darker(0.8));
    for (int i = 0; i < 4; ++i) {
        // The glints sit further down in the second frame by half the distance between two of
        // them, which makes the drink seem to fall. The first goes from about 0.04 to 0.16 of the
        // length, and the last stays at 0.82 or less, clear of the end.
        const double t = (i + (frame == 1 ? 0.2 : 0.7)) / 4.5;
        ellipse(cr, fx + (tx - fx) * t + (i % 2 ? 2 : -2), fy + len * t, 2, 4);
        setColor(cr, pal::white.alpha(0.7));
        cairo_fill(cr);
    }
    // a splash where it meets the drink
    for (int sgn = -1; sgn <= 1; sgn += 2) {
        // The droplets fly outwards and up between the frames, from 10 aside and 6 above the end
        // point to 13 aside and 10 above.
        ellipse(cr, tx + sgn * (frame == 1 ? 10 : 13), ty - 4 - (frame == 1 ? 2 : 6), 3, 3);
        setColor(cr, drink.darker(0.9));
        cairo_fill(cr);
    }
}

// --- fruit ---------------------------------------------------------------------------------------

void drawGrapes(cairo_t* cr, int w, int h, double k) {
    double cx = w / 2.0;
    cairo_move_to(cr, cx, 10 * k);
    cairo_line_to(cr, cx + 4, 2);
    setColor(cr, pal::brown);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    ellipse(cr, cx + 12 * k, 10 * k, 10 * k, 5 * k);
    setColor(cr, pal::greenLeaf);
    cairo_fill(cr);
    // Grapes per row from the top; the number of entries must match the loop's 5.
    const int rows[] = {4, 3, 3, 2, 1};
    double r = 7.5 * k;
    for (int row = 0; row < 5; ++row) {
        for (int i = 0; i < rows[row]; ++i) {
            // Centres the row on the stem: four grapes at k = 1 stand at about -19, -6, 6 and 19.
            // The steps of 1.7 and 1.6 radii are less than a diameter, so the grapes overlap, with
            // lower rows in front. The bunch's height depends on k and not on h: k = 1 ends at
            // 73.5 in a picture 74 high, k = 0.8 at 58.8 in one of 60.
            double x = cx + (i - (rows[row] - 1) / 2.0) * r * 1.7;
            double y = 18 * k + row * r * 1.6;
            ellipse(cr, x, y, r, r);
            fillOutline(cr, pal::purple, 2.5, pal::purple.darker(0.6));
            ellipse(cr, x - r * 0.35, y - r * 0.35, r * 0.3, r * 0.25);
            setColor(cr, pal::white.alpha(0.6));
            cairo_fill(cr);
        }
    }
    (void)h;
}

void drawApple(cairo_t* cr, int w, int h) {
    // The radius comes from the width alone, so the height must leave room for the stalk and leaf
    // above.
    double cx = w / 2.0, cy = h / 2.0 + 3, r = w / 2.0 - 5;
    cairo_move_to(cr, cx, cy - r * 0.7);
    // Two mirrored curves meet at the dip on top and at the base. The upper control points lie
    // above the dip, which raises the shoulders on either side of it.
    cairo_curve_to(cr, cx + r * 1.3, cy - r * 1.4, cx + r * 1.3, cy + r * 1.1, cx, cy + r * 0.95);
    cairo_curve_to(cr, cx - r * 1.3, cy + r * 1.1, cx - r * 1.3, cy - r * 1.4, cx, cy - r * 0.7);
    cairo_close_path(cr);
    fillOutline(cr, pal::red, 3.5, pal::red.darker(0.6));
    cairo_move_to(cr, cx, cy - r * 0.7);
    cairo_line_to(cr, cx + 2, cy - r * 1.1);
    setColor(cr, pal::brown);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    ellipse(cr, cx + 9, cy - r * 1.0, 7, 3.5);
    setColor(cr, pal::greenLeaf);
    cairo_fill(cr);
    ellipse(cr, cx - r * 0.4, cy - r * 0.2, r * 0.18, r * 0.28);
    setColor(cr, pal::white.alpha(0.5));
    cairo_fill(cr);
}

// A wedge of melon or papaya, rind down. `seeds` papaya's black seeds.
void drawWedge(cairo_t* cr, int w, int h, RGB flesh, RGB rind, bool seeds, bool tilted) {
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    if (tilted) cairo_rotate(cr, 0.18);
    // Half sizes with a margin for the outline. The rind is painted first, then a shallower shape
    // of flesh, so a green or yellow-green band remains below. At 76 x 50 the rind dips to about
    // 15.5 and the flesh to about 10, leaving roughly 5 in the middle.
    double hw = w / 2.0 - 6, hh = h / 2.0 - 5;
    cairo_move_to(cr, -hw, -hh * 0.2);
    cairo_curve_to(cr, -hw * 0.6, hh * 1.1, hw * 0.6, hh * 1.1, hw, -hh * 0.2);
    cairo_close_path(cr);
    fillOutline(cr, rind, 3.5, rind.darker(0.6));
    cairo_move_to(cr, -hw + 5, -hh * 0.2);
    cairo_curve_to(cr, -hw * 0.5, hh * 0.75, hw * 0.5, hh * 0.75, hw - 5, -hh * 0.2);
    cairo_close_path(cr);
    setColor(cr, flesh);
    cairo_fill(cr);
    // the cut face on top
    ellipse(cr, 0, -hh * 0.25, hw, hh * 0.45);
    // This ellipse hides the straight upper edges of the rind and flesh, so it has to come after
    // them.
    fillOutline(cr, flesh.lighter(0.25), 3, flesh.darker(0.75));
    if (seeds) {
        for (int i = -2; i <= 2; ++i) {
            // In C++ the remainder keeps the sign of i, so the five seeds get the offsets 0, -3,
            // 0, 3 and 0: a slight zigzag and not a row with two equal bumps.
            ellipse(cr, i * hw * 0.25, -hh * 0.25 + (i % 2) * 3, 3, 2.5);
            setColor(cr, pal::ink);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

void drawBanana(cairo_t* cr, double cx, double cy, double len, double angle) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    // The lower edge bulges more than the upper one, which gives the crescent. Its proportions
    // follow len, while the dark tip keeps a fixed radius of 3.
    cairo_move_to(cr, -len / 2, 0);
    cairo_curve_to(cr, -len * 0.2, len * 0.3, len * 0.25, len * 0.3, len / 2, -len * 0.05);
    cairo_curve_to(cr, len * 0.25, len * 0.12, -len * 0.2, len * 0.1, -len / 2, 0);
    cairo_close_path(cr);
    fillOutline(cr, hex(0xffd84a), 3.5, hex(0xb58a10));
    ellipse(cr, len / 2, -len * 0.05, 3, 3);
    setColor(cr, pal::brownDeep);
    cairo_fill(cr);
    cairo_restore(cr);
}

// --- the children ----------------------------------------------------------------------------------

// Where the child's feet are in each picture, so that the body and the animated head and arms meet.
struct Seat {
    // Picture pixels, with y downwards. feetY may lie beyond the picture: the upper pictures use
    // 390 at a height of 340, since the drawing is measured upwards from the feet.
    double x, feetY;
};

// Leaves the arms out because they belong to the animated upper picture; drawn here as well, they
// would stay visible at rest while the child lifts its hand. The 175.3 works together with the
// head and shoulder distances in drawChildUpper, so changing one alone pulls the child apart at
// the neck or shoulders.
void drawChildBody(cairo_t* cr, const Person& p, Seat seat) {
    Pose pose;
    pose.arms = false;
    pose.sitting = true;
    drawBody(cr, seat.x, seat.feetY - 175.3, 1, p, pose);
}

// Picture n of the child's states: 1 normal, 2 normal blinking, 3 taking a bite, 5 and 6 chewing,
// 4 cross.
void drawChildUpper(cairo_t* cr, const Person& p, Seat seat, int n) {
    Pose pose;
    // The resting arms, kept by every state that does not set its own.
    double angleL = 15, elbowL = 65, angleR = 15, elbowR = 65;
    switch (n) {
        case 1:
            pose.eyes = Eyes::Open;
            pose.mouth = Mouth::Smile;
            break;
        case 2:
            pose.eyes = Eyes::Closed;
            pose.mouth = Mouth::Smile;
            break;
        case 3:
            pose.eyes = Eyes::Happy;
            pose.mouth = Mouth::Open;
            // Only the right arm leaves its rest, from 15 and 65 to 160 and 80; the left one stays
            // down during the bite.
            angleR = 160;
            elbowR = 80;
            break;
        case 5:
            pose.eyes = Eyes::Happy;
            pose.mouth = Mouth::Flat;
            // The two chewing pictures lean by -4 and 4 and swap a flat mouth for a round one, so
            // alternating them rocks the head as the jaw moves.
            pose.tilt = -4;
            break;
        case 6:
            pose.eyes = Eyes::Happy;
            pose.mouth = Mouth::O;
            pose.tilt = 4;
            break;
        case 4:
        // An unknown number falls back to the cross face and arms, but without the puff, which
        // tests for 4 itself.
        default:
            pose.eyes = Eyes::Sad;
            pose.mouth = Mouth::Sad;
            pose.blush = false;
            angleL = angleR = 20;
            elbowL = elbowR = 200;
            break;
    }
    // The shoulders are 38 either side of the middle and 138 above the feet. With the feet at 390
    // that is y 252, and the head's centre is at 162.
    const double shX = 38, shY = seat.feetY - 138;
    drawHead(cr, seat.x, seat.feetY - 228, 1, p, pose);
    // The arms follow the head, so that a raised hand passes in front of the face.
    drawArm(cr, seat.x - shX, shY, 1, p, angleL, elbowL, false);
    drawArm(cr, seat.x + shX, shY, 1, p, angleR, elbowR, true);
    if (n == 4) {  // a cross puff above the head
        double x = seat.x + 70, y = seat.feetY - 300;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 4; ++i) {
            // Quarter turns from 45 degrees give four diagonal spokes. They run from 5 to 15 away
            // from the centre, leaving a gap in the middle.
            double a = i * kPi / 2 + kPi / 4;
            cairo_move_to(cr, x + std::cos(a) * 5, y + std::sin(a) * 5);
            cairo_line_to(cr, x + std::cos(a) * 15, y + std::sin(a) * 15);
        }
        setColor(cr, pal::red);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    if (n == 5 || n == 6) {  // yum sparkles
        drawSparkle(cr, seat.x - 80, seat.feetY - 280, 8, pal::gold);
        drawSparkle(cr, seat.x + 84, seat.feetY - 250, 6, pal::gold);
    }
}

// --- fullness bar ---------------------------------------------------------------------------------

void drawBarPanel(cairo_t* cr, int w, int h) {
    roundRect(cr, 3, 3, w - 6, h - 6, h / 2.0 - 3);
    fillOutline(cr, pal::cream, 4, pal::goldDeep);
    // The trough for the fill picture, centred in the panel. At 184 x 28 it leaves a margin of 2
    // on all sides of the 180 x 24 bar, so a change of either size needs the other.
    roundRect(cr, (w - 184) / 2.0, (h - 28) / 2.0, 184, 28, 14);
    fillOutline(cr, hex(0x8a6a50), 3, pal::brownDeep);
    drawStarShape(cr, 12, h / 2.0, 8, pal::gold, 2);
    drawStarShape(cr, w - 12, h / 2.0, 8, pal::gold, 2);
}

void drawBarFill(cairo_t* cr, int w, int h) {
    // The radius is half the drawn height, which makes both ends full half circles.
    roundRect(cr, 1, 1, w - 2, h - 2, h / 2.0 - 1);
    fillVertical(cr, 1, h - 1, hex(0x9be36a), hex(0x3fae3a));
    roundRect(cr, 8, 4, w - 16, 5, 2.5);
    setColor(cr, pal::white.alpha(0.5));
    cairo_fill(cr);
}

}  // namespace

PICTURE_GROUP(SceneBermain03) {
    const std::string d = "SceneBermain03/";
    reg.frame(d + "BackgroundBermain03MakanSahur.png", 1366, 768, drawDiningRoom);
    reg.frame(d + "ForegroundBermain03MakanSahur.png", 1366, 256, drawTable);

    // The children: body pictures behind, head and arms animated in front. The feet (hidden by the
    // table) line up: the boy's body at (286, 269) and head at (285, 377), the girl's at (685, 266)
    // and (686, 375).
    struct Kid {
        // The name goes into the file names of both the body and the animation, so it must stay as
        // the pictures are looked up.
        const char* name;
        Person p;
        Seat body, upper;
    };
    // The seats make both pictures agree on the feet. For the boy, the body's centre is at y 269
    // and the feet 227 - 115 = 112 below it, at 157; the upper picture gives 377 - (390 - 170),
    // also 157. For the girl both give 155. In x the boy's come to 285 and the girl's to 686.
    const Kid kids[] = {{"AdikCowok", brother(), {109, 227}, {140, 390}},
                        {"KakakCewek", sister(), {111, 226}, {140, 390}}};
    for (const Kid& k : kids) {
        // Local copies, because a lambda cannot capture a member such as k.p by its own name.
        // Captured by value, they leave the painters independent of this loop's variables.
        Person p = k.p;
        Seat body = k.body, upper = k.upper;
        reg.frame(d + "Karakter" + k.name + "Bermain03Badan.png", 220, 230,
                  [p, body](cairo_t* cr, int, int) { drawChildBody(cr, p, body); });
        // The number is both the file's suffix and the state passed to drawChildUpper, so the
        // order of the states there fixes what the animation shows.
        for (int n = 1; n <= 6; ++n)
            reg.frame(d + "AniKarakter" + k.name + "Bermain03" + std::to_string(n) + ".png", 280, 340,
                      [p, upper, n](cairo_t* cr, int, int) { drawChildUpper(cr, p, upper, n); });
    }
    // The request balloon is one of the shared pictures.
    reg.frame(d + "KeyangPanel.png", 230, 50, drawBarPanel);
    reg.frame(d + "KeyangBar.png", 180, 24, drawBarFill);

    reg.frame(d + "AyamPiring.png", 170, 64,
              [](cairo_t* cr, int w, int h) { drawPlate(cr, w, h, pal::red); });
    reg.frame(d + "Ayam.png", 70, 50, drawDrumstick);
    reg.frame(d + "TelorDadarPiring.png", 170, 64,
              [](cairo_t* cr, int w, int h) { drawPlate(cr, w, h, pal::green); });
    reg.frame(d + "TelorDadar.png", 68, 46, drawOmelette);
    reg.frame(d + "NasiPiring.png", 170, 64,
              [](cairo_t* cr, int w, int h) { drawPlate(cr, w, h, pal::teal); });
    reg.frame(d + "Nasi.png", 110, 56, drawRiceMound);
    // The three spoons share one size and one drawing, so exchanging the pictures fills or empties
    // the spoon without making it jump.
    reg.frame(d + "NasiAmbil.png", 96, 46,
              [](cairo_t* cr, int w, int h) { drawSpoon(cr, w, h, Load::Rice); });
    reg.frame(d + "SupSendokAmbil.png", 96, 46,
              [](cairo_t* cr, int w, int h) { drawSpoon(cr, w, h, Load::Soup); });
    reg.frame(d + "SendokKosong.png", 96, 46,
              [](cairo_t* cr, int w, int h) { drawSpoon(cr, w, h, Load::None); });
    reg.frame(d + "SupMangkuk.png", 120, 70, drawSoupBowl);
    reg.frame(d + "TisuKuning.png", 50, 40,
              [](cairo_t* cr, int w, int h) { drawTissues(cr, w, h, hex(0xffe066)); });
    reg.frame(d + "TisuPink.png", 50, 40,
              [](cairo_t* cr, int w, int h) { drawTissues(cr, w, h, pal::pink); });

    // Milk is cream with the glass's blue edge, so that it stands out in the white request balloon.
    const RGB water = hex(0x8fd3f4), milk = hex(0xfff1d2), milkEdge = hex(0x7aa9c4);
    reg.frame(d + "TekoAir.png", 116, 130,
              [water](cairo_t* cr, int w, int h) { drawJug(cr, w, h, true, hex(0xcfeaf7), water); });
    reg.frame(d + "TekoSusu.png", 116, 130,
              [milk](cairo_t* cr, int w, int h) { drawJug(cr, w, h, false, hex(0xf5e6c8), milk); });
    // The glasses; their drink pictures sit inside them as bars filling from the bottom, the water at
    // (30, 27) of its glass and the milk at (27, 41.5) of its glass (node space, y up).
    const GlassShape waterGlass{6, 54, 11, 49}, milkGlass{5, 49, 9, 45};
    reg.frame(d + "GelasAir.png", 60, 84,
              [waterGlass](cairo_t* cr, int w, int h) { drawGlass(cr, w, h, waterGlass); });
    reg.frame(d + "GelasAirIsi.png", 48, 50, [waterGlass, water](cairo_t* cr, int w, int h) {
        // Turns the drink's centre in node space into its top-left corner in the glass picture: 30
        // less half of 48 gives x 6, and 84 - 27 less half of 50 gives y 32, the subtraction from
        // 84 turning y over. The 84 must equal the glass picture's height.
        drawDrink(cr, w, h, waterGlass, 84, 30 - 24, 84 - 27 - 25, water, water.darker(0.75));
    });
    reg.frame(d + "GelasSusu.png", 54, 110,
              [milkGlass](cairo_t* cr, int w, int h) { drawGlass(cr, w, h, milkGlass); });
    reg.frame(d + "GelasSusuIsi.png", 46, 74, [milkGlass, milk, milkEdge](cairo_t* cr, int w, int h) {
        // The same conversion for the milk: x is 27 - 23 = 4, and y is 110 - 41.5 - 37 = 31.5.
        drawDrink(cr, w, h, milkGlass, 110, 27 - 23, 110 - 41.5 - 37, milk, milkEdge);
    });
    // The streams, 70 x 110 at (139, 85) and (859, 123): from the spout of the tipped jug into the
    // glass below.
    for (int f = 1; f <= 2; ++f) {
        // The water enters at the picture's top edge and falls almost straight, from x 61 to 57.
        // The milk starts lower, at y 34, and slants from 50 to 31. Both end at 104, which leaves
        // 6 below.
        reg.frame(d + "AniTekoAir" + std::to_string(f) + ".png", 70, 110,
                  [water, f](cairo_t* cr, int, int) { drawStream(cr, 61, 0, 57, 104, water, f); });
        reg.frame(d + "AniTekoSusu" + std::to_string(f) + ".png", 70, 110,
                  [milk, f](cairo_t* cr, int, int) { drawStream(cr, 50, 34, 31, 104, milk, f); });
    }

    reg.frame(d + "AnggurPiring.png", 170, 56,
              [](cairo_t* cr, int w, int h) { drawPlate(cr, w, h, pal::purple); });
    reg.frame(d + "MelonPiring.png", 170, 56,
              [](cairo_t* cr, int w, int h) { drawPlate(cr, w, h, pal::orange); });
    reg.frame(d + "Anggur.png", 64, 74, [](cairo_t* cr, int w, int h) { drawGrapes(cr, w, h, 1); });
    // The smaller picture needs the smaller scale, because drawGrapes does not fit itself to the
    // height.
    reg.frame(d + "AnggurAmbil.png", 52, 60, [](cairo_t* cr, int w, int h) { drawGrapes(cr, w, h, 0.8); });
    reg.frame(d + "Apel3.png", 56, 58, drawApple);
    const RGB melon = hex(0x9be36a), melonRind = hex(0x3f8f3a), papaya = hex(0xff9a3c),
              papayaRind = hex(0x7cc45a);
    // The wedges differ in colours, seeds and tilt alone. The two on the plate are the same size,
    // one level and one turned, and the picked-up one is a smaller level wedge.
    reg.frame(d + "Melon1.png", 76, 50,
              [=](cairo_t* cr, int w, int h) { drawWedge(cr, w, h, melon, melonRind, false, false); });
    reg.frame(d + "Melon2.png", 76, 50,
              [=](cairo_t* cr, int w, int h) { drawWedge(cr, w, h, melon, melonRind, false, true); });
    reg.frame(d + "MelonAmbil.png", 62, 42,
              [=](cairo_t* cr, int w, int h) { drawWedge(cr, w, h, melon, melonRind, false, false); });
    reg.frame(d + "Pepaya1.png", 76, 50,
              [=](cairo_t* cr, int w, int h) { drawWedge(cr, w, h, papaya, papayaRind, true, false); });
    reg.frame(d + "Pepaya2.png", 76, 50,
              [=](cairo_t* cr, int w, int h) { drawWedge(cr, w, h, papaya, papayaRind, true, true); });
    reg.frame(d + "PepayaAmbil.png", 62, 42,
              [=](cairo_t* cr, int w, int h) { drawWedge(cr, w, h, papaya, papayaRind, true, false); });
    reg.frame(d + "Pisang1.png", 84, 56, [](cairo_t* cr, int w, int h) {
        // The bananas fan out from the left: the angles -0.15, -0.03 and 0.09 bring their left
        // ends to within about 3 of each other, although the centres are 7 apart. The brown stub
        // drawn next goes over that gathered end.
        for (int i = 0; i < 3; ++i) drawBanana(cr, w / 2.0, h / 2.0 - 6 + i * 7, w - 12, -0.15 + i * 0.12);
        roundRect(cr, 2, h / 2.0 - 10, 12, 12, 3);
        fillOutline(cr, hex(0x8a6a20), 2, pal::brownDeep);
    });
    reg.frame(d + "PisangAmbil.png", 68, 40,
              [](cairo_t* cr, int w, int h) { drawBanana(cr, w / 2.0, h / 2.0, w - 10, -0.1); });
}
