// Prayer lessons: per lesson the title, the Arabic text (Amiri, joined and vowelled), the
// transliteration and the meaning, read from the shared prayer texts; plus the page furniture.

#include <rapidjson/document.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "Kit.h"
#include "Shared.h"

using namespace pic;

namespace {

struct Lesson {
    int number = 0;
    std::string key, latin;
    // By language, as the table of words numbers them.
    std::string title[words::kLanguageCount], meaning[words::kLanguageCount];
    std::vector<std::string> arabic;
};

std::vector<Lesson> readLessons() {
    std::ifstream in(std::string(KELVARA_SOURCE_DIR) + "/assets/text/prayers.json");
    std::stringstream ss;
    ss << in.rdbuf();
    rapidjson::Document d;
    d.Parse(ss.str().c_str());
    std::vector<Lesson> out;
    if (d.HasParseError() || !d.IsObject() || !d.HasMember("lessons")) return out;
    for (const auto& l : d["lessons"].GetArray()) {
        Lesson x;
        x.number = l["number"].GetInt();
        x.key = l["key"].GetString();
        x.latin = l["latin"].GetString();
        for (int i = 0; i < words::kLanguageCount; ++i) {
            const std::string code(words::kCode[i]);
            x.title[i] = l["title"][code.c_str()].GetString();
            x.meaning[i] = l["meaning"][code.c_str()].GetString();
        }
        for (const auto& a : l["arabic_lines"].GetArray()) x.arabic.push_back(a.GetString());
        out.push_back(std::move(x));
    }
    return out;
}

// The arrows stand 96 units from each screen edge; at 4:3 and 5:4 the pages are only 1024 and 960
// wide, so the Arabic's ink keeps to the middle 760 units.
constexpr double kArabicInkWidth = 760;
// The titles stand between the back and sound buttons, which at 5:4 leave the middle 640 units.
constexpr int kTitleW = 640;

// Draws into a picture shown at 1/k of its height: fn gets the shown height and draws in shown units.
template <class Fn>
void stretched(cairo_t* cr, int w, int h, double k, Fn fn) {
    cairo_save(cr);
    cairo_scale(cr, 1, k);
    fn(h / k);
    cairo_restore(cr);
}

// A patch of the page's paper behind a meaning, so the footer's border never shows through it.
void paperPatch(cairo_t* cr, int w, double top, double bottom) {
    roundRect(cr, 14, top, w - 28, bottom - top, 22);
    setColor(cr, hex(0xfffaf0, 0.96));
    cairo_fill(cr);
}

TextStyle meaningStyle() {
    TextStyle st;
    st.size = 28;
    st.color = pal::brownDeep;
    st.weight = 400;
    st.outline = 2;
    st.outlineColor = hex(0xfff6e0);
    return st;
}

// Lesson 2's meaning stands at height 40, low on the page, and the child lifts it by up to 50 to
// read it. Its picture reaches from the separator above (134) down to below the screen's edge; the
// text keeps to the part between the separator and 8 units above the screen's edge, on a paper
// patch that hides the footer's border when it is lifted over it.
constexpr int kLiftedMeaningH = 2 * (134 - 8 - 40);  // centred at 40: top at 126, bottom at -46
// Narrower than the other meanings: the scroll hint stands beside it, and both keep inside the
// 960 units a 5:4 screen shows (the hint is 90 wide).
constexpr int kLiftedMeaningW = 760;
void drawLiftedMeaning(cairo_t* cr, int w, int h, const std::string& text) {
    const double top = 4, bottom = h / 2.0 + 40 - 8;  // picture rows of heights 130 and 8
    paperPatch(cr, w, top, bottom);
    TextStyle st = meaningStyle();
    st.size = 26;
    st.maxW = w - 40;
    st.maxH = bottom - top - 8;
    drawText(cr, text, w / 2.0, (top + bottom) / 2.0, st);
}

}  // namespace

PICTURE_GROUP(SceneBelajar) {
    reg.frame("SceneBelajar/BackgroundBelajar.png", 1366, 768, [](cairo_t* cr, int w, int h) {
        drawNightSky(cr, w, h, 11);
        // a big open book page the texts sit on
        roundRect(cr, 120, 40, w - 240, h - 70, 40);
        fillOutline(cr, pal::goldDeep, 6, pal::brownDeep);
        roundRect(cr, 140, 60, w - 280, h - 110, 30);
        fillVertical(cr, 60, h - 50, hex(0xfffaf0), pal::cream);
        for (int i = 0; i < 5; ++i)
            drawLantern(cr, 50 + (i % 2) * 20, 20 + i * 140, 80, i % 2 ? pal::orange : pal::gold);
        for (int i = 0; i < 5; ++i)
            drawLantern(cr, w - 50 - (i % 2) * 20, 20 + i * 140, 80, i % 2 ? pal::gold : pal::orange);
    });
    // The bottom edge of the page: a light scroll roll, so text lifted over it stays readable.
    reg.frame("SceneBelajar/PanelForegroundScroll.png", 1366, 110, [](cairo_t* cr, int w, int h) {
        roundRect(cr, 100, 18, w - 200, h - 26, 30);
        fillVertical(cr, 18, h - 8, hex(0xfff6e0), pal::creamDeep, 0);
        roundRect(cr, 100, 18, w - 200, h - 26, 30);
        setColor(cr, pal::goldDeep);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        for (int s = 0; s < 2; ++s) {
            double x = s ? w - 110 : 110;
            ellipse(cr, x, h / 2.0 + 5, 26, h / 2.0 - 10);
            fillOutline(cr, pal::wood, 4, pal::brownDeep);
        }
        for (int i = 0; i < 10; ++i) drawStarShape(cr, 200 + i * 107, h - 16, 7, pal::gold, 1.5);
    });
    reg.frame("SceneBelajar/ButtonDown.png", 90, 90, [](cairo_t* cr, int w, int h) {
        drawRoundButton(cr, w / 2.0, h / 2.0 - 2, w / 2.0 - 6, pal::orange);
        iconArrow(cr, w / 2.0, h / 2.0 - 2, w * 0.26, 90);
    });
    reg.frame("SceneBelajar/TextBelajar0Batas.png", 900, 20, [](cairo_t* cr, int w, int h) {
        cairo_move_to(cr, 30, h / 2.0);
        cairo_line_to(cr, w - 30, h / 2.0);
        setColor(cr, pal::goldDeep);
        cairo_set_line_width(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        for (int i = 0; i < 3; ++i) {
            starPath(cr, w / 2.0 + (i - 1) * 40, h / 2.0, 9, 4, 8);
            setColor(cr, i == 1 ? pal::gold : pal::green);
            cairo_fill(cr);
        }
    });
    for (int pressed = 0; pressed < 2; ++pressed) {
        std::string k = std::to_string(pressed + 1);
        for (int dir = 0; dir < 2; ++dir) {
            std::string name = std::string("SceneBelajar/Button") + (dir ? "Previous" : "Next") + k + ".png";
            reg.frame(name, 96, 130, [dir, pressed](cairo_t* cr, int w, int h) {
                RGB c = pressed ? pal::green.darker(0.75) : pal::green;
                roundRect(cr, 6, 6, w - 12, h - 14, 28);
                fillOutline(cr, c, 5);
                iconArrow(cr, w / 2.0, h / 2.0 - 4, w * 0.32, dir ? 180 : 0, pal::goldPale);
            });
        }
    }
    for (const Lesson& l : readLessons()) {
        std::string base = "SceneBelajar/TextBelajar" + std::to_string(l.number) + l.key;
        // Title and meaning in each language: they go with the title voice, which speaks the
        // prompts' language.
        // On one line, clear of the back and sound buttons at 5:4 (visible width 960).
        reg.frameText(base + "Title.png", kTitleW, 90, [l](cairo_t* cr, int w, int h, Language lang) {
            drawHeading(cr, w, h, l.title[static_cast<int>(lang)], pal::goldPale, pal::brownDeep, 0, true);
        });
        // Lesson 6's page shows its Arabic at 0.7 and its transliteration and meaning at 0.8 of
        // their height: those pictures are drawn taller by as much, so the letters are not squashed.
        const double arabicStretch = l.number == 6 ? 1 / 0.7 : 1, textStretch = l.number == 6 ? 1 / 0.8 : 1;
        // Broken where the prayer's lines end, never inside a phrase.
        std::string arabic;
        for (size_t i = 0; i < l.arabic.size(); ++i) arabic += (i ? "\n" : "") + l.arabic[i];
        const int ah = static_cast<int>(std::lround(180 * arabicStretch));
        reg.frame(base + "Arab.png", 960, ah, [arabic, arabicStretch](cairo_t* cr, int w, int h) {
            stretched(cr, w, h, arabicStretch, [&](double sh) {
                TextStyle st = arabicStyle(54, pal::greenDeep);
                st.maxW = kArabicInkWidth;
                st.ownLines = true;
                st.maxH = sh - 30;  // clear of the separator just above the picture
                drawText(cr, arabic, w / 2.0, sh / 2.0, st);
            });
        });
        const int lh = static_cast<int>(std::lround(150 * textStretch));
        reg.frame(base + (l.number == 7 ? "Lafal.png" : "Latin.png"), 920, lh,
                  [t = l.latin, textStretch](cairo_t* cr, int w, int h) {
                      stretched(cr, w, h, textStretch, [&](double sh) {
                          TextStyle st;
                          st.size = 36;
                          st.color = hex(0xb5461d);
                          st.maxW = w - 20;
                          st.maxH = sh - 6;
                          st.weight = 700;
                          drawText(cr, t, w / 2.0, sh / 2.0, st);
                      });
                  });
        if (l.number == 2) {
            reg.frameText(base + "Arti.png", kLiftedMeaningW, kLiftedMeaningH,
                          [l](cairo_t* cr, int w, int h, Language lang) {
                              drawLiftedMeaning(cr, w, h, "\"" + l.meaning[static_cast<int>(lang)] + "\"");
                          });
            continue;
        }
        // The meanings stand at height 60, lesson 6's at 50: its three lines keep 8 units above the
        // screen's edge, so they fill the picture from its top.
        const int mh = static_cast<int>(std::lround(110 * textStretch));
        const double lowMargin = l.number == 6 ? 13 : 3;
        reg.frameText(base + "Arti.png", 920, mh,
                      [l, textStretch, lowMargin](cairo_t* cr, int w, int h, Language lang) {
                          const std::string t = "\"" + l.meaning[static_cast<int>(lang)] + "\"";
                          stretched(cr, w, h, textStretch, [&](double sh) {
                              paperPatch(cr, w, 1, sh - lowMargin);
                              TextStyle st = meaningStyle();
                              st.maxW = w - 40;
                              st.maxH = sh - 3 - lowMargin;
                              drawText(cr, t, w / 2.0, (sh + 3 - lowMargin) / 2.0, st);
                          });
                      });
    }
}
