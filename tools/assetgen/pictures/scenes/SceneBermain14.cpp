// Takbir band: a terrace on the night before Eid with the big mosque drum on its stand, and five
// children cut into the parts the game moves (heads, hands, instruments), each drawn where the
// scene places it so that the parts meet at the shoulders and the neck.

#include <cmath>
#include <string>

#include "Kit.h"
#include "Shared.h"

using namespace pic;

namespace {

// Maps design points (y up, no offset) into a part's picture, placed at (px, py) with its anchor.
struct At {
    double dx, dy;
    At(double px, double py, double ax, double ay, int w, int h) : dx(ax * w - px), dy(py + (1 - ay) * h) {}
    double x(double X) const { return X + dx; }
    double y(double Y) const { return dy - Y; }
};

// An arm in design points: shoulder, elbow, hand; sleeve of the outfit, a round hand.
void arm(cairo_t* cr, const At& a, const Person& p, double s, double sx, double sy, double ex, double ey,
         double hx, double hy) {
    strokeCapsule(cr, a.x(sx), a.y(sy), a.x(ex), a.y(ey), 24 * s, p.outfit);
    strokeCapsule(cr, a.x(ex), a.y(ey), a.x(hx), a.y(hy), 22 * s, p.outfit);
    ellipse(cr, a.x(hx), a.y(hy), 15 * s, 15 * s);
    fillOutline(cr, p.skin, 3, p.skin.darker(0.62));
}

// A drumstick from the hand to its tip, with a padded head.
void stick(cairo_t* cr, const At& a, double hx, double hy, double tx, double ty, RGB pad = pal::red) {
    strokeCapsule(cr, a.x(hx), a.y(hy), a.x(tx), a.y(ty), 7, pal::wood);
    ellipse(cr, a.x(tx), a.y(ty), 10, 10);
    fillOutline(cr, pad, 3);
}

// The body without arms from the neck (design point) down, with a neck that reaches into the head.
void body(cairo_t* cr, const At& a, const Person& p, double nx, double ny, double s) {
    strokeCapsule(cr, a.x(nx), a.y(ny + 2), a.x(nx), a.y(ny - 30 * s), 26 * s, p.skin);
    Pose pose;
    pose.arms = false;
    drawBody(cr, a.x(nx), a.y(ny), s, p, pose);
}

// A headscarf's drape over the shoulders, for girls whose head picture ends at the neck.
void drape(cairo_t* cr, const At& a, const Person& p, double nx, double ny, double s) {
    ellipse(cr, a.x(nx), a.y(ny - 16 * s), 54 * s, 30 * s);
    fillOutline(cr, p.hat, 5);
}

void head(cairo_t* cr, double cx, double cy, double s, const Person& p, Mouth m, Eyes e = Eyes::Open) {
    Pose pose;
    pose.mouth = m;
    pose.eyes = e;
    drawHead(cr, cx, cy, s, p, pose);
}

// A head whose picture ends at the chin (anchored at its bottom centre on the neck).
void headOnNeck(cairo_t* cr, int w, int h, double s, const Person& p, Mouth m, Eyes e = Eyes::Open) {
    head(cr, w / 2.0, h - 62 * s * 0.98 - 3, s, p, m, e);
}

// A hand-held frame drum seen slightly from below.
void frameDrum(cairo_t* cr, double cx, double cy, double r, RGB rim) {
    ellipse(cr, cx, cy, r, r * 0.92);
    fillOutline(cr, rim, 5, pal::brownDeep);
    ellipse(cr, cx, cy - 2, r * 0.78, r * 0.7);
    fillOutline(cr, hex(0xf6e3bd), 3, rim.darker(0.7));
}

const Person kAnak1{Who::Boy, pal::skinTan, hex(0x2f9e6e), hex(0x2d3b6b), pal::hair};
const Person kAnak2{Who::Girl, pal::skin, hex(0xf6b93b), hex(0x8c5bc2), hex(0x8c5bc2)};
const Person kAnak3{Who::Boy, pal::skinDark, hex(0xf7893b), hex(0x3a2418), pal::hair};

// --- the backdrop ---------------------------------------------------------------------------------

void drawTakbirNight(cairo_t* cr, int w, int h) {
    drawNightSky(cr, w, h, 1414);
    drawCrescent(cr, bx(985), by(560), 34, 18, pal::goldPale);  // clear of the ad strip along the top
    // fireworks far away
    for (int i = 0; i < 3; ++i) {
        double cx = bx(120 + i * 380), cy = by(640 - (i % 2) * 60);
        RGB c = i == 1 ? pal::pink : pal::goldPale;
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int k = 0; k < 12; ++k) {
            double ang = k * 3.14159 / 6;
            cairo_move_to(cr, cx + std::cos(ang) * 14, cy + std::sin(ang) * 14);
            cairo_line_to(cr, cx + std::cos(ang) * 38, cy + std::sin(ang) * 38);
        }
        setColor(cr, c.alpha(0.8));
        cairo_stroke(cr);
    }
    // the village and its mosque in the distance
    drawMosque(cr, bx(512), by(330), 360, hex(0x3b3f86), hex(0x2f9e6e));
    drawHouse(cr, bx(120), by(330), 170, hex(0x34407a), hex(0x27305e));
    drawHouse(cr, bx(900), by(330), 190, hex(0x34407a), hex(0x27305e));
    drawTree(cr, bx(-90), by(330), 200, hex(0x1f6f4d));
    drawTree(cr, bx(1110), by(330), 220, hex(0x1f6f4d));
    // a low wall at the edge of the terrace
    cairo_rectangle(cr, 0, by(330), w, 60);
    fillOutline(cr, hex(0xd8b98a), 4, pal::brownDeep);
    for (int x = 0; x < w; x += 90) {
        roundRect(cr, x + 8, by(322), 74, 40, 8);
        setColor(cr, hex(0xc9a570));
        cairo_fill(cr);
    }
    // terrace floor and the big mat the band stands on
    cairo_rectangle(cr, 0, by(270), w, h - by(270));
    fillVertical(cr, by(270), h, hex(0xb77c4a), hex(0x8a5a35));
    cairo_move_to(cr, bx(-60), by(240));
    cairo_line_to(cr, bx(1084), by(240));
    cairo_line_to(cr, bx(1160), by(0) + 10);
    cairo_line_to(cr, bx(-140), by(0) + 10);
    cairo_close_path(cr);
    fillOutline(cr, hex(0xa8325e), 6, hex(0x6b1f3c));
    cairo_move_to(cr, bx(-30), by(220));
    cairo_line_to(cr, bx(1054), by(220));
    cairo_line_to(cr, bx(1110), by(20));
    cairo_line_to(cr, bx(-90), by(20));
    cairo_close_path(cr);
    setColor(cr, pal::gold);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (int i = 0; i < 7; ++i) drawStarShape(cr, bx(30 + i * 160), by(130), 12, pal::goldPale, 2);
    // lanterns on a string and bunting across the top
    drawBunting(cr, 0, w, 40, 40, 20);
    for (int i = 0; i < 6; ++i)
        drawLantern(cr, 110 + i * 230, 70 + (i % 2) * 30, 80, i % 2 ? pal::orange : pal::gold);
    // the big mosque drum on its stand, its skin facing the drummer on the left
    const double left = bx(440), right = bx(585), top = by(195), bottom = by(75), mid = (top + bottom) / 2;
    for (double lx : {left + 25, right - 25}) {
        cairo_move_to(cr, lx - 28, by(28));
        cairo_line_to(cr, lx, mid + 20);
        cairo_line_to(cr, lx + 28, by(28));
        setColor(cr, pal::brownDeep);
        cairo_set_line_width(cr, 12);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, left, top);
    cairo_line_to(cr, right, top);
    cairo_curve_to(cr, right + 30, top + 20, right + 30, bottom - 20, right, bottom);
    cairo_line_to(cr, left, bottom);
    cairo_close_path(cr);
    fillOutline(cr, hex(0xa0522d), 6, pal::brownDeep);
    for (double f : {0.3, 0.7}) {
        cairo_move_to(cr, left + (right - left) * f, top + 4);
        cairo_line_to(cr, left + (right - left) * f, bottom - 4);
    }
    setColor(cr, pal::gold);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    ellipse(cr, left, mid, 20, (bottom - top) / 2);
    fillOutline(cr, hex(0xf2dcb0), 5, pal::brownDeep);
    for (int k = 0; k < 10; ++k) {
        double ang = k * 3.14159 / 5;
        ellipse(cr, left + std::cos(ang) * 20, mid + std::sin(ang) * (bottom - top) / 2, 3, 3);
        setColor(cr, pal::brownDeep);
        cairo_fill(cr);
    }
}

}  // namespace

PICTURE_GROUP(SceneBermain14) {
    reg.frame("SceneBermain14/BackgroundBermain14.png", 1366, 768, drawTakbirNight);

    // 1: the boy at the big drum, both sticks reaching to its skin.
    reg.frame("SceneBermain14/Anak1Bermain14Badan.png", 150, 168, [](cairo_t* cr, int w, int h) {
        At a(339, 148, 0.5, 0.5, w, h);
        body(cr, a, kAnak1, 322, 222, 0.88);
    });
    reg.frame("SceneBermain14/Anak1Bermain14Kepala.png", 150, 140,
              [](cairo_t* cr, int w, int h) { headOnNeck(cr, w, h, 0.88, kAnak1, Mouth::Open); });
    reg.frame("SceneBermain14/Anak1Bermain14TanganBelakang.png", 100, 110, [](cairo_t* cr, int w, int h) {
        At a(342, 213, 0, 0.5, w, h);
        stick(cr, a, 405, 185, 436, 162);
        Person p = kAnak1;
        p.outfit = p.outfit.darker(0.85);  // the far arm, in shade
        arm(cr, a, p, 0.88, 350, 205, 380, 190, 405, 185);
    });
    reg.frame("SceneBermain14/Anak1Bermain14TanganDepan.png", 120, 110, [](cairo_t* cr, int w, int h) {
        At a(318, 203, 0, 0.5, w, h);
        stick(cr, a, 385, 178, 430, 152);
        arm(cr, a, kAnak1, 0.88, 324, 200, 360, 182, 385, 178);
    });

    // 2: the girl at the back with two hand drums held up, low in the right hand, high in the left.
    reg.frame("SceneBermain14/Anak2Bermain14Badan.png", 130, 144, [](cairo_t* cr, int w, int h) {
        At a(494, 275, 0.5, 0.5, w, h);
        body(cr, a, kAnak2, 489, 344, 0.79);
        drape(cr, a, kAnak2, 489, 344, 0.79);
    });
    reg.frame("SceneBermain14/Anak2Bermain14Kepala.png", 140, 130,
              [](cairo_t* cr, int w, int h) { headOnNeck(cr, w, h, 0.79, kAnak2, Mouth::Grin); });
    reg.frame("SceneBermain14/Anak2Bermain14TanganKanan.png", 120, 160, [](cairo_t* cr, int w, int h) {
        At a(482, 324, 1, 0, w, h);
        arm(cr, a, kAnak2, 0.79, 472, 328, 442, 360, 420, 402);
        frameDrum(cr, a.x(402), a.y(440), 34, pal::wood);
    });
    reg.frame("SceneBermain14/Anak2Bermain14TanganKiri.png", 120, 160, [](cairo_t* cr, int w, int h) {
        At a(504, 324, 0, 0, w, h);
        arm(cr, a, kAnak2, 0.79, 514, 328, 544, 360, 566, 402);
        frameDrum(cr, a.x(582), a.y(438), 27, pal::red);
    });

    // 3: the boy in front with a bamboo slit drum in his left hand and a stick in his right.
    reg.frame("SceneBermain14/Anak3Bermain14Badan.png", 150, 170, [](cairo_t* cr, int w, int h) {
        At a(632, 128, 0.5, 0.5, w, h);
        body(cr, a, kAnak3, 643, 211, 0.95);
    });
    reg.frame("SceneBermain14/Anak3Bermain14Kepala.png", 150, 150,
              [](cairo_t* cr, int w, int h) { head(cr, w / 2.0, h / 2.0, 0.95, kAnak3, Mouth::Open); });
    reg.frame("SceneBermain14/Anak3Bermain14TanganKanan.png", 150, 140, [](cairo_t* cr, int w, int h) {
        At a(566, 176, 0, 0.5, w, h);
        arm(cr, a, kAnak3, 0.95, 607, 178, 590, 142, 606, 150);
        stick(cr, a, 606, 150, 634, 172, pal::wood);
    });
    reg.frame("SceneBermain14/Anak3Bermain14TanganKiri.png", 110, 100, [](cairo_t* cr, int w, int h) {
        At a(683, 119, 1, 0, w, h);
        // the slit drum: a bamboo tube with a dark slit, held by its middle
        roundRect(cr, a.x(628) - 14, a.y(206), 28, 86, 12);
        fillOutline(cr, hex(0xd9b45a), 4, pal::brownDeep);
        roundRect(cr, a.x(628) - 3, a.y(196), 6, 50, 3);
        setColor(cr, pal::brownDeep);
        cairo_fill(cr);
        for (double yy : {200.0, 130.0}) {
            cairo_move_to(cr, a.x(628) - 13, a.y(yy));
            cairo_line_to(cr, a.x(628) + 13, a.y(yy));
        }
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        arm(cr, a, kAnak3, 0.95, 676, 176, 674, 138, 640, 152);
    });

    // 4: the brother with a barrel drum slung at his waist; the hand that beats it moves.
    const Person boy = brother();
    reg.frame("SceneBermain14/KarakterAdikCowokBermain13Badan.png", 160, 190,
              [boy](cairo_t* cr, int w, int h) {
                  At a(109, 221, 0.5, 0.5, w, h);
                  body(cr, a, boy, 115, 312, 1.0);
                  // the strap of the drum and the resting arm on its far side
                  cairo_move_to(cr, a.x(85), a.y(290));
                  cairo_line_to(cr, a.x(175), a.y(200));
                  setColor(cr, pal::red.darker(0.8));
                  cairo_set_line_width(cr, 8);
                  cairo_stroke(cr);
                  arm(cr, a, boy, 1.0, 77, 276, 52, 249, 52, 249);
                  arm(cr, a, boy, 1.0, 153, 276, 168, 240, 172, 220);
              });
    reg.frame("SceneBermain14/KarakterAdikCowokBermain13Gendang.png", 140, 80, [](cairo_t* cr, int w, int h) {
        const double l = 14, r = w - 14, t = 8, b = h - 8;
        cairo_move_to(cr, l, t + 6);
        cairo_curve_to(cr, w * 0.35, t - 4, w * 0.65, t - 4, r, t + 6);
        cairo_line_to(cr, r, b - 6);
        cairo_curve_to(cr, w * 0.65, b + 4, w * 0.35, b + 4, l, b - 6);
        cairo_close_path(cr);
        fillOutline(cr, hex(0xc0392b), 5, pal::brownDeep);
        cairo_set_line_width(cr, 3);
        setColor(cr, pal::goldPale);
        for (int i = 0; i < 7; ++i) {
            double x = l + 8 + i * (r - l - 16) / 6.0;
            cairo_move_to(cr, x, t + 4);
            cairo_line_to(cr, x + ((i % 2) ? 8 : -8), b - 4);
        }
        cairo_stroke(cr);
        for (double x : {l, r}) {
            ellipse(cr, x, h / 2.0, 11, h / 2.0 - 8);
            fillOutline(cr, hex(0xf6e3bd), 4, pal::brownDeep);
        }
    });
    reg.frame("SceneBermain14/KarakterAdikCowokBermain13Kepala.png", 150, 140,
              [boy](cairo_t* cr, int w, int h) { headOnNeck(cr, w, h, 1.0, boy, Mouth::Grin); });
    reg.frame("SceneBermain14/KarakterAdikCowokBermain13Tangan.png", 80, 80,
              [boy](cairo_t* cr, int w, int h) {
                  At a(47, 253, 0, 1, w, h);
                  strokeCapsule(cr, a.x(53), a.y(247), a.x(92), a.y(203), 22, boy.outfit);
                  ellipse(cr, a.x(94), a.y(201), 15, 15);
                  fillOutline(cr, boy.skin, 3, boy.skin.darker(0.62));
              });

    // 5: the sister with a tambourine held out at her side, struck by her other hand.
    const Person girl = sister();
    reg.frame("SceneBermain14/KarakterKakakCewekBermain14Badan.png", 170, 210,
              [girl](cairo_t* cr, int w, int h) {
                  At a(890, 215, 0.5, 0.5, w, h);
                  body(cr, a, girl, 889, 318, 1.15);
                  arm(cr, a, girl, 1.15, 845, 276, 828, 240, 820, 268);
                  arm(cr, a, girl, 1.15, 933, 276, 924, 190, 924, 190);
              });
    reg.frame("SceneBermain14/KarakterKakakCewekBermain14Kepala.png", 190, 200,
              [girl](cairo_t* cr, int w, int h) { head(cr, w / 2.0, h / 2.0, 1.15, girl, Mouth::Open); });
    reg.frame("SceneBermain14/KarakterKakakCewekBermain14Rebana.png", 112, 112,
              [](cairo_t* cr, int w, int h) {
                  const double cx = w / 2.0, cy = h / 2.0, r = w / 2.0 - 6;
                  ellipse(cr, cx, cy, r, r);
                  fillOutline(cr, pal::wood, 6, pal::brownDeep);
                  ellipse(cr, cx, cy, r * 0.74, r * 0.74);
                  fillOutline(cr, hex(0xf6e3bd), 3, pal::brown);
                  drawStarShape(cr, cx, cy, r * 0.3, pal::gold, 2);
                  for (int k = 0; k < 6; ++k) {  // the jingles in the rim
                      double ang = k * 3.14159 / 3 + 0.5;
                      ellipse(cr, cx + std::cos(ang) * r * 0.87, cy + std::sin(ang) * r * 0.87, 7, 5);
                      fillOutline(cr, pal::goldPale, 2, pal::goldDeep);
                  }
              });
    reg.frame("SceneBermain14/KarakterKakakCewekBermain14Tangan.png", 130, 110,
              [girl](cairo_t* cr, int w, int h) {
                  At a(919, 179, 1, 0, w, h);
                  strokeCapsule(cr, a.x(916), a.y(188), a.x(858), a.y(258), 25, girl.outfit);
                  ellipse(cr, a.x(852), a.y(264), 17, 17);
                  fillOutline(cr, girl.skin, 3, girl.skin.darker(0.62));
              });
}
