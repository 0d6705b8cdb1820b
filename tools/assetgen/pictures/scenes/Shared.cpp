// Pictures every screen shares: the three parts of the village map (the top one is also the
// backdrop of the menus), panels, the star counter, back/sound/close buttons, the star, the hint
// hand, the title lettering and the heading for parents.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Kit.h"
#include "People.h"
#include "Shared.h"
#include "catalogue/GameCatalogue.h"

using namespace pic;

namespace pic {

namespace {
std::map<std::string, IconFn>& icons() {
    static std::map<std::string, IconFn> byName;
    return byName;
}
}  // namespace

IconRegistrar::IconRegistrar(const char* name, IconFn fn) {
    icons()[name] = fn;
}

IconFn gameIcon(const char* name) {
    const auto it = icons().find(name ? name : "");
    if (it == icons().end()) {
        std::fprintf(stderr, "assetgen: no GAME_ICON draws the icon \"%s\" that games.tsv names\n",
                     name ? name : "");
        std::exit(1);
    }
    return it->second;
}

void drawMapSection(cairo_t* cr, int w, int h, double centreY) {
    // Map coordinates: x in 1024 design space (picture x = design x + (w - 1024) / 2), y up.
    double ox = (w - 1024) / 2.0;
    auto px = [&](double x) { return x + ox; };
    auto py = [&](double y) { return h / 2.0 - (y - centreY); };
    const double skyLine = 1960;  // above this the evening sky shows
    // ground
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, py(2234), py(-70), hex(0x5fae4e), hex(0x86c95a));
    if (py(skyLine) > 0) {
        cairo_rectangle(cr, 0, 0, w, py(skyLine) + 40);
        fillVertical(cr, py(2234), py(skyLine) + 40, pal::nightDeep, hex(0x5b4e9a));
        unsigned s = 7;
        auto rnd = [&]() {
            s = s * 1103515245u + 12345u;
            return ((s >> 8) & 0xffff) / 65535.0;
        };
        for (int i = 0; i < 120; ++i) {
            double x = rnd() * w, y = rnd() * (py(skyLine) - 20), r = 1 + rnd() * 2.2;
            ellipse(cr, x, y, r, r);
            setColor(cr, pal::goldPale.alpha(0.4 + rnd() * 0.6));
            cairo_fill(cr);
        }
        for (int i = 0; i < 8; ++i)
            drawSparkle(cr, rnd() * w, rnd() * py(skyLine) * 0.8, 6 + rnd() * 7, pal::goldPale);
        drawCrescent(cr, w * 0.09, py(skyLine) * 0.3, 44, 24, pal::goldPale);
        // far hills with the village mosque
        cairo_move_to(cr, 0, py(skyLine) + 40);
        for (int i = 0; i <= 12; ++i) {
            double x = w * i / 12.0;
            cairo_line_to(cr, x, py(skyLine) - 20 - 30 * std::sin(i * 1.3) - 20 * std::cos(i * 0.7));
        }
        cairo_line_to(cr, w, py(skyLine) + 40);
        cairo_close_path(cr);
        setColor(cr, hex(0x3f7f58));
        cairo_fill(cr);
        drawMosque(cr, px(760), py(skyLine) - 10, 260, pal::cream, pal::green);
        drawMosque(cr, px(140), py(skyLine), 150, hex(0xf0e2c4), pal::teal);
    }
    // soft fields scattered over the ground, placed in map coordinates: a field on the join of two
    // pieces is drawn in both, so it never ends in a straight edge
    unsigned s2 = 3;
    auto rnd2 = [&]() {
        s2 = s2 * 1103515245u + 12345u;
        return ((s2 >> 8) & 0xffff) / 65535.0;
    };
    for (int i = 0; i < 42; ++i) {
        const double x = rnd2() * w, mapY = -70 + rnd2() * (skyLine - 130), rx = 60 + rnd2() * 90,
                     ry = 20 + rnd2() * 25;
        const double y = py(mapY);
        if (y < -ry || y > h + ry) continue;
        ellipse(cr, x, y, rx, ry);
        setColor(cr, hex(0x4e9b45).alpha(0.45));
        cairo_fill(cr);
    }
    // winding path through every game, drawn from game 1 up to the top
    std::vector<std::pair<double, double>> pts;
    pts.push_back({px(60), py(-120)});
    for (int n = 1; n <= catalogue::kGameCount; ++n)
        pts.push_back({px(catalogue::game(n)->button.x), py(catalogue::game(n)->button.y)});
    pts.push_back({px(620), py(2000)});
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        cairo_move_to(cr, pts[0].first, pts[0].second);
        for (size_t i = 1; i < pts.size(); ++i) {
            auto [x0, y0] = pts[i - 1];
            auto [x1, y1] = pts[i];
            double my = (y0 + y1) / 2;
            cairo_curve_to(cr, x0, my, x1, my, x1, y1);
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColor(cr, pass ? hex(0xf3d9a4) : hex(0xb98a55));
        cairo_set_line_width(cr, pass ? 58 : 72);
        cairo_stroke(cr);
    }
    // stepping stones on the path
    // houses, trees and lanterns beside the path, placed on a fixed list of map points (the house at
    // (1060, 1290) keeps its roof under the top piece, whose lower right corner holds the parents'
    // page's version label)
    struct Prop {
        double x, y;
        int kind;
    };
    const Prop props[] = {{-60, 260, 0},  {780, 40, 1},   {980, 150, 0},   {260, 420, 1},  {1080, 560, 1},
                          {130, 640, 0},  {880, 760, 0},  {640, 900, 1},   {-40, 1020, 1}, {1000, 980, 2},
                          {240, 1230, 0}, {470, 1250, 2}, {1060, 1290, 0}, {-80, 1380, 1}, {820, 1560, 1},
                          {280, 1760, 2}, {980, 1780, 0}, {-40, 1840, 0},  {600, 1480, 2}, {1140, 1150, 2}};
    for (const Prop& p : props) {
        double x = px(p.x), y = py(p.y);
        if (y < -200 || y > h + 200) continue;
        if (p.kind == 0)
            drawHouse(cr, x, y, 170, hex(0xfbe3b8), p.x > 500 ? pal::red : hex(0x3f7fbf));
        else if (p.kind == 1)
            drawTree(cr, x, y, 190);
        else {
            drawTree(cr, x - 40, y, 140, hex(0x69b34c));
            drawTree(cr, x + 50, y + 10, 160);
        }
    }
}

void drawStarCounterPanel(cairo_t* cr, int w, int h) {
    roundRect(cr, 40, 12, w - 48, h - 24, (h - 24) / 2.0);
    fillOutline(cr, pal::cream, 5, pal::goldDeep);
    roundRect(cr, 100, 22, w - 118, h - 44, (h - 44) / 2.0);
    setColor(cr, pal::creamDeep);
    cairo_fill(cr);
    drawStarShape(cr, 48, h / 2.0, h * 0.46, pal::gold, 5);
}

void drawBackButtonPic(cairo_t* cr, int w, int h, bool pressed) {
    RGB c = pressed ? hex(0xd4552f) : pal::orange;
    drawRoundButton(cr, w / 2.0, h / 2.0 - 2, w / 2.0 - 6, c);
    iconArrow(cr, w / 2.0, h / 2.0 - 2, w * 0.26, 180);
}

// A beach ball of three coloured panels on white, filling the picture.
void drawBeachBall(cairo_t* cr, int w, int h) {
    double cx = w / 2.0, cy = h / 2.0, r = w / 2.0 - 5;
    ellipse(cr, cx, cy, r, r);
    fillOutline(cr, pal::white, 5, pal::grey);
    cairo_save(cr);
    ellipse(cr, cx, cy, r, r);
    cairo_clip(cr);
    const RGB cols[] = {pal::red, pal::gold, hex(0x2a7fd0)};
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, i * 2.094);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, r * 0.6, -r * 0.3, r * 0.9, -r * 0.2, r * 1.2, -r * 0.6);
        cairo_line_to(cr, r * 1.2, r * 0.1);
        cairo_curve_to(cr, r * 0.8, r * 0.2, r * 0.5, r * 0.1, 0, 0);
        setColor(cr, cols[i]);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    ellipse(cr, cx, cy, r, r);
    setColor(cr, pal::ink.alpha(0.5));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    ellipse(cr, cx - r * 0.35, cy - r * 0.4, r * 0.22, r * 0.14);
    setColor(cr, pal::white.alpha(0.7));
    cairo_fill(cr);
}

void drawStarCard(cairo_t* cr, int w, int h) {
    drawStarShape(cr, w / 2.0, h / 2.0 + 4, w * 0.46, pal::gold, 6);
}

}  // namespace pic

PICTURE_GROUP(Shared) {
    reg.frame("BackgroundAtas.png", 1366, 768,
              [](cairo_t* cr, int w, int h) { drawMapSection(cr, w, h, 1850); });
    reg.frame("BackgroundTengah.png", 1366, 768,
              [](cairo_t* cr, int w, int h) { drawMapSection(cr, w, h, 1082); });
    reg.frame("BackgroundBawah.png", 1366, 768,
              [](cairo_t* cr, int w, int h) { drawMapSection(cr, w, h, 314); });

    reg.frame("PanelBintang.png", 230, 90, drawStarCounterPanel);
    reg.frame("PanelKecil.png", 700, 450, [](cairo_t* cr, int w, int h) { drawPanel(cr, 0, 0, w, h); });
    reg.frame("PanelUcapan.png", 1000, 500,
              [](cairo_t* cr, int w, int h) { drawPanel(cr, 0, 0, w, h, hex(0xfff8e6), pal::green); });

    reg.frame("ButtonBack.png", 110, 110,
              [](cairo_t* cr, int w, int h) { drawBackButtonPic(cr, w, h, false); });
    reg.frame("ButtonBack2.png", 110, 110,
              [](cairo_t* cr, int w, int h) { drawBackButtonPic(cr, w, h, true); });
    reg.frame("ButtonSound1.png", 110, 110, [](cairo_t* cr, int w, int h) {
        drawRoundButton(cr, w / 2.0, h / 2.0 - 2, w / 2.0 - 6, pal::teal);
        iconSpeaker(cr, w / 2.0, h / 2.0 - 2, w * 0.3, true);
    });
    reg.frame("ButtonClose.png", 100, 100, [](cairo_t* cr, int w, int h) {
        drawRoundButton(cr, w / 2.0, h / 2.0 - 2, w / 2.0 - 6, pal::red);
        iconCross(cr, w / 2.0, h / 2.0 - 2, w * 0.32);
    });
    reg.frame("Bintang.png", 120, 120, drawStarCard);
    // The finger points up-left: game 01 turns it by -135 degrees so that it points down at a clock.
    reg.frame("Tangan.png", 150, 150, [](cairo_t* cr, int w, int h) {
        cairo_translate(cr, w / 2.0, h / 2.0);
        cairo_rotate(cr, -0.785398);
        drawHand(cr, 0, 0, 0.95);
    });

    // An invisible touch area (the games show it at opacity 0); drawn plain so it has a size.
    reg.frame("SceneBermain14/Trans.png", 160, 160, [](cairo_t* cr, int w, int h) {
        cairo_rectangle(cr, 0, 0, w, h);
        setColor(cr, pal::white);
        cairo_fill(cr);
    });
    // A child's wish bubble; the item asked for is drawn over its round part.
    reg.frame("SceneBermain03/BalonPermintaanSahur.png", 210, 180, [](cairo_t* cr, int w, int h) {
        ellipse(cr, 22, h - 18, 10, 10);
        fillOutline(cr, pal::white, 4, pal::grey);
        ellipse(cr, 44, h - 44, 16, 16);
        fillOutline(cr, pal::white, 4, pal::grey);
        // Narrow enough that the boy's bubble in game 3 stays off the girl's fullness bar.
        ellipse(cr, w / 2.0 + 18, h / 2.0 - 14, w / 2.0 - 42, h / 2.0 - 24);
        fillOutline(cr, pal::white, 5, pal::grey);
    });

    // A margin of 30 on each side holds the lanterns' whole glow, which would otherwise end in a
    // straight edge; the rest is drawn as on a 640-wide picture.
    reg.frameText("Title.png", 700, 300, [](cairo_t* cr, int pw, int h, Language l) {
        cairo_translate(cr, 30, 0);
        const int w = pw - 60;
        // a lantern on each side, the name in gold, a ribbon underneath
        drawLantern(cr, 60, 10, 150, pal::gold);
        drawLantern(cr, w - 60, 10, 150, pal::orange);
        drawCrescent(cr, w / 2.0 + 190, 62, 34, 18, pal::goldPale);
        TextStyle st;
        st.size = 150;
        st.color = pal::gold;
        st.outline = 9;
        st.outlineColor = pal::brownDeep;
        st.shadow = true;
        st.maxW = w - 200;
        st.maxH = 170;
        drawText(cr, "Kelvara", w / 2.0, 100, st);
        cairo_save(cr);
        cairo_translate(cr, 70, 185);
        drawRibbon(cr, w - 140, 100, word(l, "title.ribbon"), pal::green);
        cairo_restore(cr);
    });
    reg.frameText("TitleHaloAyahdanBunda.png", 620, 110, [](cairo_t* cr, int w, int h, Language l) {
        drawRibbon(cr, w, h, word(l, "parents.hello"), pal::green);
    });
}

namespace pic {
void personFrame(Registry& reg, const std::string& name, int w, int h, Person p, Pose pose) {
    reg.frame(name, w, h, [p, pose](cairo_t* cr, int pw, int ph) {
        double s = (ph - 10) / (personHeight(p) + 16);
        drawPerson(cr, pw / 2.0, ph - 6, s, p, pose);
    });
}

void drawBadgeWord(cairo_t* cr, int w, int h, const std::string& text, RGB c) {
    for (int i = 0; i < 3; ++i)
        drawSparkle(cr, 20 + i * (w - 40) / 2.0, 14 + (i % 2) * (h - 30), 12, pal::goldPale);
    TextStyle st;
    st.size = h * 0.7;
    st.color = c;
    st.outline = 7;
    st.outlineColor = pal::white;
    st.shadow = true;
    st.maxW = w - 30;
    st.maxH = h - 10;
    drawText(cr, text, w / 2.0, h / 2.0, st);
}
void drawMinusSign(cairo_t* cr, double cx, double cy, double r) {
    strokeCapsule(cr, cx - r, cy, cx + r, cy, r * 0.4, pal::white);
}

void drawPlusSign(cairo_t* cr, double cx, double cy, double r) {
    drawMinusSign(cr, cx, cy, r);
    strokeCapsule(cr, cx, cy - r, cx, cy + r, r * 0.4, pal::white);
}

}  // namespace pic
