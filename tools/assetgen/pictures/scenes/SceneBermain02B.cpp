// Tooth-brushing game, brushing screen: a close-up of a child's mouth, first showing the teeth
// with dirty spots over them, then the clean teeth smiling; the spots and the two toothbrushes held
// at a slant, bristles at the top right.

#include <cmath>
#include <string>
#include <vector>

#include "Kit.h"
#include "Shared.h"

using namespace pic;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The panel stands at (534, 344) and is 820 x 480: design x = px + 124, y = 584 - py.
constexpr int kPanelW = 820, kPanelH = 480;
double px(double x) {
    return x - 124;
}
double py(double y) {
    return 584 - y;
}

// The mouth opening, in panel pixels.
constexpr double kMouthL = 56, kMouthR = 766, kMouthT = 40, kMouthB = 354, kBite = 199;

constexpr RGB kLip = hex(0xe0606e), kGum = hex(0xf49aa8), kInside = hex(0x7a2335);

// The lower half of a round face seen close: cheeks and chin round the mouth (no corners, so it
// reads as a face and not as a tray), with a soft shade under the chin.
void drawCheeks(cairo_t* cr, int w, int h) {
    ellipse(cr, w / 2.0, h / 2.0 + 14, w / 2.0 - 8, h / 2.0 - 6);
    setColor(cr, pal::skin.darker(0.85).alpha(0.5));
    cairo_fill(cr);
    ellipse(cr, w / 2.0, h / 2.0, w / 2.0 - 8, h / 2.0 - 10);
    fillOutline(cr, pal::skin, 8, pal::skin.darker(0.7));
    // the chin's little curve under the lower lip
    cairo_new_path(cr);
    cairo_arc(cr, w / 2.0, kMouthB + 60, 46, kPi * 0.15, kPi * 0.85);
    setColor(cr, pal::skin.darker(0.75));
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, w / 2.0 + s * (w / 2.0 - 50), h * 0.55, 34, 60);
        setColor(cr, pal::blush.alpha(0.45));
        cairo_fill(cr);
    }
}

// One row of teeth between the gum line and the bite line; `upper` teeth hang from the top.
void drawTeethRow(cairo_t* cr, bool upper, RGB tooth, bool shine) {
    const int n = 8;
    const double left = kMouthL + 10, right = kMouthR - 10, tw = (right - left) / n;
    for (int i = 0; i < n; ++i) {
        // the teeth get a little shorter towards the corners of the mouth
        const double side = std::abs(i - (n - 1) / 2.0) / ((n - 1) / 2.0);
        const double len = (upper ? kBite - kMouthT : kMouthB - kBite) * (1 - 0.22 * side * side) - 6;
        const double x = left + i * tw + 3, y = upper ? kBite - len : kBite + 2;
        roundRect(cr, x, y, tw - 6, len, 22);
        fillOutline(cr, tooth, 4, hex(0xb7a58a));
        if (shine) {
            roundRect(cr, x + 12, y + (upper ? 18 : 26), 12, len * 0.45, 6);
            setColor(cr, pal::white.alpha(0.9));
            cairo_fill(cr);
        }
    }
}

void mouthOpening(cairo_t* cr, bool smile) {
    cairo_new_path(cr);
    if (!smile) {
        // wide open: the upper lip with its bow in the middle, the lower lip a deep round curve
        const double mid = (kMouthL + kMouthR) / 2.0;
        cairo_move_to(cr, kMouthL, kMouthT + 90);
        cairo_curve_to(cr, kMouthL + 20, kMouthT + 10, mid - 120, kMouthT - 6, mid - 40, kMouthT + 4);
        cairo_curve_to(cr, mid - 20, kMouthT + 8, mid - 8, kMouthT + 16, mid, kMouthT + 18);
        cairo_curve_to(cr, mid + 8, kMouthT + 16, mid + 20, kMouthT + 8, mid + 40, kMouthT + 4);
        cairo_curve_to(cr, mid + 120, kMouthT - 6, kMouthR - 20, kMouthT + 10, kMouthR, kMouthT + 90);
        cairo_curve_to(cr, kMouthR + 10, kMouthB - 20, kMouthR - 120, kMouthB + 4, mid, kMouthB + 4);
        cairo_curve_to(cr, kMouthL + 120, kMouthB + 4, kMouthL - 10, kMouthB - 20, kMouthL, kMouthT + 90);
        cairo_close_path(cr);
        return;
    }
    // a smile: the corners lifted, the lower edge a wide curve
    cairo_new_path(cr);
    cairo_move_to(cr, kMouthL - 10, kMouthT + 20);
    cairo_curve_to(cr, 250, kMouthT + 40, 570, kMouthT + 40, kMouthR + 10, kMouthT + 20);
    cairo_curve_to(cr, kMouthR - 10, kMouthB + 10, kMouthL + 10, kMouthB + 10, kMouthL - 10, kMouthT + 20);
    cairo_close_path(cr);
}

void drawTeethPanel(cairo_t* cr, int w, int h, bool smile) {
    drawCheeks(cr, w, h);
    // lips around the opening
    cairo_save(cr);
    mouthOpening(cr, smile);
    setColor(cr, kLip);
    cairo_set_line_width(cr, 52);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_save(cr);
    mouthOpening(cr, smile);
    cairo_clip_preserve(cr);
    setColor(cr, kInside);
    cairo_fill(cr);
    // gums at the top and the bottom
    cairo_rectangle(cr, 0, 0, w, kMouthT + 40);
    cairo_rectangle(cr, 0, kMouthB - 36, w, 60);
    setColor(cr, kGum);
    cairo_fill(cr);
    const RGB tooth = smile ? pal::white : hex(0xf4ecd6);
    drawTeethRow(cr, true, tooth, smile);
    drawTeethRow(cr, false, tooth, smile);
    cairo_restore(cr);
    // the lip's shine
    mouthOpening(cr, smile);
    setColor(cr, kLip.darker(0.75));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    ellipse(cr, w * 0.38, kMouthT - 18, 60, 6);
    ellipse(cr, w * 0.6, kMouthB + 20, 70, 6);
    setColor(cr, pal::white.alpha(0.5));
    cairo_fill(cr);
    if (smile) {
        drawSparkle(cr, px(300), py(470), 22, pal::white);
        drawSparkle(cr, px(720), py(300), 26, pal::white);
        drawSparkle(cr, px(560), py(500), 16, pal::goldPale);
        drawSparkle(cr, px(230), py(300), 16, pal::goldPale);
    }
}

// A dirty spot: a lumpy yellow-brown blob with darker specks; `seed` shapes it.
void drawSpot(cairo_t* cr, int w, int h, int seed) {
    const double cx = w / 2.0, cy = h / 2.0;
    cairo_new_path(cr);
    const int lumps = 7;
    for (int i = 0; i <= lumps; ++i) {
        const double a = i * 2 * kPi / lumps;
        const double k = 0.78 + 0.2 * std::sin(i * 2.3 + seed * 1.7);
        const double x = cx + std::cos(a) * (w / 2.0 - 4) * k, y = cy + std::sin(a) * (h / 2.0 - 4) * k;
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            const double a0 = (i - 0.5) * 2 * kPi / lumps;
            cairo_curve_to(cr, cx + std::cos(a0) * (w / 2.0 - 1), cy + std::sin(a0) * (h / 2.0 - 1),
                           cx + std::cos(a0) * (w / 2.0 - 1), cy + std::sin(a0) * (h / 2.0 - 1), x, y);
        }
    }
    cairo_close_path(cr);
    const RGB dirt[4] = {hex(0xc9a13a), hex(0xa8863c), hex(0xb5b04a), hex(0x9c7a45)};
    fillOutline(cr, dirt[seed % 4].alpha(0.92), 3, dirt[seed % 4].darker(0.6));
    for (int i = 0; i < 5; ++i) {
        ellipse(cr, cx + std::cos(i * 1.9 + seed) * w * 0.22, cy + std::sin(i * 2.7 + seed) * h * 0.2,
                2.5 + (i + seed) % 3, 2 + (i + seed) % 2);
        setColor(cr, dirt[(seed + 1) % 4].darker(0.55));
        cairo_fill(cr);
    }
}

// A toothbrush held at a slant: handle from the bottom left, the head and its bristles in the
// top-right quarter (the part that cleans).
void drawHeldBrush(cairo_t* cr, int w, int h, RGB c, bool heart) {
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_rotate(cr, -kPi / 4);
    const double len = w * 1.3;  // along the brush
    // handle
    roundRect(cr, -len / 2 + 6, -13, len * 0.62, 26, 13);
    fillOutline(cr, c, 4);
    roundRect(cr, -len / 2 + 18, -5, len * 0.48, 8, 4);
    setColor(cr, c.lighter(0.55));
    cairo_fill(cr);
    if (heart) {
        const double hx = -len / 2 + 40;
        cairo_new_path(cr);
        cairo_move_to(cr, hx, 5);
        cairo_curve_to(cr, hx - 12, -4, hx - 6, -14, hx, -7);
        cairo_curve_to(cr, hx + 6, -14, hx + 12, -4, hx, 5);
        fillOutline(cr, pal::white, 2, c.darker());
    } else {
        drawStarShape(cr, -len / 2 + 40, 0, 10, pal::white, 2);
    }
    // neck and head
    roundRect(cr, len * 0.08, -8, len * 0.2, 16, 8);
    fillOutline(cr, c, 3);
    roundRect(cr, len * 0.24, -15, len * 0.25, 30, 14);
    fillOutline(cr, c, 4);
    // bristles standing off the head
    for (int i = 0; i < 6; ++i) {
        roundRect(cr, len * 0.255 + i * len * 0.038, -15 - 30, len * 0.03, 32, 3);
        fillOutline(cr, i % 2 ? pal::white : hex(0x9fdcf5), 2, hex(0x7fa9bd));
    }
    cairo_restore(cr);
}

}  // namespace

PICTURE_GROUP(SceneBermain02B) {
    reg.frame("SceneBermain02B/PanelGigiBuka.png", kPanelW, kPanelH,
              [](cairo_t* cr, int w, int h) { drawTeethPanel(cr, w, h, false); });
    reg.frame("SceneBermain02B/PanelGigiSenyum.png", kPanelW, kPanelH,
              [](cairo_t* cr, int w, int h) { drawTeethPanel(cr, w, h, true); });
    for (int n = 1; n <= 4; ++n)
        reg.frame("SceneBermain02B/Kotor" + std::to_string(n) + ".png", 58, 48,
                  [n](cairo_t* cr, int w, int h) { drawSpot(cr, w, h, n); });
    reg.frame("SceneBermain02B/SikatGosokCewek.png", 200, 200,
              [](cairo_t* cr, int w, int h) { drawHeldBrush(cr, w, h, pal::pink, true); });
    reg.frame("SceneBermain02B/SikatGosokCowok.png", 200, 200,
              [](cairo_t* cr, int w, int h) { drawHeldBrush(cr, w, h, hex(0x3aa7e0), false); });
}
