// Mosque areas game: the mosque courtyard at dusk with the path the children walk down, the boys'
// hall entrance on the right and the girls' on the left, the two side badges in their four moods,
// eight children (four boys in caps, four girls in headscarves) in three walking steps, and the
// arrow that shows the two ways.

#include <cmath>
#include <string>

#include "Kit.h"
#include "Shared.h"

using namespace pic;

namespace {

constexpr double kPi = 3.14159265358979;
const RGB kBoysColour = pal::green, kGirlsColour = hex(0xe2609a);

void archPath(cairo_t* cr, double cx, double bottom, double w, double h) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w / 2, bottom);
    cairo_line_to(cr, cx - w / 2, bottom - h + w / 2);
    cairo_arc(cr, cx, bottom - h + w / 2, w / 2, kPi, 2 * kPi);
    cairo_line_to(cr, cx + w / 2, bottom);
    cairo_close_path(cr);
}

void drawCourtyard(cairo_t* cr, int w, int h) {
    // dusk sky above the mosque wall
    cairo_rectangle(cr, 0, 0, w, 200);
    fillVertical(cr, 0, 200, pal::dusk, hex(0xf0a470));
    for (int i = 0; i < 14; ++i) drawSparkle(cr, 40 + i * 97, 20 + (i % 3) * 22, 4 + i % 3, pal::goldPale);
    drawCrescent(cr, 1180, 60, 26, 14, pal::goldPale);
    // the mosque behind its wall: dome and minarets over the gate
    drawMosque(cr, bx(530), 190, 330, pal::cream, pal::green);
    // the wall, with the gate the children come through
    cairo_rectangle(cr, 0, 150, w, 110);
    fillOutline(cr, hex(0xf4e3c0), 5, pal::brownDeep);
    for (int i = 0; i < 12; ++i) {
        archPath(cr, 60 + i * 114, 235, 60, 70);
        fillOutline(cr, hex(0x7fb8a8), 3, pal::brownDeep);
    }
    archPath(cr, bx(530), 262, 170, 200);
    fillOutline(cr, pal::greenDeep, 7, pal::brownDeep);
    archPath(cr, bx(530), 262, 130, 170);
    fillVertical(cr, 90, 262, hex(0xffd27a), hex(0xf6b93b));
    for (int s = -1; s <= 1; s += 2)
        drawLantern(cr, bx(530) + s * 120, 150, 70, s < 0 ? pal::gold : pal::orange);
    // the courtyard floor
    cairo_rectangle(cr, 0, 260, w, h - 260);
    fillVertical(cr, 260, h, hex(0xe9d2a8), hex(0xd7b27c));
    cairo_set_line_width(cr, 2);
    setColor(cr, hex(0xb9925e).alpha(0.5));
    for (int i = 0; i < 9; ++i) {
        cairo_move_to(cr, 0, 300 + i * 58);
        cairo_line_to(cr, w, 300 + i * 58);
    }
    for (int i = 0; i < 24; ++i) {
        cairo_move_to(cr, i * 60, 260);
        cairo_line_to(cr, i * 60 - (i * 60 - w / 2.0) * 0.35, h);
    }
    cairo_stroke(cr);
    // the paved path from the gate to the middle, then to either side
    cairo_new_path(cr);
    cairo_move_to(cr, bx(530) - 70, 262);
    cairo_line_to(cr, bx(530) - 110, by(300));
    cairo_line_to(cr, bx(530) + 110, by(300));
    cairo_line_to(cr, bx(530) + 70, 262);
    cairo_close_path(cr);
    fillOutline(cr, hex(0xc9c2b4), 4, hex(0x8d8576));
    roundRect(cr, 250, by(330), w - 500, 90, 30);
    fillOutline(cr, hex(0xc9c2b4), 4, hex(0x8d8576));
    ellipse(cr, bx(530), by(300), 150, 52);
    fillOutline(cr, hex(0xd9d2c4), 4, hex(0x8d8576));
    // flower pots along the path
    for (double px : {bx(530) - 260.0, bx(530) + 260.0}) {
        roundRect(cr, px - 30, by(480) - 10, 60, 50, 8);
        fillOutline(cr, pal::wood, 4, pal::brownDeep);
        for (int k = 0; k < 5; ++k) {
            ellipse(cr, px - 24 + k * 12, by(480) - 22 - (k % 2) * 10, 14, 14);
            fillOutline(cr, pal::greenLeaf, 3, pal::greenDeep);
        }
        ellipse(cr, px, by(480) - 36, 8, 8);
        setColor(cr, pal::pink);
        cairo_fill(cr);
    }
}

// The entrance of one prayer hall: an arch with the side's colour, a carpet with rows of mats.
void drawArea(cairo_t* cr, int w, int h, RGB c) {
    roundRect(cr, 8, 60, w - 16, h - 70, 24);
    fillOutline(cr, hex(0xfff4dc), 6, pal::brownDeep);
    archPath(cr, w / 2.0, h - 22, w - 60, h - 60);
    fillOutline(cr, c, 6, c.darker());
    archPath(cr, w / 2.0, h - 34, w - 100, h - 100);
    fillVertical(cr, 80, h - 34, c.lighter(0.55), c.lighter(0.25));
    // rows of prayer mats on the hall's carpet
    for (int row = 0; row < 3; ++row) {
        for (int k = 0; k < 2; ++k) {
            double mx = w / 2.0 + (k ? 50 : -50), my = h - 100 - row * 95;
            roundRect(cr, mx - 36, my - 40, 72, 80, 10);
            fillOutline(cr, row % 2 ? pal::gold : pal::red.lighter(0.2), 3, pal::brownDeep);
            archPath(cr, mx, my - 10, 36, 28);
            setColor(cr, pal::cream.alpha(0.8));
            cairo_fill(cr);
        }
    }
    // lamp at the top of the arch
    drawLantern(cr, w / 2.0, 62, 64, pal::gold);
    for (int i = 0; i < 6; ++i) drawStarShape(cr, 30 + i * (w - 60) / 5.0, 76, 8, c.lighter(0.5), 2);
}

// The children of each side.
Person boyLook(int n) {
    const RGB shirts[] = {pal::white, hex(0x7fc8f0), hex(0xf7893b), pal::teal};
    const RGB sarongs[] = {pal::green, hex(0x8a5a35), hex(0x3b3f86), hex(0x7a2f4f)};
    const RGB caps[] = {hex(0x1b1b2b), pal::white, pal::greenDeep, hex(0x7a2f4f)};
    const RGB skins[] = {pal::skin, pal::skinTan, pal::skinDark, pal::skin};
    return {Who::Brother, skins[n], shirts[n], sarongs[n], caps[n]};
}
Person girlLook(int n) {
    const RGB dresses[] = {pal::white, pal::pink, pal::goldPale, pal::purple};
    const RGB skirts[] = {hex(0xe6e6f0), hex(0xc2507f), hex(0xd98b12), hex(0x6b3fa0)};
    const RGB scarves[] = {pal::white, pal::purple, pal::teal, pal::pink};
    const RGB skins[] = {pal::skinTan, pal::skin, pal::skin, pal::skinDark};
    return {Who::Sister, skins[n], dresses[n], skirts[n], scarves[n]};
}

// One walking step: 1 and 2 swing the arms and lean, 3 stands still (also the waiting picture).
void drawWalker(cairo_t* cr, int w, int h, const Person& p, int step) {
    Pose pose;
    double lean = 0, lift = 0;
    if (step == 1) {
        pose.armL = 38, pose.armR = 4, lean = -3, lift = 5;
    } else if (step == 2) {
        pose.armL = 4, pose.armR = 38, lean = 3, lift = 5;
    } else {
        pose.armL = pose.armR = 12;
        pose.mouth = Mouth::Grin;
    }
    double s = (h - 14) / (personHeight(p) + 16);
    ellipse(cr, w / 2.0, h - 8, w * 0.3, 7);
    setColor(cr, pal::ink.alpha(0.25));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h - 8 - lift);
    cairo_rotate(cr, lean * kPi / 180);
    drawPerson(cr, 0, 0, s, p, pose);
    cairo_restore(cr);
}

enum class Mood { Normal, Kedip, Benar, Sedih };

// A side badge: the face of a boy or a girl on a round plate in the side's colour.
void drawIcon(cairo_t* cr, int w, int h, bool girl, Mood mood) {
    const double cx = w / 2.0, cy = h / 2.0, r = w / 2.0 - 8;
    RGB c = girl ? kGirlsColour : kBoysColour;
    if (mood == Mood::Kedip) {  // calling the child: a golden glow around the plate
        for (int i = 0; i < 12; ++i) {
            double a = i * kPi / 6;
            drawSparkle(cr, cx + std::cos(a) * (r + 2), cy + std::sin(a) * (r + 2), 6, pal::goldPale);
        }
    }
    ellipse(cr, cx, cy, r, r);
    fillOutline(cr, mood == Mood::Sedih ? hex(0x7d8aa6) : c, 6,
                mood == Mood::Kedip ? pal::gold : pal::brownDeep);
    ellipse(cr, cx, cy, r - 10, r - 10);
    setColor(cr, pal::cream);
    cairo_fill(cr);
    Pose pose;
    switch (mood) {
        case Mood::Normal:
            break;
        case Mood::Kedip:
            pose.eyes = Eyes::Wink;
            pose.mouth = Mouth::Grin;
            break;
        case Mood::Benar:
            pose.eyes = Eyes::Happy;
            pose.mouth = Mouth::Grin;
            break;
        case Mood::Sedih:
            pose.eyes = Eyes::Sad;
            pose.mouth = Mouth::Sad;
            pose.tears = true;
            break;
    }
    cairo_save(cr);
    ellipse(cr, cx, cy, r - 10, r - 10);
    cairo_clip(cr);
    drawHead(cr, cx, cy + 6, 0.72, girl ? girlLook(0) : boyLook(0), pose);
    cairo_restore(cr);
    if (mood == Mood::Benar) {  // a tick in a green dot
        ellipse(cr, w - 26, h - 26, 20, 20);
        fillOutline(cr, pal::greenLeaf, 4, pal::greenDeep);
        cairo_move_to(cr, w - 36, h - 26);
        cairo_line_to(cr, w - 28, h - 17);
        cairo_line_to(cr, w - 14, h - 36);
        setColor(cr, pal::white);
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    } else if (mood == Mood::Sedih) {  // a cross in a red dot
        ellipse(cr, w - 26, h - 26, 20, 20);
        fillOutline(cr, pal::red, 4, pal::red.darker());
        iconCross(cr, w - 26, h - 26, 11);
    }
}

}  // namespace

PICTURE_GROUP(SceneBermain10) {
    reg.frame("SceneBermain10/BackgroundBermain10.png", 1366, 768, drawCourtyard);
    reg.frame("SceneBermain10/AreaPutra.png", 330, 500,
              [](cairo_t* cr, int w, int h) { drawArea(cr, w, h, kBoysColour); });
    reg.frame("SceneBermain10/AreaPutri.png", 330, 500,
              [](cairo_t* cr, int w, int h) { drawArea(cr, w, h, kGirlsColour); });
    const std::pair<const char*, Mood> moods[] = {
        {"Normal", Mood::Normal}, {"Kedip", Mood::Kedip}, {"Benar", Mood::Benar}, {"Sedih", Mood::Sedih}};
    for (const auto& [name, mood] : moods) {
        for (int side = 1; side <= 2; ++side) {
            Mood m = mood;
            reg.frame(std::string("SceneBermain10/Icon") + name + std::to_string(side) + ".png", 130, 130,
                      [m, side](cairo_t* cr, int w, int h) {
                          // The badges stand at height 635 in the top corners: the plate keeps to the
                          // lower part of its picture, under the ad ribbon's band and the back button.
                          cairo_save(cr);
                          cairo_translate(cr, w * 0.18, h * 0.39);
                          cairo_scale(cr, 0.64, 0.64);
                          drawIcon(cr, w, h, side == 2, m);
                          cairo_restore(cr);
                      });
        }
    }
    for (int n = 0; n < 4; ++n) {
        for (int step = 1; step <= 3; ++step) {
            const std::string k = std::to_string(n + 1) + std::to_string(step) + ".png";
            Person boy = boyLook(n), girl = girlLook(n);
            reg.frame("SceneBermain10/AniAnakPutra" + k, 150, 240,
                      [boy, step](cairo_t* cr, int w, int h) { drawWalker(cr, w, h, boy, step); });
            reg.frame("SceneBermain10/AniAnakPutri" + k, 150, 240,
                      [girl, step](cairo_t* cr, int w, int h) { drawWalker(cr, w, h, girl, step); });
        }
    }
    // Points right; the left one is shown mirrored.
    // The hint arrows are drawn above the children: see-through, so a child dragged past one still
    // shows under it.
    reg.frame("SceneBermain10/ButtonArah.png", 120, 100, [](cairo_t* cr, int w, int h) {
        cairo_push_group(cr);
        iconArrow(cr, w / 2.0, h / 2.0, w * 0.42, 0, pal::gold);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.6);
    });
}
