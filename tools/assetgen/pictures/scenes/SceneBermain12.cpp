// Sandals game: the terrace in front of the mosque after prayer, a sandal conveyor across the
// front, twelve pairs of sandals, eight barefoot children (two pictures each: eyes open, a blink)
// and the balloon in which a child shows the pair it wants.

#include <cmath>
#include <string>

#include "Kit.h"
#include "Shared.h"

using namespace pic;

namespace {

void drawTerrace(cairo_t* cr, int w, int h) {
    // evening sky behind the arcade
    fillVertical(cr, 0, by(330), hex(0x2b3a7a), hex(0xf2a56b));
    cairo_rectangle(cr, 0, 0, w, by(330));
    cairo_fill(cr);
    drawCrescent(cr, bx(-71), by(470), 26, 14, pal::goldPale);  // in the first arch, beside the first child
    for (int i = 0; i < 9; ++i) drawSparkle(cr, 60 + i * 150, 40 + (i % 3) * 30, 5, pal::goldPale);
    // the mosque's front wall with five arches open to the sky
    cairo_rectangle(cr, 0, 0, w, by(330));
    cairo_new_sub_path(cr);
    for (int i = 0; i < 5; ++i) {
        double cx = 143 + i * 270, top = by(640), bottom = by(330), half = 95;
        cairo_move_to(cr, cx - half, bottom);
        cairo_line_to(cr, cx - half, top + 90);
        cairo_curve_to(cr, cx - half, top + 30, cx - 30, top + 10, cx, top - 20);
        cairo_curve_to(cr, cx + 30, top + 10, cx + half, top + 30, cx + half, top + 90);
        cairo_line_to(cr, cx + half, bottom);
        cairo_close_path(cr);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColor(cr, pal::cream);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (int i = 0; i < 5; ++i) {  // green arch trim and a lantern in each arch
        double cx = 143 + i * 270, top = by(640), bottom = by(330), half = 95;
        cairo_move_to(cr, cx - half, bottom);
        cairo_line_to(cr, cx - half, top + 90);
        cairo_curve_to(cr, cx - half, top + 30, cx - 30, top + 10, cx, top - 20);
        cairo_curve_to(cr, cx + 30, top + 10, cx + half, top + 30, cx + half, top + 90);
        cairo_line_to(cr, cx + half, bottom);
        setColor(cr, pal::green);
        cairo_set_line_width(cr, 12);
        cairo_stroke(cr);
        cairo_move_to(cr, cx, top - 20);
        cairo_line_to(cr, cx, top + 40);
        setColor(cr, pal::brownDeep);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        drawLantern(cr, cx, top + 40, 70, i % 2 ? pal::orange : pal::gold);
    }
    // a band of tiles along the top of the wall
    for (int i = 0; i < 28; ++i) {
        double x = 25 + i * 50;
        starPath(cr, x, 30, 14, 7, 8);
        fillOutline(cr, i % 2 ? pal::teal : pal::green, 2, pal::greenDeep);
    }
    drawBunting(cr, 0, w, 70, 30, 22);
    // terrace floor of big tiles
    cairo_rectangle(cr, 0, by(330), w, h - by(330));
    fillVertical(cr, by(330), h, hex(0xe9d2a8), hex(0xcfae7c));
    cairo_set_line_width(cr, 2);
    setColor(cr, hex(0xb08e5c).alpha(0.7));
    for (int i = 0; i < 6; ++i) {
        double y = by(330) + i * i * 12 + i * 18;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    for (int i = -12; i <= 12; ++i) {
        cairo_move_to(cr, w / 2.0 + i * 70, by(330));
        cairo_line_to(cr, w / 2.0 + i * 150, h);
    }
    cairo_stroke(cr);
    roundRect(cr, 0, by(336), w, 14, 4);
    fillOutline(cr, pal::greenDeep, 0);
    // potted plants at the pillars
    for (double x : {8.0, 278.0, 548.0, 818.0, 1088.0, 1358.0}) {
        roundRect(cr, x - 26, by(380), 52, 50, 8);
        fillOutline(cr, pal::wood, 3, pal::brownDeep);
        for (int k = -2; k <= 2; ++k) {
            ellipse(cr, x + k * 12, by(395) - std::abs(k) * -6 - 12, 12, 22);
            fillOutline(cr, pal::greenLeaf, 3, pal::greenDeep);
        }
    }
}

// The conveyor along the front: a dark belt with cleats over rollers, on a green cabinet.
void drawConveyor(cairo_t* cr, int w, int h) {
    // cabinet
    roundRect(cr, -10, 70, w + 20, h - 60, 16);
    fillOutline(cr, pal::green, 6, pal::greenDeep);
    roundRect(cr, -10, 70, w + 20, 26, 10);
    setColor(cr, pal::greenDeep);
    cairo_fill(cr);
    for (int i = 0; i < 9; ++i) {  // panels with a star
        double x = 30 + i * 160;
        roundRect(cr, x, 118, 130, 110, 14);
        fillOutline(cr, hex(0x38b07d), 4, pal::greenDeep);
        drawStarShape(cr, x + 65, 173, 22, pal::gold, 3);
    }
    // belt
    roundRect(cr, -20, 28, w + 40, 56, 28);
    fillOutline(cr, hex(0x4a4f5c), 5, hex(0x23262e));
    roundRect(cr, -20, 34, w + 40, 18, 9);
    setColor(cr, hex(0x666c7a));
    cairo_fill(cr);
    cairo_set_line_width(cr, 4);
    setColor(cr, hex(0x2e313a));
    for (int x = 10; x < w; x += 46) {
        cairo_move_to(cr, x, 36);
        cairo_line_to(cr, x - 8, 80);
    }
    cairo_stroke(cr);
    // rollers showing under the belt
    for (int x = 40; x < w; x += 120) {
        ellipse(cr, x, 86, 16, 10);
        fillOutline(cr, pal::grey, 3, hex(0x555a66));
    }
    // a golden rim along the top of the cabinet
    cairo_move_to(cr, 0, 100);
    cairo_line_to(cr, w, 100);
    setColor(cr, pal::gold);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

struct SandalLook {
    RGB sole, strap;
    bool thong;  // a thong between the toes, else a band across the foot
    int motif;   // 0 none, 1 dots, 2 star, 3 flower, 4 stripes, 5 heart, 6 buckle
};
const SandalLook kSandals[12] = {
    {hex(0x2a7fd0), pal::white, true, 0},    {hex(0xe0473a), hex(0xffe08a), false, 0},
    {hex(0x2f9e6e), pal::white, true, 1},    {hex(0xf6b93b), hex(0x8a5a35), false, 2},
    {hex(0xf7893b), hex(0x3a2418), true, 0}, {hex(0x8c5bc2), pal::white, false, 1},
    {hex(0x2bb3b1), hex(0xf58fb0), true, 4}, {hex(0x9a6a3f), hex(0x5b3a22), false, 6},
    {hex(0xf58fb0), hex(0xffffff), true, 3}, {hex(0x1d2b5a), hex(0xf6b93b), false, 4},
    {hex(0x9ccc3a), hex(0x1f6f4d), true, 2}, {hex(0xfff4dc), hex(0xe0473a), false, 5},
};

void motif(cairo_t* cr, int kind, double x, double y, RGB c) {
    switch (kind) {
        case 1:
            for (int i = -1; i <= 1; ++i) {
                ellipse(cr, x + i * 8, y + (i == 0 ? -4 : 3), 3, 3);
                setColor(cr, c);
                cairo_fill(cr);
            }
            break;
        case 2:
            drawStarShape(cr, x, y, 9, c, 1.5);
            break;
        case 3:
            for (int i = 0; i < 5; ++i) {
                double a = i * 2 * 3.14159 / 5;
                ellipse(cr, x + std::cos(a) * 6, y + std::sin(a) * 6, 4.5, 4.5);
                setColor(cr, c);
                cairo_fill(cr);
            }
            ellipse(cr, x, y, 3.5, 3.5);
            setColor(cr, pal::gold);
            cairo_fill(cr);
            break;
        case 5:
            cairo_move_to(cr, x, y + 7);
            cairo_curve_to(cr, x - 12, y - 2, x - 6, y - 11, x, y - 4);
            cairo_curve_to(cr, x + 6, y - 11, x + 12, y - 2, x, y + 7);
            setColor(cr, c);
            cairo_fill(cr);
            break;
        case 6:
            roundRect(cr, x - 7, y - 6, 14, 12, 3);
            setColor(cr, pal::gold);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            break;
        default:
            break;
    }
}

// One pair seen from above, the toes pointing up, the left foot on the left.
void drawSandalPair(cairo_t* cr, int w, int h, const SandalLook& s) {
    for (int side = -1; side <= 1; side += 2) {
        double cx = w / 2.0 + side * w * 0.22;
        cairo_save(cr);
        cairo_translate(cr, cx, h / 2.0);
        cairo_rotate(cr, side * 0.12);
        // sole: wide at the toes, narrow at the heel
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -h * 0.44);
        cairo_curve_to(cr, w * 0.2, -h * 0.44, w * 0.2, -h * 0.05, w * 0.13, h * 0.14);
        cairo_curve_to(cr, w * 0.1, h * 0.3, w * 0.16, h * 0.44, 0, h * 0.45);
        cairo_curve_to(cr, -w * 0.16, h * 0.44, -w * 0.1, h * 0.3, -w * 0.13, h * 0.14);
        cairo_curve_to(cr, -w * 0.2, -h * 0.05, -w * 0.2, -h * 0.44, 0, -h * 0.44);
        cairo_close_path(cr);
        fillOutline(cr, s.sole, 4, s.sole.darker(0.55));
        ellipse(cr, 0, -h * 0.2, w * 0.1, h * 0.14);  // worn-in foot print
        setColor(cr, s.sole.lighter(0.25));
        cairo_fill(cr);
        if (s.motif == 4) {
            cairo_set_line_width(cr, 3);
            setColor(cr, s.strap.alpha(0.7));
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(cr, -w * 0.12, h * (0.08 + i * 0.1));
                cairo_line_to(cr, w * 0.12, h * (0.08 + i * 0.1));
            }
            cairo_stroke(cr);
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        if (s.thong) {
            cairo_move_to(cr, -w * 0.15, h * 0.02);
            cairo_curve_to(cr, -w * 0.06, -h * 0.12, -w * 0.02, -h * 0.22, 0, -h * 0.3);
            cairo_curve_to(cr, w * 0.02, -h * 0.22, w * 0.06, -h * 0.12, w * 0.15, h * 0.02);
        } else {
            cairo_move_to(cr, -w * 0.17, -h * 0.12);
            cairo_curve_to(cr, -w * 0.06, -h * 0.2, w * 0.06, -h * 0.2, w * 0.17, -h * 0.12);
        }
        setColor(cr, s.strap.darker(0.6));
        cairo_set_line_width(cr, s.thong ? 10 : 18);
        cairo_stroke_preserve(cr);
        setColor(cr, s.strap);
        cairo_set_line_width(cr, s.thong ? 6 : 13);
        cairo_stroke(cr);
        if (s.motif != 4) motif(cr, s.motif, 0, s.thong ? h * 0.18 : -h * 0.16, s.thong ? s.strap : s.sole);
        cairo_restore(cr);
    }
}

// The eight children: kinds 1, 3, 5 and 8 are girls, 2, 4, 6 and 7 boys.
Person childOfKind(int kind) {
    const RGB shirts[8] = {hex(0xf7893b), hex(0x2bb3b1), hex(0x8c5bc2), hex(0xe0473a),
                           hex(0x7cc45a), hex(0x2a7fd0), hex(0xf6b93b), hex(0xf58fb0)};
    const RGB skins[8] = {pal::skin,    pal::skinTan, pal::skinDark, pal::skin,
                          pal::skinTan, pal::skin,    pal::skinDark, pal::skinTan};
    const bool girl = kind == 1 || kind == 3 || kind == 5 || kind == 8;
    const RGB scarves[8] = {hex(0xfff4dc), {}, hex(0xf6b93b), {}, hex(0xf58fb0), {}, {}, hex(0x2bb3b1)};
    Person p{girl ? Who::Girl : Who::Boy, skins[kind - 1], shirts[kind - 1],
             shirts[(kind + 3) % 8].darker(0.7), girl ? scarves[kind - 1] : pal::hair};
    return p;
}

// A child standing barefoot, feet 37 above the bottom of a 250 x 300 picture, one hand up
// towards the balloon above its head.
void drawWaitingChild(cairo_t* cr, int w, int h, int kind, bool blink) {
    const Person p = childOfKind(kind);
    const bool capped = kind == 4 || kind == 7;  // two of the boys wear a cap over their hair
    Pose pose;
    pose.eyes = blink ? Eyes::Closed : Eyes::Open;
    pose.mouth = kind % 3 == 0 ? Mouth::Open : (kind % 3 == 1 ? Mouth::Smile : Mouth::Grin);
    pose.armR = 150 - kind * 4;
    pose.elbowR = 10;
    pose.armL = kind % 2 ? 30 : 12;
    pose.lookX = 0.3;
    pose.tilt = kind % 2 ? 4 : -4;
    const double scale = 0.86, feetX = w / 2.0, feetY = h - 37;
    drawPerson(cr, feetX, feetY, scale, p, pose);
    // bare feet
    for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, feetX + s * 104 * 0.28 * scale, feetY - 8 * scale, 104 * 0.22 * scale, 12 * scale);
        fillOutline(cr, p.skin, 3, p.skin.darker(0.62));
    }
    if (capped) {
        // a round cap over the hair
        const BodyGeo g = bodyGeometry(p);
        const double hx = feetX, hy = feetY - g.headY * scale, r = 62 * scale;
        cairo_save(cr);
        cairo_translate(cr, hx, hy);
        cairo_rotate(cr, pose.tilt * 3.14159 / 180);
        cairo_new_path(cr);
        cairo_move_to(cr, -r * 0.95, -r * 0.4);
        cairo_curve_to(cr, -r * 0.95, -r * 1.12, r * 0.95, -r * 1.12, r * 0.95, -r * 0.4);
        cairo_curve_to(cr, r * 0.5, -r * 0.52, -r * 0.5, -r * 0.52, -r * 0.95, -r * 0.4);
        cairo_close_path(cr);
        RGB cap = kind == 4 ? pal::white : hex(0x1d2b5a);
        fillOutline(cr, cap, 3, kind == 4 ? pal::grey : cap.darker(0.5));
        cairo_restore(cr);
    }
}

void drawRequestBalloon(cairo_t* cr, int w, int h) {
    // the tail points down and a little left, to the head of the child
    cairo_move_to(cr, w * 0.36, h * 0.78);
    cairo_line_to(cr, w * 0.3, h - 4);
    cairo_line_to(cr, w * 0.52, h * 0.8);
    cairo_close_path(cr);
    fillOutline(cr, pal::white, 4, pal::grey);
    ellipse(cr, w / 2.0, h / 2.0, w / 2.0 - 6, h * 0.37);
    fillOutline(cr, pal::white, 5, pal::grey);
    cairo_move_to(cr, w * 0.36, h * 0.78);
    cairo_line_to(cr, w * 0.52, h * 0.8);
    setColor(cr, pal::white);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
}

}  // namespace

PICTURE_GROUP(SceneBermain12) {
    reg.frame("SceneBermain12/BackgroundBermain12.png", 1366, 768, drawTerrace);
    reg.frame("SceneBermain12/ForegroundBermain12.png", 1366, 252, drawConveyor);
    reg.frame("SceneBermain12/BalonPermintaan.png", 200, 170, drawRequestBalloon);
    for (int n = 1; n <= 12; ++n) {
        const SandalLook look = kSandals[n - 1];
        reg.frame("SceneBermain12/Sandal" + std::to_string(n) + ".png", 130, 84,
                  [look](cairo_t* cr, int w, int h) { drawSandalPair(cr, w, h, look); });
    }
    for (int kind = 1; kind <= 8; ++kind) {
        for (int picture = 1; picture <= 2; ++picture) {
            const std::string name = "SceneBermain12/AniAnak" + std::to_string(kind) + "Bermain12" +
                                     std::to_string(picture) + ".png";
            reg.frame(name, 250, 300, [kind, picture](cairo_t* cr, int w, int h) {
                drawWaitingChild(cr, w, h, kind, picture == 2);
            });
        }
    }
}
