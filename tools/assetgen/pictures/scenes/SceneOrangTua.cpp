// Parents' corner: the parents' page, the info page, the more-apps page furniture, and the
// promotion screen's loose pictures.

#include <cmath>

#include "Kit.h"
#include "Shared.h"

using namespace pic;

namespace {

// The info page's follow-us buttons: plain friendly pictures, each on its own colour, so a parent
// tells them apart at a glance. r is the icon's half size.
void strokeWhite(cairo_t* cr, double lw) {
    // Strokes whatever path the caller has just built and uses it up, so the path must come first.
    // The colour, width, round caps and round joins stay set on the context afterwards.
    setColor(cr, pal::white);
    cairo_set_line_width(cr, lw);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Works from back to front: sea, lands, grid, rim. The sea is a lighter shade of the button's
// colour c, so it stands out from the disc behind it; the rim comes last and covers the ends of
// the grid lines.
void globeIcon(cairo_t* cr, double cx, double cy, double r, RGB c) {
    ellipse(cr, cx, cy, r, r);
    setColor(cr, c.lighter(0.55));
    cairo_fill(cr);
    // two green lands on the blue sea
    cairo_save(cr);
    // The sea's circle again, now as a clip that holds the lands inside the globe. The clip is
    // dropped right after, since it would cut off the outer half of the rim.
    ellipse(cr, cx, cy, r, r);
    cairo_clip(cr);
    ellipse(cr, cx - r * 0.35, cy - r * 0.3, r * 0.45, r * 0.32);
    ellipse(cr, cx + r * 0.4, cy + r * 0.35, r * 0.4, r * 0.3);
    setColor(cr, pal::greenLeaf);
    cairo_fill(cr);
    cairo_restore(cr);
    // The grid is one path with a single stroke: a narrow upright ellipse for the curved lines and
    // a cross through the centre.
    ellipse(cr, cx, cy, r * 0.45, r);
    cairo_move_to(cr, cx, cy - r);
    cairo_line_to(cr, cx, cy + r);
    cairo_move_to(cr, cx - r, cy);
    cairo_line_to(cr, cx + r, cy);
    strokeWhite(cr, r * 0.09);
    ellipse(cr, cx, cy, r, r);
    strokeWhite(cr, r * 0.14);
}

void bubbleIcon(cairo_t* cr, double cx, double cy, double r, RGB c) {
    cairo_new_path(cr);
    roundRect(cr, cx - r, cy - r * 0.8, r * 2, r * 1.35, r * 0.4);
    cairo_move_to(cr, cx - r * 0.45, cy + r * 0.5);
    cairo_line_to(cr, cx - r * 0.7, cy + r * 0.95);
    cairo_line_to(cr, cx - r * 0.05, cy + r * 0.5);
    cairo_close_path(cr);
    setColor(cr, pal::white);
    cairo_fill(cr);
    // Three dots at -0.5, 0 and 0.5 of r. They use a darker shade of the button's own colour, so
    // they look like openings in the white bubble.
    for (int i = -1; i <= 1; ++i) {
        ellipse(cr, cx + i * r * 0.5, cy - r * 0.12, r * 0.15, r * 0.15);
        setColor(cr, c.darker(0.8));
        cairo_fill(cr);
    }
}

void birdIcon(cairo_t* cr, double cx, double cy, double r, RGB c) {
    // a round little bird facing right, wing up, with a beak and a tail
    cairo_move_to(cr, cx - r * 0.55, cy + r * 0.1);
    cairo_line_to(cr, cx - r * 1.0, cy - r * 0.25);
    cairo_line_to(cr, cx - r * 0.85, cy + r * 0.35);
    cairo_close_path(cr);
    // This white also fills the body and head below, as cairo keeps the source colour until
    // another is set. A colour change put in between would reach those parts too.
    setColor(cr, pal::white);
    cairo_fill(cr);
    ellipse(cr, cx - r * 0.05, cy + r * 0.15, r * 0.62, r * 0.55);
    cairo_fill(cr);
    ellipse(cr, cx + r * 0.45, cy - r * 0.35, r * 0.38, r * 0.38);
    cairo_fill(cr);
    // The beak starts at 0.78 r, inside the head, whose right side reaches 0.83 r, so no gap shows
    // between them. Its tip at 1.08 r passes the nominal half size a little.
    cairo_move_to(cr, cx + r * 0.78, cy - r * 0.45);
    cairo_line_to(cr, cx + r * 1.08, cy - r * 0.3);
    cairo_line_to(cr, cx + r * 0.78, cy - r * 0.18);
    cairo_close_path(cr);
    setColor(cr, pal::gold);
    cairo_fill(cr);
    ellipse(cr, cx + r * 0.52, cy - r * 0.42, r * 0.08, r * 0.08);
    setColor(cr, pal::ink);
    cairo_fill(cr);
    // The wing is a closed shape of two stages that ends where it began. It comes last and is
    // tinted with the button's colour, since white on the white body would not show.
    cairo_move_to(cr, cx - r * 0.45, cy + r * 0.05);
    cairo_curve_to(cr, cx - r * 0.2, cy - r * 0.5, cx + r * 0.15, cy - r * 0.2, cx + r * 0.15, cy + r * 0.15);
    cairo_curve_to(cr, cx - r * 0.05, cy + r * 0.3, cx - r * 0.3, cy + r * 0.25, cx - r * 0.45,
                   cy + r * 0.05);
    setColor(cr, c.lighter(0.5));
    cairo_fill(cr);
}

void cameraIcon(cairo_t* cr, double cx, double cy, double r, RGB c) {
    // The top part reaches down to -0.38 r and the body begins at -0.5 r. The two overlap in the
    // same white and so look like one piece.
    roundRect(cr, cx - r * 0.35, cy - r * 0.78, r * 0.7, r * 0.4, r * 0.1);
    setColor(cr, pal::white);
    cairo_fill(cr);
    roundRect(cr, cx - r, cy - r * 0.5, r * 2, r * 1.3, r * 0.25);
    cairo_fill(cr);
    // The lens is built from large to small: a dark ring, a light glass and a white glint set off
    // to the upper left. Each must follow the one it lies on.
    ellipse(cr, cx, cy + r * 0.15, r * 0.48, r * 0.48);
    setColor(cr, c.darker(0.7));
    cairo_fill(cr);
    ellipse(cr, cx, cy + r * 0.15, r * 0.3, r * 0.3);
    setColor(cr, c.lighter(0.6));
    cairo_fill(cr);
    ellipse(cr, cx - r * 0.08, cy + r * 0.05, r * 0.09, r * 0.09);
    setColor(cr, pal::white);
    cairo_fill(cr);
    ellipse(cr, cx + r * 0.7, cy - r * 0.28, r * 0.1, r * 0.1);
    setColor(cr, pal::gold);
    cairo_fill(cr);
}

// Sets a picture on a round button and passes the button's colour on, so the icon can take its
// details from it. On 110 px the disc has a radius of 49 and the icon a half size of 28.6, which
// leaves a clear rim even where an icon passes its half size.
void socialButton(cairo_t* cr, int w, int h, RGB c, void (*icon)(cairo_t*, double, double, double, RGB)) {
    drawRoundButton(cr, w / 2.0, h / 2.0 - 2, w / 2.0 - 6, c);
    icon(cr, w / 2.0, h / 2.0 - 2, w * 0.26, c);
}

// The same idea for icon functions that take no colour, with a larger share for the icon: on 90 px
// the disc's radius is 37 and the icon's size 28.8. The icon is a plain function pointer, so a
// lambda with captures cannot be passed.
void iconButton(cairo_t* cr, int w, int h, RGB c, void (*icon)(cairo_t*, double, double, double)) {
    drawRoundButton(cr, w / 2.0, h / 2.0 - 3, w / 2.0 - 8, c);
    icon(cr, w / 2.0, h / 2.0 - 3, w * 0.32);
}

}  // namespace

PICTURE_GROUP(SceneKhususOrangTua) {
    reg.frameText("SceneKhususOrangTua/TextKhususOrangTua.png", 640, 56,
                  [](cairo_t* cr, int w, int h, Language l) {
                      drawHeading(cr, w, h, word(l, "parents.only"), pal::white, pal::greenDeep);
                  });
    reg.frameText("SceneKhususOrangTua/TextMusik.png", 220, 60, [](cairo_t* cr, int w, int h, Language l) {
        drawHeading(cr, w, h, word(l, "parents.music"), pal::white, pal::brownDeep);
    });
    // The word is the same for every language, so this one is registered without a language,
    // unlike the captions above.
    reg.frame("SceneKhususOrangTua/TextInfo.png", 220, 60,
              [](cairo_t* cr, int w, int h) { drawHeading(cr, w, h, "Info", pal::white, pal::brownDeep); });
    // A speech bubble whose tail tip is the icon's anchor point (35 % from the left, bottom edge).
    // The screen pulses it up to 1.3 around that tip, so the bubble is kept low and to the left:
    // it stays inside the panel and level with the music button beside it.
    reg.frame("SceneKhususOrangTua/IconInfo.png", 150, 150, [](cairo_t* cr, int w, int h) {
        RGB c = hex(0x2a7fd0);
        // On 150 px the tip is at (52.5, 148) and the disc's centre at (60.5, 74). With its radius
        // of 52 the disc spans 8.5 to 112.5 across. All of it hangs on the tip, so moving the tip
        // moves the bubble along.
        double tipX = w * 0.35, tipY = h - 2.0, cx = tipX + 8, cy = tipY - 74, r = 52;
        cairo_move_to(cr, cx - 18, cy + 28);
        cairo_line_to(cr, tipX, tipY);
        cairo_line_to(cr, cx + 16, cy + 32);
        cairo_close_path(cr);
        fillOutline(cr, c, 5);
        // Drawn over the tail, whose two upper corners lie well inside the disc (about 33 and 36
        // px from its centre), so the tail's base is hidden.
        drawRoundButton(cr, cx, cy, r, c);
        iconInfo(cr, cx, cy, r * 0.85);
    });
    reg.frame("SceneKhususOrangTua/IconMusik.png", 150, 150, [](cairo_t* cr, int w, int h) {
        drawRoundButton(cr, w / 2.0, h / 2.0 - 3, w / 2.0 - 8, pal::green);
        iconMusic(cr, w / 2.0, h / 2.0 - 3, w * 0.32, true);
    });
    // The same button for music off: grey, and with the icon's flag false. Size and centre match
    // IconMusik, so nothing jumps when the two are exchanged.
    reg.frame("SceneKhususOrangTua/IconMusik0.png", 150, 150, [](cairo_t* cr, int w, int h) {
        drawRoundButton(cr, w / 2.0, h / 2.0 - 3, w / 2.0 - 8, pal::grey);
        iconMusic(cr, w / 2.0, h / 2.0 - 3, w * 0.32, false);
    });
}

PICTURE_GROUP(SceneInfo) {
    reg.frameText("SceneInfo/TextInfo.png", 600, 230, [](cairo_t* cr, int w, int h, Language l) {
        drawParagraph(cr, w, h, word(l, "info.about"), 32, pal::brownDeep);
    });
    // In these four the last argument decides what is drawn (globe, bubble, bird or camera), and
    // the file name has no influence on it.
    reg.frame("SceneInfo/ButtonGoogle.png", 110, 110,
              [](cairo_t* cr, int w, int h) { socialButton(cr, w, h, hex(0x2f8fd8), globeIcon); });
    reg.frame("SceneInfo/ButtonFacebook.png", 110, 110,
              [](cairo_t* cr, int w, int h) { socialButton(cr, w, h, pal::orange, bubbleIcon); });
    reg.frame("SceneInfo/ButtonTwitter.png", 110, 110,
              [](cairo_t* cr, int w, int h) { socialButton(cr, w, h, pal::green, birdIcon); });
    reg.frame("SceneInfo/ButtonInstagram.png", 110, 110,
              [](cairo_t* cr, int w, int h) { socialButton(cr, w, h, pal::purple, cameraIcon); });
    // The caption's picture overlaps the mail button's top below it: the words keep to its upper
    // part, clear of the button.
    reg.frameText("SceneInfo/TextMail.png", 300, 44, [](cairo_t* cr, int w, int h, Language l) {
        // The heading is told it has 28 of the 44 px, which leaves the lower 16 empty for the
        // overlap.
        drawHeading(cr, w, h - 16, word(l, "info.mail"), pal::white, pal::brownDeep);
    });
    reg.frame("SceneInfo/ButtonMail.png", 330, 60, [](cairo_t* cr, int w, int h) {
        // The leading spaces belong to the label: they hold room on its left, so the visible text
        // stands further right.
        drawLabelButton(cr, w, h, pal::teal, "      halo@orvikstudio.example", 24);
    });
    // A bright envelope with a heart seal: it sits on the mail button's teal edge, so it needs
    // its own strong outline.
    reg.frame("SceneInfo/IconMail.png", 80, 64, [](cairo_t* cr, int w, int h) {
        roundRect(cr, 5, 6, w - 10, h - 12, 8);
        fillOutline(cr, pal::cream, 4, pal::brownDeep);
        // The flap is a triangle from both upper corners to a point at 58 % of the height, drawn
        // over the envelope's body.
        cairo_move_to(cr, 8, 10);
        cairo_line_to(cr, w / 2.0, h * 0.58);
        cairo_line_to(cr, w - 8.0, 10);
        cairo_close_path(cr);
        fillOutline(cr, pal::goldPale, 4, pal::brownDeep);
        // The heart is centred on the flap's point, (40, 37.12) here, and so must use the same
        // 0.58. s scales the whole heart.
        double hx = w / 2.0, hy = h * 0.58, s = 9;
        // Begins at the heart's lower tip, 8.1 px below the centre, rises round the left side to
        // the notch 4.05 px above it and returns round the right as a mirror image.
        cairo_move_to(cr, hx, hy + s * 0.9);
        cairo_curve_to(cr, hx - s * 1.6, hy - s * 0.1, hx - s * 0.8, hy - s * 1.3, hx, hy - s * 0.45);
        cairo_curve_to(cr, hx + s * 0.8, hy - s * 1.3, hx + s * 1.6, hy - s * 0.1, hx, hy + s * 0.9);
        fillOutline(cr, pal::red, 2.5, pal::red.darker());
    });
    reg.frameText("SceneInfo/ButtonOrvik.png", 230, 96, [](cairo_t* cr, int w, int h, Language l) {
        drawLabelButton(cr, w, h, pal::purple, word(l, "info.website"));
    });
}

PICTURE_GROUP(SceneMore) {
    reg.frame("SceneMore/ButtonClose1.png", 90, 90,
              [](cairo_t* cr, int w, int h) { iconButton(cr, w, h, pal::red, iconCross); });
    reg.frame("SceneMore/ButtonReload1.png", 90, 90,
              [](cairo_t* cr, int w, int h) { iconButton(cr, w, h, pal::green, iconReload); });
    // Builds the header for one title. The text is copied into the returned function, which may be
    // called long after this one has ended.
    auto header = [](const std::string& text) {
        return [text](cairo_t* cr, int w, int h) {
            cairo_rectangle(cr, 0, 0, w, h);
            fillVertical(cr, 0, h, pal::night, pal::dusk);
            for (int i = 0; i < 10; ++i) drawSparkle(cr, 60 + i * 130, 20 + (i % 3) * 28, 7, pal::goldPale);
            cairo_save(cr);
            // Moves the origin so the 520 px ribbon stands in the middle: on 1366 px it runs from
            // 423 to 943. Save and restore keep the shift to the ribbon alone.
            cairo_translate(cr, w / 2.0 - 260, 16);
            drawRibbon(cr, 520, 108, text, pal::green);
            cairo_restore(cr);
        };
    };
    // The language is part of these two names and the titles are fixed text, so each is registered
    // as a picture of its own, without the word table.
    reg.frame("SceneMore/IDHeader.png", 1366, 140, header("Aplikasi Lainnya"));
    reg.frame("SceneMore/ENHeader.png", 1366, 140, header("More Apps"));
    reg.frame("SceneMore/loading.png", 160, 160, [](cairo_t* cr, int w, int h) {
        // Twelve dots, 30 degrees apart, grow from 6 to 17 px and from 0.35 to 0.955 opaque, like
        // a trail running clockwise. The outermost reach is 56 + 17 = 73 px, inside the 80 px half
        // width, so turning the picture cuts nothing off.
        for (int i = 0; i < 12; ++i) {
            double a = i * 3.14159 / 6;
            ellipse(cr, w / 2.0 + std::cos(a) * 56, h / 2.0 + std::sin(a) * 56, 6 + i, 6 + i);
            setColor(cr, pal::goldDeep.alpha(0.35 + i * 0.055));  // it turns on a white page
            cairo_fill(cr);
        }
    });
}

PICTURE_GROUP(ScenePromo) {
    const std::string dir = "internal/data/ScenePromo/";
    reg.file(dir + "FGPromoSetColor.png", 560, 700, [](cairo_t* cr, int w, int h) {
        // drawn white and grey: the scene tints it
        roundRect(cr, 6, 6, w - 12, h - 12, 50);
        setColor(cr, pal::white);
        // The path is kept because the clip on the next line needs it; a plain fill would use it
        // up and leave an empty clip that hides the stars.
        cairo_fill_preserve(cr);
        cairo_clip(cr);  // whole stars only, inside the rounded card
        // Rows start at 40 and y / 70 counts them from 0, so odd rows begin 35 px further right.
        // The test with 24 px stops a row before a star would touch the right edge: on 560 px the
        // last in an even row is at 530.
        for (int y = 40; y < h; y += 70)
            for (int x = 40 + ((y / 70) % 2) * 35; x + 24 < w; x += 70) {
                starPath(cr, x, y, 16, 9, 8);
                setColor(cr, hex(0xdddddd));
                cairo_fill(cr);
            }
    });
    reg.file(dir + "OrnamenPromo.png", 380, 380, [](cairo_t* cr, int w, int h) {
        // a gift box with a ribbon, stars around it
        roundRect(cr, 70, 150, 240, 200, 16);
        // The box is stacked as body, lid, band, bows, each covering the edge of the one before.
        // Its coordinates are fixed pixels for a 380 px picture and do not follow w and h.
        fillOutline(cr, pal::red, 6);
        roundRect(cr, 55, 110, 270, 60, 14);
        fillOutline(cr, pal::red.lighter(0.2), 6, pal::red.darker());
        // The band is 40 px wide around x 190, the picture's middle, and runs from the lid's top
        // at 110 to the body's bottom at 350.
        cairo_rectangle(cr, 170, 110, 40, 240);
        setColor(cr, pal::gold);
        cairo_fill(cr);
        for (int s = -1; s <= 1; s += 2) {
            // The loops are centred at 145 and 235 and reach 45 px to each side, so they meet
            // exactly at 190, over the middle of the band.
            ellipse(cr, 190 + s * 45, 88, 45, 28);
            fillOutline(cr, pal::gold, 5);
        }
        for (int i = 0; i < 6; ++i) drawSparkle(cr, 30 + i * 64, 30 + (i % 2) * 40, 12, pal::goldPale);
    });
    // A price tag. The screen sets the price 37 units above this picture's centre, left-aligned
    // from 44 px in, so the tag fills the upper half and the lower half stays clear for the gift
    // box's bows behind it.
    reg.file(dir + "PanelGarisHarga.png", 380, 160, [](cairo_t* cr, int w, int h) {
        const RGB blue = hex(0x00adf9);
        // The tag's middle is (4 + 86) / 2 = 45, close to the price's height, 37 above the
        // picture's middle of 80, which is 43. Shadow, hole and dashed line are all placed from
        // these two values.
        const double top = 4, bottom = 86;
        roundRect(cr, 4, top + 4, w - 8, bottom - top, 24);
        setColor(cr, pal::ink.alpha(0.18));
        cairo_fill(cr);
        roundRect(cr, 4, top, w - 8, bottom - top, 24);
        fillOutline(cr, pal::white, 5, blue);
        // the tag's hole with its string, at the right end past the price
        ellipse(cr, w - 30, (top + bottom) / 2, 9, 9);
        fillOutline(cr, blue.lighter(0.75), 4, blue);
        // The string leaves from the top of the hole, 9 px above its centre, and swings up past
        // the tag's right corner.
        cairo_move_to(cr, w - 30, (top + bottom) / 2 - 9);
        cairo_curve_to(cr, w - 40, top - 2, w - 18, top - 6, w - 8, top + 2);
        setColor(cr, pal::goldDeep);
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        // the dashed line under the price
        const double dash[] = {12, 8};
        // Dashes of 12 with gaps of 8. The round caps set for the string still apply and add 1.5
        // px at each end, so what shows is about 15 px of line and 5 of gap.
        cairo_set_dash(cr, dash, 2, 0);
        cairo_move_to(cr, 34, bottom - 12);
        // Ends at 322 on 380 px, short of the hole, whose left side is at 341.
        cairo_line_to(cr, w - 58, bottom - 12);
        setColor(cr, blue.lighter(0.4));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // The dash pattern stays on the context until it is changed; this puts solid lines back
        // for anything drawn after it.
        cairo_set_dash(cr, nullptr, 0, 0);
    });
    reg.file(dir + "PanelKode.png", 340, 72, [](cairo_t* cr, int w, int h) {
        roundRect(cr, 4, 4, w - 8, h - 8, 16);
        fillOutline(cr, pal::cream, 5, pal::brownDeep);
        const double dash[] = {10, 8};
        // Set only after the solid outline is drawn, or that would be dashed as well. The dashed
        // inner frame lies 10 px inside the outer one on all sides.
        cairo_set_dash(cr, dash, 2, 0);
        roundRect(cr, 14, 14, w - 28, h - 28, 10);
        setColor(cr, pal::brown);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
    // Builds a one-line caption from a word key and a colour. The key is kept, not the word, so
    // the text is looked up for the language asked for when drawing.
    auto line = [](words::Key key, RGB c) {
        return [key, c](cairo_t* cr, int w, int h, Language l) {
            drawHeading(cr, w, h, word(l, key), c, pal::brownDeep);
        };
    };
    reg.fileText(dir + "TextPromoA.png", 480, 52, line("promo.code", pal::white));
    // The web address is laid over the top half of this picture; its own line is the lower half.
    reg.fileText(dir + "TextPromoB.png", 480, 100, [](cairo_t* cr, int w, int h, Language l) {
        // Moves the origin to y 50 and gives the heading 50 px, so the words stand in the lower
        // half and the upper half stays empty.
        cairo_translate(cr, 0, h / 2.0);
        drawHeading(cr, w, h / 2, word(l, "promo.redeem"), pal::white, pal::brownDeep);
    });
    reg.file(dir + "TextPromoWeb.png", 420, 40, [](cairo_t* cr, int w, int h) {
        drawHeading(cr, w, h, "www.orvikstudio.example", pal::white, pal::night);
    });
    reg.fileText(dir + "TitleGame.png", 640, 300, [](cairo_t* cr, int w, int h, Language l) {
        TextStyle st;
        st.size = 150;
        st.color = pal::gold;
        st.outline = 9;
        st.outlineColor = pal::brownDeep;
        st.shadow = true;
        st.maxW = w - 40;
        // The name is the same in every language and centred on y 100; only the ribbon below it is
        // translated. maxW hands it 600 of the 640 px as its limit.
        drawText(cr, "Kelvara", w / 2.0, 100, st);
        cairo_save(cr);
        // A margin of 70 at the left and a width of w - 140 keep the ribbon centred. It spans y
        // 185 to 285 of the 300.
        cairo_translate(cr, 70, 185);
        drawRibbon(cr, w - 140, 100, word(l, "title.ribbon"), pal::green);
        cairo_restore(cr);
    });
    reg.fileText(dir + "TitlePromo.png", 440, 130, [](cairo_t* cr, int w, int h, Language l) {
        drawRibbon(cr, w, h, word(l, "promo.title"), pal::red);
    });
    reg.fileText(dir + "ButtonBelanja.png", 280, 96, [](cairo_t* cr, int w, int h, Language l) {
        drawLabelButton(cr, w, h, pal::orange, word(l, "promo.shop"));
    });
    reg.fileText(dir + "ButtonKembali.png", 150, 76, [](cairo_t* cr, int w, int h, Language l) {
        drawLabelButton(cr, w, h, pal::grey.darker(0.8), word(l, "promo.back"));
    });
}
