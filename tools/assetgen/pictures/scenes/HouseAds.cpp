// House ads and the native text ad: more-games panels, icon frames, the exit advert's buttons, the
// shop panel with its items, the ad badges, and the native ad's ribbon, panel and offline icon.

#include <cmath>

#include "Kit.h"
#include "Shared.h"

using namespace pic;

namespace {

void badge(cairo_t* cr, int w, int h, RGB fill, RGB text) {
    roundRect(cr, 2, 2, w - 4, h - 4, 8);
    fillOutline(cr, fill, 3, text);
    TextStyle st;
    st.size = h * 0.6;
    st.family = "DejaVu Sans";
    st.color = text;
    drawText(cr, "AD", w / 2.0, h / 2.0, st);
}

void shirt(cairo_t* cr, int w, int h, RGB c) {
    cairo_move_to(cr, w * 0.3, 8);
    cairo_line_to(cr, w * 0.05, h * 0.3);
    cairo_line_to(cr, w * 0.2, h * 0.42);
    cairo_line_to(cr, w * 0.25, h * 0.36);
    cairo_line_to(cr, w * 0.25, h - 6);
    cairo_line_to(cr, w * 0.75, h - 6);
    cairo_line_to(cr, w * 0.75, h * 0.36);
    cairo_line_to(cr, w * 0.8, h * 0.42);
    cairo_line_to(cr, w * 0.95, h * 0.3);
    cairo_line_to(cr, w * 0.7, 8);
    cairo_curve_to(cr, w * 0.6, 24, w * 0.4, 24, w * 0.3, 8);
    cairo_close_path(cr);
    fillOutline(cr, c, 4);
    drawStarShape(cr, w / 2.0, h * 0.55, w * 0.12, pal::goldPale, 2);
}

void book(cairo_t* cr, int w, int h, RGB c) {
    roundRect(cr, w * 0.15, 6, w * 0.7, h - 12, 8);
    fillOutline(cr, c, 4);
    roundRect(cr, w * 0.15, 6, w * 0.12, h - 12, 4);
    setColor(cr, c.darker(0.75));
    cairo_fill(cr);
    drawCrescent(cr, w * 0.58, h * 0.4, w * 0.14, w * 0.08, pal::goldPale);
}

}  // namespace

PICTURE_GROUP(HouseAds) {
    reg.file("internal/PanelMoreGames.png", 130, 120, [](cairo_t* cr, int w, int h) {
        roundRect(cr, 4, 4, w - 8, h - 8, 26);
        fillOutline(cr, pal::purple, 5);
        roundRect(cr, 14, 12, w - 28, (h - 8) * 0.3, 12);
        setColor(cr, pal::white.alpha(0.3));
        cairo_fill(cr);
    });
    reg.file("internal/PanelMoreGamesB.png", 130, 120, [](cairo_t* cr, int w, int h) {
        roundRect(cr, 4, 4, w - 8, h - 8, 26);
        fillOutline(cr, pal::teal, 5);
    });
    reg.file("internal/PanelIconAds.png", 96, 96, [](cairo_t* cr, int w, int h) {
        roundRect(cr, 3, 3, w - 6, h - 6, 22);
        fillOutline(cr, pal::white, 5, pal::goldDeep);
    });
    reg.file("internal/ButtonExit.png", 200, 90, [](cairo_t* cr, int w, int h) {
        drawButtonFace(cr, 0, 0, w, h, pal::red);
        // an open door with an arrow leaving: no words, so it reads in both languages
        roundRect(cr, w / 2.0 - 46, 16, 36, 50, 4);
        fillOutline(cr, pal::white, 3, pal::ink.alpha(0.6));
        iconArrow(cr, w / 2.0 + 26, 40, 24, 0);
    });
    reg.file("internal/ButtonInstall.png", 200, 90, [](cairo_t* cr, int w, int h) {
        drawButtonFace(cr, 0, 0, w, h, pal::green);
        iconDownload(cr, w / 2.0, 40, 30);
    });
    reg.file("internal/data/AdColor.png", 56, 32,
             [](cairo_t* cr, int w, int h) { badge(cr, w, h, pal::gold, pal::brownDeep); });
    reg.file("internal/data/AdTrans.png", 56, 32,
             [](cairo_t* cr, int w, int h) { badge(cr, w, h, pal::white.alpha(0.45), pal::ink.alpha(0.8)); });
    reg.file("internal/data/PanelGameAd.png", 120, 40, [](cairo_t* cr, int w, int h) {
        roundRect(cr, 2, 2, w - 4, h - 4, 14);
        fillOutline(cr, pal::purple, 3);
        for (int i = 0; i < 3; ++i) drawSparkle(cr, 30 + i * 30, h / 2.0, 9, pal::goldPale);
    });
    reg.fileText("internal/store/HeaderStore.png", 1366, 140, [](cairo_t* cr, int w, int h, Language l) {
        cairo_rectangle(cr, 0, 0, w, h);
        fillVertical(cr, 0, h, pal::greenDeep, pal::green);
        cairo_save(cr);
        cairo_translate(cr, w / 2.0 - 260, 16);
        drawRibbon(cr, 520, 108, word(l, "store.title"), pal::orange);
        cairo_restore(cr);
    });
    reg.file("internal/store/LoadingSpin.png", 120, 120, [](cairo_t* cr, int w, int h) {
        for (int i = 0; i < 8; ++i) {
            double a = i * 3.14159 / 4;
            ellipse(cr, w / 2.0 + std::cos(a) * 42, h / 2.0 + std::sin(a) * 42, 5 + i, 5 + i);
            setColor(cr, pal::white.alpha(0.3 + i * 0.09));
            cairo_fill(cr);
        }
    });
    // The menu puts the store panel 100 below the star counter's centre and hangs the promotion
    // character under it: a low panel keeps its ad badge off the counter and its edge off the
    // character's face.
    reg.file("internal/store/menu/PanelToko.png", 150, 100, [](cairo_t* cr, int w, int h) {
        drawRoundButton(cr, w / 2.0, h / 2.0, h / 2.0 - 4, pal::orange);
    });
    reg.fileText(
        "internal/store/menu/PanelTokoDepan.png", 140, 56,
        [](cairo_t* cr, int w, int h, Language l) { drawRibbon(cr, w, h, word(l, "store.shop"), pal::red); });
    reg.file("internal/store/menu/ItemBajuA.png", 80, 80,
             [](cairo_t* cr, int w, int h) { shirt(cr, w, h, pal::teal); });
    reg.file("internal/store/menu/ItemBajuB.png", 80, 80,
             [](cairo_t* cr, int w, int h) { shirt(cr, w, h, pal::pink); });
    reg.file("internal/store/menu/ItemBukuA.png", 80, 80,
             [](cairo_t* cr, int w, int h) { book(cr, w, h, pal::green); });
    reg.file("internal/store/menu/ItemBukuB.png", 80, 80,
             [](cairo_t* cr, int w, int h) { book(cr, w, h, hex(0x2a7fd0)); });

    // Native text ad: the ribbon is drawn light so the ad colour tints it.
    reg.file("native_data/Ribbon0.png", 1000, 120, [](cairo_t* cr, int w, int h) {
        for (int s = -1; s <= 1; s += 2) {
            double x0 = s < 0 ? 0 : w;
            cairo_move_to(cr, x0, 30);
            cairo_line_to(cr, x0 - s * 90, 30);
            cairo_line_to(cr, x0 - s * 90, h - 8);
            cairo_line_to(cr, x0, h - 8);
            cairo_line_to(cr, x0 - s * 34, (30 + h - 8) / 2.0);
            cairo_close_path(cr);
            fillOutline(cr, hex(0xe6e6e6), 4, hex(0x9a9a9a));
        }
        roundRect(cr, 60, 6, w - 120, h - 30, 20);
        fillOutline(cr, pal::white, 5, hex(0xb0b0b0));
    });
    reg.file("native_data/Panel.png", 170, 170, [](cairo_t* cr, int w, int h) {
        // a frame with a window: the advertiser's icon shows through from behind
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        roundRect(cr, 4, 4, w - 8, h - 8, 30);
        roundRect(cr, 30, 24, w - 60, w - 60, 18);
        fillOutline(cr, pal::white, 5, hex(0xb0b0b0));
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    });
    // The ribbon starts its lines half the icon's width right of a fixed point while the icon
    // itself is shown at 0.6: the square icon is drawn in the middle of a wider picture, so the
    // lines begin just past the icon instead of over it.
    reg.file("native_data/icon.png", 190, 110, [](cairo_t* cr, int w, int h) {
        double x = (w - h) / 2.0;
        roundRect(cr, x + 4, 4, h - 8, h - 8, 24);
        fillVertical(cr, 4, h - 4, pal::night, pal::dusk, 4);
        drawLantern(cr, w / 2.0, 14, h - 30, pal::gold);
    });
    reg.file("particle/PartikelKilapBermain16.png", 48, 48,
             [](cairo_t* cr, int w, int h) { drawSparkle(cr, w / 2.0, h / 2.0, w / 2.0 - 2, pal::white); });
}
