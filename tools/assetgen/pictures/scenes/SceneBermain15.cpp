// Eid prayer intention game: the mosque's prayer hall on the morning of Eid, the imam who walks in
// to stand before the mihrab, and the text of the intention with its transliteration on a panel.

#include "Kit.h"
#include "PrayerGame.h"
#include "Shared.h"

using namespace pic;

namespace {

// A pointed arch standing on (x, base), w wide and h high.
void archPath(cairo_t* cr, double x, double base, double w, double h) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - w / 2, base);
    cairo_line_to(cr, x - w / 2, base - h + w * 0.45);
    cairo_curve_to(cr, x - w / 2, base - h + w * 0.1, x - w * 0.15, base - h + w * 0.05, x, base - h);
    cairo_curve_to(cr, x + w * 0.15, base - h + w * 0.05, x + w / 2, base - h + w * 0.1, x + w / 2,
                   base - h + w * 0.45);
    cairo_line_to(cr, x + w / 2, base);
    cairo_close_path(cr);
}

void drawPrayerHall(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, hex(0xfff4dc), hex(0xf2dcb0));
    // side arches with the bright Eid morning outside
    for (double x : {bx(120), bx(300), bx(724), bx(904), bx(-60), bx(1084)}) {
        archPath(cr, x, by(250), 130, 380);
        fillOutline(cr, pal::green, 10, pal::greenDeep);
        archPath(cr, x, by(262), 104, 352);
        fillVertical(cr, by(614), by(262), pal::sky, pal::skyPale);
        drawCloud(cr, x - 10, by(520), 60);
        drawTree(cr, x + 16, by(262), 90);
    }
    // the mihrab behind the imam
    archPath(cr, bx(512), by(250), 300, 500);
    fillOutline(cr, pal::goldDeep, 10, pal::brownDeep);
    archPath(cr, bx(512), by(268), 256, 466);
    fillVertical(cr, by(734), by(268), hex(0x2f9e6e), hex(0x1f6f4d));
    for (int i = 0; i < 5; ++i)
        drawStarShape(cr, bx(512) - 80 + i * 40, by(640) + (i % 2) * 24, 12, pal::goldPale, 2);
    drawCrescent(cr, bx(512), by(690), 22, 12, pal::goldPale);
    // a band of writing-like ornament under the ceiling
    cairo_rectangle(cr, 0, 0, w, 40);
    setColor(cr, pal::greenDeep);
    cairo_fill(cr);
    for (int i = 0; i < 46; ++i) drawKetupat(cr, 15 + i * 30, 20, 9);
    // hanging lamps and the Eid ketupat
    for (double x : {bx(210), bx(814)}) {
        cairo_move_to(cr, x, 40);
        cairo_line_to(cr, x, by(620));
        setColor(cr, pal::brownDeep);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        drawLantern(cr, x, by(640), 130, pal::gold);
    }
    for (double x : {bx(30), bx(390), bx(634), bx(994)}) {
        cairo_move_to(cr, x, 40);
        cairo_line_to(cr, x, by(680));
        setColor(cr, pal::greenDeep);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        drawKetupat(cr, x, by(700), 26);
    }
    // carpet rows
    cairo_rectangle(cr, 0, by(250), w, h - by(250));
    fillVertical(cr, by(250), h, hex(0xc2456e), hex(0x9c2f55));
    for (int i = 0; i < 5; ++i) {
        cairo_rectangle(cr, 0, by(240) + i * 56, w, 8);
        setColor(cr, pal::goldPale.alpha(0.6));
        cairo_fill(cr);
    }
}

}  // namespace

PICTURE_GROUP(SceneBermain15) {
    reg.frame("SceneBermain15/BackgroundBermain15.png", 1366, 768, drawPrayerHall);
    reg.frame("SceneBermain15/ImamShalatEid.png", 340, 560, [](cairo_t* cr, int w, int h) {
        Pose pose;
        pose.armL = pose.armR = 15;
        pose.elbowL = pose.elbowR = -125;  // forearms across: hands folded before the body
        pose.mouth = Mouth::Smile;
        Person p = imam();
        // His head keeps 75 below the picture's top: the top lies at 700 on screen, inside the band
        // the ad ribbon takes.
        double s = (h - 85) / (personHeight(p) + 16);
        drawPerson(cr, w / 2.0, h - 6, s, p, pose);
    });
    reg.frame("SceneBermain15/PanelTextBermain.png", 1000, 240, prayer::drawTextPanel);
    prayer::addArabic(reg, "SceneBermain15/TextArabBermain15.png", "NiatShalatIdulFitri", 920, 88);
    prayer::addLatin(reg, "SceneBermain15/TextLatinBermain15.png", "NiatShalatIdulFitri", 900, 84);
}
