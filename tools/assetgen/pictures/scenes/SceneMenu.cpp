// Main menu: the two big buttons (learn, play), parents' corner, greeting cards, language.

#include "Kit.h"
#include "Shared.h"

using namespace pic;

// Every round button here sets its disc first and its icon over it at the same height, a few
// pixels above the picture's middle. A change to the disc's centre has to be made in the icon's
// call as well.
PICTURE_GROUP(SceneMenu) {
    reg.frame("SceneMenu/ButtonBelajar.png", 200, 200, [](cairo_t* cr, int w, int h) {
        drawRoundButton(cr, w / 2.0, h / 2.0 - 4, w / 2.0 - 8, pal::green);
        iconBook(cr, w / 2.0, h / 2.0 - 4, w * 0.3);
        drawCrescent(cr, w * 0.72, h * 0.24, 14, 8, pal::goldPale);
    });
    reg.frame("SceneMenu/ButtonBermain.png", 200, 200, [](cairo_t* cr, int w, int h) {
        drawRoundButton(cr, w / 2.0, h / 2.0 - 4, w / 2.0 - 8, pal::orange);
        iconPlay(cr, w / 2.0 + 6, h / 2.0 - 4, w * 0.32);
        drawSparkle(cr, w * 0.26, h * 0.26, 12, pal::goldPale);
    });
    reg.frame("SceneMenu/ButtonSetting.png", 120, 120, [](cairo_t* cr, int w, int h) {
        drawRoundButton(cr, w / 2.0, h / 2.0 - 2, w / 2.0 - 6, pal::purple);
        iconGear(cr, w / 2.0, h / 2.0 - 2, w * 0.3);
    });
    reg.frameText("SceneMenu/ButtonKartuLebaran.png", 300, 96, [](cairo_t* cr, int w, int h, Language l) {
        drawLabelButton(cr, w, h, pal::red, word(l, "menu.cards"));
    });
    // Builds a drawing function for one language button. Code and colours are captured by value
    // because the parameters are gone by the time the picture is drawn.
    auto flagButton = [](const std::string& code, RGB top, RGB bottom) {
        return [code, top, bottom](cairo_t* cr, int w, int h) {
            drawRoundButton(cr, w / 2.0, h / 2.0 - 2, w / 2.0 - 6, pal::night);
            // a small two-band flag on the button, its code over it
            double fx = w * 0.2, fy = h * 0.3, fw = w * 0.6, fh = h * 0.38;
            // The clip gives both bands the flag's rounded corners. It must be undone before the
            // border is stroked, or the outer half of the 3 px line would be cut away.
            cairo_save(cr);
            roundRect(cr, fx, fy, fw, fh, 6);
            cairo_clip(cr);
            cairo_rectangle(cr, fx, fy, fw, fh / 2);
            setColor(cr, top);
            cairo_fill(cr);
            cairo_rectangle(cr, fx, fy + fh / 2, fw, fh / 2);
            setColor(cr, bottom);
            cairo_fill(cr);
            cairo_restore(cr);
            // Clipping used up the first outline, so the same rectangle is built again for the
            // border. On a 120 px button it is 72 by 45.6 at (24, 36).
            roundRect(cr, fx, fy, fw, fh, 6);
            setColor(cr, pal::white);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            TextStyle st;
            st.size = 40;
            st.outline = 4;
            st.outlineColor = pal::nightDeep;
            drawText(cr, code, w / 2.0, h / 2.0 - 2, st);
        };
    };
    reg.frame("SceneMenu/ButtonID.png", 120, 120, flagButton("ID", pal::red, pal::white));
    reg.frame("SceneMenu/ButtonEN.png", 120, 120, flagButton("EN", hex(0x2a4d9b), hex(0xc8102e)));
    for (int i = 1; i <= 3; ++i) {
        // i picks both the colour and the number of sparkles: the third icon is pink with three,
        // at x 18, 30 and 42.
        reg.frame("SceneMenu/IconMore" + std::to_string(i) + ".png", 60, 60, [i](cairo_t* cr, int w, int h) {
            const RGB c[] = {pal::gold, pal::teal, pal::pink};
            roundRect(cr, 6, 6, w - 12, h - 12, 12);
            fillOutline(cr, c[i - 1], 4);
            for (int k = 0; k < i; ++k) drawSparkle(cr, 18 + k * 12, h / 2.0, 8, pal::white);
        });
    }
}
