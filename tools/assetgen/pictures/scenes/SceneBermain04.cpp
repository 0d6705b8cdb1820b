// Fasting intention game: the family room at night, the brother and the sister standing on their
// prayer mats with their hands raised, their faces (eyes open, a blink, reciting), and the text of
// the intention on its panel.

#include "Kit.h"
#include "PrayerGame.h"
#include "Shared.h"

using namespace pic;

namespace {

void drawFamilyRoom(cairo_t* cr, int w, int h) {
    // warm wall with a dado line, wooden floor
    cairo_rectangle(cr, 0, 0, w, by(230));
    fillVertical(cr, 0, by(230), hex(0xf3d9a4), hex(0xe8c07e));
    for (int i = 0; i < 24; ++i)  // a band of little diamonds along the wall
        drawKetupat(cr, 30 + i * 58, by(600), 9);
    cairo_rectangle(cr, 0, by(230), w, h - by(230));
    fillVertical(cr, by(230), h, hex(0xb77c4a), hex(0x8a5a35));
    roundRect(cr, 0, by(238), w, 16, 4);
    fillOutline(cr, hex(0xfff0d0), 3);
    // the window in the middle with the night sky and the crescent
    double wx = bx(512), top = by(730), ww = 300, wh = 220;
    roundRect(cr, wx - ww / 2 - 16, top - 16, ww + 32, wh + 32, 20);
    fillOutline(cr, pal::wood, 6, pal::brownDeep);
    cairo_save(cr);
    roundRect(cr, wx - ww / 2, top, ww, wh, 12);
    cairo_clip(cr);
    cairo_translate(cr, wx - ww / 2, top);
    drawNightSky(cr, static_cast<int>(ww), static_cast<int>(wh), 4);
    drawMosque(cr, ww * 0.7, wh + 6, 150, hex(0x2a3566), hex(0x222b55));
    cairo_restore(cr);
    drawCrescent(cr, wx - 80, top + 60, 30, 16, pal::goldPale);
    cairo_move_to(cr, wx, top);
    cairo_line_to(cr, wx, top + wh);
    cairo_move_to(cr, wx - ww / 2, top + wh * 0.45);
    cairo_line_to(cr, wx + ww / 2, top + wh * 0.45);
    setColor(cr, pal::wood);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    for (int s = -1; s <= 1; s += 2) {  // curtains
        cairo_move_to(cr, wx + s * (ww / 2 + 40), top - 30);
        cairo_curve_to(cr, wx + s * (ww / 2 - 20), top + 60, wx + s * (ww / 2 + 20), top + 150,
                       wx + s * (ww / 2 - 10), top + wh + 30);
        cairo_line_to(cr, wx + s * (ww / 2 + 60), top + wh + 30);
        cairo_line_to(cr, wx + s * (ww / 2 + 60), top - 30);
        cairo_close_path(cr);
        fillOutline(cr, hex(0x2f9e6e), 4);
    }
    roundRect(cr, wx - ww / 2 - 80, top - 40, ww + 160, 16, 8);
    fillOutline(cr, pal::brownDeep, 2);
    // lanterns hanging on each side, a wall clock and a framed star on the walls
    drawLantern(cr, bx(60), 0, 150, pal::gold);
    drawLantern(cr, bx(964), 0, 150, pal::orange);
    for (double cx : {bx(80), bx(944)}) {
        roundRect(cr, cx - 70, by(520), 140, 120, 10);
        fillOutline(cr, pal::goldDeep, 6, pal::brownDeep);
        roundRect(cr, cx - 58, by(508), 116, 96, 6);
        setColor(cr, pal::greenDeep);
        cairo_fill(cr);
        drawStarShape(cr, cx, by(460), 30, pal::gold, 3);
        drawCrescent(cr, cx, by(460), 16, 9, pal::goldPale);
    }
    // a low table with a lamp far left, a shelf with books far right (at the screen's edges)
    for (int s = 0; s < 2; ++s) {
        double cx = s ? w - 70 : 70;
        roundRect(cr, cx - 60, by(330), 120, 100, 10);
        fillOutline(cr, hex(0xd89b5f), 5, pal::brownDeep);
        if (s == 0) {
            cairo_move_to(cr, cx - 30, by(330));
            cairo_line_to(cr, cx - 45, by(410));
            cairo_line_to(cr, cx + 45, by(410));
            cairo_line_to(cr, cx + 30, by(330));
            cairo_close_path(cr);
            fillOutline(cr, pal::goldPale, 4, pal::goldDeep);
        } else {
            const RGB books[] = {pal::red, pal::teal, pal::purple, pal::gold};
            for (int i = 0; i < 4; ++i) {
                roundRect(cr, cx - 48 + i * 24, by(330) - 70 - (i % 2) * 10, 20, 70 + (i % 2) * 10, 3);
                fillOutline(cr, books[i], 3);
            }
        }
    }
    // the prayer mats the children stand on
    for (double cx : {bx(279), bx(727)}) {
        cairo_save(cr);
        cairo_translate(cr, cx, by(200));
        cairo_scale(cr, 1, 0.38);
        roundRect(cr, -150, -160, 300, 320, 20);
        fillOutline(cr, cx < bx(500) ? hex(0x2a7fd0) : hex(0xc2456e), 8);
        roundRect(cr, -120, -130, 240, 260, 14);
        setColor(cr, pal::goldPale.alpha(0.8));
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

const prayer::Figure kBrother{brother(), 1.35, 279, 460};
const prayer::Figure kSister{sister(), 1.35, 726, 459};

}  // namespace

PICTURE_GROUP(SceneBermain04) {
    reg.frame("SceneBermain04/BackgroundBermain04.png", 1366, 768, drawFamilyRoom);
    reg.frame("SceneBermain04/KarakterAdikCowokBermain04Badan.png", 330, 220,
              [](cairo_t* cr, int w, int h) { prayer::drawFigureBody(cr, w, h, kBrother, 279, 314, true); });
    reg.frame("SceneBermain04/KarakterKakakCewekBermain04Badan.png", 330, 220,
              [](cairo_t* cr, int w, int h) { prayer::drawFigureBody(cr, w, h, kSister, 727, 314, true); });
    // 1 eyes open, 2 a blink, 3 reciting with the eyes closed
    const std::pair<const char*, const prayer::Figure*> kids[] = {{"AdikCowok", &kBrother},
                                                                  {"KakakCewek", &kSister}};
    for (const auto& [who, figure] : kids) {
        const prayer::Figure f = *figure;
        const std::pair<Eyes, Mouth> looks[] = {
            {Eyes::Open, Mouth::Smile}, {Eyes::Closed, Mouth::Smile}, {Eyes::Closed, Mouth::O}};
        for (int i = 0; i < 3; ++i) {
            const auto look = looks[i];
            reg.frame(std::string("SceneBermain04/AniKarakter") + who + "Bermain04" + std::to_string(i + 1) +
                          ".png",
                      270, 280, [f, look](cairo_t* cr, int w, int h) {
                          prayer::drawFigureHead(cr, w, h, f, look.first, look.second);
                      });
        }
    }
    reg.frame("SceneBermain04/PanelTextBermain.png", 1000, 240, prayer::drawTextPanel);
    prayer::addArabic(reg, "SceneBermain04/TextArabBermain04.png", "NiatPuasa", 920, 88);
    prayer::addMeaning(reg, "SceneBermain04/TextArtiBermain04.png", "NiatPuasa", 900, 84);
}
