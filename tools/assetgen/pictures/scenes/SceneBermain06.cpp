// Rubbish sorting game: the living room before Eid seen from above, seventeen pieces of rubbish
// (nine inorganic, eight organic), two bins with their fronts, dust spots and the vacuum cleaner.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Kit.h"
#include "Shared.h"

using namespace pic;

namespace {

// A full turn in radians, used for the dust's circle and for spreading the rim copies in drawPiece
// evenly.
constexpr double kTau = 6.283185307179586;
// A piece is drawn in a box of 90 and saved in a picture of 100, so 5 are left free on each side.
// The white rim needs 3.5 of them; a smaller difference would cut the rim off.
constexpr int kPieceDrawing = 90, kPiecePicture = 100;

// Painted from back to front: the wall with its window and hangings, the floor, the skirting board
// over their joint, the carpet, and last the furniture, which overlaps the wall and the floor and
// so must come after both.
void drawRoom(cairo_t* cr, int w, int h) {
    // the wall at the top: window, curtains, ketupat garland
    cairo_rectangle(cr, 0, 0, w, by(650));
    fillVertical(cr, 0, by(650), hex(0xf3e2c4), hex(0xe9cfa5));
    // The stars are 58 apart, so the last is centred at 30 + 23 * 58 = 1364 and the pattern
    // reaches the right edge of the 1366-wide picture. Odd ones hang 40 lower, which makes two
    // staggered rows.
    for (int i = 0; i < 24; ++i) {
        drawStarShape(cr, 30 + i * 58, 30 + (i % 2) * 40, 6, pal::gold.alpha(0.35), 0);
    }
    for (double wx : {bx(512)}) {
        roundRect(cr, wx - 150, 8, 300, by(660) - 8, 10);
        fillOutline(cr, pal::wood, 6, pal::brownDeep);
        // The pane is set in by 14 at the sides and ends at 18 + by(660) - 26 = by(660) - 8. The
        // sky gradient and the middle bar end at that same value and must follow if the window is
        // resized.
        roundRect(cr, wx - 136, 18, 272, by(660) - 26, 6);
        fillVertical(cr, 18, by(660) - 8, pal::sky, pal::skyPale);
        drawCloud(cr, wx - 50, 50, 90);
        cairo_move_to(cr, wx, 18);
        cairo_line_to(cr, wx, by(660) - 8);
        setColor(cr, pal::wood);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        // With s at -1 and then 1, the same numbers draw the left curtain and its mirror image
        // about wx.
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, wx + s * 150, 2);
            cairo_curve_to(cr, wx + s * 110, 40, wx + s * 140, 70, wx + s * 120, by(655));
            cairo_line_to(cr, wx + s * 175, by(655));
            cairo_line_to(cr, wx + s * 175, 2);
            cairo_close_path(cr);
            fillOutline(cr, hex(0x2bb3b1), 4);
        }
    }
    for (int i = 0; i < 5; ++i) {
        drawKetupat(cr, bx(80) + i * 40, 40, 14);
        drawKetupat(cr, bx(800) + i * 40, 40, 14);
    }
    drawLantern(cr, bx(-80), 4, 70, pal::red);
    drawLantern(cr, bx(1100), 4, 70, pal::gold);
    // the skirting board and the wooden floor
    cairo_rectangle(cr, 0, by(650), w, h - by(650));
    fillVertical(cr, by(650), h, hex(0xd9a066), hex(0xc08048));
    cairo_set_line_width(cr, 3);
    setColor(cr, hex(0x8a5a35).alpha(0.45));
    for (int i = 0; i < 12; ++i) {
        const double y = by(650) + 8 + i * 60;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
        for (int j = 0; j < 6; ++j) {
            // The joints between boards shift by 173 from row to row so that they do not line up,
            // and fmod brings those beyond the right edge back in. In row 1 the last joint is at
            // 173 + 5 * 260 = 1473, which becomes 107 at a width of 1366.
            const double x = std::fmod(i * 173.0 + j * 260.0, w);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + 60);
        }
    }
    cairo_stroke(cr);
    // Ten wider than the picture on each side, so its rounded ends and their outline fall outside
    // and the board seems to run on.
    roundRect(cr, -10, by(660), w + 20, 22, 4);
    fillOutline(cr, hex(0xfff4dc), 4, pal::brown);
    // a big round-cornered carpet in the middle
    roundRect(cr, bx(120), by(560), 784, 380, 40);
    fillOutline(cr, hex(0xc2507f), 6, hex(0x7a2a4d));
    // Inset by 30 at the sides and 25 at top and bottom, as 784 - 724 = 60 and 380 - 330 = 50. The
    // larger rectangle stays visible as the border.
    roundRect(cr, bx(150), by(535), 724, 330, 30);
    fillOutline(cr, hex(0xf27ea9), 4, hex(0x9a3a63));
    // the carpet stays plain inside its border: the first stage's pieces and dust lie on it
    // a low sofa against the wall on the left and a cabinet on the right
    roundRect(cr, bx(-150), by(700), 240, 120, 26);
    fillOutline(cr, hex(0x3aa7e0), 6, hex(0x1f5f8a));
    roundRect(cr, bx(-135), by(640), 210, 50, 16);
    fillOutline(cr, hex(0x6cc0ee), 4, hex(0x1f5f8a));
    roundRect(cr, bx(1010), by(700), 200, 110, 10);
    fillOutline(cr, pal::wood, 6, pal::brownDeep);
    for (int i = 0; i < 2; ++i) {
        roundRect(cr, bx(1024) + i * 90, by(690), 80, 90, 6);
        fillOutline(cr, hex(0xd89b5f), 3, pal::brownDeep);
    }
}

// The front edge of the room: a low step and potted plants at the sides.
void drawFront(cairo_t* cr, int w, int h) {
    // The step is larger than the picture on three sides: it begins at x -10, and 0.45 + 0.6 of
    // the height goes past the bottom. Only its upper edge shows an outline.
    roundRect(cr, -10, h * 0.45, w + 20, h * 0.6, 10);
    fillOutline(cr, hex(0xa86d3a), 5, pal::brownDeep);
    cairo_move_to(cr, 0, h * 0.62);
    cairo_line_to(cr, w, h * 0.62);
    setColor(cr, pal::brownDeep.alpha(0.4));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (double px : {70.0, w - 70.0}) {
        for (int i = 0; i < 5; ++i) {
            cairo_move_to(cr, px, h * 0.5);
            // Five leaves fan out from one root, with tips from px - 45 to px + 43. The root at
            // half the height lies below the pot's rim at 0.42, so the pot is painted afterwards
            // to cover it.
            cairo_curve_to(cr, px - 40 + i * 20, h * 0.2, px - 50 + i * 25, 0, px - 45 + i * 22, 4);
            setColor(cr, pal::greenDeep);
            cairo_set_line_width(cr, 9);
            cairo_stroke(cr);
        }
        cairo_move_to(cr, px - 40, h * 0.42);
        cairo_line_to(cr, px + 40, h * 0.42);
        cairo_line_to(cr, px + 30, h - 4);
        cairo_line_to(cr, px - 30, h - 4);
        cairo_close_path(cr);
        fillOutline(cr, pal::orange, 4);
    }
}

// A dust spot: a soft, flat smudge of grey-brown with a few specks, no outline. Nineteen of them
// lie under the pieces of the first stage, so they stay quiet (small inside their touch-sized
// pictures, see-through, edges fading out): the outlined pieces are what the eye finds first, and
// in the second stage, with the pieces gone, the smudges are plain to see on carpet and floor.
void drawDust(cairo_t* cr, int w, int h, unsigned seed) {
    const double cx = w / 2.0, cy = h / 2.0;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Scaling turns a circle of radius 1 into a flat ellipse, 40.8 by 25.6 in the 120 by 80
    // picture, and the gradient is stretched with it. It therefore fades to nothing exactly at the
    // ellipse's edge, so no outline is left.
    cairo_scale(cr, w * 0.34, h * 0.32);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.42, 0.37, 0.32, 0.5);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 0.42, 0.37, 0.32, 0.38);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.42, 0.37, 0.32, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, kTau);
    cairo_fill(cr);
    // The context holds its own reference to the gradient once it is the source, so this only
    // gives up the reference held here. Without it the pattern would leak.
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    for (int i = 0; i < 6; ++i) {
        // The seed is added to the angle in radians, so another seed turns the whole group of
        // specks. Their distance is 0.09, 0.18 or 0.27 of the picture's size, which keeps them
        // within the smudge's 0.34 by 0.32.
        const double a = i * 2.39 + seed, r = (i % 3 + 1) * 0.09;
        ellipse(cr, cx + std::cos(a) * w * r, cy + std::sin(a) * h * r, 2.2, 2.2);
        setColor(cr, hex(0x5a5048, 0.55));
        cairo_fill(cr);
    }
}

// A piece of rubbish as a sticker: the drawing with a white rim all round and a soft shadow under
// it, so every piece stands out from the carpet, the floor and the dust as something to pick up.
void drawPiece(cairo_t* cr, int w, int h, void (*piece)(cairo_t*, int, int)) {
    const double cx = w / 2.0, cy = h / 2.0;
    // The piece is painted into an off-screen group first, because its silhouette is needed many
    // times. Popping the group also takes back the translation made inside it, so the stamps below
    // start from the picture's own coordinates.
    cairo_push_group(cr);
    // The drawing keeps its size from a 90-unit box; the picture is 10 larger for the rim (and a
    // touch area a child's finger finds more easily).
    cairo_translate(cr, cx - kPieceDrawing / 2, cy - kPieceDrawing / 2);
    piece(cr, kPieceDrawing, kPieceDrawing);
    cairo_pattern_t* drawing = cairo_pop_group(cr);
    // The mask uses only the drawing's opacity and paints the chosen colour through it, which
    // gives a flat silhouette whatever colours the piece has. The save and restore keep one offset
    // from adding to the next.
    const auto stamp = [&](double dx, double dy, RGB c) {
        cairo_save(cr);
        cairo_translate(cr, dx, dy);
        setColor(cr, c);
        cairo_mask(cr, drawing);
        cairo_restore(cr);
    };
    stamp(0, 4, pal::ink.alpha(0.28));  // the shadow
    // Sixteen white copies on a circle of radius 3.5 merge into an even rim, as neighbouring
    // copies are only about 1.4 apart. They also lay white under the piece itself, so a
    // see-through paint such as the jar's glass shows white behind it and not the carpet.
    for (int i = 0; i < 16; ++i) {
        const double a = i * kTau / 16;
        stamp(std::cos(a) * 3.5, std::sin(a) * 3.5, pal::white);
    }
    // The real drawing comes last, in its original place, over the shadow and the rim. The pattern
    // returned by the pop belongs to this function and is released once it has been painted.
    cairo_set_source(cr, drawing);
    cairo_paint(cr);
    cairo_pattern_destroy(drawing);
}

// A bin seen from the front: back and inside, the lid closed on top or lifted open. The front
// picture covers its lower part so that pieces drop in behind it.
void drawBin(cairo_t* cr, int w, int h, RGB c, bool open) {
    // The upper edge of the bin's body. Opening, lid and handle are all placed from it, and the 62
    // above it is the room for the raised lid, whose handle reaches up to about y 6.
    const double top = 62;
    roundRect(cr, 12, top, w - 24, h - top - 4, 16);  // the body behind the front
    fillOutline(cr, c.darker(0.8), 5, c.darker(0.5));
    ellipse(cr, w / 2.0, top + 6, w / 2.0 - 14, 16);  // the opening
    fillOutline(cr, c.darker(0.45), 4, c.darker(0.4));
    if (open) {
        // the lid swung back, standing up behind the opening
        cairo_save(cr);
        cairo_translate(cr, w / 2.0, top - 26);
        // The slight turn lowers one end of the lid by about 7, which brings its lower edge to
        // around y 55. The opening begins at y 52, so the lid reaches into it.
        cairo_rotate(cr, 0.1);
        roundRect(cr, -w / 2.0 + 16, -22, w - 32, 34, 14);
        fillOutline(cr, c.darker(0.9), 5, c.darker(0.5));
        roundRect(cr, -16, -30, 32, 12, 6);
        fillOutline(cr, c.lighter(0.3), 3, c.darker(0.5));
        cairo_restore(cr);
        // Painted a second time to cover the part of the lid that reaches into the opening;
        // otherwise the lid would seem to lie in front of the hole.
        ellipse(cr, w / 2.0, top + 6, w / 2.0 - 14, 16);
        fillOutline(cr, c.darker(0.45), 4, c.darker(0.4));
    } else {
        roundRect(cr, 6, top - 14, w - 12, 28, 12);
        fillOutline(cr, c, 5, c.darker(0.5));
        roundRect(cr, w / 2.0 - 20, top - 28, 40, 16, 8);
        fillOutline(cr, c.lighter(0.3), 3, c.darker(0.5));
    }
}

// Paints the tapered front with its rim and a white disc, then calls icon with the disc's centre.
// The callback gets only the position, so the caller has to capture the context. An icon should
// stay within the disc's radius of 40.
void drawBinFront(cairo_t* cr, int w, int h, RGB c, const std::function<void(double, double)>& icon) {
    cairo_move_to(cr, 12, 8);
    cairo_line_to(cr, w - 12, 8);
    cairo_line_to(cr, w - 22, h - 6);
    cairo_line_to(cr, 22, h - 6);
    cairo_close_path(cr);
    fillOutline(cr, c, 5, c.darker(0.5));
    roundRect(cr, 8, 2, w - 16, 16, 8);  // rim
    fillOutline(cr, c.lighter(0.25), 4, c.darker(0.5));
    ellipse(cr, w / 2.0, h * 0.55, 40, 40);
    fillOutline(cr, pal::white, 4, c.darker(0.5));
    icon(w / 2.0, h * 0.55);
}

// The neck runs from y - 26 to y - 12 and the body starts at y - 14, so they overlap by 2 and
// leave no gap. The whole bottle reaches 26 above and below the given centre, which fits the bin's
// disc.
void iconBottle(double x, double y, cairo_t* cr) {
    roundRect(cr, x - 10, y - 14, 20, 40, 7);
    fillOutline(cr, hex(0x6cc0ee), 3, hex(0x1f5f8a));
    roundRect(cr, x - 5, y - 26, 10, 14, 3);
    fillOutline(cr, hex(0x6cc0ee), 3, hex(0x1f5f8a));
}

// Two curves run from the stalk at the lower left to the tip at the upper right and back. The tip,
// 22 away on both axes, is about 31 from the centre and so stays inside the disc of 40. The vein
// starts at the same point as the outline.
void iconLeaf(double x, double y, cairo_t* cr) {
    cairo_move_to(cr, x - 18, y + 18);
    cairo_curve_to(cr, x - 22, y - 10, x + 4, y - 26, x + 22, y - 22);
    cairo_curve_to(cr, x + 22, y + 2, x + 6, y + 22, x - 18, y + 18);
    cairo_close_path(cr);
    fillOutline(cr, pal::greenLeaf, 3, pal::greenDeep);
    cairo_move_to(cr, x - 18, y + 18);
    cairo_line_to(cr, x + 12, y - 12);
    setColor(cr, pal::greenDeep);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// An upright vacuum cleaner: the floor head along the bottom (the part that sucks dust), the dust
// bag above it and the handle on top. Running, its light glows and air lines show.
void drawVacuum(cairo_t* cr, int w, int h, bool on) {
    // Everything outside the two tests of `on` is the same in both states, so the off and on
    // pictures can be swapped without the cleaner seeming to move.
    const RGB body = hex(0xe0473a), dark = hex(0x22222c);
    const double cx = w / 2.0;
    // handle stick and grip
    roundRect(cr, cx - 6, 10, 12, 60, 5);
    fillOutline(cr, hex(0x9aa3ad), 3, dark);
    roundRect(cr, cx - 28, 2, 56, 18, 9);
    fillOutline(cr, dark, 3, dark);
    // the dust bag
    roundRect(cr, cx - 38, 50, 76, 92, 26);
    fillOutline(cr, body, 6, body.darker(0.5));
    roundRect(cr, cx - 26, 62, 18, 50, 9);
    setColor(cr, pal::white.alpha(0.4));
    cairo_fill(cr);
    ellipse(cr, cx + 14, 120, 9, 9);
    fillOutline(cr, on ? hex(0x7cf25a) : hex(0x5a6a5a), 3, dark);
    // neck and floor head with wheels
    roundRect(cr, cx - 14, 136, 28, 16, 6);
    fillOutline(cr, hex(0x4a4a5a), 3, dark);
    roundRect(cr, 6, h - 42, w - 12, 32, 14);
    fillOutline(cr, hex(0x4a4a5a), 5, dark);
    roundRect(cr, 14, h - 16, w - 28, 8, 4);
    setColor(cr, hex(0x9aa3ad));
    cairo_fill(cr);
    for (double x : {22.0, w - 22.0}) {
        ellipse(cr, x, h - 26, 8, 8);
        fillOutline(cr, hex(0x9aa3ad), 3, dark);
    }
    if (on) {
        cairo_set_line_width(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, pal::white.alpha(0.9));
        for (int s = -1; s <= 1; s += 2) {
            for (int i = 0; i < 3; ++i) {
                // Three short lines on each side, mirrored by s. Each one further out is moved 8
                // outwards and 6 down, so the rows slope towards the ends of the floor head.
                const double x = cx + s * (50 + i * 8);
                cairo_move_to(cr, x, h - 70 + i * 6);
                cairo_line_to(cr, x, h - 52 + i * 6);
            }
        }
        cairo_stroke(cr);
        drawSparkle(cr, cx + 44, 40, 10, pal::goldPale);
        drawSparkle(cr, cx - 46, 70, 7, pal::goldPale);
    }
}

// --- the rubbish ---------------------------------------------------------------------------------

using PieceFn = void (*)(cairo_t*, int, int);

// Body, neck and cap each start 2 before the previous part ends (18 and 16, 30 and 28), so the
// outlines join when the whole bottle is turned about the middle of its box.
void pieceBottle(cairo_t* cr, int w, int h) {  // a plastic bottle lying down
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_rotate(cr, -0.5);
    roundRect(cr, -34, -15, 52, 30, 12);
    fillOutline(cr, hex(0x9fdcf7), 4, hex(0x2a7fd0));
    roundRect(cr, 16, -8, 14, 16, 4);
    fillOutline(cr, hex(0x9fdcf7), 3, hex(0x2a7fd0));
    roundRect(cr, 28, -9, 10, 18, 3);
    fillOutline(cr, pal::red, 3);
    roundRect(cr, -22, -15, 22, 30, 2);
    fillOutline(cr, pal::gold, 2);
    cairo_restore(cr);
}
void pieceCan(cairo_t* cr, int w, int h) {  // a dented drink can lying down
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_rotate(cr, 0.35);
    roundRect(cr, -30, -18, 60, 36, 6);
    fillOutline(cr, hex(0xe0473a), 4, hex(0x7a1f18));
    roundRect(cr, -30, -5, 60, 10, 2);
    setColor(cr, pal::white);
    cairo_fill(cr);
    cairo_move_to(cr, 4, -18);
    cairo_line_to(cr, 10, -2);
    cairo_line_to(cr, 2, 18);
    setColor(cr, hex(0x7a1f18));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The end disc is as high as the can, 18 to each side, and is centred on its right edge.
    // Painted last, it covers that straight edge and the end of the white band.
    ellipse(cr, 30, 0, 7, 18);
    fillOutline(cr, hex(0xc8ccd2), 3, hex(0x6f7a86));
    cairo_restore(cr);
}
void pieceBag(cairo_t* cr, int w, int h) {  // a crumpled plastic bag with its two handle loops
    for (double x : {0.34, 0.66}) {
        // The loops are stroked and not filled, so they stay open. They reach down to 0.35 of the
        // height and the bag begins at 0.32, so the bag is painted afterwards to cover their lower
        // ends.
        ellipse(cr, w * x, h * 0.22, w * 0.1, h * 0.13);
        setColor(cr, hex(0x8c5bc2));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, w * 0.2, h * 0.32);
    cairo_curve_to(cr, w * 0.08, h * 0.7, w * 0.3, h * 0.92, w * 0.55, h * 0.88);
    cairo_curve_to(cr, w * 0.9, h * 0.85, w * 0.94, h * 0.5, w * 0.8, h * 0.32);
    cairo_close_path(cr);
    fillOutline(cr, hex(0xe8dcff), 4, hex(0x8c5bc2));
    cairo_move_to(cr, w * 0.35, h * 0.5);
    cairo_line_to(cr, w * 0.5, h * 0.72);
    cairo_move_to(cr, w * 0.62, h * 0.45);
    cairo_line_to(cr, w * 0.7, h * 0.62);
    setColor(cr, hex(0x8c5bc2).alpha(0.5));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}
void pieceSnack(cairo_t* cr, int w, int h) {  // an empty snack wrapper
    cairo_move_to(cr, w * 0.12, h * 0.25);
    // The outline goes round the wrapper once: this loop makes the toothed upper edge from left to
    // right, and the later one counts down to make the lower edge from right to left. If both
    // counted up, the sides would cross.
    for (int i = 0; i <= 6; ++i) cairo_line_to(cr, w * (0.12 + i * 0.127), h * (i % 2 ? 0.18 : 0.25));
    cairo_line_to(cr, w * 0.88, h * 0.78);
    for (int i = 6; i >= 0; --i) cairo_line_to(cr, w * (0.12 + i * 0.127), h * (i % 2 ? 0.85 : 0.78));
    cairo_close_path(cr);
    fillOutline(cr, pal::orange, 4, hex(0x9a4a12));
    drawStarShape(cr, w * 0.5, h * 0.5, 14, pal::goldPale, 2);
}
void pieceCup(cairo_t* cr, int w, int h) {  // a plastic cup with a straw, on its side
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_rotate(cr, 0.4);
    // The cup is 36 high at its left end and 24 at its right. The straw is added after the fill
    // because it is a plain stroke and not part of the cup's outline.
    cairo_move_to(cr, -30, -18);
    cairo_line_to(cr, 28, -12);
    cairo_line_to(cr, 28, 12);
    cairo_line_to(cr, -30, 18);
    cairo_close_path(cr);
    fillOutline(cr, hex(0xd6f1ff), 4, hex(0x2a7fd0));
    cairo_move_to(cr, 28, 0);
    cairo_line_to(cr, 44, -14);
    setColor(cr, pal::pink);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_restore(cr);
}
void pieceBattery(cairo_t* cr, int w, int h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_rotate(cr, -0.3);
    roundRect(cr, -30, -14, 56, 28, 6);
    fillOutline(cr, hex(0x2d3b6b), 4, hex(0x111a3d));
    // The gold end starts at the same x and has the same height as the battery, so it covers the
    // left 20 of the body. The contact starts at 26, just where the body ends.
    roundRect(cr, -30, -14, 20, 28, 6);
    fillOutline(cr, pal::gold, 3, hex(0x111a3d));
    roundRect(cr, 26, -6, 8, 12, 2);
    fillOutline(cr, hex(0xc8ccd2), 2, hex(0x6f7a86));
    cairo_restore(cr);
}
void pieceJar(cairo_t* cr, int w, int h) {  // an empty glass jar
    roundRect(cr, w * 0.25, h * 0.28, w * 0.5, h * 0.6, 12);
    fillOutline(cr, hex(0xc9f0e0, 0.9), 4, hex(0x2f9e6e));
    // The lid goes from 0.14 to 0.30 of the height and the glass begins at 0.28, so it is painted
    // over the glass to hide the rounded shoulders' upper edge.
    roundRect(cr, w * 0.22, h * 0.14, w * 0.56, h * 0.16, 5);
    fillOutline(cr, pal::gold, 3, pal::goldDeep);
    roundRect(cr, w * 0.33, h * 0.38, 8, h * 0.36, 4);
    setColor(cr, pal::white.alpha(0.7));
    cairo_fill(cr);
}
void pieceBox(cairo_t* cr, int w, int h) {  // a squashed drink carton
    cairo_move_to(cr, w * 0.2, h * 0.3);
    cairo_line_to(cr, w * 0.5, h * 0.12);
    cairo_line_to(cr, w * 0.82, h * 0.28);
    cairo_line_to(cr, w * 0.78, h * 0.84);
    cairo_line_to(cr, w * 0.24, h * 0.88);
    cairo_close_path(cr);
    // Five straight corners, none of them level with another, give the squashed look; a regular
    // box would lose it.
    fillOutline(cr, pal::white, 4, hex(0x2a7fd0));
    roundRect(cr, w * 0.28, h * 0.45, w * 0.46, h * 0.2, 4);
    fillOutline(cr, hex(0x3aa7e0), 2);
}
void pieceToy(cairo_t* cr, int w, int h) {  // a broken plastic toy car wheel and part
    roundRect(cr, w * 0.15, h * 0.3, w * 0.6, h * 0.3, 10);
    fillOutline(cr, pal::gold, 4, pal::goldDeep);
    for (double x : {0.28, 0.62}) {
        ellipse(cr, w * x, h * 0.66, 11, 11);
        fillOutline(cr, hex(0x3a3a4a), 3, hex(0x111111));
    }
    // The loose wheel, apart from the two on the body and a little smaller, with a radius of 9
    // against 11.
    ellipse(cr, w * 0.86, h * 0.8, 9, 9);
    fillOutline(cr, hex(0x3a3a4a), 3, hex(0x111111));
}
void pieceBanana(cairo_t* cr, int w, int h) {
    const double cx = w / 2.0, cy = h * 0.55;
    for (int i = -1; i <= 1; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Each strip is described pointing down from the origin, so half a turn makes it point up;
        // the added -0.9, 0 or 0.9 spreads the three into a fan.
        cairo_rotate(cr, i * 0.9 + 3.14159);
        cairo_move_to(cr, -8, 0);
        cairo_curve_to(cr, -14, 18, -6, 30, 2, 36);
        cairo_curve_to(cr, 10, 26, 10, 14, 8, 0);
        cairo_close_path(cr);
        fillOutline(cr, hex(0xffd84a), 4, hex(0x9a7a12));
        cairo_restore(cr);
    }
    // Painted last, because all three strips meet at this point and their ends would otherwise
    // show.
    roundRect(cr, cx - 7, cy - 8, 14, 16, 4);
    fillOutline(cr, hex(0x8a6a2a), 3, pal::brownDeep);
}
void pieceApple(cairo_t* cr, int w, int h) {  // an apple core
    cairo_move_to(cr, w * 0.32, h * 0.22);
    // The sides bend inwards to look bitten off: halfway down the left one is at 0.32 * 0.25 +
    // 0.46 * 0.75 = 0.425 of the width, so the core is only 0.15 wide there. The red ends are
    // painted later over its straight top and bottom.
    cairo_curve_to(cr, w * 0.46, h * 0.4, w * 0.46, h * 0.6, w * 0.32, h * 0.8);
    cairo_line_to(cr, w * 0.68, h * 0.8);
    cairo_curve_to(cr, w * 0.54, h * 0.6, w * 0.54, h * 0.4, w * 0.68, h * 0.22);
    cairo_close_path(cr);
    fillOutline(cr, hex(0xfff1c2), 4, hex(0xb0903a));
    ellipse(cr, w * 0.5, h * 0.2, w * 0.2, h * 0.08);
    fillOutline(cr, pal::red, 3);
    ellipse(cr, w * 0.5, h * 0.82, w * 0.2, h * 0.08);
    fillOutline(cr, pal::red, 3);
    roundRect(cr, w * 0.48, h * 0.04, 5, h * 0.12, 2);
    fillOutline(cr, pal::brown, 2);
}
void pieceFish(cairo_t* cr, int w, int h) {  // fish bones
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, w * 0.2, h * 0.5);
    cairo_line_to(cr, w * 0.78, h * 0.5);
    setColor(cr, hex(0x6f7a86));
    cairo_set_line_width(cr, 9);
    // The path is kept for a second, narrower stroke. The white line, 5 wide on the grey one of 9,
    // leaves an outline of 2 on both sides. The head and the tail are painted afterwards over the
    // ends of this spine.
    cairo_stroke_preserve(cr);
    setColor(cr, pal::white);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        const double x = w * (0.34 + i * 0.11);
        cairo_move_to(cr, x, h * 0.3);
        cairo_line_to(cr, x + 4, h * 0.7);
    }
    setColor(cr, hex(0x6f7a86));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    ellipse(cr, w * 0.18, h * 0.5, w * 0.12, h * 0.16);
    fillOutline(cr, pal::white, 3, hex(0x6f7a86));
    ellipse(cr, w * 0.15, h * 0.46, 3, 3);
    setColor(cr, pal::ink);
    cairo_fill(cr);
    cairo_move_to(cr, w * 0.78, h * 0.5);
    cairo_line_to(cr, w * 0.92, h * 0.3);
    cairo_line_to(cr, w * 0.92, h * 0.7);
    cairo_close_path(cr);
    fillOutline(cr, pal::white, 3, hex(0x6f7a86));
}
void pieceLeaves(cairo_t* cr, int w, int h) {
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        // Each leaf has its own place and turn, and the middle one lies higher by 0.12 of the
        // height. Later leaves cover earlier ones, so the order of the loop decides which is on
        // top.
        cairo_translate(cr, w * (0.35 + i * 0.15), h * (0.55 - (i % 2) * 0.12));
        cairo_rotate(cr, -0.8 + i * 0.7);
        cairo_move_to(cr, 0, 22);
        cairo_curve_to(cr, -18, 6, -14, -16, 0, -24);
        cairo_curve_to(cr, 14, -16, 18, 6, 0, 22);
        cairo_close_path(cr);
        fillOutline(cr, i == 1 ? hex(0xd98b12) : hex(0x9cc43a), 3, hex(0x5b6a1a));
        cairo_restore(cr);
    }
}
void pieceEgg(cairo_t* cr, int w, int h) {  // broken egg shells
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, w * 0.5 + s * 32, h * 0.5);
        cairo_curve_to(cr, w * 0.5 + s * 32, h * 0.85, w * 0.5 + s * 4, h * 0.85, w * 0.5 + s * 4, h * 0.5);
        // The broken edge runs back from the inner end to the outer one. For i = 0 to 3 the
        // offsets are 8, 16, 24 and 32, and the last point, at half the height, is where the curve
        // began, so the outline closes without an extra line. The factor s mirrors it for the
        // other shell.
        for (int i = 0; i < 4; ++i) cairo_line_to(cr, w * 0.5 + s * (4 + i * 8 + 4), h * (i % 2 ? 0.5 : 0.4));
        cairo_close_path(cr);
        fillOutline(cr, hex(0xfff4e6), 4, hex(0xc9a070));
    }
}
void pieceMelon(cairo_t* cr, int w, int h) {  // a watermelon rind
    cairo_move_to(cr, w * 0.1, h * 0.4);
    cairo_curve_to(cr, w * 0.2, h * 0.9, w * 0.8, h * 0.9, w * 0.9, h * 0.4);
    cairo_close_path(cr);
    fillOutline(cr, hex(0x2f9e6e), 4, pal::greenDeep);
    // The three bowls share the flat edge at 0.4 of the height and are painted from the largest to
    // the smallest. Their deepest points are at 0.775, 0.685 and 0.595, so the green and the pale
    // layers are equally thick there.
    cairo_move_to(cr, w * 0.18, h * 0.4);
    cairo_curve_to(cr, w * 0.26, h * 0.78, w * 0.74, h * 0.78, w * 0.82, h * 0.4);
    cairo_close_path(cr);
    fillOutline(cr, hex(0xf2f7d0), 2, hex(0xa0b070));
    cairo_move_to(cr, w * 0.24, h * 0.4);
    cairo_curve_to(cr, w * 0.3, h * 0.66, w * 0.7, h * 0.66, w * 0.76, h * 0.4);
    cairo_close_path(cr);
    fillOutline(cr, hex(0xf2707a), 2, hex(0xc04050));
}
void pieceOrange(cairo_t* cr, int w, int h) {  // orange peel
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        cairo_translate(cr, w * 0.5, h * 0.55);
        // 2.1 radians is close to a third of a turn, so the three strips of peel spread evenly
        // round the point where they all begin.
        cairo_rotate(cr, i * 2.1);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, -12, -14, -8, -32, 4, -34);
        cairo_curve_to(cr, 14, -30, 14, -12, 0, 0);
        cairo_close_path(cr);
        fillOutline(cr, pal::orange, 3, hex(0x9a4a12));
        cairo_restore(cr);
    }
}
void pieceCorn(cairo_t* cr, int w, int h) {  // an eaten corn cob
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_rotate(cr, 0.6);
    roundRect(cr, -34, -12, 68, 24, 12);
    fillOutline(cr, hex(0xf2e0a0), 4, hex(0xa08a3a));
    for (int i = 0; i < 6; ++i) {
        ellipse(cr, -24 + i * 10, 0, 3, 6);
        setColor(cr, hex(0xd9b84a));
        cairo_fill(cr);
    }
    cairo_move_to(cr, 34, 0);
    cairo_curve_to(cr, 44, -14, 50, -6, 48, 10);
    // This path is left open on purpose of its shape: cairo fills an open path as if it were
    // closed, but a stroke draws no line between its two ends.
    fillOutline(cr, pal::greenLeaf, 3, pal::greenDeep);
    cairo_restore(cr);
}

}  // namespace

// The two states of each bin, and of the vacuum cleaner, share one picture size, so changing state
// needs no new position. The bin fronts are lower, 160 against 220, since they cover just the
// lower part. The lambdas copy the colours and n because these are locals of this function.
PICTURE_GROUP(SceneBermain06) {
    reg.frame("SceneBermain06/BackgroundBermain06.png", 1366, 768, drawRoom);
    reg.frame("SceneBermain06/ForegroundBermain06.png", 1366, 92, drawFront);
    reg.frame("SceneBermain06/VacuumMati.png", 150, 190,
              [](cairo_t* cr, int w, int h) { drawVacuum(cr, w, h, false); });
    reg.frame("SceneBermain06/VacuumHidup.png", 150, 190,
              [](cairo_t* cr, int w, int h) { drawVacuum(cr, w, h, true); });
    reg.frame("SceneBermain06/Debu1.png", 120, 80, [](cairo_t* cr, int w, int h) { drawDust(cr, w, h, 1); });
    reg.frame("SceneBermain06/Debu2.png", 100, 70, [](cairo_t* cr, int w, int h) { drawDust(cr, w, h, 4); });

    const RGB inorganic = hex(0xf6b93b), organic = hex(0x2f9e6e);
    // The number in the name selects the state: 1 is the closed bin and 2 the open one.
    for (int n = 1; n <= 2; ++n) {
        reg.frame("SceneBermain06/AniSampahAnorganik" + std::to_string(n) + ".png", 170, 220,
                  [inorganic, n](cairo_t* cr, int w, int h) { drawBin(cr, w, h, inorganic, n == 2); });
        reg.frame("SceneBermain06/AniSampahOrganik" + std::to_string(n) + ".png", 170, 220,
                  [organic, n](cairo_t* cr, int w, int h) { drawBin(cr, w, h, organic, n == 2); });
    }
    reg.frame("SceneBermain06/SampahAnorganikDepan.png", 170, 160, [inorganic](cairo_t* cr, int w, int h) {
        // The inner lambda hands on the context, which drawBinFront does not pass to its callback,
        // and puts the arguments in the order the icon function expects.
        drawBinFront(cr, w, h, inorganic, [cr](double x, double y) { iconBottle(x, y, cr); });
    });
    reg.frame("SceneBermain06/SampahOrganikDepan.png", 170, 160, [organic](cairo_t* cr, int w, int h) {
        drawBinFront(cr, w, h, organic, [cr](double x, double y) { iconLeaf(x, y, cr); });
    });

    // Pieces 1 to 17 in the order of the room; inorganic: 1-4, 10, 11, 13-15; organic: the rest.
    const PieceFn pieces[17] = {pieceBottle, pieceCan,    pieceBag, pieceSnack,  pieceBanana,  pieceApple,
                                pieceFish,   pieceLeaves, pieceEgg, pieceCup,    pieceBattery, pieceMelon,
                                pieceJar,    pieceBox,    pieceToy, pieceOrange, pieceCorn};
    // The position in the array gives the file number, so reordering it changes which picture each
    // name holds. Both the array size and this limit are written as 17: with fewer entries the
    // rest would be null pointers, so the three must agree. Each lambda copies its own function
    // pointer and does not depend on the local array.
    for (int i = 0; i < 17; ++i)
        reg.frame("SceneBermain06/Sampah" + std::to_string(i + 1) + ".png", kPiecePicture, kPiecePicture,
                  [piece = pieces[i]](cairo_t* cr, int w, int h) { drawPiece(cr, w, h, piece); });
}
