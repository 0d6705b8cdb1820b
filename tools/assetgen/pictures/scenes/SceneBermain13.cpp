// Zakat game: a village street in the afternoon with the zakat table in front, rice sacks of zakat,
// four rich and four poor passers-by each walking and smiling, and the filling bar (the same bar
// the sahur meal game shows for fullness).

#include <algorithm>
#include <cmath>
#include <string>

#include "Kit.h"
#include "People.h"
#include "Shared.h"

using namespace pic;

namespace {

void drawStreet(cairo_t* cr, int w, int h) {
    drawDaySky(cr, w, h);
    drawCloud(cr, bx(120), by(690), 180);
    drawCloud(cr, bx(640), by(715), 140);
    drawCloud(cr, bx(1020), by(680), 200);
    // the village behind the street
    drawTree(cr, bx(-110), by(420), 260);
    drawHouse(cr, bx(60), by(400), 250, hex(0xf7e1b5), hex(0xc0553a));
    drawMosque(cr, bx(420), by(405), 330, pal::cream, pal::green);
    drawTree(cr, bx(250), by(405), 230, hex(0x6fb44f));
    drawHouse(cr, bx(760), by(400), 230, hex(0xd9ecf2), hex(0x3b6fb0));
    drawTree(cr, bx(620), by(405), 210);
    drawTree(cr, bx(960), by(410), 250, hex(0x6fb44f));
    drawHouse(cr, bx(1130), by(400), 240, hex(0xf3d0d8), hex(0x8c5bc2));
    // a fence between the houses and the pavement
    cairo_rectangle(cr, 0, by(420), w, by(360) - by(420));
    fillVertical(cr, by(420), by(360), hex(0x9ccf6a), hex(0x7cb853));
    for (int i = 0; i < 46; ++i) {
        double x = i * 30 + 6;
        roundRect(cr, x, by(395), 16, 50, 5);
        fillOutline(cr, pal::white, 2.5, hex(0xb9c2c9));
    }
    cairo_rectangle(cr, 0, by(382), w, 8);
    setColor(cr, pal::white);
    cairo_fill(cr);
    // the pavement the people walk on (their feet at about y 150)
    cairo_rectangle(cr, 0, by(360), w, by(0) - by(360));
    fillVertical(cr, by(360), by(0), hex(0xe9d3ad), hex(0xd2b183));
    cairo_set_line_width(cr, 3);
    setColor(cr, hex(0xb8956a).alpha(0.55));
    for (int row = 0; row < 6; ++row) {
        double y = by(340) + row * 58;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
        for (int i = 0; i < 24; ++i) {
            double x = i * 64 + (row % 2) * 32;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + 58);
        }
    }
    cairo_stroke(cr);
    // garlands for the end of Ramadan
    drawBunting(cr, 0, bx(340), by(560), 40, 8);
    drawBunting(cr, bx(680), w, by(560), 40, 8);
}

void drawTable(cairo_t* cr, int w, int h) {
    // top board seen slightly from above (high enough to hide the feet of the people behind), a
    // short cloth hanging in front and the legs below it. The zakat bar stands in front of the
    // table's lower left: the cloth ends above it and the legs keep to its right.
    const double hem = 104;
    for (double x : {210.0, w - 60.0}) {
        roundRect(cr, x - 14, 40, 28, h - 44, 6);
        fillOutline(cr, pal::brown, 4, pal::brownDeep);
    }
    cairo_move_to(cr, 30, 10);
    cairo_line_to(cr, w - 30, 10);
    cairo_line_to(cr, w - 6, 52);
    cairo_line_to(cr, 6, 52);
    cairo_close_path(cr);
    fillOutline(cr, pal::wood, 5, pal::brownDeep);
    // the cloth: green with a golden hem and a row of crescents
    cairo_new_path(cr);
    cairo_move_to(cr, 4, 50);
    cairo_line_to(cr, w - 4, 50);
    cairo_line_to(cr, w - 10, hem - 14);
    for (int i = 24; i >= 0; --i) {
        double x = 10 + (w - 20) * i / 24.0;
        cairo_line_to(cr, x, hem - (i % 2 ? 0 : 12));
    }
    cairo_close_path(cr);
    fillOutline(cr, pal::green, 5, pal::greenDeep);
    cairo_rectangle(cr, 6, 54, w - 12, 12);
    setColor(cr, pal::gold);
    cairo_fill(cr);
    for (int i = 0; i < 9; ++i) {
        double cx = 60 + (w - 120) * i / 8.0;
        if (i % 2) {
            drawStarShape(cr, cx, 80, 9, pal::goldPale, 2);
        } else {
            drawCrescent(cr, cx, 80, 11, 6, pal::goldPale);
        }
    }
}

// A sack of rice tied with a ribbon, a crescent on its front.
void drawZakatBag(cairo_t* cr, int w, int h) {
    const double cx = w / 2.0;
    // the tied neck and the opening
    cairo_move_to(cr, cx - 20, 34);
    cairo_curve_to(cr, cx - 34, 8, cx - 18, 4, cx, 14);
    cairo_curve_to(cr, cx + 18, 4, cx + 34, 8, cx + 20, 34);
    cairo_close_path(cr);
    fillOutline(cr, hex(0xf1dfb6), 4, hex(0x9a7748));
    // the body
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 22, 32);
    cairo_curve_to(cr, cx - 52, 44, cx - w * 0.46, h * 0.62, cx - w * 0.42, h - 12);
    cairo_curve_to(cr, cx - 20, h - 2, cx + 20, h - 2, cx + w * 0.42, h - 12);
    cairo_curve_to(cr, cx + w * 0.46, h * 0.62, cx + 52, 44, cx + 22, 32);
    cairo_close_path(cr);
    fillOutline(cr, hex(0xf4e4c1), 5, hex(0x9a7748));
    // weave lines
    cairo_set_line_width(cr, 1.5);
    setColor(cr, hex(0xc9a874).alpha(0.7));
    for (int i = 0; i < 5; ++i) {
        double y = 52 + i * 14;
        cairo_move_to(cr, cx - w * 0.36, y);
        cairo_curve_to(cr, cx - 10, y + 4, cx + 10, y + 4, cx + w * 0.36, y);
    }
    cairo_stroke(cr);
    // ribbon
    roundRect(cr, cx - 24, 28, 48, 10, 5);
    fillOutline(cr, pal::green, 3, pal::greenDeep);
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, cx, 33);
        cairo_curve_to(cr, cx + s * 20, 20, cx + s * 28, 40, cx + s * 8, 40);
        cairo_close_path(cr);
        fillOutline(cr, pal::greenLeaf, 2.5, pal::greenDeep);
    }
    // emblem
    ellipse(cr, cx, h * 0.66, 22, 22);
    fillOutline(cr, pal::green, 3, pal::greenDeep);
    drawCrescent(cr, cx - 2, h * 0.66, 14, 8, pal::goldPale);
    drawStarShape(cr, cx + 9, h * 0.62, 5, pal::goldPale, 0);
}

// A passer-by filling the frame from the feet at the bottom: walking (the poor ask with an open
// hand) or smiling (holding out a hand to the carried sack).
constexpr int kPersonW = 240, kPersonH = 400;

void drawPasserBy(cairo_t* cr, int w, int h, const Person& p, bool smiling) {
    Pose pose;
    if (smiling) {
        pose.eyes = Eyes::Happy;
        pose.mouth = p.poor ? Mouth::Grin : Mouth::O;
        pose.armR = 25;  // the sack sits at this hand
        pose.elbowR = 20;
        pose.armL = p.poor ? 150 : 40;  // the poor wave thanks; the rich shrug
        pose.elbowL = p.poor ? 10 : 50;
    } else if (p.poor) {
        pose.eyes = Eyes::Sad;
        pose.mouth = Mouth::Flat;
        pose.armR = 70;  // an open hand held out
        pose.elbowR = -15;
        pose.lookX = 0.6;
    } else {
        pose.eyes = Eyes::Open;
        pose.mouth = Mouth::Smile;
        pose.armR = 12;
        pose.armL = 12;
        pose.tilt = -6;  // chin up
        pose.lookX = 0.6;
    }
    double s = (h - 10) / (personHeight(p) + 16);
    drawPerson(cr, w / 2.0 - 10, h - 6, s, p, pose);
    if (p.fancy && !smiling) {
        // a smart bag hanging from the left hand, and a glint of gold: well off
        const double hx = 41, hy = 257;
        cairo_move_to(cr, hx - 14, hy + 14);
        cairo_curve_to(cr, hx - 14, hy - 10, hx + 14, hy - 10, hx + 14, hy + 14);
        setColor(cr, pal::goldDeep);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        roundRect(cr, hx - 26, hy + 10, 52, 40, 8);
        fillOutline(cr, p.who == Who::Woman ? hex(0xc2185b) : hex(0x4e342e), 3.5, pal::ink);
        roundRect(cr, hx - 6, hy + 18, 12, 9, 2);
        fillOutline(cr, pal::gold, 2, pal::goldDeep);
        drawSparkle(cr, w / 2.0 + 44, h * 0.5, 9, pal::goldPale);
    }
}

}  // namespace

PICTURE_GROUP(SceneBermain13) {
    reg.frame("SceneBermain13/BackgroundBermain14.png", 1366, 768, drawStreet);
    reg.frame("SceneBermain13/Meja.png", 820, 200, drawTable);
    reg.frame("SceneBermain13/Zakat.png", 120, 130, drawZakatBag);

    for (int n = 0; n < 4; ++n) {
        const Person rich = richPerson(n), poor = poorPerson(n);
        const std::string k = "SceneBermain13/AniKaya" + std::to_string(n + 1);
        const std::string m = "SceneBermain13/AniMiskin" + std::to_string(n + 1);
        reg.frame(k + "1.png", kPersonW, kPersonH,
                  [rich](cairo_t* cr, int w, int h) { drawPasserBy(cr, w, h, rich, false); });
        reg.frame(k + "2.png", kPersonW, kPersonH,
                  [rich](cairo_t* cr, int w, int h) { drawPasserBy(cr, w, h, rich, true); });
        reg.frame(m + "1.png", kPersonW, kPersonH,
                  [poor](cairo_t* cr, int w, int h) { drawPasserBy(cr, w, h, poor, false); });
        reg.frame(m + "2.png", kPersonW, kPersonH,
                  [poor](cairo_t* cr, int w, int h) { drawPasserBy(cr, w, h, poor, true); });
    }
}
