// Greeting cards: the phrase cards of the chooser and, for the editor, the lettering with its
// shadow, fifteen card backgrounds, the colour swatches and markers, the save button, the watermark.

#include <cmath>
#include <fstream>
#include <vector>

#include "Kit.h"
#include "Shared.h"

using namespace pic;

namespace {

// Fills fifteen slots by the number in front of the tab, so the order of lines in the file does
// not matter and a number given twice keeps its last text. A slot with no line stays an empty
// string, and a file that cannot be opened gives fifteen empty ones because the loop never runs.
// The result always has 15 entries, which is what lets the caller index 0 to 14 without a check.
std::vector<std::string> readGreetings() {
    std::vector<std::string> out(15);
    std::ifstream in(std::string(KELVARA_SOURCE_DIR) + "/assets/pictures/greetings.tsv");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        auto tab = line.find('\t');
        // Without a tab, find gives npos and substr takes the whole line; the test below then
        // drops it. Text that is not a number gives 0 and falls outside 1 to 15.
        int n = std::atoi(line.substr(0, tab).c_str());
        // Numbers count from 1 and slots from 0, so "7", a tab and a phrase lands in out[6]. Only
        // the first tab divides the line; later ones stay in the phrase.
        if (n >= 1 && n <= 15 && tab != std::string::npos) out[n - 1] = line.substr(tab + 1);
    }
    return out;
}

// Centres one phrase in the picture and hands drawText the room it has: 8 px are kept free at each
// side and 4 px above and below. A 230 by 150 picture so gives limits of 214 by 142, whatever size
// is asked for.
void drawArabicPhrase(cairo_t* cr, int w, int h, const std::string& text, RGB c, double size) {
    TextStyle st = arabicStyle(size, c);
    st.maxW = w - 16;
    st.maxH = h - 8;
    drawText(cr, text, w / 2.0, h / 2.0, st);
}

// Fifteen backdrops for the card, each with a calm middle where the lettering sits.
void drawCardBackground(cairo_t* cr, int w, int h, int n) {
    const RGB tops[] = {pal::nightDeep, hex(0x0f5a46), hex(0x6b3fa0), hex(0x1d2b5a), hex(0xa8325e),
                        hex(0x2a7fd0),  hex(0x3b3f86), hex(0x1f6f4d), hex(0xd98b12), hex(0x5b3a22),
                        hex(0x2bb3b1),  hex(0x8c5bc2), hex(0x111a3d), hex(0xe0473a), hex(0x2f9e6e)};
    // Number 1 takes the first colour and 15 the last; 16 would wrap to the first again. n must be
    // at least 1, since the remainder of a negative number is negative in C++ and would index
    // before the table.
    RGB top = tops[(n - 1) % 15];
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, top, top.lighter(0.35));
    // The seed comes from the card number alone, so a card's scatter does not change with the time
    // of the run, and each number gets its own.
    unsigned s = static_cast<unsigned>(n) * 977u;
    // Steps the seed and returns a value from 0 to 1, both ends included, made from 16 of its
    // middle bits. The seed is captured by reference so that each call moves on; the unsigned
    // product may overflow, which simply wraps.
    auto rnd = [&]() {
        s = s * 1103515245u + 12345u;
        return ((s >> 8) & 0xffff) / 65535.0;
    };
    // Fifteen cards share five designs: 1, 6 and 11 are night skies, while 5, 10 and 15 have no
    // remainder and fall to the default. Cards of one design differ by their colour and, where rnd
    // is used, by their scatter.
    switch (n % 5) {
        case 1:  // starry night with a mosque
            for (int i = 0; i < 40; ++i)
                drawSparkle(cr, rnd() * w, rnd() * h * 0.6, 3 + rnd() * 6, pal::goldPale);
            drawCrescent(cr, w * 0.8, h * 0.18, 36, 20, pal::goldPale);
            // The mosque comes after the sparkles, which reach down to 60 % of the height, so it
            // covers those that fall behind it.
            drawMosque(cr, w * 0.5, h - 4, w * 0.8, top.lighter(0.15), top.darker(0.7));
            break;
        case 2:  // hanging lanterns
            // Five lanterns at 0.1, 0.3, 0.5, 0.7 and 0.9 of the width, which is 52 to 468 on a
            // 520 px card. Even ones are gold with the value 90, odd ones orange with 130, so
            // neighbours differ.
            for (int i = 0; i < 5; ++i)
                drawLantern(cr, w * (0.1 + i * 0.2), 0, 90 + (i % 2) * 40, i % 2 ? pal::orange : pal::gold);
            for (int i = 0; i < 20; ++i)
                drawSparkle(cr, rnd() * w, h * 0.3 + rnd() * h * 0.7, 3 + rnd() * 4, pal::white.alpha(0.7));
            break;
        case 3:  // ketupat border
            // Seven along the top and seven along the bottom, spread from 40 to w - 40. On a 520
            // px card the step is 440 / 6, about 73.3 px; dividing by 6.0 keeps the fraction, so
            // the last one ends exactly at 480.
            for (int i = 0; i < 7; ++i) {
                drawKetupat(cr, 40 + i * (w - 80) / 6.0, 40, 24);
                drawKetupat(cr, 40 + i * (w - 80) / 6.0, h - 60, 24);
            }
            break;
        case 4:  // geometric star pattern
            // Both loops run up to one step past the edge, so stars cut by the right and bottom
            // border are still drawn and the pattern does not stop short.
            for (int y = 0; y < h + 60; y += 60)
                for (int x = 0; x < w + 60; x += 60) {
                    // y / 60 is the row number. Odd rows move right by 30, half a step, which sets
                    // their stars between those of the row above.
                    starPath(cr, x + ((y / 60) % 2) * 30, y, 20, 12, 8);
                    setColor(cr, pal::white.alpha(0.12));
                    cairo_fill(cr);
                }
            break;
        default:  // festive bunting and confetti
            drawBunting(cr, 0, w, 10, 60, 10);
            // Sixty pieces go through the four colours in turn. They start at a quarter of the
            // height, which leaves the band with the bunting less crowded.
            for (int i = 0; i < 60; ++i) {
                const RGB c[] = {pal::gold, pal::pink, pal::teal, pal::white};
                roundRect(cr, rnd() * w, h * 0.25 + rnd() * h * 0.75, 8, 14, 3);
                setColor(cr, c[i % 4].alpha(0.7));
                cairo_fill(cr);
            }
            break;
    }
    // soft frame
    roundRect(cr, 10, 10, w - 20, h - 20, 24);
    // The frame comes last so it lies over every design. Its 6 px line is centred on a path 10 px
    // in, so it covers 7 to 13 px from the card's edge.
    setColor(cr, pal::goldPale.alpha(0.8));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

}  // namespace

// Besides the chooser's own pictures, this group also registers the lettering, shadows and
// backgrounds stored under SceneEditKartuLebaran, because they are numbered by the same fifteen
// greetings. The greetings are read once here, while registering, and each drawing function takes
// its own copy of what it needs.
PICTURE_GROUP(ScenePilihKartuLebaran) {
    reg.frameText("ScenePilihKartuLebaran/TitlePilihUcapan.png", 560, 100,
                  [](cairo_t* cr, int w, int h, Language l) {
                      drawRibbon(cr, w, h, word(l, "cards.choose"), pal::red);
                  });
    // The row's panel is a band wider than the widest screen (1366), so the scrolling cards always
    // stand on it; its rounded ends lie beyond both edges and only the top and bottom frame show.
    reg.frame("ScenePilihKartuLebaran/PanelUcapan.png", 1440, 500, [](cairo_t* cr, int w, int h) {
        // The panel runs from -80 to 1520 on a picture 1440 wide, so 80 px at each end are cut off
        // by the picture's edge.
        drawPanel(cr, -80, 0, w + 160, h, hex(0xfff8e6), pal::green);
    });
    // The edge markers are drawn under the cards, which cover all but the top and bottom 40 px of
    // them; those bands carry the marker's shade, the rest is a soft fade.
    reg.frame("ScenePilihKartuLebaran/FGPojok.png", 70, 460, [](cairo_t* cr, int w, int h) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
        // The shade runs from left to right: 0.85 opaque at the left edge, 0.5 at 42 of the 70 px
        // and clear at the right edge. The colour is the same at all three stops, so only the
        // opacity changes.
        cairo_pattern_add_color_stop_rgba(g, 0, 0.07, 0.1, 0.24, 0.85);
        cairo_pattern_add_color_stop_rgba(g, 0.6, 0.07, 0.1, 0.24, 0.5);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.07, 0.1, 0.24, 0);
        cairo_set_source(cr, g);
        roundRect(cr, 0, 0, w, h, 20);
        cairo_fill(cr);
        // cairo_set_source holds its own reference to the pattern, so this gives back only the one
        // made at creation. Leaving it out would leak a pattern each time the picture is drawn.
        cairo_pattern_destroy(g);
    });
    // Points left; the game mirrors it for the right edge. Its centre sits at the marker's centre,
    // so the same tall picture puts one arrow in each band the cards leave free (top, bottom) and
    // one in the middle for the gap between two cards.
    reg.frame("ScenePilihKartuLebaran/KursorPojok.png", 50, 460, [](cairo_t* cr, int w, int h) {
        // Draws one arrowhead with its tip at x 5, its two wing ends at w - 6 and a notch between
        // them at w - 16. cy is its middle line and half its reach above and below, so the three
        // arrows share one shape and differ only in height.
        auto arrow = [&](double cy, double half) {
            cairo_move_to(cr, 5, cy);
            cairo_line_to(cr, w - 6, cy - half);
            cairo_line_to(cr, w - 16, cy);
            cairo_line_to(cr, w - 6, cy + half);
            cairo_close_path(cr);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            fillOutline(cr, pal::gold, 5, pal::brownDeep);
            // A pale line just inside the upper edge, from near the tip to 8 px below the upper
            // wing's end. It is drawn after the fill, which would otherwise hide it.
            cairo_move_to(cr, 14, cy - 1);
            cairo_line_to(cr, w - 12, cy - half + 8);
            setColor(cr, pal::goldPale);
            cairo_set_line_width(cr, 3);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        };
        // The outer arrows reach from 4 to 36 and, at the bottom of 460 px, from 424 to 456, so
        // both fit inside the 40 px bands the cards leave free.
        arrow(20, 16);
        arrow(h / 2.0, 28);
        arrow(h - 20, 16);
    });
    reg.frame("ScenePilihKartuLebaran/GarisBatas.png", 200, 12, [](cairo_t* cr, int w, int h) {
        roundRect(cr, 4, 3, w - 8, h - 6, 3);
        setColor(cr, pal::goldDeep);
        cairo_fill(cr);
    });
    reg.frame("ScenePilihKartuLebaran/PanelPilihArab.png", 240, 380, [](cairo_t* cr, int w, int h) {
        // The shadow has the same shape as the card and lies 6 px lower. It must be drawn first,
        // so that only a strip of it shows under the card's bottom edge.
        roundRect(cr, 4, 8, w - 8, h - 10, 24);
        setColor(cr, pal::ink.alpha(0.2));
        cairo_fill(cr);
        roundRect(cr, 4, 2, w - 8, h - 10, 24);
        fillOutline(cr, pal::white, 5, pal::goldDeep);
        roundRect(cr, 16, 14, w - 32, 150, 16);
        // The green field spans y 14 to 164, and the shading gets the same two values so that its
        // full range falls inside the field. The PilihArab pictures are lettered in white and as
        // high as this field, 150 px.
        fillVertical(cr, 14, 164, hex(0x2f9e6e), hex(0x1f6f4d));
        for (int i = 0; i < 4; ++i) drawSparkle(cr, 30 + i * 60, 26 + (i % 2) * 8, 6, pal::goldPale);
    });
    auto greetings = readGreetings();
    for (int i = 1; i <= 15; ++i) {
        // A copy for this round of the loop. The drawing functions capture it by value, so they do
        // not depend on the greetings vector, which ends with this group.
        std::string text = greetings[i - 1];
        std::string n = std::to_string(i);
        reg.frame("ScenePilihKartuLebaran/PilihArab" + n + ".png", 230, 150,
                  [text](cairo_t* cr, int w, int h) { drawArabicPhrase(cr, w, h, text, pal::white, 60); });
        reg.frame("SceneEditKartuLebaran/Arab" + n + ".png", 480, 260,
                  [text](cairo_t* cr, int w, int h) { drawArabicPhrase(cr, w, h, text, pal::white, 110); });
        reg.frame("SceneEditKartuLebaran/ArabBayangan" + n + ".png", 480, 260,
                  [text](cairo_t* cr, int w, int h) {
                      // The box is made 10 px smaller each way, so the shifted one ends at 475 by
                      // 257 and stays inside 480 by 260. Since the text is centred in that smaller
                      // box, its middle falls at (240, 132), against (240, 130) for the lettering.
                      cairo_translate(cr, 5, 7);
                      drawArabicPhrase(cr, w - 10, h - 10, text, pal::ink.alpha(0.55), 110);
                  });
        // i is captured by value: by reference, a background drawn later would read a counter that
        // has moved on or is gone.
        reg.frame("SceneEditKartuLebaran/Latar" + n + ".png", 520, 480,
                  [i](cairo_t* cr, int w, int h) { drawCardBackground(cr, w, h, i); });
    }
}

// The editor's furniture around the card. The numbered lettering and backgrounds it goes with are
// registered in the chooser's group above, so changes to their sizes belong there.
PICTURE_GROUP(SceneEditKartuLebaran) {
    reg.frame("SceneEditKartuLebaran/PanelKartu.png", 580, 540,
              [](cairo_t* cr, int w, int h) { drawPanel(cr, 0, 0, w, h, pal::cream, pal::goldDeep); });
    reg.frame("SceneEditKartuLebaran/GarisBatas.png", 220, 12, [](cairo_t* cr, int w, int h) {
        roundRect(cr, 4, 3, w - 8, h - 6, 3);
        setColor(cr, pal::goldDeep);
        cairo_fill(cr);
    });
    reg.frameText("SceneEditKartuLebaran/TitlePilihLatar.png", 240, 70,
                  [](cairo_t* cr, int w, int h, Language l) {
                      drawRibbon(cr, w, h, word(l, "cards.background"), pal::green);
                  });
    reg.frameText("SceneEditKartuLebaran/TitlePilihWarna.png", 220, 70,
                  [](cairo_t* cr, int w, int h, Language l) {
                      drawRibbon(cr, w, h, word(l, "cards.colour"), pal::orange);
                  });
    // A ring and not a plate: the path is only stroked, so what lies under the marker shows
    // through. The 7 px line is centred 4 px in, which keeps it just inside the picture's edge.
    reg.frame("SceneEditKartuLebaran/PanelLatarSelect.png", 76, 72, [](cairo_t* cr, int w, int h) {
        roundRect(cr, 4, 4, w - 8, h - 8, 10);
        setColor(cr, pal::gold);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
    });
    reg.frame("SceneEditKartuLebaran/PanelWarna.png", 150, 54, [](cairo_t* cr, int w, int h) {
        roundRect(cr, 3, 3, w - 6, h - 6, 14);
        fillOutline(cr, pal::creamDeep, 4, pal::brown);
    });
    reg.frame("SceneEditKartuLebaran/PanelWarnaSet.png", 126, 34, [](cairo_t* cr, int w, int h) {
        roundRect(cr, 1, 1, w - 2, h - 2, 10);
        setColor(cr, pal::white);
        cairo_fill(cr);
    });
    // Also an open ring, 10 px wider and 8 px higher than PanelWarna, so it can frame that panel
    // without covering it. Change the two sizes together.
    reg.frame("SceneEditKartuLebaran/PanelWarnaSelect.png", 160, 62, [](cairo_t* cr, int w, int h) {
        roundRect(cr, 4, 4, w - 8, h - 8, 16);
        setColor(cr, pal::gold);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
    });
    reg.frame("SceneEditKartuLebaran/ButtonDownload.png", 130, 130, [](cairo_t* cr, int w, int h) {
        drawRoundButton(cr, w / 2.0, h / 2.0 - 3, w / 2.0 - 8, pal::green);
        iconDownload(cr, w / 2.0, h / 2.0 - 3, w * 0.32);
    });
    // A printer: its body, a sheet coming out and a sheet going in.
    reg.frame("SceneEditKartuLebaran/ButtonPrint.png", 100, 100, [](cairo_t* cr, int w, int h) {
        // Every part is measured in r, which is 30 on this 100 px button, so the printer scales as
        // one piece and keeps its place on the disc.
        const double cx = w / 2.0, cy = h / 2.0 - 2, r = w * 0.3;
        drawRoundButton(cr, cx, cy, w / 2.0 - 8, pal::teal);
        // The order gives the depth. This sheet goes first so the body hides its lower end, 1.5 px
        // at this size; the front sheet goes last and lies over the body's lower part.
        roundRect(cr, cx - r * 0.55, cy - r * 0.95, r * 1.1, r * 0.6, r * 0.06);
        fillOutline(cr, pal::white, r * 0.08, pal::ink.alpha(0.6));
        roundRect(cr, cx - r, cy - r * 0.4, r * 2, r * 0.9, r * 0.2);
        fillOutline(cr, pal::creamDeep, r * 0.08, pal::ink.alpha(0.6));
        roundRect(cr, cx - r * 0.6, cy + r * 0.2, r * 1.2, r * 0.75, r * 0.06);
        fillOutline(cr, pal::white, r * 0.08, pal::ink.alpha(0.6));
        // Two lines of print on the front sheet, at 12.6 and 19.2 px below the centre for r 30;
        // the sheet itself runs from 6 to 28.5.
        for (int i = 0; i < 2; ++i) {
            cairo_rectangle(cr, cx - r * 0.4, cy + r * (0.42 + 0.22 * i), r * 0.8, r * 0.07);
            setColor(cr, pal::teal);
            cairo_fill(cr);
        }
    });
    // The parents' page's way to choose where cards go.
    reg.frameText("SceneEditKartuLebaran/ButtonFolder.png", 230, 62,
                  [](cairo_t* cr, int w, int h, Language l) {
                      drawLabelButton(cr, w, h, pal::orange, word(l, "cards.folder"), 26);
                  });
    reg.file("icon/Watermark.png", 56, 56, [](cairo_t* cr, int w, int h) {
        ellipse(cr, w / 2.0, h / 2.0, w / 2.0 - 2, h / 2.0 - 2);
        fillOutline(cr, pal::night, 3, pal::gold);
        drawLantern(cr, w / 2.0, 8, h - 16, pal::gold);
    });
}
