// Breaking-fast prayer game: the dining room at sunset, four children at the table with their
// hands raised (body, head and hands as separate pictures), the table with the iftar food in
// front of them, and the text of the prayer on its panel.

#include <cmath>

#include "Kit.h"
#include "PrayerGame.h"
#include "Shared.h"

using namespace pic;

namespace {

// The frame reaches 16 beyond the glass on each side. Everything seen through the glass is drawn
// first under a clip, then the bar and the crescent go on top of it.
void drawSunsetWindow(cairo_t* cr, double cx, double top, double ww, double wh) {
    roundRect(cr, cx - ww / 2 - 16, top - 16, ww + 32, wh + 32, 22);
    fillOutline(cr, pal::wood, 6, pal::brownDeep);
    cairo_save(cr);
    roundRect(cr, cx - ww / 2, top, ww, wh, 14);
    cairo_clip(cr);
    // cairo_clip uses up the path it was given, so the pane has to be laid out again before the
    // sky can be filled.
    cairo_rectangle(cr, cx - ww / 2, top, ww, wh);
    fillVertical(cr, top, top + wh, hex(0x6a5acd), hex(0xffb15e));
    // With the 230-high pane used here, the sun spans about 143 to 235 below the top. The ground
    // strip, drawn later, hides it from 206 down, and the clip cuts off the rest.
    ellipse(cr, cx + ww * 0.2, top + wh * 0.82, 46, 46);  // the sun going down
    setColor(cr, hex(0xffe08a));
    cairo_fill(cr);
    drawMosque(cr, cx - ww * 0.18, top + wh + 4, 190, hex(0x5a3f7a), hex(0x4a3168));
    cairo_rectangle(cr, cx - ww / 2, top + wh - 24, ww, 24);
    setColor(cr, hex(0x4a3168));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_move_to(cr, cx, top);
    cairo_line_to(cr, cx, top + wh);
    setColor(cr, pal::wood);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    drawCrescent(cr, cx - ww * 0.3, top + 40, 18, 10, pal::goldPale);
}

void drawWallClock(cairo_t* cr, double cx, double cy, double r) {
    ellipse(cr, cx, cy, r, r);
    fillOutline(cr, pal::green, 6);
    ellipse(cr, cx, cy, r * 0.8, r * 0.8);
    fillOutline(cr, pal::cream, 3, pal::brownDeep);
    for (int i = 0; i < 12; ++i) {
        double a = i * 3.14159265 / 6;
        ellipse(cr, cx + std::cos(a) * r * 0.66, cy + std::sin(a) * r * 0.66, 3, 3);
        setColor(cr, pal::ink);
        cairo_fill(cr);
    }
    // six o'clock: the time to break the fast
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Picture y grows downwards, so the longer hand points up to twelve and the shorter one down
    // to six. Both are parts of one path and share a single stroke.
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - r * 0.6);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy + r * 0.42);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

// Painted from back to front. Design heights count upwards: the frame's inner panel starts at 628,
// which is 12 below its outer edge at 640.
void drawDiningRoom(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, hex(0xffe2b8), hex(0xf5c58a));
    // Stripes are 40 wide and start every 100, so the fourteenth begins at 1330 and runs just past
    // the right edge of the 1366-wide picture.
    for (int i = 0; i < 14; ++i) {  // soft vertical stripes on the wallpaper
        cairo_rectangle(cr, i * 100 + 30, 0, 40, h);
        setColor(cr, pal::white.alpha(0.16));
        cairo_fill(cr);
    }
    drawSunsetWindow(cr, bx(507), by(670), 250, 230);
    // The sign s mirrors one outline to both sides. The inner edge starts 140 from the window's
    // centre and ends 120 from it, so the foot of the curtain overlaps the 125-wide half pane by
    // 5.
    for (int s = -1; s <= 1; s += 2) {  // curtains
        double x = bx(507) + s * 150;
        cairo_move_to(cr, x - s * 10, by(700));
        cairo_curve_to(cr, x - s * 40, by(600), x + s * 10, by(520), x - s * 30, by(420));
        cairo_line_to(cr, x + s * 45, by(420));
        cairo_line_to(cr, x + s * 45, by(700));
        cairo_close_path(cr);
        fillOutline(cr, hex(0xc2456e), 4);
    }
    drawBunting(cr, bx(60), bx(964), by(740), 50, 14);
    drawWallClock(cr, bx(760), by(620), 48);
    drawLantern(cr, bx(250), by(768), 140, pal::gold);
    drawLantern(cr, bx(960), by(768), 140, pal::orange);
    drawLantern(cr, bx(30), by(768), 120, pal::orange);
    // a picture frame with a ketupat on the far left
    roundRect(cr, bx(-150), by(640), 120, 140, 10);
    fillOutline(cr, pal::goldDeep, 6, pal::brownDeep);
    roundRect(cr, bx(-138), by(628), 96, 116, 6);
    setColor(cr, pal::skyPale);
    cairo_fill(cr);
    drawKetupat(cr, bx(-90), by(570), 34);
    // cupboard on the far right
    roundRect(cr, bx(1040), by(560), 140, 300, 12);
    fillOutline(cr, hex(0xc98a4f), 6, pal::brownDeep);
    // Two doors of 120, set 140 apart and starting 20 below the top, leave 20 between them and 20
    // under the lower one in the 300-high cupboard.
    for (int i = 0; i < 2; ++i) {
        roundRect(cr, bx(1052), by(540) + i * 140, 116, 120, 8);
        fillOutline(cr, hex(0xd89b5f), 4, pal::brownDeep);
    }
    // the floor, mostly hidden by the table
    cairo_rectangle(cr, 0, by(260), w, h - by(260));
    fillVertical(cr, by(260), h, hex(0xb77c4a), hex(0x8a5a35));
}

// The base is the y of the glass's foot, and the rest is built upwards from it. At the drink's
// surface, 56 up, the glass is about 22 wide on either side of the centre, so the drink's 21 stays
// inside the wall.
void drawGlass(cairo_t* cr, double cx, double base, RGB drink) {
    cairo_move_to(cr, cx - 24, base - 80);
    cairo_line_to(cr, cx - 18, base);
    cairo_line_to(cr, cx + 18, base);
    cairo_line_to(cr, cx + 24, base - 80);
    cairo_close_path(cr);
    fillOutline(cr, pal::skyPale.alpha(0.7), 4, pal::grey);
    cairo_move_to(cr, cx - 21, base - 56);
    cairo_line_to(cr, cx - 18, base - 4);
    cairo_line_to(cr, cx + 18, base - 4);
    cairo_line_to(cr, cx + 21, base - 56);
    cairo_close_path(cr);
    setColor(cr, drink);
    cairo_fill(cr);
    for (int i = 0; i < 2; ++i) {  // ice
        roundRect(cr, cx - 12 + i * 10, base - 50 + i * 12, 12, 12, 3);
        setColor(cr, pal::white.alpha(0.7));
        cairo_fill(cr);
    }
}

void drawDates(cairo_t* cr, double cx, double base) {
    ellipse(cr, cx, base - 8, 64, 16);
    fillOutline(cr, pal::white, 4, pal::grey);
    // Odd dates sit 10 higher, which makes a small heap. They are 26 wide but only 18 apart, so
    // each overlaps the one before it.
    for (int i = 0; i < 5; ++i) {
        ellipse(cr, cx - 36 + i * 18, base - 20 - (i % 2) * 10, 13, 8);
        fillOutline(cr, hex(0x6b3a1e), 3, hex(0x3b1e0e));
    }
}

// The soup goes first because the bowl's wall then covers its front half, leaving the back half
// showing above the rim. The curve reaches only three quarters of the way to its control points,
// so the wall's lowest point is 11 above the base.
void drawBowl(cairo_t* cr, double cx, double base, RGB soup) {
    ellipse(cr, cx, base - 44, 58, 14);
    fillOutline(cr, soup, 4, soup.darker());
    cairo_move_to(cr, cx - 60, base - 44);
    cairo_curve_to(cr, cx - 58, base, cx + 58, base, cx + 60, base - 44);
    cairo_close_path(cr);
    fillOutline(cr, pal::teal, 4);
    // Drawn after the wall, since the slices reach 3 below the rim line and would otherwise lose
    // their lower edge.
    for (int i = 0; i < 3; ++i) {  // banana slices in the kolak
        ellipse(cr, cx - 24 + i * 22, base - 46, 9, 5);
        setColor(cr, pal::goldPale);
        cairo_fill(cr);
    }
}

// The table across the front: its top at about design y 330, the cloth hanging down, the food.
void drawTable(cairo_t* cr, int w, int h) {
    // The 80-high glasses stand 14 below this edge, so their rims come to y 4. A smaller value
    // would push them out of the picture.
    const double top = 70;  // picture y of the table's top edge
    roundRect(cr, 10, top, w - 20, 26, 10);
    fillOutline(cr, pal::wood, 5, pal::brownDeep);
    cairo_move_to(cr, 18, top + 20);
    cairo_line_to(cr, w - 18, top + 20);
    cairo_line_to(cr, w - 30, h - 4);
    cairo_line_to(cr, 30, h - 4);
    cairo_close_path(cr);
    fillOutline(cr, pal::green, 5, pal::greenDeep);
    // These positions are fixed and do not follow w: the stars run from 70 to 1030, which is
    // centred only while the picture is 1100 wide.
    for (int i = 0; i < 11; ++i) drawStarShape(cr, 70 + i * 96, top + 70, 12, pal::goldPale, 2);
    // food in the gaps between the children (the table's centre is design x 512)
    auto x = [w](double design) { return w / 2.0 + design - 512; };
    // At a width of 1100, design x 255 becomes 550 + 255 - 512 = 293.
    drawGlass(cr, x(255), top + 14, hex(0xe0473a).alpha(0.8));
    drawDates(cr, x(300), top + 16);
    drawBowl(cr, x(507), top + 16, hex(0xd9a05b));
    // Neighbouring pieces overlap, so the order decides which is in front: this glass covers the
    // bowl's left edge, while each plate of dates covers part of the glass beside it.
    drawGlass(cr, x(448), top + 14, hex(0xf6b93b).alpha(0.8));
    drawDates(cr, x(752), top + 16);
    drawGlass(cr, x(945), top + 14, hex(0xe0473a).alpha(0.8));
    drawGlass(cr, x(30), top + 14, hex(0xf6b93b).alpha(0.8));
    drawDates(cr, x(990), top + 16);
}

// The rows below are filled by position, so the order of these fields matters: two swapped numbers
// would still compile. The letter points to a string literal, so copies of a Child can keep it for
// the whole run.
struct Child {
    const char* letter;
    prayer::Figure figure;
    double bodyX, bodyY, handX, handY;
};

// Children from left to right. Body and hand positions are kept apart because they differ slightly
// even in x, as with D's 854 and 857.
const Child kChildren[] = {
    {"A", {brother(), 1.05, 146, 475}, 146, 347, 146, 372},
    {"B", {sister(), 1.15, 363, 507}, 364, 364, 363, 372},
    {"C", {childLook(1), 1.0, 649, 462}, 650, 355, 649, 374},
    {"D", {childLook(2), 1.0, 857, 457}, 854, 325, 857, 360},
};

}  // namespace

PICTURE_GROUP(SceneBermain09) {
    reg.frame("SceneBermain09/BackgroundBermain09.png", 1366, 768, drawDiningRoom);
    reg.frame("SceneBermain09/ForegroundBermain09.png", 1100, 190, drawTable);
    for (const Child& c : kChildren) {
        const std::string base = std::string("SceneBermain09/Anak") + c.letter + "Bermain09";
        const std::string head = std::string("SceneBermain09/AniAnak") + c.letter + "Bermain09Kepala";
        // Each drawing function holds its own copy of the Child, so it does not depend on the loop
        // variable when it is called. Body, hands and both heads use the same figure, which keeps
        // the separate pictures matching.
        reg.frame(base + "Badan.png", 300, 220, [c](cairo_t* cr, int w, int h) {
            prayer::drawFigureBody(cr, w, h, c.figure, c.bodyX, c.bodyY, false);
        });
        reg.frame(base + "Tangan.png", 220, 200, [c](cairo_t* cr, int w, int h) {
            prayer::drawFigureHands(cr, w, h, c.figure, c.handX, c.handY);
        });
        // 1 eyes open, 2 eyes closed (a blink, and the calm face while the prayer is said)
        reg.frame(head + "1.png", 240, 260, [c](cairo_t* cr, int w, int h) {
            prayer::drawFigureHead(cr, w, h, c.figure, Eyes::Open, Mouth::Smile);
        });
        // Same size, figure and mouth as the first head; only the eyes differ, so swapping the two
        // pictures changes nothing else in the face.
        reg.frame(head + "2.png", 240, 260, [c](cairo_t* cr, int w, int h) {
            prayer::drawFigureHead(cr, w, h, c.figure, Eyes::Closed, Mouth::Smile);
        });
    }
    reg.frame("SceneBermain09/PanelTextBermain.png", 1000, 240, prayer::drawTextPanel);
    // The Arabic text and its meaning are looked up by the same key, so another prayer needs the
    // key changed in both calls.
    prayer::addArabic(reg, "SceneBermain09/TextArabBermain09.png", "DoaBerbukaPuasa", 920, 88);
    prayer::addMeaning(reg, "SceneBermain09/TextArtiBermain09.png", "DoaBerbukaPuasa", 900, 84);
}
