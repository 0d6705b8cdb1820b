// Tooth-brushing game, first screen: the bathroom before the pre-dawn meal, the wash-basin
// counter, the two children behind it with their toothbrushes, the toothpaste tube and a rubber
// duck. The backdrop and the counter are shared with the brushing screen.
//
// Each child is a body, a head and a face: the head picture is the whole head with a bare patch
// where the features go, and the face pictures are that patch with the features drawn in, so the
// changing face sits exactly on the head.

#include <cmath>
#include <string>

#include "Kit.h"
#include "Shared.h"

using namespace pic;

namespace {

constexpr RGB kTile = hex(0xbfe6ea), kTileLine = hex(0x94cdd3), kMarble = hex(0xf7f1e6),
              kCabinet = hex(0x4fa3a8);

// --- the room -----------------------------------------------------------------------------------

void drawWindow(cairo_t* cr, double cx, double cy) {
    roundRect(cr, cx - 85, cy - 95, 170, 190, 80);
    fillOutline(cr, pal::white, 7, hex(0x7aa9b0));
    roundRect(cr, cx - 70, cy - 80, 140, 165, 66);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    fillVertical(cr, cy - 80, cy + 85, pal::nightDeep, pal::dusk);
    for (int i = 0; i < 7; ++i) drawSparkle(cr, cx - 50 + i * 17, cy - 50 + (i * 37 % 60), 4, pal::goldPale);
    drawCrescent(cr, cx + 22, cy - 30, 22, 12, pal::goldPale);
    cairo_restore(cr);
    cairo_move_to(cr, cx, cy - 80);
    cairo_line_to(cr, cx, cy + 85);
    cairo_move_to(cr, cx - 70, cy + 10);
    cairo_line_to(cr, cx + 70, cy + 10);
    setColor(cr, pal::white);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

void drawMirror(cairo_t* cr, double cx, double top, double w, double h) {
    roundRect(cr, cx - w / 2 - 14, top - 14, w + 28, h + 28, w / 2 + 14);
    fillOutline(cr, pal::gold, 6, pal::goldDeep);
    roundRect(cr, cx - w / 2, top, w, h, w / 2);
    fillVertical(cr, top, top + h, hex(0xe3f6fb), hex(0xa9d8e6), 4);
    // glints
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, pal::white.alpha(0.75));
    cairo_set_line_width(cr, 12);
    cairo_move_to(cr, cx - w * 0.25, top + h * 0.3);
    cairo_line_to(cr, cx - w * 0.05, top + h * 0.12);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, cx - w * 0.26, top + h * 0.45);
    cairo_line_to(cr, cx + w * 0.04, top + h * 0.2);
    cairo_stroke(cr);
}

void drawLamp(cairo_t* cr, double cx, double y) {
    roundRect(cr, cx - 70, y - 16, 140, 32, 16);
    fillOutline(cr, pal::goldPale, 5, pal::goldDeep);
    ellipse(cr, cx, y + 30, 110, 18);
    setColor(cr, pal::goldPale.alpha(0.25));
    cairo_fill(cr);
}

void drawShelf(cairo_t* cr, double cx, double y) {
    roundRect(cr, cx - 110, y, 220, 18, 6);
    fillOutline(cr, pal::wood, 4, pal::brownDeep);
    // a cup with a spare brush, a soap bottle, a folded face cloth
    roundRect(cr, cx - 90, y - 62, 50, 62, 10);
    fillOutline(cr, pal::pink, 4);
    cairo_move_to(cr, cx - 70, y - 58);
    cairo_line_to(cr, cx - 58, y - 110);
    setColor(cr, hex(0x2a7fd0));
    cairo_set_line_width(cr, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    roundRect(cr, cx - 20, y - 86, 46, 86, 12);
    fillOutline(cr, pal::greenLeaf, 4, pal::greenDeep);
    roundRect(cr, cx - 8, y - 104, 22, 20, 4);
    fillOutline(cr, pal::white, 3, pal::grey);
    roundRect(cr, cx + 38, y - 34, 64, 34, 8);
    fillOutline(cr, pal::goldPale, 4, pal::goldDeep);
}

void drawTowel(cairo_t* cr, double cx, double top) {
    ellipse(cr, cx, top, 26, 26);
    setColor(cr, pal::gold);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 50, top + 20);
    cairo_curve_to(cr, cx - 20, top + 5, cx + 20, top + 5, cx + 50, top + 20);
    cairo_line_to(cr, cx + 46, top + 210);
    cairo_line_to(cr, cx - 46, top + 210);
    cairo_close_path(cr);
    fillOutline(cr, hex(0xf7a35c), 5);
    for (int i = 0; i < 2; ++i) {
        cairo_rectangle(cr, cx - 46, top + 160 + i * 22, 92, 10);
        setColor(cr, pal::white.alpha(0.85));
        cairo_fill(cr);
    }
}

void drawBathroom(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    setColor(cr, kTile);
    cairo_fill(cr);
    // tiles, every other one a shade lighter
    for (int i = 0; i * 76 < w; ++i) {
        for (int j = 0; j * 76 < h; ++j) {
            if ((i + j) % 2) continue;
            cairo_rectangle(cr, i * 76, j * 76, 76, 76);
            setColor(cr, pal::white.alpha(0.22));
            cairo_fill(cr);
        }
    }
    setColor(cr, kTileLine);
    cairo_set_line_width(cr, 3);
    for (int i = 0; i * 76 < w; ++i) {
        cairo_move_to(cr, i * 76, 0);
        cairo_line_to(cr, i * 76, h);
    }
    for (int j = 0; j * 76 < h; ++j) {
        cairo_move_to(cr, 0, j * 76);
        cairo_line_to(cr, w, j * 76);
    }
    cairo_stroke(cr);
    // a band of patterned tiles at shoulder height
    cairo_rectangle(cr, 0, by(300), w, 40);
    setColor(cr, pal::teal);
    cairo_fill(cr);
    for (int i = 0; i * 40 < w; ++i) {
        starPath(cr, 20 + i * 40, by(300) + 20, 12, 6, 4, 45);
        setColor(cr, pal::goldPale);
        cairo_fill(cr);
    }

    drawWindow(cr, bx(40), by(560));
    drawMirror(cr, bx(512), by(660), 230, 330);
    drawLamp(cr, bx(512), by(700));
    drawBunting(cr, bx(80), bx(950), by(760), 30, 12);
    drawShelf(cr, bx(960), by(470));
    drawTowel(cr, bx(1100), by(560));
    drawLantern(cr, bx(-110), by(760), 120, pal::orange);

    // the tap behind the basin
    roundRect(cr, bx(512) - 16, by(275), 32, 115, 12);
    fillOutline(cr, hex(0xd7dde3), 5, hex(0x7f8a94));
    roundRect(cr, bx(512) - 16, by(275), 75, 28, 14);
    fillOutline(cr, hex(0xd7dde3), 5, hex(0x7f8a94));
    for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, bx(512) + s * 46, by(190), 16, 11);
        fillOutline(cr, s < 0 ? hex(0x7fc8f0) : hex(0xf28b82), 4, hex(0x7f8a94));
    }
}

// The counter's top and its cabinet below; the basin in the middle. The top is deep: the things
// on it stand well below its back edge, and the children behind it show from the waist up.
void drawCounter(cairo_t* cr, int w, int h) {
    const double top = 6, front = 100;
    roundRect(cr, -10, top, w + 20, front - top + 14, 14);
    fillVertical(cr, top, front + 14, kMarble, hex(0xe6dccb), 5);
    cairo_new_path(cr);
    ellipse(cr, bx(512), top + 40, 160, 28);
    fillOutline(cr, hex(0xd5e7ee), 5, hex(0x8fb3c0));
    ellipse(cr, bx(512), top + 46, 118, 17);
    setColor(cr, hex(0xaecfdc));
    cairo_fill(cr);
    roundRect(cr, -10, front + 6, w + 20, h - front, 8);
    fillOutline(cr, kCabinet, 5, kCabinet.darker());
    for (int i = 0; i < 7; ++i) {
        double x0 = 30 + i * 190;
        roundRect(cr, x0, front + 18, 170, h - front - 14, 10);
        fillOutline(cr, kCabinet.lighter(0.18), 4, kCabinet.darker());
        ellipse(cr, x0 + (i % 2 ? 22 : 148), front + 40, 7, 7);
        fillOutline(cr, pal::gold, 3);
    }
}

// --- the children -------------------------------------------------------------------------------

constexpr double kBrotherScale = 1.25, kSisterScale = 1.3;

// The patch of the face that carries the features, in the head's own units (radius 62 at scale 1).
void featurePatch(cairo_t* cr, const Person& p) {
    if (p.who == Who::Sister)
        ellipse(cr, 0, 62 * 0.25, 62 * 0.74, 62 * 0.5);
    else
        ellipse(cr, 0, 62 * 0.2, 62 * 0.82, 62 * 0.5);
}

// The head with the feature patch left bare, centred at (x, y).
void drawBareHead(cairo_t* cr, double x, double y, double scale, const Person& p) {
    Pose pose;
    drawHead(cr, x, y, scale, p, pose);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    featurePatch(cr, p);
    setColor(cr, p.skin);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Only the feature patch of the head, with the features of the pose.
void drawFace(cairo_t* cr, double x, double y, double scale, const Person& p, const Pose& pose) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    featurePatch(cr, p);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_clip(cr);
    drawHead(cr, x, y, scale, p, pose);
    cairo_restore(cr);
}

Pose facePose(int n) {
    Pose pose;
    switch (n) {
        case 2:  // blink
            pose.eyes = Eyes::Closed;
            break;
        case 3:  // looking at the toothpaste, to the right
            pose.lookX = 1;
            pose.mouth = Mouth::O;
            break;
        case 4:  // glad
            pose.eyes = Eyes::Happy;
            pose.mouth = Mouth::Grin;
            break;
        default:
            break;
    }
    return pose;
}

void drawStandingBody(cairo_t* cr, int w, double neckTop, double scale, const Person& p) {
    Pose pose;
    pose.armL = pose.armR = 22;
    pose.elbowL = pose.elbowR = 18;
    drawBody(cr, w / 2.0, neckTop, scale, p, pose);
}

// --- things on the counter ------------------------------------------------------------------------

// A toothbrush lying on its side with the bristles up; the head at the right end.
void drawLyingBrush(cairo_t* cr, int w, int h, RGB c, bool headRight) {
    cairo_save(cr);
    if (!headRight) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    // handle and neck
    roundRect(cr, 6, h - 30, w - 96, 22, 11);
    fillOutline(cr, c, 4);
    roundRect(cr, 22, h - 25, w - 140, 8, 4);
    setColor(cr, c.lighter(0.5));
    cairo_fill(cr);
    roundRect(cr, w - 100, h - 26, 20, 14, 6);
    fillOutline(cr, c, 3);
    // head
    roundRect(cr, w - 92, h - 30, 86, 20, 9);
    fillOutline(cr, c, 4);
    // bristle tufts
    for (int i = 0; i < 7; ++i) {
        roundRect(cr, w - 86 + i * 11.5, 14, 9, h - 44, 3);
        fillOutline(cr, i % 2 ? pal::white : hex(0x9fdcf5), 2, hex(0x7fa9bd));
    }
    cairo_restore(cr);
}

// A strip of toothpaste, fat at the left where it leaves the tube, curling at the right.
void drawPaste(cairo_t* cr, int w, int h) {
    const double mid = h / 2.0;
    cairo_new_path(cr);
    cairo_move_to(cr, 3, mid - 9);
    for (int i = 0; i < 4; ++i) {
        double x = 3 + i * (w - 18) / 4.0;
        cairo_curve_to(cr, x + 6, mid - 14, x + 10, mid - 8, x + (w - 18) / 4.0, mid - 11);
    }
    cairo_curve_to(cr, w - 2, mid - 14, w - 2, mid + 4, w - 14, mid + 6);
    for (int i = 3; i >= 0; --i) {
        double x = 3 + i * (w - 18) / 4.0;
        cairo_curve_to(cr, x + 10, mid + 10, x + 6, mid + 6, x, mid + 9);
    }
    cairo_close_path(cr);
    fillOutline(cr, pal::white, 3, hex(0x8fb3c0));
    // the coloured stripes of the paste
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3.5);
    setColor(cr, hex(0x5cc6e8));
    cairo_move_to(cr, 8, mid - 4);
    cairo_curve_to(cr, w * 0.3, mid - 8, w * 0.6, mid, w - 16, mid - 4);
    cairo_stroke(cr);
    setColor(cr, pal::red.lighter(0.2));
    cairo_move_to(cr, 8, mid + 4);
    cairo_curve_to(cr, w * 0.3, mid, w * 0.6, mid + 7, w - 18, mid + 2);
    cairo_stroke(cr);
}

// The toothpaste tube resting on its crimped end, the open nozzle raised at the top left. The
// nozzle sits 63 left of and 42 above the picture's centre: turned over either brush as the game
// turns it, that is where the paste comes out.
void drawTube(cairo_t* cr, int, int) {
    const double nx = 27, ny = 18, ex = 170, ey = 66;  // nozzle tip, crimped end
    const double len = std::hypot(ex - nx, ey - ny), half = 22;
    cairo_save(cr);
    cairo_translate(cr, nx, ny);
    cairo_rotate(cr, std::atan2(ey - ny, ex - nx));
    // nozzle
    roundRect(cr, 0, -9, 22, 18, 4);
    fillOutline(cr, pal::white, 3, pal::grey);
    ellipse(cr, 2, 0, 3, 5);
    setColor(cr, hex(0x9fdcf5));
    cairo_fill(cr);
    // shoulder, body and the crimped end
    cairo_new_path(cr);
    cairo_move_to(cr, 20, -12);
    cairo_curve_to(cr, 28, -half, 34, -half, 44, -half);
    cairo_line_to(cr, len - 24, -half + 3);
    cairo_line_to(cr, len, -half - 2);
    cairo_line_to(cr, len, half + 2);
    cairo_line_to(cr, len - 24, half - 3);
    cairo_line_to(cr, 44, half);
    cairo_curve_to(cr, 34, half, 28, half, 20, 12);
    cairo_close_path(cr);
    fillOutline(cr, pal::white, 4, hex(0x7fa9bd));
    // label: a blue band with a red stripe and a shining tooth
    roundRect(cr, 50, -half + 5, len - 84, 2 * half - 10, 4);
    setColor(cr, hex(0x2a7fd0));
    cairo_fill(cr);
    cairo_rectangle(cr, 50, 8, len - 84, 5);
    setColor(cr, pal::red);
    cairo_fill(cr);
    const double tx = 50 + (len - 84) / 2, ty = -3;
    cairo_new_path(cr);
    cairo_move_to(cr, tx - 11, ty - 8);
    cairo_curve_to(cr, tx - 5, ty - 12, tx + 5, ty - 12, tx + 11, ty - 8);
    cairo_curve_to(cr, tx + 13, ty + 2, tx + 8, ty + 11, tx + 5, ty + 11);
    cairo_curve_to(cr, tx + 2, ty + 5, tx - 2, ty + 5, tx - 5, ty + 11);
    cairo_curve_to(cr, tx - 8, ty + 11, tx - 13, ty + 2, tx - 11, ty - 8);
    cairo_close_path(cr);
    fillOutline(cr, pal::white, 2, hex(0x7fa9bd));
    drawSparkle(cr, tx + 20, ty - 5, 5, pal::goldPale);
    // crimp lines
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, len - 18 + i * 6, -half + 2);
        cairo_line_to(cr, len - 18 + i * 6, half - 2);
    }
    setColor(cr, hex(0x7fa9bd));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawDuck(cairo_t* cr, int w, int h) {
    const RGB yellow = hex(0xffd23f);
    // body
    cairo_new_path(cr);
    cairo_move_to(cr, 8, h * 0.55);
    cairo_curve_to(cr, 4, h * 0.95, w * 0.9, h * 1.0, w - 6, h * 0.6);
    cairo_curve_to(cr, w * 0.95, h * 0.45, w * 0.8, h * 0.5, w * 0.7, h * 0.55);
    cairo_curve_to(cr, w * 0.5, h * 0.6, w * 0.3, h * 0.45, 8, h * 0.55);
    cairo_close_path(cr);
    fillOutline(cr, yellow, 4, pal::goldDeep);
    // wing
    ellipse(cr, w * 0.52, h * 0.7, w * 0.2, h * 0.1);
    fillOutline(cr, yellow.darker(0.9), 3, pal::goldDeep);
    // head and beak
    ellipse(cr, w * 0.3, h * 0.34, w * 0.22, h * 0.24);
    fillOutline(cr, yellow, 4, pal::goldDeep);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.1, h * 0.36);
    cairo_curve_to(cr, 0, h * 0.36, 0, h * 0.46, w * 0.12, h * 0.46);
    cairo_curve_to(cr, w * 0.16, h * 0.44, w * 0.16, h * 0.38, w * 0.1, h * 0.36);
    fillOutline(cr, pal::orange, 3);
    ellipse(cr, w * 0.28, h * 0.28, 5, 6);
    setColor(cr, pal::ink);
    cairo_fill(cr);
    ellipse(cr, w * 0.27, h * 0.26, 1.8, 1.8);
    setColor(cr, pal::white);
    cairo_fill(cr);
    ellipse(cr, w * 0.38, h * 0.42, 6, 4);
    setColor(cr, pal::blush.alpha(0.7));
    cairo_fill(cr);
}

}  // namespace

PICTURE_GROUP(SceneBermain02A) {
    reg.frame("SceneBermain02A/BackgroundBermain02.png", 1366, 768, drawBathroom);
    reg.frame("SceneBermain02A/ForegroundBermain02.png", 1366, 210, drawCounter);

    // Bodies: the top of the neck just under the chin, the rest hidden behind the counter.
    const Person boy = brother(), girl = sister();
    reg.frame("SceneBermain02A/KarakterAdikCowokBermain02Badan.png", 280, 388,
              [boy](cairo_t* cr, int w, int) { drawStandingBody(cr, w, 8, kBrotherScale, boy); });
    reg.frame("SceneBermain02A/KarakterKakakCewekBermain02Badan.png", 300, 392,
              [girl](cairo_t* cr, int w, int) { drawStandingBody(cr, w, 12, kSisterScale, girl); });
    // Heads: the brother's picture stands 74 above his face, the sister's 2 above and 1 right.
    reg.frame(
        "SceneBermain02A/KarakterAdikCowokBermain02Kepala.png", 220, 320,
        [boy](cairo_t* cr, int w, int h) { drawBareHead(cr, w / 2.0, h / 2.0 + 74, kBrotherScale, boy); });
    reg.frame("SceneBermain02A/KarakterKakakCewekBermain02Kepala.png", 240, 260,
              [girl](cairo_t* cr, int w, int h) {
                  drawBareHead(cr, w / 2.0 - 1, h / 2.0 + 2, kSisterScale, girl);
              });
    // Faces: the head's centre at the picture's centre, as the face sprites stand on the heads.
    for (int n = 1; n <= 4; ++n) {
        const Pose pose = facePose(n);
        reg.frame("SceneBermain02A/AniKarakterAdikCowokBermain02" + std::to_string(n) + ".png", 160, 130,
                  [boy, pose](cairo_t* cr, int w, int h) {
                      drawFace(cr, w / 2.0, h / 2.0, kBrotherScale, boy, pose);
                  });
        reg.frame("SceneBermain02A/AniKarakterKakakCewekBermain02" + std::to_string(n) + ".png", 160, 130,
                  [girl, pose](cairo_t* cr, int w, int h) {
                      drawFace(cr, w / 2.0, h / 2.0, kSisterScale, girl, pose);
                  });
    }

    reg.frame("SceneBermain02A/SikatCewek.png", 240, 60,
              [](cairo_t* cr, int w, int h) { drawLyingBrush(cr, w, h, pal::pink, false); });
    reg.frame("SceneBermain02A/SikatCowok.png", 240, 60,
              [](cairo_t* cr, int w, int h) { drawLyingBrush(cr, w, h, hex(0x3aa7e0), true); });
    reg.frame("SceneBermain02A/OdolSikat.png", 70, 30, drawPaste);
    reg.frame("SceneBermain02A/Odol.png", 180, 120, drawTube);
    reg.frame("SceneBermain02A/Bebek.png", 100, 90, drawDuck);
}
