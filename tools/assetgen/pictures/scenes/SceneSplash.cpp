// The maker's logo screen: night backdrop, the two logo letters, the stroke behind them, the name
// and web address, the streak, and the loading bar.

#include <cmath>

#include "Kit.h"

using namespace pic;

PICTURE_GROUP(SceneSplash) {
    reg.splash("SceneSplash/Splash.jpg", 1366, 768, [](cairo_t* cr, int w, int h) {
        cairo_pattern_t* g = cairo_pattern_create_radial(w / 2.0, h / 2.0, 40, w / 2.0, h / 2.0, w * 0.7);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.25, 0.3, 0.62);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.06, 0.09, 0.24);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    });
    // A soft glow behind the monogram.
    reg.splash("SceneSplash/Stroke.png", 360, 360, [](cairo_t* cr, int w, int h) {
        cairo_pattern_t* g = cairo_pattern_create_radial(w / 2.0, h / 2.0, 10, w / 2.0, h / 2.0, w / 2.0);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.9, 0.55, 0.55);
        cairo_pattern_add_color_stop_rgba(g, 0.6, 1, 0.8, 0.35, 0.2);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.8, 0.35, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        for (int i = 4; i <= 8; ++i) {  // the upper half only: the name stands below
            double a = i * 3.14159 / 4;
            drawSparkle(cr, w / 2.0 + std::cos(a) * 130, h / 2.0 + std::sin(a) * 130, 8, pal::goldPale);
        }
    });
    // The monogram: a golden ring (O) with a green S inside it. The S picture stands 34 lower than
    // the ring in the scene, so its letter is drawn 34 above its own centre to sit in the ring.
    reg.splash("SceneSplash/LogoO.png", 170, 170, [](cairo_t* cr, int w, int h) {
        cairo_new_path(cr);
        cairo_arc(cr, w / 2.0, h / 2.0, w / 2.0 - 16, 0, 6.2832);
        setColor(cr, pal::goldDeep);
        cairo_set_line_width(cr, 26);
        cairo_stroke_preserve(cr);
        setColor(cr, pal::gold);
        cairo_set_line_width(cr, 18);
        cairo_stroke(cr);
        drawSparkle(cr, w * 0.78, h * 0.2, 12, pal::white);
    });
    reg.splash("SceneSplash/LogoS.png", 170, 238, [](cairo_t* cr, int w, int h) {
        TextStyle st;
        st.size = 110;
        st.color = hex(0x9fe3c9);
        st.outline = 6;
        st.outlineColor = pal::greenDeep;
        st.maxW = w - 60;
        st.maxH = 110;
        drawText(cr, "S", w / 2.0, h / 2.0 - 34, st);
    });
    reg.splash("SceneSplash/TextOrvikStudio.png", 420, 70, [](cairo_t* cr, int w, int h) {
        drawHeading(cr, w, h, "ORVIK STUDIO", pal::white, pal::night);
    });
    reg.splash("SceneSplash/TextLink.png", 320, 40, [](cairo_t* cr, int w, int h) {
        TextStyle st;
        st.size = 26;
        st.weight = 400;
        st.color = pal::goldPale;
        st.maxW = w;
        drawText(cr, "www.orvikstudio.example", w / 2.0, h / 2.0, st);
    });
    reg.splash("SceneSplash/Line.png", 320, 16, [](cairo_t* cr, int w, int h) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.7, 0.9);
        cairo_set_source(cr, g);
        roundRect(cr, 0, h / 2.0 - 3, w, 6, 3);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        ellipse(cr, w - 8, h / 2.0, 8, 7);
        setColor(cr, pal::white);
        cairo_fill(cr);
    });
    reg.splash("SceneSplash/LoadingBarPanel.png", 520, 54, [](cairo_t* cr, int w, int h) {
        roundRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0);
        fillOutline(cr, pal::nightDeep, 4, pal::gold);
    });
    reg.splash("SceneSplash/LoadingBar.png", 496, 32, [](cairo_t* cr, int w, int h) {
        roundRect(cr, 0, 0, w, h, h / 2.0);
        fillVertical(cr, 0, h, pal::goldPale, pal::goldDeep);
    });
}
