// Eid morning: a bright sky over the village square, the big mosque, two clouds, the smiling sun
// in three parts (glow, turning rays, face), the greeting panel with its second line, hanging
// ketupat and the sparkles that pulse around the family.

#include <algorithm>
#include <cmath>
#include <string>

#include "Kit.h"
#include "Shared.h"

using namespace pic;

namespace {

constexpr double kPi = 3.14159265358979;

void drawSquare(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, by(300), hex(0x5fb8f0), hex(0xd8f2ff));
    // soft rays of the morning light from the sun's corner
    cairo_save(cr);
    for (int i = 0; i < 9; ++i) {
        const double a = kPi * (0.55 + i * 0.06);
        cairo_move_to(cr, bx(875), by(600));
        cairo_line_to(cr, bx(875) + std::cos(a) * 1600, by(600) + std::sin(a) * 1600);
        cairo_line_to(cr, bx(875) + std::cos(a + 0.025) * 1600, by(600) + std::sin(a + 0.025) * 1600);
        cairo_close_path(cr);
        setColor(cr, pal::white.alpha(0.13));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // far hills and village
    cairo_move_to(cr, 0, by(330));
    cairo_curve_to(cr, w * 0.2, by(420), w * 0.35, by(380), w * 0.5, by(350));
    cairo_curve_to(cr, w * 0.7, by(400), w * 0.85, by(430), w, by(360));
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    fillOutline(cr, hex(0x9fd77a), 0);
    drawHouse(cr, bx(-60), by(330), 200, hex(0xf7e1b5), hex(0xc0553a));
    drawTree(cr, bx(60), by(320), 220, hex(0x6fb44f));
    drawTree(cr, bx(990), by(320), 230);
    drawHouse(cr, bx(1110), by(330), 210, hex(0xf3d0d8), hex(0x8c5bc2));
    // the square: grass in front, a paved path to the mosque's door
    cairo_rectangle(cr, 0, by(300), w, h - by(300));
    fillVertical(cr, by(300), h, hex(0x86c95a), hex(0x5fa843));
    cairo_move_to(cr, bx(440), by(300));
    cairo_line_to(cr, bx(584), by(300));
    cairo_line_to(cr, bx(700), h);
    cairo_line_to(cr, bx(324), h);
    cairo_close_path(cr);
    fillVertical(cr, by(300), h, hex(0xeed9b4), hex(0xd6b98a));
    // flowers dotted on the grass
    const RGB petals[] = {pal::pink, pal::goldPale, pal::white, hex(0xf7893b)};
    for (int i = 0; i < 26; ++i) {
        double x = std::fmod(i * 173.0 + 40, w), y = by(40 + (i * 53) % 240);
        if (x > bx(300) && x < bx(720)) continue;
        for (int k = 0; k < 5; ++k) {
            double a = k * 2 * kPi / 5;
            ellipse(cr, x + std::cos(a) * 6, y + std::sin(a) * 6, 5, 5);
            setColor(cr, petals[i % 4]);
            cairo_fill(cr);
        }
        ellipse(cr, x, y, 4, 4);
        setColor(cr, pal::gold);
        cairo_fill(cr);
    }
    drawBunting(cr, 0, bx(250), by(700), 60, 6);
    drawBunting(cr, bx(770), w, by(700), 60, 6);
}

// The mosque stands on the far side of the square: its base lies behind the family's feet
// (design y 330 on a picture centred at 354), its forecourt steps run down in front.
constexpr int kMosqueW = 760, kMosqueH = 700;
constexpr double kMosqueBase = kMosqueH / 2.0 + 354 - 330;  // picture y of design y 330

void drawBigMosque(cairo_t* cr, int w, int h) {
    const double base = kMosqueBase;
    // the minarets' tips are the highest point: 0.825 of the mosque's width above its base
    const double mw = std::min(w * 0.98, (base - 6) / 0.825);
    // a low wall around the yard and the steps to the door
    roundRect(cr, w / 2.0 - mw * 0.62, base - 34, mw * 1.24, 40, 8);
    fillOutline(cr, hex(0xf2e6cc), 4, hex(0xb8a27a));
    for (int i = 0; i < 3; ++i) {
        const double sw = mw * (0.2 + i * 0.05);
        roundRect(cr, w / 2.0 - sw / 2, base - 4 + i * 12, sw, 14, 4);
        fillOutline(cr, hex(0xf7efdc), 3, hex(0xb8a27a));
    }
    drawMosque(cr, w / 2.0, base, mw, pal::cream, pal::green);
    // lanterns hung across the front of the hall
    for (int i = 0; i < 5; ++i)
        drawLantern(cr, w / 2.0 + (i - 2) * mw * 0.13, base - mw * 0.55 * 0.61, 30,
                    i % 2 ? pal::red : pal::gold);
}

void drawSunGlow(cairo_t* cr, int w, int h) {
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2.0, h / 2.0, w * 0.15, w / 2.0, h / 2.0, w / 2.0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.93, 0.55, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 1, 0.85, 0.4, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.4, 0);
    cairo_set_source(cr, g);
    ellipse(cr, w / 2.0, h / 2.0, w / 2.0, h / 2.0);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void drawSunRays(cairo_t* cr, int w, int h) {
    const double cx = w / 2.0, cy = h / 2.0, r0 = w * 0.3, r1 = w * 0.48;
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6, da = kPi / 16;
        cairo_move_to(cr, cx + std::cos(a - da) * r0, cy + std::sin(a - da) * r0);
        cairo_line_to(cr, cx + std::cos(a) * r1, cy + std::sin(a) * r1);
        cairo_line_to(cr, cx + std::cos(a + da) * r0, cy + std::sin(a + da) * r0);
        cairo_close_path(cr);
        fillOutline(cr, i % 2 ? pal::orange : pal::gold, 3, pal::goldDeep);
    }
}

void drawSunFace(cairo_t* cr, int w, int h) {
    const double cx = w / 2.0, cy = h / 2.0, r = w / 2.0 - 4;
    ellipse(cr, cx, cy, r, r);
    fillOutline(cr, hex(0xffd23f), 5, pal::goldDeep);
    for (int s = -1; s <= 1; s += 2) {
        // happy closed eyes
        cairo_arc(cr, cx + s * r * 0.33, cy - r * 0.08, r * 0.13, kPi * 1.1, kPi * 1.9);
        setColor(cr, pal::ink);
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        ellipse(cr, cx + s * r * 0.55, cy + r * 0.2, r * 0.13, r * 0.08);
        setColor(cr, pal::blush.alpha(0.8));
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy + r * 0.12, r * 0.3, kPi * 0.15, kPi * 0.85);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

void drawGreetingPanel(cairo_t* cr, int w, int h) {
    drawPanel(cr, 6, 6, w - 12, h - 12, pal::cream, pal::goldDeep);
    for (int s = 0; s < 2; ++s) {
        const double x = s ? w - 46 : 46;
        drawKetupat(cr, x, h / 2.0 - 8, 22);
        drawSparkle(cr, x + (s ? -26 : 26), h / 2.0 + 34, 8, pal::gold);
    }
}

void drawSecondLine(cairo_t* cr, int w, int h, Language l) {
    TextStyle st;
    st.size = 38;
    st.color = hex(0xc0392b);
    st.outline = 3;
    st.outlineColor = pal::white;
    st.maxW = w - 10;
    st.maxH = h - 6;
    drawText(cr, word(l, "game16.greeting"), w / 2.0, h / 2.0, st);
}

// A ketupat hanging from a string, the knot at the top of the picture.
void drawHangingKetupat(cairo_t* cr, int w, int h) {
    cairo_move_to(cr, w / 2.0, 0);
    cairo_line_to(cr, w / 2.0, h * 0.28);
    setColor(cr, pal::brownDeep);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    drawKetupat(cr, w / 2.0, h * 0.52, w * 0.4);
}

void drawGlint(cairo_t* cr, int w, int h) {
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2.0, h / 2.0, 0, w / 2.0, h / 2.0, w / 2.0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.9, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.5, 0);
    cairo_set_source(cr, g);
    ellipse(cr, w / 2.0, h / 2.0, w / 2.0, h / 2.0);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    drawSparkle(cr, w / 2.0, h / 2.0, w * 0.45, pal::goldPale);
    drawSparkle(cr, w / 2.0, h / 2.0, w * 0.22, pal::white);
}

}  // namespace

PICTURE_GROUP(SceneBermain16) {
    reg.frame("SceneBermain16/BackgroundBermain16.png", 1366, 768, drawSquare);
    reg.frame("SceneBermain16/Masjid.png", kMosqueW, kMosqueH, drawBigMosque);
    reg.frame("SceneBermain16/AwanBermain16.png", 240, 124, [](cairo_t* cr, int w, int h) {
        const double u = (w - 12) / 6.0;  // the cloud spans 6 u across and 3.2 u from top to bottom
        drawCloud(cr, w / 2.0, 2 + 1.9 * u, w - 12);
    });
    reg.frame("SceneBermain16/MatahariBermain16Glow.png", 280, 280, drawSunGlow);
    reg.frame("SceneBermain16/MatahariBermain16Putar.png", 230, 230, drawSunRays);
    reg.frame("SceneBermain16/MatahariBermain16Kepala.png", 130, 130, drawSunFace);
    reg.frame("SceneBermain16/PanelBermain16.png", 860, 150, drawGreetingPanel);
    reg.frameText("SceneBermain16/Text2Berman16.png", 620, 54, drawSecondLine);
    reg.frame("SceneBermain16/KetupatBermain16.png", 110, 190, drawHangingKetupat);
    reg.frame("SceneBermain16/PartikelKilapBermain16.png", 64, 64, drawGlint);
}
