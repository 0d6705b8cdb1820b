// Fruit-picking game: grandfather's garden under a morning sky, grandfather in three parts (body,
// head content or cross, the arm pointing at his basket), the two children glad or sad, the
// basket and the rubbish bin (each with a front picture that hides what falls in), and four fruits.

#include <cmath>
#include <string>
#include <vector>

#include "Kit.h"
#include "Shared.h"

using namespace pic;

namespace {

// The sky strip behind the garden (placed at design y 640, scale 1.05).
void drawSky(cairo_t* cr, int w, int h) {
    // The path left by the rectangle is the area that the gradient fills. The sun goes on
    // afterwards, so it covers the sky and not the other way round.
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, hex(0x6cc3f0), pal::skyPale);
    // The sun is two discs on one centre: a half-transparent one of radius 46 as the glow, then a
    // solid one of radius 34. On the 1366 by 260 strip the centre is near (1120, 83). Move both
    // together, or the glow goes lopsided.
    ellipse(cr, w * 0.82, h * 0.32, 46, 46);
    setColor(cr, pal::goldPale.alpha(0.5));
    cairo_fill(cr);
    ellipse(cr, w * 0.82, h * 0.32, 34, 34);
    setColor(cr, pal::goldPale);
    cairo_fill(cr);
}

// Draws a plain tree, then hangs six fruits on it, so the fruits must come second. Every distance
// is a share of `h`, so trees of different heights keep the same look.
void drawMangoTree(cairo_t* cr, double cx, double base, double h, RGB fruit) {
    drawTree(cr, cx, base, h, hex(0x4fae4a));
    for (int i = 0; i < 6; ++i) {
        // Steps of 1.05 radians are about 60 degrees, so six fruits go once round an oval. For h =
        // 230 the oval is centred 156 above the base and reaches about 51 sideways and 37 up and
        // down.
        const double a = i * 1.05;
        ellipse(cr, cx + std::cos(a) * h * 0.22, base - h * 0.68 + std::sin(a) * h * 0.16, h * 0.03,
                h * 0.036);
        fillOutline(cr, fruit, 2, fruit.darker(0.6));
    }
}

// The garden: hills and fruit trees on the horizon, a fence, the lawn and flowers. Transparent
// above the hills, where the sky shows.
void drawGarden(cairo_t* cr, int w, int h) {
    // far hills
    cairo_move_to(cr, 0, by(560));
    cairo_curve_to(cr, w * 0.2, by(640), w * 0.35, by(600), w * 0.5, by(575));
    cairo_curve_to(cr, w * 0.65, by(550), w * 0.8, by(650), w, by(580));
    // The hills close at design y 400, below the lawn's top edge at 530. The lawn painted later
    // hides their flat base, and no gap can open between the two.
    cairo_line_to(cr, w, by(400));
    cairo_line_to(cr, 0, by(400));
    cairo_close_path(cr);
    fillOutline(cr, hex(0x9bd67a), 0);
    // trees along the back
    drawMangoTree(cr, bx(40), by(520), 230, pal::orange);
    drawMangoTree(cr, bx(480), by(540), 200, pal::red);
    drawMangoTree(cr, bx(860), by(535), 240, pal::gold);
    drawMangoTree(cr, bx(1120), by(520), 210, pal::orange);
    drawMangoTree(cr, bx(-130), by(530), 200, pal::red);
    // the lawn
    cairo_rectangle(cr, 0, by(530), w, h - by(530));
    // The gradient starts at the lawn's own top edge, so the full colour range is used on the
    // grass. The lawn also covers the feet of the trees that stand below design y 530.
    fillVertical(cr, by(530), h, hex(0x86c95a), hex(0x5fae45));
    // a low fence behind the lawn
    for (int i = 0; i < 40; ++i) {
        // Pickets are 22 wide on a step of 36, leaving gaps of 14. The last starts at 10 + 39 * 36
        // = 1414, past the 1366 width, so the fence reaches the right edge. A much wider picture
        // would need more than 40.
        const double x = 10 + i * 36;
        roundRect(cr, x, by(560), 22, 70, 6);
        fillOutline(cr, hex(0xfff4dc), 3, pal::brown);
    }
    // The two rails are drawn after the pickets and so run across the front of them.
    for (double y : {by(545), by(510)}) {
        roundRect(cr, 0, y, w, 10, 4);
        fillOutline(cr, hex(0xf2dcb0), 3, pal::brown);
    }
    // grass tufts and flowers
    unsigned seed = 7;
    // A small generator with a fixed seed, so the same garden comes out on each run. Unsigned
    // arithmetic wraps by definition, and the result lies from 0 to 1 with both ends included.
    // Tufts and flowers draw from the same sequence: changing the number of tufts, or the calls
    // made for each, moves every flower too.
    auto rnd = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 16) & 0x7fff) / 32767.0;
    };
    for (int i = 0; i < 60; ++i) {
        // The order of the two calls matters: x takes the first number and y the next. The 60
        // tufts use up 120 numbers before the flowers begin.
        const double x = rnd() * w, y = by(480) + rnd() * (h - by(480));
        // Two blades, 14 and 16 high, on a base 16 wide. The path is left open because cairo
        // closes it when filling.
        cairo_move_to(cr, x - 8, y);
        cairo_line_to(cr, x - 3, y - 14);
        cairo_line_to(cr, x, y);
        cairo_line_to(cr, x + 4, y - 16);
        cairo_line_to(cr, x + 8, y);
        setColor(cr, hex(0x4f9a3a));
        cairo_fill(cr);
    }
    const RGB petals[] = {pal::pink, pal::white, pal::gold, pal::purple};
    for (int i = 0; i < 26; ++i) {
        // The factor 0.95 keeps flower centres out of the lowest twentieth of the band, away from
        // the picture's bottom edge.
        const double x = rnd() * w, y = by(470) + rnd() * (h - by(470)) * 0.95;
        const RGB c = petals[i % 4];
        for (int k = 0; k < 5; ++k) {
            // 1.2566 is a fifth of a full turn, which spaces the five petals evenly.
            const double a = k * 1.2566;
            ellipse(cr, x + std::cos(a) * 6, y + std::sin(a) * 6, 5, 5);
            setColor(cr, c);
            cairo_fill(cr);
        }
        // The centre comes last, so it covers the place where the petals meet.
        ellipse(cr, x, y, 4, 4);
        setColor(cr, pal::goldDeep);
        cairo_fill(cr);
    }
    // a stone path toward the basket
    for (int i = 0; i < 6; ++i) {
        // Each stone lies 35 further right and 50 lower in design units, from (430, 300) for the
        // first to (605, 50) for the sixth.
        ellipse(cr, bx(430 + i * 35), by(300 - i * 50), 34, 14);
        fillOutline(cr, hex(0xd8cfc0), 3, hex(0xa89a86));
    }
}

void drawCloudPicture(cairo_t* cr, int w, int h) {
    drawCloud(cr, w / 2.0, h / 2.0 + 6, w * 0.92, pal::white);
}

// --- grandfather ---------------------------------------------------------------------------------

// His body stands with the feet near the bottom of the picture and the neck top at `kNeckY`.
constexpr double kNeckY = 105, kFeetY = 294;
// Gives the factor from body units to pixels that makes the stretch from feet to neck top exactly
// 294 - 105 = 189 pixels. Body, head and arm all take their scale from here, so the three pictures
// still fit together when his proportions change.
double grandpaScale() {
    const BodyGeo g = bodyGeometry(grandpa());
    return (kFeetY - kNeckY) / (g.headY - g.headR * 0.85);
}

void drawGrandpaBody(cairo_t* cr, int w, int h) {
    Person p = grandpa();
    Pose pose;
    // The body is drawn without arms: one is added by hand in this picture, and the other is a
    // separate picture that can be shown on its own.
    pose.arms = false;
    const double s = grandpaScale();
    const BodyGeo g = bodyGeometry(p);
    // the arm that hangs, on the left; the other is its own picture
    drawArm(cr, w / 2.0 - (g.topW * 0.5 - 4) * s, kFeetY - (g.shoulderY - 14) * s, s, p, 12, 10, false);
    // the neck, reaching up under his beard so the head never floats
    strokeCapsule(cr, w / 2.0, kNeckY - 26, w / 2.0, kNeckY + 14, g.headR * 0.55 * s, p.skin);
    // Comes after the hanging arm and the neck, so the body covers the arm's shoulder end and the
    // lower end of the neck.
    drawBody(cr, w / 2.0, kNeckY, s, p, pose);
    // his walking stick beside him
    cairo_move_to(cr, w / 2.0 - g.topW * 0.62 * s, kFeetY - (g.shoulderY - g.armLen - 6) * s);
    // The stick starts just below the hanging hand, at shoulder height less the arm's length and 6
    // more, and leans 6 pixels outward to end level with the feet.
    cairo_line_to(cr, w / 2.0 - g.topW * 0.62 * s - 6, kFeetY);
    setColor(cr, pal::brownDeep);
    cairo_set_line_width(cr, 9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// The head: its chin at the bottom of the picture, centred over the body (the scene anchors the
// picture at 0.7 of its width, 42 right of the body's centre).
void drawGrandpaHead(cairo_t* cr, int w, int h, bool cross) {
    Pose pose;
    pose.eyes = cross ? Eyes::Sad : Eyes::Happy;
    pose.mouth = cross ? Mouth::Sad : Mouth::Smile;
    pose.blush = !cross;
    const double s = grandpaScale() * 54.0 / 62.0 * 1.25;  // a big friendly head, as the children's
    // The centre sits 62 scaled units and 4 pixels above the bottom edge, so a larger `s` makes
    // the head grow upward while the chin stays put. In the 170 wide picture the centre is at x =
    // 119 - 42 = 77.
    drawHead(cr, w * 0.7 - 42, h - 62 * s - 4, s, grandpa(), pose);
    if (cross) {  // frowning brows
        // These repeat the centre passed to `drawHead` and must change with it, or the brows slide
        // off the face.
        const double cx = w * 0.7 - 42, cy = h - 62 * s - 4;
        for (int k = -1; k <= 1; k += 2) {
            // `k` mirrors one brow into two. The outer end is 26 units above the centre and the
            // inner end only 16, so both slope down toward the nose.
            cairo_move_to(cr, cx + k * 34 * s, cy - 26 * s);
            cairo_line_to(cr, cx + k * 12 * s, cy - 16 * s);
        }
        setColor(cr, pal::ink);
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

// The arm from his right shoulder, held out toward the basket. The picture's anchor (0.2, 0) lies at
// design (200, 422); the body's picture (200 x 300) is centred at (227, 417), and the arm starts at
// that body's right shoulder.
void drawGrandpaArm(cairo_t* cr, int w, int h) {
    // Design y grows upward and picture y downward, which is why the top is the anchor's 422 plus
    // the height. For the 210 by 90 picture the top left is (158, 512).
    const double ox = 200 - 0.2 * w, oy = 422 + h;  // design position of the picture's top left
    const BodyGeo g = bodyGeometry(grandpa());
    const double s = grandpaScale();
    // Mirrors the hanging arm in `drawGrandpaBody`: the same inset of 4 and drop of 14, on the
    // other side of the centre. Change those numbers in both places.
    const double shoulderX = 227 + (g.topW * 0.5 - 4) * s;
    // 417 + 150 is the top of the body's picture in design units, and the bracket is how far the
    // shoulder lies below it. A shoulder 120 pixels down is at 567 - 120 = 447, which the next
    // line turns into 512 - 447 = 65 from the top here.
    const double shoulderY = 417 + 150 - (kFeetY - (g.shoulderY - 14) * s);
    drawArm(cr, shoulderX - ox, oy - shoulderY, s, grandpa(), 98, 6, true);
}

// --- the children ------------------------------------------------------------------------------

void drawChild(cairo_t* cr, int w, int h, const Person& p, bool glad) {
    Pose pose;
    if (glad) {
        pose.eyes = Eyes::Happy;
        pose.mouth = Mouth::Grin;
        pose.armL = pose.armR = 150;
    } else {
        pose.eyes = Eyes::Sad;
        pose.mouth = Mouth::Sad;
        pose.armL = pose.armR = 25;
        pose.elbowL = pose.elbowR = 60;
        // The sad children lean opposite ways, the brother by -6 and the sister by 6.
        pose.tilt = p.who == Who::Brother ? -6 : 6;
    }
    // Fits each child to the picture by their own height plus 30 units of headroom. With the feet
    // 6 pixels above the bottom, that headroom ends 8 pixels below the top, which accounts for the
    // 14.
    const double s = (h - 14) / (personHeight(p) + 30);
    drawPerson(cr, w / 2.0, h - 6, s, p, pose);
}

// --- the containers ------------------------------------------------------------------------------

void drawBasketBack(cairo_t* cr, int w, int h) {
    const RGB cane = hex(0xd9a55b);
    cairo_move_to(cr, 28, 60);  // handle
    cairo_curve_to(cr, 40, -20, w - 40, -20, w - 28, 60);
    setColor(cr, cane.darker(0.6));
    cairo_set_line_width(cr, 16);
    // Keeps the path, so the lighter, thinner stroke follows the same curve and leaves a dark edge
    // of 3.5 pixels on each side.
    cairo_stroke_preserve(cr);
    setColor(cr, cane);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    // The opening is drawn after the handle to cover its two ends. It spans x 10 to w - 10 at y
    // 66, the same corners where `drawBasketFront` begins, so the two pictures line up only while
    // they share one size.
    ellipse(cr, w / 2.0, 66, w / 2.0 - 10, 22);
    fillOutline(cr, cane.darker(0.5), 5, cane.darker(0.4));
}

void drawBasketFront(cairo_t* cr, int w, int h) {
    const RGB cane = hex(0xd9a55b);
    cairo_new_path(cr);
    cairo_move_to(cr, 10, 66);
    // The upper edge sags to about y 85, so the opening of the back picture stays visible above it
    // and fruit disappears only behind the cane.
    cairo_curve_to(cr, w * 0.3, 92, w * 0.7, 92, w - 10, 66);
    cairo_curve_to(cr, w - 16, h - 20, w - 40, h - 6, w / 2.0, h - 6);
    cairo_curve_to(cr, 40, h - 6, 16, h - 20, 10, 66);
    cairo_close_path(cr);
    fillOutline(cr, cane, 6, cane.darker(0.45));
    // weave
    cairo_save(cr);
    cairo_new_path(cr);
    // The same outline again, now as a clip that keeps the weave inside the basket. It must match
    // the shape filled above. The save and restore around it drop the clip afterwards.
    cairo_move_to(cr, 10, 66);
    cairo_curve_to(cr, w * 0.3, 92, w * 0.7, 92, w - 10, 66);
    cairo_curve_to(cr, w - 16, h - 20, w - 40, h - 6, w / 2.0, h - 6);
    cairo_curve_to(cr, 40, h - 6, 16, h - 20, 10, 66);
    cairo_clip(cr);
    setColor(cr, cane.darker(0.7));
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 5; ++i) {
        const double y = 92 + i * 14;
        cairo_move_to(cr, 0, y);
        cairo_curve_to(cr, w * 0.3, y + 12, w * 0.7, y + 12, w, y);
    }
    for (int i = 0; i < 12; ++i) {
        // The stakes lean inward: at a width of 220 they spread from x 14 to 206 at the top but
        // only from 40 to 180 at the bottom.
        cairo_move_to(cr, 14 + i * (w - 28) / 11.0, 70);
        cairo_line_to(cr, w / 2.0 + (i - 5.5) * (w - 80) / 11.0, h);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // The rim is stroked after the clip is gone, so its full width of 12 shows and covers the
    // upper ends of the stakes.
    cairo_move_to(cr, 10, 66);
    cairo_curve_to(cr, w * 0.3, 92, w * 0.7, 92, w - 10, 66);
    setColor(cr, cane.lighter(0.4));
    cairo_set_line_width(cr, 12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Shared by the bin and its front band, so the band blends into the body behind it.
const RGB kBin = hex(0x3d8f5a);

// The bin's body with its lid shut or flipped open.
void drawBin(cairo_t* cr, int w, int h, bool open) {
    const double top = 60;
    cairo_new_path(cr);
    cairo_move_to(cr, 12, top);
    cairo_line_to(cr, w - 12, top);
    cairo_line_to(cr, w - 22, h - 8);
    cairo_line_to(cr, 22, h - 8);
    cairo_close_path(cr);
    fillOutline(cr, kBin, 6, kBin.darker(0.5));
    for (int i = 1; i < 4; ++i) {
        // The ribs start 70 below the rim, the depth at which the band of `drawBinFront` ends, so
        // the band does not cover them.
        cairo_move_to(cr, 12 + i * (w - 24) / 4.0, top + 70);
        cairo_line_to(cr, 18 + i * (w - 36) / 4.0, h - 18);
    }
    setColor(cr, kBin.darker(0.7));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    if (open) {
        ellipse(cr, w / 2.0, top, w / 2.0 - 14, 10);
        setColor(cr, hex(0x1b2b20));
        cairo_fill(cr);
        cairo_save(cr);  // lid tipped up on its hinge at the right
        // Moving the origin to the hinge first makes the turn pivot there. The lid is laid out to
        // the left of it, so the positive angle lifts the free end, by about 44 pixels at a width
        // of 140. That nearly uses up the 60 pixels above the rim.
        cairo_translate(cr, w - 10, top - 2);
        cairo_rotate(cr, 0.38);
        roundRect(cr, -(w - 20), -14, w - 20, 16, 6);
        fillOutline(cr, kBin.lighter(0.2), 5, kBin.darker(0.5));
        cairo_restore(cr);
    } else {
        // The shut lid reaches 2 pixels below the rim, and the handle 2 pixels into the lid, so no
        // gap shows between them.
        roundRect(cr, 4, top - 16, w - 8, 18, 7);
        fillOutline(cr, kBin.lighter(0.2), 5, kBin.darker(0.5));
        roundRect(cr, w / 2.0 - 18, top - 28, 36, 14, 6);
        fillOutline(cr, kBin.lighter(0.2), 4, kBin.darker(0.5));
    }
}

// The bin's front band: its top rim and the recycling mark, over whatever falls in. The lower part
// of the picture is left clear so the grass by the bin shows over the bin's foot.
void drawBinFront(cairo_t* cr, int w, int h) {
    const double top = 30;  // design 385 + 85 - 30 = 440: the bin's rim
    cairo_new_path(cr);
    cairo_move_to(cr, 12, top);
    cairo_line_to(cr, w - 12, top);
    cairo_line_to(cr, w - 14.5, top + 70);
    cairo_line_to(cr, 14.5, top + 70);
    cairo_close_path(cr);
    fillOutline(cr, kBin, 0);
    // Only the rim and the two sides get lines. The lower edge has none, so no seam crosses the
    // bin where the band ends.
    cairo_move_to(cr, 12, top);
    cairo_line_to(cr, w - 12, top);
    setColor(cr, kBin.lighter(0.3));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, s < 0 ? 12 : w - 12, top);
        cairo_line_to(cr, s < 0 ? 14.5 : w - 14.5, top + 70);
    }
    setColor(cr, kBin.darker(0.5));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // the mark: three arrows chasing round
    const double cx = w / 2.0, cy = top + 42;
    for (int i = 0; i < 3; ++i) {
        const double a = i * 2.094 - 1.57;
        // The starts are a third of a turn apart, beginning at the top, and each arc covers 1.4 of
        // those 2.094 radians, leaving a gap. Stroking inside the loop matters: it clears the
        // path, and otherwise cairo would join each arc to the next with a straight line.
        cairo_arc(cr, cx, cy, 16, a + 0.3, a + 1.7);
        setColor(cr, pal::white);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
}

void drawBinGrass(cairo_t* cr, int w, int h) {
    for (int i = 0; i < 9; ++i) {
        // Tip heights cycle through 8, 18 and 28 from the top, and the tips lean left and right in
        // turn. At a width of 130 the blades stand 13.75 apart but are 24 wide, so they overlap
        // into a clump.
        const double x = 10 + i * (w - 20) / 8.0, tip = 8 + (i % 3) * 10;
        cairo_move_to(cr, x - 12, h - 4);
        const double tx = x + (i % 2 ? 6 : -6);
        cairo_curve_to(cr, x - 4, h / 2.0, x - 4, h / 2.0, tx, tip);
        cairo_curve_to(cr, x + 2, h / 2.0, x + 2, h / 2.0, x + 12, h - 4);
        cairo_close_path(cr);
        fillOutline(cr, i % 2 ? hex(0x5fae45) : hex(0x4f9a3a), 2, hex(0x2f6e2a));
    }
}

// --- fruits --------------------------------------------------------------------------------------

void drawLeaf(cairo_t* cr, double x, double y, double r, double rot) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rot);
    // The ellipse is centred at `r`, so its end touches the origin. The leaf therefore turns about
    // its stalk end at (x, y), and a negative `rot` points it upward.
    ellipse(cr, r, 0, r, r * 0.45);
    fillOutline(cr, pal::greenLeaf, 3, pal::greenDeep);
    cairo_restore(cr);
}

void drawGrapes(cairo_t* cr, int w, int h) {
    const RGB c = hex(0x8c5bc2);
    cairo_move_to(cr, w / 2.0, 8);
    cairo_line_to(cr, w / 2.0, 24);
    setColor(cr, pal::brown);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    drawLeaf(cr, w / 2.0, 18, 16, -0.5);
    const int rows[] = {4, 3, 3, 2, 1};
    const double r = w * 0.1;
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < rows[j]; ++i) {
            // Centres each row: four grapes get offsets -1.5, -0.5, 0.5 and 1.5. The 2.0 is
            // needed, since whole-number division would shift the row of four by half a step.
            // Steps of 1.8 and 1.55 radii are less than a grape's width, so neighbours overlap
            // without holes.
            const double x = w / 2.0 + (i - (rows[j] - 1) / 2.0) * r * 1.8, y = 34 + j * r * 1.55;
            ellipse(cr, x, y, r, r);
            fillOutline(cr, c, 3, c.darker(0.5));
            ellipse(cr, x - r * 0.35, y - r * 0.35, r * 0.25, r * 0.2);
            setColor(cr, pal::white.alpha(0.6));
            cairo_fill(cr);
        }
}

void drawRoundFruit(cairo_t* cr, int w, int h, RGB c, bool dimples) {
    // The radius follows from the width alone, so the picture must be tall enough for it. At 90 by
    // 95 the radius is 35 and the fruit ends near y 86.
    const double cx = w / 2.0, cy = h / 2.0 + 6, r = w / 2.0 - 10;
    ellipse(cr, cx, cy, r, r * 0.92);
    fillOutline(cr, c, 4, c.darker(0.55));
    if (dimples) {
        for (int i = 0; i < 7; ++i) {
            // `i % 4` and the whole-number `i / 4` lay the seven dots out as a row of four and a
            // row of three.
            ellipse(cr, cx - r * 0.4 + (i % 4) * r * 0.28, cy + (i / 4) * r * 0.35, 2, 2);
            setColor(cr, c.darker(0.75));
            cairo_fill(cr);
        }
    }
    ellipse(cr, cx - r * 0.4, cy - r * 0.35, r * 0.22, r * 0.14);
    setColor(cr, pal::white.alpha(0.6));
    cairo_fill(cr);
    // The stalk starts inside the fruit, at 0.85 of the radius against an upper edge at 0.92, so
    // it looks rooted.
    cairo_move_to(cr, cx, cy - r * 0.85);
    cairo_line_to(cr, cx + 3, cy - r * 1.15);
    setColor(cr, pal::brown);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    drawLeaf(cr, cx + 3, cy - r * 1.05, 13, -0.4);
}

void drawMango(cairo_t* cr, int w, int h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0 + 4);
    cairo_rotate(cr, -0.5);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -h * 0.36);
    cairo_curve_to(cr, w * 0.42, -h * 0.36, w * 0.38, h * 0.34, 0, h * 0.36);
    cairo_curve_to(cr, -w * 0.34, h * 0.36, -w * 0.3, -h * 0.36, 0, -h * 0.36);
    cairo_close_path(cr);
    // The gradient is set while the turn is in force, so its colours run across the tilted fruit
    // and not straight across the picture.
    cairo_pattern_t* g = cairo_pattern_create_linear(-w * 0.3, 0, w * 0.3, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.75, 0.25);
    cairo_pattern_add_color_stop_rgb(g, 0.55, 0.97, 0.75, 0.2);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.5, 0.2);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // Releases only this function's reference; the context holds its own while the pattern is its
    // source.
    cairo_pattern_destroy(g);
    setColor(cr, hex(0x9a5a16));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    ellipse(cr, w * 0.1, -h * 0.15, w * 0.06, h * 0.1);
    setColor(cr, pal::white.alpha(0.5));
    cairo_fill(cr);
    cairo_restore(cr);
    // After the restore, so the leaf is placed in plain picture coordinates. Changing the fruit's
    // angle does not carry the leaf along.
    drawLeaf(cr, w * 0.46, 16, 14, -0.9);
}

}  // namespace

PICTURE_GROUP(SceneBermain07) {
    reg.frame("SceneBermain07/BackgroundBermain07Langit.png", 1366, 260, drawSky);
    reg.frame("SceneBermain07/BackgroundBermain07.png", 1366, 768, drawGarden);
    reg.frame("SceneBermain07/Awan.png", 200, 100, drawCloudPicture);
    // `drawGrandpaArm` has this size written into its sums, as the 150 for half the height, so a
    // new height here needs a change there.
    reg.frame("SceneBermain07/KakekBadan.png", 200, 300, drawGrandpaBody);
    // The name ending in 2 is the content face and the one ending in 1 the cross face; do not sort
    // them by number.
    reg.frame("SceneBermain07/AniKakekKepalaBermain072.png", 170, 180,
              [](cairo_t* cr, int w, int h) { drawGrandpaHead(cr, w, h, false); });
    reg.frame("SceneBermain07/AniKakekKepalaBermain071.png", 170, 180,
              [](cairo_t* cr, int w, int h) { drawGrandpaHead(cr, w, h, true); });
    reg.frame("SceneBermain07/KakekTangan.png", 210, 90, drawGrandpaArm);
    reg.frame("SceneBermain07/KarakterAdikCowokBenarBermain07.png", 150, 250,
              [](cairo_t* cr, int w, int h) { drawChild(cr, w, h, brother(), true); });
    reg.frame("SceneBermain07/KarakterAdikCowokBermain07.png", 150, 250,
              [](cairo_t* cr, int w, int h) { drawChild(cr, w, h, brother(), false); });
    reg.frame("SceneBermain07/KarakterKakakCewekBenarBermain07.png", 150, 270,
              [](cairo_t* cr, int w, int h) { drawChild(cr, w, h, sister(), true); });
    reg.frame("SceneBermain07/KarakterKakakCewekBermain07.png", 150, 270,
              [](cairo_t* cr, int w, int h) { drawChild(cr, w, h, sister(), false); });
    reg.frame("SceneBermain07/Keranjang.png", 220, 150, drawBasketBack);
    reg.frame("SceneBermain07/KeranjangDepan.png", 220, 150, drawBasketFront);
    reg.frame("SceneBermain07/AniTempatSampah1.png", 140, 190,
              [](cairo_t* cr, int w, int h) { drawBin(cr, w, h, false); });
    reg.frame("SceneBermain07/AniTempatSampah2.png", 140, 190,
              [](cairo_t* cr, int w, int h) { drawBin(cr, w, h, true); });
    reg.frame("SceneBermain07/TempatSampahDepan.png", 140, 170, drawBinFront);
    reg.frame("SceneBermain07/RumputTempatSampah.png", 130, 70, drawBinGrass);
    reg.frame("SceneBermain07/Anggur.png", 90, 110, drawGrapes);
    reg.frame("SceneBermain07/Apel.png", 90, 95,
              [](cairo_t* cr, int w, int h) { drawRoundFruit(cr, w, h, pal::red, false); });
    reg.frame("SceneBermain07/Jeruk.png", 90, 95,
              [](cairo_t* cr, int w, int h) { drawRoundFruit(cr, w, h, pal::orange, true); });
    reg.frame("SceneBermain07/Mangga.png", 95, 105, drawMango);
}
