// Putting-away game: the children's room on a sunny morning, the school bag and the toy bucket
// (each in a back and a front picture so that things dropped in sit between them), ten school things
// and six toys lying about.

#include <cmath>
#include <string>
#include <vector>

#include "Kit.h"
#include "Shared.h"

using namespace pic;

namespace {

// Painted back to front: wall, window and wall pieces, then floor, skirting and rug, so each later
// shape covers what lies under it. floorTop is the line everything hangs from; the stripes, window
// height, floor boards and skirting are all derived from it, so moving it moves them together.
void drawRoom(cairo_t* cr, int w, int h) {
    // A high floor: the things lie on it almost up to the wall.
    const double floorTop = by(620);
    cairo_rectangle(cr, 0, 0, w, floorTop);
    fillVertical(cr, 0, floorTop, hex(0xffe7b8), hex(0xf9d48f));
    // Stripes start every 90 pixels and are 36 wide. The last starts at 1350 and would end at
    // 1386, past the 1366-wide picture, so the pattern runs right to the edge.
    for (int i = 0; i < 16; ++i) {  // wallpaper stripes
        cairo_rectangle(cr, i * 90, 0, 36, floorTop);
        setColor(cr, pal::white.alpha(0.18));
        cairo_fill(cr);
    }
    // the window with the morning sky
    const double wx = bx(700);
    // The frame runs from y 10 to floorTop - 20. The glass is inset by 16 at the sides and 14 at
    // top and bottom, which is why it, its gradient and the middle bar all end at floorTop - 34.
    roundRect(cr, wx - 120, 10, 240, floorTop - 30, 16);
    fillOutline(cr, pal::wood, 6, pal::brownDeep);
    roundRect(cr, wx - 104, 24, 208, floorTop - 58, 8);
    fillVertical(cr, 24, floorTop - 34, pal::sky, pal::skyPale);
    drawCloud(cr, wx - 40, 60, 70);
    ellipse(cr, wx + 60, 52, 18, 18);
    setColor(cr, pal::goldPale);
    cairo_fill(cr);
    // The bar comes after the cloud and the sun so that it crosses in front of them.
    cairo_move_to(cr, wx, 24);
    cairo_line_to(cr, wx, floorTop - 34);
    setColor(cr, pal::wood);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // a shelf with a lantern and a framed star on the left wall
    roundRect(cr, bx(250) - 130, by(690), 260, 16, 5);
    fillOutline(cr, pal::wood, 4, pal::brownDeep);
    drawLantern(cr, bx(190), by(760), 60, pal::gold);
    roundRect(cr, bx(300) - 34, by(760), 68, 64, 8);
    fillOutline(cr, pal::green, 4, pal::greenDeep);
    drawCrescent(cr, bx(300), by(728), 20, 10, pal::goldPale);
    drawBunting(cr, bx(860), bx(1150), 14, 26, 6);
    // skirting board and the wooden floor
    cairo_rectangle(cr, 0, floorTop, w, h - floorTop);
    fillVertical(cr, floorTop, h, hex(0xd99a5b), hex(0xb0733e));
    cairo_set_line_width(cr, 3);
    setColor(cr, hex(0x8a5a35).alpha(0.45));
    // Eleven lines split the floor into twelve equal boards. The count starts at 1 because a line
    // at floorTop would lie under the skirting board. All lines go into one path, and the single
    // stroke after the loop draws them.
    for (int i = 1; i < 12; ++i) {
        const double y = floorTop + i * (h - floorTop) / 12.0;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    cairo_stroke(cr);
    // Drawn after the floor, from floorTop - 6 to floorTop + 10, so it hides the seam between wall
    // and floor.
    roundRect(cr, 0, floorTop - 6, w, 16, 4);
    fillOutline(cr, hex(0xfff4dc), 3, pal::brown);
    // a big soft rug under the bag and the bucket
    ellipse(cr, bx(540), by(150), 380, 120);
    fillOutline(cr, hex(0x7fd4cf), 6, hex(0x2b8f8d));
    // Same centre as the outer ellipse but smaller, leaving a darker border 80 wide at the sides
    // and 34 wide above and below.
    ellipse(cr, bx(540), by(150), 300, 86);
    setColor(cr, hex(0xa9e4df));
    cairo_fill(cr);
    // Eight stars, 70 apart, in a zigzag: even ones sit 30 above the rug's middle line, odd ones
    // 30 below.
    for (int i = 0; i < 8; ++i)
        drawStarShape(cr, bx(300) + i * 70, by(150) + (i % 2 ? 30 : -30), 10, pal::white, 0);
}

// --- the containers --------------------------------------------------------------------------

// The bag's back: the straps, the back panel and the dark opening at its top.
void drawBagBack(cairo_t* cr, int w, int h) {
    // The same red is set again in drawBagFront, so change both together. The back uses only
    // darkened shades of it, so that it reads as lying behind the front.
    const RGB bag = hex(0xe0473a);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The strap's ends at y 62 are covered by the panel, which is painted next and starts at y 50.
    cairo_move_to(cr, w * 0.32, 62);
    cairo_curve_to(cr, w * 0.3, 14, w * 0.7, 14, w * 0.68, 62);
    setColor(cr, bag.darker());
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
    // The 12 pixel side margins and the bottom at h - 8 match the outline in drawBagFront; the two
    // pictures have the same size and must line up when laid over each other.
    roundRect(cr, 12, 50, w - 24, h - 58, 40);
    fillOutline(cr, bag.darker(0.8), 6, bag.darker(0.5));
    // The opening spans y 68 to 120. The front's upper edge sags to about y 114 in the middle, so
    // most of the dark stays visible and a thing placed between the two pictures seems to go down
    // into the bag.
    ellipse(cr, w / 2.0, 94, w / 2.0 - 28, 26);
    setColor(cr, hex(0x4a1a14));
    cairo_fill(cr);
}

// The bag's front: the body below the opening with a pocket, a buckle and a star badge.
void drawBagFront(cairo_t* cr, int w, int h) {
    const RGB bag = hex(0xe0473a);
    cairo_new_path(cr);
    cairo_move_to(cr, 12, 98);
    // Both control points are at y 120, but the curve only gets three quarters of the way there:
    // from 98 at the sides down to 114.5 in the middle.
    cairo_curve_to(cr, w * 0.3, 120, w * 0.7, 120, w - 12, 98);
    cairo_line_to(cr, w - 12, h - 40);
    cairo_curve_to(cr, w - 12, h - 6, w - 40, h - 8, w - 50, h - 8);
    cairo_line_to(cr, 50, h - 8);
    cairo_curve_to(cr, 40, h - 8, 12, h - 6, 12, h - 40);
    cairo_close_path(cr);
    fillOutline(cr, bag, 6, bag.darker(0.5));
    roundRect(cr, w * 0.2, h * 0.64, w * 0.6, h * 0.28, 20);
    fillOutline(cr, hex(0x2a7fd0), 5, hex(0x1a4f82));
    // The buckle has to straddle the pocket's top edge: at height 210 it covers y 126 to 150,
    // while the pocket begins at about 134.
    roundRect(cr, w / 2.0 - 18, h * 0.6, 36, 24, 6);
    fillOutline(cr, pal::gold, 4, pal::goldDeep);
    drawStarShape(cr, w / 2.0, h * 0.8, 16, pal::goldPale, 3);
    // Repeats the curve of the upper edge 14 pixels lower and starts 8 further in at each side, so
    // the light seam follows the opening. Change both curves together.
    cairo_move_to(cr, 20, 112);
    cairo_curve_to(cr, w * 0.3, 134, w * 0.7, 134, w - 20, 112);
    setColor(cr, pal::white.alpha(0.35));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

// Both bucket pictures place their rim by this value, so a change moves them together and they
// keep fitting over each other.
const double kRimY = 72;  // the bucket's rim line, picture y

// Only lays the path; the caller has to fill it. drawBucketFront repeats the same sides and bottom
// but with a sagging top edge, so a change of outline belongs in both places.
void bucketBody(cairo_t* cr, int w, int h) {
    cairo_new_path(cr);
    cairo_move_to(cr, 8, kRimY);
    cairo_line_to(cr, w - 8, kRimY);
    cairo_line_to(cr, w - 30, h - 18);
    cairo_curve_to(cr, w * 0.7, h - 4, w * 0.3, h - 4, 30, h - 18);
    cairo_close_path(cr);
}

// The bucket's back: the body with the inside of its far wall and the handle.
void drawBucketBack(cairo_t* cr, int w, int h) {
    const RGB blue = hex(0x2bb3b1);
    cairo_move_to(cr, 18, kRimY);
    // The control points lie above the picture, yet the handle stays inside it: the curve's top is
    // at (2 * 72 - 6 * 10) / 8 = 10.5.
    cairo_curve_to(cr, 18, -10, w - 18, -10, w - 18, kRimY);
    setColor(cr, pal::grey.darker(0.8));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    bucketBody(cr, w, h);
    fillOutline(cr, blue.darker(0.8), 6, blue.darker(0.5));
    // Centred on the rim, so the mouth spans y 48 to 96 and its upper half rises above the body as
    // the far edge. The front's rim sags to 91.5 in the middle and covers what is below.
    ellipse(cr, w / 2.0, kRimY, w / 2.0 - 10, 24);
    setColor(cr, blue.darker(0.45));
    cairo_fill(cr);
}

// The bucket's front: the body from the rim down and the near half of the rim.
void drawBucketFront(cairo_t* cr, int w, int h) {
    const RGB blue = hex(0x2bb3b1);
    cairo_new_path(cr);
    cairo_move_to(cr, 8, kRimY);
    cairo_curve_to(cr, w * 0.25, kRimY + 26, w * 0.75, kRimY + 26, w - 8, kRimY);
    cairo_line_to(cr, w - 30, h - 18);
    cairo_curve_to(cr, w * 0.7, h - 4, w * 0.3, h - 4, 30, h - 18);
    cairo_close_path(cr);
    fillOutline(cr, blue, 6, blue.darker(0.5));
    // The rim curve is laid a second time so that the light stroke follows it alone and not the
    // sides and bottom. It must stay equal to the curve that tops the body above.
    cairo_move_to(cr, 8, kRimY);
    cairo_curve_to(cr, w * 0.25, kRimY + 26, w * 0.75, kRimY + 26, w - 8, kRimY);
    setColor(cr, blue.lighter(0.5));
    cairo_set_line_width(cr, 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i)
        drawStarShape(cr, w * 0.3 + i * w * 0.2, h * 0.74 + (i % 2) * 10, 12, pal::goldPale, 3);
}

// --- the school things -------------------------------------------------------------------------

void drawBook(cairo_t* cr, int w, int h, RGB cover, bool spiral) {
    // With the origin moved to the picture's middle, the book turns about its own centre and is
    // laid out from -bw/2 to bw/2. The restore at the end undoes both the shift and the turn.
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_rotate(cr, -0.15);
    // The cover is smaller than the picture to leave room for the tilted corners: at 110 by 110 it
    // is 77 by about 90, and turned it reaches about 45 sideways and 50 up and down from the
    // centre, within the 55 there is.
    const double bw = w * 0.7, bh = h * 0.82;
    // The white pages are the cover's shape shifted by 6 and painted first, so only a strip at the
    // right and bottom shows.
    roundRect(cr, -bw / 2 + 6, -bh / 2 + 6, bw, bh, 8);
    fillOutline(cr, pal::white, 3, pal::grey);
    roundRect(cr, -bw / 2, -bh / 2, bw, bh, 8);
    fillOutline(cr, cover, 4, cover.darker(0.55));
    roundRect(cr, -bw / 2 + 14, -bh / 2 + 16, bw - 28, 22, 4);
    fillOutline(cr, pal::cream, 2, cover.darker(0.55));
    if (spiral) {
        for (int i = 0; i < 6; ++i) {
            // Six rings have five gaps, hence the division by 5; the first and last sit 10 from
            // the cover's ends. They are centred on the left edge, so half of each sticks out.
            ellipse(cr, -bw / 2, -bh / 2 + 10 + i * (bh - 20) / 5, 6, 4);
            setColor(cr, pal::grey.darker(0.7));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    } else {
        roundRect(cr, -bw / 2, -bh / 2, 12, bh, 4);
        setColor(cr, cover.darker(0.7));
        cairo_fill(cr);
    }
    drawStarShape(cr, 4, bh * 0.12, 16, pal::goldPale, 3);
    cairo_restore(cr);
}

// Laid out flat around the origin and then turned, which lifts the tip at the right. At width 130,
// L is 104: the shaft runs from -52 to about 31, the wooden cone from there to 52, and the eraser
// from -64 to -48, overlapping the shaft by 4. The turned eraser ends close to the picture's left
// edge, so a longer pencil needs a wider picture.
void drawPencil(cairo_t* cr, int w, int h, RGB body) {
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_rotate(cr, -0.35);
    const double L = w * 0.8, t = 22;
    roundRect(cr, -L / 2, -t / 2, L * 0.8, t, 4);
    fillOutline(cr, body, 3, body.darker(0.55));
    roundRect(cr, -L / 2 - 12, -t / 2, 16, t, 5);  // eraser end
    fillOutline(cr, pal::pink, 3, pal::pink.darker(0.6));
    cairo_move_to(cr, -L / 2 + L * 0.8, -t / 2);
    cairo_line_to(cr, L / 2, 0);
    cairo_line_to(cr, -L / 2 + L * 0.8, t / 2);
    cairo_close_path(cr);
    fillOutline(cr, hex(0xf2d3a0), 3, pal::brown);
    // Ten pixels before the tip the cone is still about 5 to each side of the axis, so a lead of 3
    // to each side stays within the wood.
    cairo_move_to(cr, L / 2 - 10, -3);
    cairo_line_to(cr, L / 2, 0);
    cairo_line_to(cr, L / 2 - 10, 3);
    cairo_close_path(cr);
    setColor(cr, pal::ink);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The scale has 13 marks over 12 equal gaps, starting and ending 8 from the ruler's ends. Even
// marks are 14 long and odd ones 8. They form one path with a single stroke, made before the
// restore so that they tilt with the ruler.
void drawRuler(cairo_t* cr, int w, int h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_rotate(cr, 0.2);
    const double L = w * 0.86, t = 34;
    roundRect(cr, -L / 2, -t / 2, L, t, 5);
    fillOutline(cr, hex(0xffd84a), 4, pal::goldDeep);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 2);
    for (int i = 0; i <= 12; ++i) {
        const double x = -L / 2 + 8 + i * (L - 16) / 12;
        cairo_move_to(cr, x, -t / 2);
        cairo_line_to(cr, x, -t / 2 + (i % 2 ? 8 : 14));
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawPencilCase(cairo_t* cr, int w, int h) {
    const RGB c = hex(0x8c5bc2);
    roundRect(cr, 8, h * 0.28, w - 16, h * 0.48, 22);
    fillOutline(cr, c, 4, c.darker(0.55));
    cairo_move_to(cr, 20, h * 0.4);
    cairo_line_to(cr, w - 20, h * 0.4);
    setColor(cr, pal::grey.lighter(0.3));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The puller comes after the zip line and covers its right end, which stops at w - 20.
    roundRect(cr, w - 30, h * 0.34, 14, 18, 4);
    fillOutline(cr, pal::gold, 2, pal::goldDeep);
    drawStarShape(cr, w * 0.4, h * 0.58, 12, pal::goldPale, 2);
    drawStarShape(cr, w * 0.62, h * 0.6, 9, pal::pink, 2);
}

void drawCrayonBox(cairo_t* cr, int w, int h) {
    const RGB tips[] = {pal::red, pal::gold, pal::green, hex(0x2a7fd0), pal::purple};
    // The crayons are painted before the box, which hides their lower ends. At height 100 the box
    // starts at y 38, so crayons starting at 8 or 14 show 30 or 24 pixels.
    for (int i = 0; i < 5; ++i) {
        const double x = 18 + i * (w - 36) / 5.0;
        roundRect(cr, x + 2, 8 + (i % 2) * 6, (w - 36) / 5.0 - 4, 50, 5);
        fillOutline(cr, tips[i], 3, tips[i].darker(0.55));
    }
    roundRect(cr, 10, h * 0.38, w - 20, h * 0.56, 8);
    fillOutline(cr, hex(0x2f9e6e), 4, pal::greenDeep);
    roundRect(cr, 22, h * 0.5, w - 44, h * 0.26, 8);
    fillOutline(cr, pal::goldPale, 3, pal::goldDeep);
    TextStyle st;
    st.size = 20;
    st.color = pal::red;
    // 0.63 is the middle of the label, which starts at 0.5 of the height and is 0.26 high; move
    // the text along with it.
    drawText(cr, "ABC", w / 2.0, h * 0.63, st);
}

void drawEraser(cairo_t* cr, int w, int h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_rotate(cr, -0.25);
    roundRect(cr, -w * 0.36, -h * 0.22, w * 0.72, h * 0.44, 10);
    fillOutline(cr, pal::white, 4, pal::grey);
    // The sleeve ends at 0.36 of the width, exactly where the white block ends, and leaves the
    // left 0.26 of the width bare.
    roundRect(cr, -w * 0.1, -h * 0.22, w * 0.46, h * 0.44, 6);
    fillOutline(cr, hex(0x2a7fd0), 4, hex(0x1a4f82));
    cairo_restore(cr);
}

void drawGlueStick(cairo_t* cr, int w, int h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_rotate(cr, 0.5);
    roundRect(cr, -18, -h * 0.38, 36, 26, 6);  // cap
    fillOutline(cr, pal::orange, 3, pal::orange.darker(0.55));
    // The tube starts 24 below the cap's top although the cap is 26 high; the overlap of 2 leaves
    // no gap between them.
    roundRect(cr, -20, -h * 0.38 + 24, 40, h * 0.6, 8);
    fillOutline(cr, pal::white, 3, pal::grey);
    roundRect(cr, -20, -h * 0.05, 40, 26, 2);
    setColor(cr, pal::orange);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Both triangles go into one path and run the same way round. The even-odd rule leaves the inner
// one empty as a see-through hole; under the winding rule it would be filled. The rule stays set
// in the context, so it is put back to winding at the end.
void drawSetSquare(cairo_t* cr, int w, int h) {
    cairo_move_to(cr, 12, h - 12);
    cairo_line_to(cr, w - 12, h - 12);
    cairo_line_to(cr, 12, 12);
    cairo_close_path(cr);
    cairo_move_to(cr, 34, h - 30);
    cairo_line_to(cr, w * 0.55, h - 30);
    cairo_line_to(cr, 34, h * 0.45);
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillOutline(cr, hex(0x7cc45a).alpha(0.95), 4, pal::greenDeep);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void drawSharpener(cairo_t* cr, int w, int h) {
    roundRect(cr, w * 0.22, h * 0.22, w * 0.56, h * 0.56, 12);
    fillOutline(cr, pal::pink, 4, pal::pink.darker(0.55));
    // At width 90 the hole ends at 49.8 and the blade starts at 50.4, so a larger hole would run
    // under the blade.
    ellipse(cr, w * 0.42, h * 0.5, 12, 12);
    fillOutline(cr, pal::ink, 2);
    roundRect(cr, w * 0.56, h * 0.3, 10, h * 0.4, 3);
    fillOutline(cr, pal::grey.lighter(0.4), 2, pal::grey.darker());
}

// --- the toys ------------------------------------------------------------------------------------

void drawTeddy(cairo_t* cr, int w, int h) {
    const RGB fur = hex(0xb57b45);
    const double cx = w / 2.0;
    // Ears and feet come first so that the head and the belly, painted later, cover their inner
    // edges. Here and below, s mirrors a part to the left (-1) and the right (1).
    for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, cx + s * w * 0.28, h * 0.14, 12, 12);
        fillOutline(cr, fur, 4, fur.darker(0.5));
        ellipse(cr, cx + s * w * 0.3, h * 0.86, 15, 11);
        fillOutline(cr, fur, 4, fur.darker(0.5));
    }
    ellipse(cr, cx, h * 0.68, w * 0.3, h * 0.24);
    fillOutline(cr, fur, 4, fur.darker(0.5));
    ellipse(cr, cx, h * 0.7, w * 0.16, h * 0.14);
    setColor(cr, fur.lighter(0.4));
    cairo_fill(cr);
    ellipse(cr, cx, h * 0.3, w * 0.28, h * 0.22);
    fillOutline(cr, fur, 4, fur.darker(0.5));
    ellipse(cr, cx, h * 0.36, 12, 9);
    setColor(cr, fur.lighter(0.5));
    cairo_fill(cr);
    for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, cx + s * 11, h * 0.26, 4, 5);
        setColor(cr, pal::ink);
        cairo_fill(cr);
    }
    ellipse(cr, cx, h * 0.34, 5, 3.5);
    setColor(cr, pal::ink);
    cairo_fill(cr);
    // The red band covers the place where head and belly meet: at height 120 it spans about y 56
    // to 64, and the head ends at about 62.
    roundRect(cr, cx - 16, h * 0.47, 32, 8, 4);
    setColor(cr, pal::red);
    cairo_fill(cr);
}

void drawToyCar(cairo_t* cr, int w, int h) {
    const RGB c = hex(0x2a7fd0);
    cairo_new_path(cr);
    cairo_move_to(cr, 10, h * 0.72);
    cairo_line_to(cr, 10, h * 0.5);
    cairo_line_to(cr, w * 0.28, h * 0.46);
    cairo_line_to(cr, w * 0.38, h * 0.24);
    cairo_line_to(cr, w * 0.7, h * 0.24);
    cairo_line_to(cr, w * 0.82, h * 0.46);
    cairo_line_to(cr, w - 10, h * 0.5);
    cairo_line_to(cr, w - 10, h * 0.72);
    cairo_close_path(cr);
    fillOutline(cr, c, 4, c.darker(0.5));
    roundRect(cr, w * 0.4, h * 0.29, w * 0.12, h * 0.15, 3);
    fillOutline(cr, pal::skyPale, 2, c.darker(0.5));
    roundRect(cr, w * 0.56, h * 0.29, w * 0.12, h * 0.15, 3);
    fillOutline(cr, pal::skyPale, 2, c.darker(0.5));
    // The wheels come after the body so that they cover its lower edge. Their radii are fixed
    // pixels, unlike the body, and do not grow with the picture.
    for (double x : {w * 0.27, w * 0.73}) {
        ellipse(cr, x, h * 0.74, 13, 13);
        fillOutline(cr, pal::ink, 3, hex(0x1b1b1b));
        ellipse(cr, x, h * 0.74, 5, 5);
        setColor(cr, pal::grey);
        cairo_fill(cr);
    }
}

void drawDuck(cairo_t* cr, int w, int h) {
    const RGB y = hex(0xffd84a);
    ellipse(cr, w * 0.46, h * 0.66, w * 0.38, h * 0.24);
    fillOutline(cr, y, 4, pal::goldDeep);
    // Head after body, so that the head's outline closes over the neck. The beak follows and
    // starts at 0.76 of the width, a little inside the head's right edge at 0.8, which leaves no
    // gap.
    ellipse(cr, w * 0.6, h * 0.32, w * 0.2, h * 0.2);
    fillOutline(cr, y, 4, pal::goldDeep);
    cairo_move_to(cr, w * 0.76, h * 0.32);
    cairo_line_to(cr, w * 0.96, h * 0.38);
    cairo_line_to(cr, w * 0.76, h * 0.44);
    cairo_close_path(cr);
    fillOutline(cr, pal::orange, 3, pal::orange.darker(0.55));
    ellipse(cr, w * 0.63, h * 0.28, 4, 5);
    setColor(cr, pal::ink);
    cairo_fill(cr);
    ellipse(cr, w * 0.38, h * 0.62, w * 0.16, h * 0.1);
    setColor(cr, y.darker(0.9));
    cairo_fill(cr);
}

void drawBlocks(cairo_t* cr, int w, int h) {
    // x and y are the block's upper left corner, c its colour and t the letter on it.
    struct B {
        double x, y;
        RGB c;
        const char* t;
    };
    const B blocks[] = {{6, h * 0.5, pal::red, "A"},
                        {w * 0.5, h * 0.5, hex(0x2a7fd0), "B"},
                        {w * 0.27, h * 0.06, pal::green, "C"}};
    // The side is taken from the width alone, so the stack fits only in a square picture: at 110
    // by 110 the side is 48.4, and the top block ends at 6.6 + 48.4 = 55, just where the lower row
    // begins.
    const double s = w * 0.44;
    for (const B& b : blocks) {
        roundRect(cr, b.x, b.y, s, s, 6);
        fillOutline(cr, b.c, 4, b.c.darker(0.5));
        TextStyle st;
        st.size = s * 0.6;
        st.color = pal::white;
        drawText(cr, b.t, b.x + s / 2, b.y + s / 2, st);
    }
}

// Parts are stacked by fixed offsets plus shares of the height. At height 120 the head spans y 14
// to 50, the trunk 52 to 97.6 and the legs 97.6 to 119.2. The legs start at 0.68 because the trunk
// starts at 0.3 and is 0.38 high; change these together. The antenna is painted first, so the head
// covers its foot.
void drawRobot(cairo_t* cr, int w, int h) {
    const RGB m = pal::grey.lighter(0.3);
    cairo_move_to(cr, w / 2.0, 16);
    cairo_line_to(cr, w / 2.0, 4);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    ellipse(cr, w / 2.0, 5, 5, 5);
    setColor(cr, pal::red);
    cairo_fill(cr);
    roundRect(cr, w * 0.28, 14, w * 0.44, h * 0.3, 8);
    fillOutline(cr, m, 4, pal::grey.darker());
    for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, w / 2.0 + s * 10, 14 + h * 0.13, 5, 5);
        setColor(cr, pal::teal);
        cairo_fill(cr);
    }
    roundRect(cr, w * 0.2, 16 + h * 0.3, w * 0.6, h * 0.38, 8);
    fillOutline(cr, pal::orange, 4, pal::orange.darker(0.5));
    ellipse(cr, w / 2.0, 16 + h * 0.48, 8, 8);
    fillOutline(cr, pal::goldPale, 2, pal::goldDeep);
    for (int s = -1; s <= 1; s += 2) {
        roundRect(cr, w / 2.0 + s * w * 0.14 - 8, 16 + h * 0.68, 16, h * 0.18, 4);
        fillOutline(cr, m, 3, pal::grey.darker());
        roundRect(cr, w / 2.0 + s * w * 0.36 - 7, 20 + h * 0.3, 14, h * 0.3, 6);
        fillOutline(cr, m, 3, pal::grey.darker());
    }
}

// The picture's size in pixels and the function that paints it. Many of the painters use fixed
// pixel offsets, so a new size needs a look at the painter too.
struct Thing {
    int w, h;
    DrawFn draw;
};

// The position in this list sets the number in the file name, so a new thing goes at the end;
// inserting or sorting would renumber those after it. The lambdas supply the extra colour and
// spiral arguments, which a DrawFn has no place for.
std::vector<Thing> things() {
    return {
        {100, 100, drawBeachBall},                                                               // 1 toy
        {110, 110, [](cairo_t* cr, int w, int h) { drawBook(cr, w, h, pal::green, false); }},    // 2
        {130, 80, [](cairo_t* cr, int w, int h) { drawPencil(cr, w, h, pal::gold); }},           // 3
        {140, 70, drawRuler},                                                                    // 4
        {100, 120, drawTeddy},                                                                   // 5 toy
        {130, 90, drawPencilCase},                                                               // 6
        {120, 80, drawToyCar},                                                                   // 7 toy
        {110, 100, drawCrayonBox},                                                               // 8
        {110, 110, [](cairo_t* cr, int w, int h) { drawBook(cr, w, h, hex(0x2a7fd0), true); }},  // 9
        {100, 80, drawEraser},                                                                   // 10
        {90, 110, drawGlueStick},                                                                // 11
        {110, 100, drawDuck},                                                                    // 12 toy
        {110, 110, drawBlocks},                                                                  // 13 toy
        {110, 100, drawSetSquare},                                                               // 14
        {90, 90, drawSharpener},                                                                 // 15
        {100, 120, drawRobot},                                                                   // 16 toy
    };
}

}  // namespace

// Registers each picture with its file name, size and painter. Back and front of a container are
// registered at the same size, since their painters rely on shared coordinates to line up.
PICTURE_GROUP(SceneBermain05) {
    reg.frame("SceneBermain05/BackgroundBermain05.png", 1366, 768, drawRoom);
    reg.frame("SceneBermain05/TasSekolah.png", 230, 210, drawBagBack);
    reg.frame("SceneBermain05/TasSekolahDepan.png", 230, 210, drawBagFront);
    reg.frame("SceneBermain05/Ember.png", 210, 170, drawBucketBack);
    reg.frame("SceneBermain05/EmberDepan.png", 210, 170, drawBucketFront);
    const auto all = things();
    // The index starts at 0 and the file names at 1: the beach ball at index 0 becomes Benda1.png
    // and the robot at index 15 Benda16.png.
    for (size_t i = 0; i < all.size(); ++i)
        reg.frame("SceneBermain05/Benda" + std::to_string(i + 1) + ".png", all[i].w, all[i].h, all[i].draw);
}
