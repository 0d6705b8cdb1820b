// Tarawih rows game: the prayer hall at night with the mihrab, the imam, the prayer mats of two
// rows with the divider between them, the panel where the next worshipper waits, the twelve
// worshippers (six men, six women in prayer robes) and the intention of the tarawih prayer.

#include <rapidjson/document.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Kit.h"
#include "Shared.h"

using namespace pic;

namespace {

// Paints the fixed-size pictures of one scene with cairo: the backdrop, the furniture, the figures
// and two pieces of text. The registration block at the end ties each picture name and size to a
// drawing callback, which gets that size back as w and h. Inside a drawing function the order of
// steps runs from back to front, because later paint covers earlier paint. The texts come from a
// JSON file that is read once, before the text pictures are registered, and their callbacks keep
// copies.
constexpr double kPi = 3.14159265358979;

// The tarawih intention from the shared prayer texts.
struct Intention {
    std::string arabic;
    std::string meaning[words::kLanguageCount];  // by the language's code in the prayer texts
};

Intention readIntention() {
    std::ifstream in(std::string(KELVARA_SOURCE_DIR) + "/assets/text/prayers.json");
    std::stringstream ss;
    ss << in.rdbuf();
    rapidjson::Document d;
    d.Parse(ss.str().c_str());
    Intention out;
    if (d.HasParseError() || !d.IsObject() || !d.HasMember("lessons")) return out;
    for (const auto& l : d["lessons"].GetArray()) {
        if (std::string(l["key"].GetString()) != "NiatShalatTarawih") continue;
        for (const auto& a : l["arabic_lines"].GetArray())
            out.arabic += (out.arabic.empty() ? "" : " ") + std::string(a.GetString());
        for (int i = 0; i < words::kLanguageCount; ++i)
            out.meaning[i] = l["meaning"][std::string(words::kCode[i]).c_str()].GetString();
    }
    return out;
}

// Here h is the full height, round top included, so it must be at least w / 2. For a window with
// bottom 260, w 110 and h 200, the half circle has its centre at y 115 and radius 55, and the top
// lies at y 60.
void archPath(cairo_t* cr, double cx, double bottom, double w, double h) {
    // Drops any path left by the caller, which would otherwise be filled together with the arch.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w / 2, bottom);
    cairo_line_to(cr, cx - w / 2, bottom - h + w / 2);
    // With y pointing down, the angles from pi to 2 pi run from the left side over the top to the
    // right side.
    cairo_arc(cr, cx, bottom - h + w / 2, w / 2, kPi, 2 * kPi);
    cairo_line_to(cr, cx + w / 2, bottom);
    cairo_close_path(cr);
}

void drawHall(cairo_t* cr, int w, int h) {
    // the wall with windows onto the night
    cairo_rectangle(cr, 0, 0, w, 330);
    fillVertical(cr, 0, 330, hex(0xf4e3c0), hex(0xe8cf9f));
    for (int i = 0; i < 7; ++i) {
        const double x = 90 + i * 198;
        if (std::abs(x - bx(366)) < 150) continue;  // the mihrab's place
        archPath(cr, x, 260, 110, 200);
        fillOutline(cr, pal::greenDeep, 6, pal::brownDeep);
        // The night pane is 18 narrower than the frame and ends 8 higher, which leaves a green
        // border of 8 to 9 around it.
        archPath(cr, x, 252, 92, 184);
        fillVertical(cr, 60, 252, pal::nightDeep, pal::dusk);
        drawSparkle(cr, x - 18, 120, 5, pal::goldPale);
        drawSparkle(cr, x + 20, 170, 4, pal::goldPale);
    }
    // Repeats the window formula for i = 6, so the moon stays in the last window, 10 right of its
    // centre at 1278. A change to the window spacing must be made here too.
    drawCrescent(cr, 90 + 6 * 198 + 10, 110, 18, 10, pal::goldPale);
    // a band of geometric tiles under the windows
    cairo_rectangle(cr, 0, 280, w, 50);
    fillOutline(cr, pal::teal, 4, pal::greenDeep);
    for (int i = 0; i < 28; ++i) {
        starPath(cr, 25 + i * 50, 305, 16, 8, 8);
        setColor(cr, i % 2 ? pal::goldPale : pal::white.alpha(0.8));
        cairo_fill(cr);
    }
    // the mihrab behind the imam
    archPath(cr, bx(366), by(440), 250, 300);
    fillOutline(cr, pal::gold, 8, pal::brownDeep);
    archPath(cr, bx(366), by(450), 200, 260);
    fillVertical(cr, by(710), by(450), pal::green, pal::greenDeep);
    for (int i = 0; i < 5; ++i)
        drawStarShape(cr, bx(366) - 60 + i * 30, by(690) + (i % 2) * 16, 8, pal::goldPale, 2);
    // hanging lamps
    for (int i = 0; i < 5; ++i)
        drawLantern(cr, 130 + i * 280 + (i > 1 ? 60 : 0), 0, 90, i % 2 ? pal::orange : pal::gold);
    // the carpet with its rows
    cairo_rectangle(cr, 0, 330, w, h - 330);
    fillVertical(cr, 330, h, hex(0xb7312c), hex(0x8e2222));
    cairo_set_line_width(cr, 4);
    setColor(cr, pal::gold.alpha(0.55));
    for (int i = 0; i < 7; ++i) {
        cairo_move_to(cr, 0, 350 + i * 64);
        cairo_line_to(cr, w, 350 + i * 64);
    }
    cairo_stroke(cr);
    for (int i = 0; i < 14; ++i)
        for (int j = 0; j < 7; ++j) {
            // Rows start at 382, halfway between the carpet lines at 350 and 414, and odd rows
            // shift by half a step of 50 to give a staggered pattern.
            starPath(cr, 50 + i * 100 + (j % 2) * 50, 382 + j * 64, 7, 3, 8);
            setColor(cr, pal::goldPale.alpha(0.35));
            cairo_fill(cr);
        }
}

void drawMat(cairo_t* cr, int w, int h) {
    roundRect(cr, 6, 6, w - 12, h - 12, 10);
    fillOutline(cr, pal::green, 5, pal::greenDeep);
    roundRect(cr, 16, 16, w - 32, h - 32, 6);
    setColor(cr, pal::gold);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    archPath(cr, w / 2.0, h * 0.62, w - 44, h * 0.5);
    fillOutline(cr, pal::greenDeep, 3, pal::gold);
    drawCrescent(cr, w / 2.0, h * 0.28, 9, 5, pal::goldPale);
    for (int i = 0; i < 3; ++i) {
        ellipse(cr, 26 + i * (w - 52) / 2.0, h - 34, 5, 5);
        setColor(cr, pal::goldPale);
        cairo_fill(cr);
    }
    // fringes at both ends
    cairo_set_line_width(cr, 2);
    setColor(cr, pal::cream);
    for (int i = 0; i < 8; ++i) {
        // Dividing by 7 puts the first and last of the eight fringes 14 from the sides: at w = 100
        // they run from x 14 to 86.
        const double x = 14 + i * (w - 28) / 7.0;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, 7);
        cairo_move_to(cr, x, h - 7);
        cairo_line_to(cr, x, h);
    }
    cairo_stroke(cr);
}

// The low wooden rail between the rows, with a green cloth.
void drawDivider(cairo_t* cr, int w, int h) {
    roundRect(cr, 4, 10, w - 8, h - 18, 8);
    fillOutline(cr, pal::green.lighter(0.15), 4, pal::greenDeep);
    for (int i = 0; i < 24; ++i) {
        const double x = 20 + i * (w - 40) / 23.0;
        cairo_move_to(cr, x, 16);
        cairo_line_to(cr, x, h - 12);
    }
    setColor(cr, pal::greenDeep.alpha(0.4));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    roundRect(cr, 0, 2, w, 12, 6);
    fillOutline(cr, pal::wood, 3, pal::brownDeep);
    // The posts come last so that they cover rail and cloth. At w = 740 they start at 8, 364 and
    // 720, and being 12 wide they leave 8 free on both sides.
    for (double x : {8.0, w / 2.0 - 6, w - 20.0}) {
        roundRect(cr, x, 0, 12, h, 5);
        fillOutline(cr, pal::wood, 3, pal::brownDeep);
    }
}

// Where the next worshipper waits: a wooden stand with an arch top and a little rug.
void drawWaitingPanel(cairo_t* cr, int w, int h) {
    archPath(cr, w / 2.0, h - 6, w - 12, h - 12);
    fillOutline(cr, pal::wood, 6, pal::brownDeep);
    // At 240 x 460 this opening spans y 34 to 434 inside an outer arch from 6 to 454, so the rug,
    // centred at y 410 and 20 high each way, stays within it.
    archPath(cr, w / 2.0, h - 26, w - 52, h - 60);
    fillVertical(cr, 30, h - 26, pal::cream, pal::creamDeep);
    drawLantern(cr, w / 2.0, 44, 56, pal::gold);
    ellipse(cr, w / 2.0, h - 50, w * 0.36, 20);  // under the feet of the one waiting
    fillOutline(cr, pal::teal, 4, pal::greenDeep);
    for (int i = 0; i < 3; ++i) drawStarShape(cr, w / 2.0 - 50 + i * 50, 130, 10, pal::gold, 2);
}

// Six men in prayer clothes and caps, six women in prayer robes.
Person manLook(int n) {
    const RGB robes[] = {pal::white,    hex(0xcfe8ff), hex(0xe6f5d0),
                         hex(0xfff0c8), hex(0xd9c8f0), hex(0xbfe9e6)};
    const RGB sarongs[] = {pal::greenDeep, hex(0x5b3a22), hex(0x3b3f86),
                           hex(0x7a2f4f),  hex(0x2d5b6b), hex(0x4a4a5a)};
    const RGB caps[] = {hex(0x1b1b2b), pal::white, hex(0x1b1b2b), pal::greenDeep, hex(0x7a2f4f), pal::white};
    const RGB skins[] = {pal::skinTan, pal::skin, pal::skinDark, pal::skin, pal::skinTan, pal::skinDark};
    return {Who::Man, skins[n], robes[n], sarongs[n], caps[n]};
}
Person womanLook(int n) {
    const RGB robes[] = {pal::white,    hex(0xfde2ec), hex(0xe8f0ff),
                         hex(0xfff4dc), hex(0xe6f5d0), hex(0xf1e4ff)};
    const RGB scarves[] = {pal::white, pal::pink, hex(0xbcd4f6), pal::goldPale, hex(0xc7e8b0), hex(0xd6c1f2)};
    const RGB skins[] = {pal::skin, pal::skinTan, pal::skin, pal::skinDark, pal::skinTan, pal::skin};
    // The fourth colour is derived from the robe, so it follows any change to that table.
    return {Who::Woman, skins[n], robes[n], robes[n].darker(0.9), scarves[n]};
}

void drawWorshipper(cairo_t* cr, int w, int h, const Person& p) {
    Pose pose;
    pose.armL = pose.armR = 8;  // standing still, ready to pray
    // The scale comes from the person's own height plus 16 units of room, so people of different
    // heights fill the same 316 of a 330 high picture.
    double s = (h - 14) / (personHeight(p) + 16);
    // The shadow goes down before the person so that the feet stand on top of it. Its lower edge
    // just reaches the bottom of the picture.
    ellipse(cr, w / 2.0, h - 8, w * 0.32, 8);
    setColor(cr, pal::ink.alpha(0.25));
    cairo_fill(cr);
    drawPerson(cr, w / 2.0, h - 8, s, p, pose);
}

}  // namespace

PICTURE_GROUP(SceneBermain11) {
    reg.frame("SceneBermain11/BackgroundBermain11.png", 1366, 768, drawHall);
    reg.frame("SceneBermain11/Imam.png", 190, 300, [](cairo_t* cr, int w, int h) {
        // Drawn in the lower part of the picture, so that the head stays clear of the ad strip at
        // the top of the screen.
        Pose pose;
        pose.armL = pose.armR = 10;
        pose.eyes = Eyes::Happy;
        drawPerson(cr, w / 2.0, h - 6, 215.0 / (personHeight(imam()) + 16), imam(), pose);
    });
    reg.frame("SceneBermain11/PanelJamaah.png", 240, 460, drawWaitingPanel);
    reg.frame("SceneBermain11/Sajadah.png", 100, 160, drawMat);
    reg.frame("SceneBermain11/Pembatas.png", 740, 44, drawDivider);
    for (int n = 1; n <= 12; ++n) {
        Person p = n <= 6 ? manLook(n - 1) : womanLook(n - 7);
        reg.frame("SceneBermain11/Jamaah" + std::to_string(n) + ".png", 180, 330,
                  [p](cairo_t* cr, int w, int h) { drawWorshipper(cr, w, h, p); });
    }
    reg.frame("SceneBermain11/PanelTextBermain.png", 1000, 250,
              [](cairo_t* cr, int w, int h) { drawPanel(cr, 0, 0, w, h, hex(0xfff8e6), pal::green); });
    const Intention intention = readIntention();
    reg.frame("SceneBermain11/TextArabBermain11.png", 900, 100,
              [a = intention.arabic](cairo_t* cr, int w, int h) {
                  TextStyle st = arabicStyle(44, pal::greenDeep);
                  st.maxW = w - 20;
                  st.maxH = h - 6;
                  drawText(cr, a, w / 2.0, h / 2.0, st);
              });
    reg.frameText(
        "SceneBermain11/TextArtiBermain11.png", 900, 90, [intention](cairo_t* cr, int w, int h, Language l) {
            TextStyle st;
            st.size = 26;
            st.color = pal::brownDeep;
            st.weight = 700;
            st.maxW = w - 20;
            st.maxH = h - 6;
            drawText(cr, "\"" + intention.meaning[static_cast<int>(l)] + "\"", w / 2.0, h / 2.0, st);
        });
}
