// Food-sharing game: a yard in the late afternoon, a serving table with three containers of rice
// boxes, drinks and puddings, the sister and the brother beside it, and eight children who walk
// down the path with a tray, happy or sad.

#include <cmath>
#include <string>

#include "Kit.h"
#include "Shared.h"

using namespace pic;

namespace {

void drawYard(cairo_t* cr, int w, int h) {
    // late-afternoon sky over a low wall, a mosque far behind
    cairo_rectangle(cr, 0, 0, w, by(640));
    fillVertical(cr, 0, by(640), hex(0xf7a35c), hex(0xffe0a3));
    ellipse(cr, bx(760), by(705), 34, 34);
    setColor(cr, hex(0xfff1c2));
    cairo_fill(cr);
    drawCloud(cr, bx(60), by(725), 150, pal::white.alpha(0.8));
    drawCloud(cr, bx(1000), by(735), 170, pal::white.alpha(0.8));
    drawMosque(cr, bx(880), by(650), 300, pal::cream, pal::green);
    drawTree(cr, bx(-90), by(650), 150);
    drawTree(cr, bx(1120), by(650), 160);
    // the ground: grass on both sides
    cairo_rectangle(cr, 0, by(660), w, h - by(660));
    fillVertical(cr, by(660), h, hex(0x8fd16a), hex(0x5fae4a));
    for (int i = 0; i < 70; ++i) {  // tufts
        double x = std::fmod(i * 197.0, w), y = by(640) + std::fmod(i * 83.0, 620);
        if (x > bx(180) && x < bx(800)) continue;
        cairo_move_to(cr, x - 8, y);
        cairo_line_to(cr, x - 2, y - 14);
        cairo_line_to(cr, x + 2, y);
        cairo_line_to(cr, x + 8, y - 12);
        cairo_line_to(cr, x + 10, y);
        setColor(cr, hex(0x4f9a3e));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // the low wall with the gate the children come through
    roundRect(cr, -10, by(690), w + 20, 60, 8);
    fillOutline(cr, hex(0xf2dcb0), 5, pal::brown);
    for (int i = 0; i < 20; ++i) {
        cairo_move_to(cr, i * 72, by(690));
        cairo_line_to(cr, i * 72, by(630));
        setColor(cr, pal::brown.alpha(0.35));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    for (int s = -1; s <= 1; s += 2) {  // gate posts with lanterns
        double px = bx(328) + s * 140;
        roundRect(cr, px - 22, by(740), 44, 120, 6);
        fillOutline(cr, pal::cream, 5, pal::brown);
        drawLantern(cr, px, by(768), 36, s < 0 ? pal::gold : pal::orange);
    }
    // the path, paved, running down the whole yard
    cairo_rectangle(cr, bx(328) - 118, by(680), 236, h);
    fillVertical(cr, by(680), h, hex(0xe2b98a), hex(0xd49f6a));
    cairo_save(cr);
    cairo_rectangle(cr, bx(328) - 118, by(680), 236, h);
    cairo_clip(cr);
    for (int row = 0; row < 14; ++row) {
        double y = by(680) + row * 54;
        for (int col = 0; col < 5; ++col) {
            double x = bx(328) - 118 + col * 52 + (row % 2) * 26 - 26;
            roundRect(cr, x, y + 3, 46, 48, 8);
            setColor(cr, hex(0xc98a4f).alpha(0.35));
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
    cairo_set_line_width(cr, 6);
    setColor(cr, pal::brown);
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, bx(328) + s * 118, by(680));
        cairo_line_to(cr, bx(328) + s * 118, h);
    }
    cairo_stroke(cr);
    // the serving table, seen from above, under its cloth
    roundRect(cr, bx(472), by(672), 292, 600, 18);
    fillOutline(cr, pal::wood, 6, pal::brownDeep);
    roundRect(cr, bx(484), by(664), 268, 584, 14);
    fillOutline(cr, hex(0x2f9e6e), 4, pal::greenDeep);
    for (int i = 0; i < 12; ++i) {  // a gold trim of small diamonds
        drawKetupat(cr, bx(492), by(640) + i * 48, 7);
        drawKetupat(cr, bx(744), by(640) + i * 48, 7);
    }
    // a mat where the helpers stand
    roundRect(cr, bx(800), by(690), 220, 650, 30);
    fillOutline(cr, hex(0xf6d27a), 5, pal::goldDeep);
    for (int i = 0; i < 8; ++i) {
        cairo_move_to(cr, bx(812), by(660) + i * 80);
        cairo_line_to(cr, bx(1008), by(660) + i * 80);
    }
    setColor(cr, pal::goldDeep.alpha(0.5));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // grass-side decorations on the left
    drawLantern(cr, bx(80), by(600), 70, pal::red);
    drawLantern(cr, bx(40), by(360), 60, pal::teal);
    drawTree(cr, bx(-40), by(60), 200);
    // bunting along the wall on both sides of the gate
    drawBunting(cr, bx(-160), bx(170), by(690), 30, 7);
    drawBunting(cr, bx(490), bx(1180), by(690), 30, 12);
}

// A big container seen from above: a wooden rim around a woven floor.
void drawContainer(cairo_t* cr, int w, int h) {
    roundRect(cr, 6, 10, w - 12, h - 16, 26);
    setColor(cr, pal::ink.alpha(0.25));
    cairo_fill(cr);
    roundRect(cr, 4, 4, w - 12, h - 16, 26);
    fillOutline(cr, hex(0xd9a05b), 6, pal::brownDeep);
    roundRect(cr, 20, 18, w - 44, h - 46, 16);
    fillOutline(cr, hex(0xf0d3a0), 4, pal::brown);
    cairo_save(cr);
    roundRect(cr, 20, 18, w - 44, h - 46, 16);
    cairo_clip(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, pal::brown.alpha(0.35));
    for (int i = -10; i < 30; ++i) {  // woven pattern
        cairo_move_to(cr, i * 16, 0);
        cairo_line_to(cr, i * 16 + h, h);
        cairo_move_to(cr, i * 16 + h, 0);
        cairo_line_to(cr, i * 16, h);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A rice box: a paper box with a banana-leaf band, seen a little from above.
void drawRiceBox(cairo_t* cr, int w, int h) {
    const double top = h * 0.38;
    cairo_move_to(cr, 6, top);
    cairo_line_to(cr, 18, 6);
    cairo_line_to(cr, w - 6, 6);
    cairo_line_to(cr, w - 6, h - 8);
    cairo_line_to(cr, 6, h - 8);
    cairo_close_path(cr);
    setColor(cr, pal::ink.alpha(0.2));
    cairo_fill(cr);
    roundRect(cr, 4, top, w - 12, h - top - 6, 6);  // front
    fillOutline(cr, hex(0xf7efe0), 4, pal::brown);
    cairo_move_to(cr, 4, top);  // lid
    cairo_line_to(cr, 16, 4);
    cairo_line_to(cr, w - 4, 4);
    cairo_line_to(cr, w - 8, top);
    cairo_close_path(cr);
    fillOutline(cr, pal::white, 4, pal::brown);
    roundRect(cr, w * 0.4, 4, w * 0.2, h - 10, 3);  // leaf band
    fillOutline(cr, pal::greenLeaf, 3, pal::greenDeep);
    drawStarShape(cr, w * 0.5, top + (h - top) * 0.45, 8, pal::gold, 2);
}

// An iced fruit drink in a sealed cup with a straw.
void drawDrink(cairo_t* cr, int w, int h) {
    cairo_move_to(cr, w * 0.62, 2);  // straw
    cairo_line_to(cr, w * 0.55, h * 0.4);
    setColor(cr, pal::red);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_move_to(cr, 6, h * 0.22);
    cairo_line_to(cr, w - 6, h * 0.22);
    cairo_line_to(cr, w - 12, h - 4);
    cairo_line_to(cr, 12, h - 4);
    cairo_close_path(cr);
    fillOutline(cr, hex(0xf58fb0), 4, hex(0xa0406a));
    cairo_move_to(cr, 9, h * 0.22);  // ice and fruit in it
    cairo_line_to(cr, w - 9, h * 0.22);
    cairo_line_to(cr, w - 11, h * 0.45);
    cairo_line_to(cr, 11, h * 0.45);
    cairo_close_path(cr);
    setColor(cr, pal::white.alpha(0.45));
    cairo_fill(cr);
    const double dots[][2] = {{0.35, 0.6}, {0.6, 0.7}, {0.45, 0.82}};
    for (auto& d : dots) {
        ellipse(cr, w * d[0], h * d[1], 5, 5);
        fillOutline(cr, d[0] < 0.4 ? pal::greenLeaf : pal::gold, 2);
    }
    roundRect(cr, 3, h * 0.16, w - 6, 9, 4);  // lid
    fillOutline(cr, pal::white, 3, pal::grey);
}

// A two-layer pudding on a little plate.
void drawPudding(cairo_t* cr, int w, int h) {
    ellipse(cr, w / 2.0, h - 10, w / 2.0 - 3, 8);
    fillOutline(cr, pal::white, 3, pal::grey);
    cairo_move_to(cr, 10, h - 12);
    cairo_curve_to(cr, 8, h * 0.45, 14, 10, w / 2.0, 8);
    cairo_curve_to(cr, w - 14, 10, w - 8, h * 0.45, w - 10, h - 12);
    cairo_close_path(cr);
    fillOutline(cr, hex(0x7cc45a), 4, pal::greenDeep);
    cairo_move_to(cr, 10, h - 12);  // the lower, chocolate layer
    cairo_line_to(cr, 9, h * 0.62);
    cairo_curve_to(cr, w * 0.3, h * 0.56, w * 0.7, h * 0.68, w - 9, h * 0.62);
    cairo_line_to(cr, w - 10, h - 12);
    cairo_close_path(cr);
    fillOutline(cr, hex(0x9a5b34), 3, pal::brownDeep);
    ellipse(cr, w / 2.0, 12, 7, 6);  // a cherry
    fillOutline(cr, pal::red, 2);
    ellipse(cr, w * 0.34, h * 0.36, 4, 7);
    setColor(cr, pal::white.alpha(0.6));
    cairo_fill(cr);
}

void drawTray(cairo_t* cr, int w, int h) {
    ellipse(cr, w / 2.0, h / 2.0 + 3, w / 2.0 - 3, h / 2.0 - 4);
    setColor(cr, pal::ink.alpha(0.25));
    cairo_fill(cr);
    ellipse(cr, w / 2.0, h / 2.0, w / 2.0 - 4, h / 2.0 - 5);
    fillOutline(cr, hex(0xd0d8e0), 4, hex(0x6f7a86));
    ellipse(cr, w / 2.0, h / 2.0 - 2, w / 2.0 - 18, h / 2.0 - 13);
    setColor(cr, hex(0xeef2f6));
    cairo_fill(cr);
}

// The eight looks of the children: 1, 3, 5 and 8 are girls, the others boys.
Person lookPerson(int look) {
    const bool girl = look == 1 || look == 3 || look == 5 || look == 8;
    const RGB shirts[8] = {hex(0xe0473a), hex(0x2bb3b1), hex(0x8c5bc2), hex(0xf7893b),
                           hex(0x7cc45a), hex(0x3aa7e0), hex(0xf6b93b), hex(0xf58fb0)};
    const RGB skins[8] = {pal::skin,    pal::skinTan, pal::skinDark, pal::skin,
                          pal::skinTan, pal::skin,    pal::skinDark, pal::skinTan};
    // Headscarves apart from the sister's gold one, so that no walking girl looks like her.
    const RGB scarves[8] = {hex(0x2bb3b1), {}, hex(0x2a7fd0), {}, hex(0xf27ea9), {}, {}, hex(0xe0473a)};
    Person p;
    p.who = girl ? Who::Girl : Who::Boy;
    p.skin = skins[look - 1];
    p.outfit = shirts[look - 1];
    p.outfit2 = shirts[(look + 3) % 8].darker(0.7);
    p.hat = girl ? scarves[look - 1] : pal::hair;
    return p;
}

// A child holding its tray out in front (the tray itself is a separate picture over the hands).
void drawWalker(cairo_t* cr, int w, int h, int look, bool happy) {
    Pose pose;
    pose.armL = pose.armR = 28;
    pose.elbowL = pose.elbowR = 62;
    pose.eyes = happy ? Eyes::Happy : Eyes::Sad;
    pose.mouth = happy ? Mouth::Grin : Mouth::Sad;
    pose.blush = happy;
    pose.tears = !happy;
    pose.tilt = happy ? 0 : -6;
    const Person p = lookPerson(look);
    const double s = (h - 10) / (personHeight(p) + 16);
    drawPerson(cr, w / 2.0, h - 6, s, p, pose);
}

}  // namespace

PICTURE_GROUP(SceneBermain08) {
    reg.frame("SceneBermain08/BackgroundBermain08.png", 1366, 768, drawYard);
    reg.frame("SceneBermain08/WadahBesar.png", 240, 180, drawContainer);
    reg.frame("SceneBermain08/KotakNasi.png", 86, 66, drawRiceBox);
    reg.frame("SceneBermain08/Minuman.png", 56, 72, drawDrink);
    reg.frame("SceneBermain08/Puding.png", 58, 56, drawPudding);
    reg.frame("SceneBermain08/Nampan.png", 170, 50, drawTray);

    Pose helper;  // ready to hand out food, one arm towards the table
    helper.armL = 70;
    helper.elbowL = 30;
    helper.armR = 20;
    helper.lookX = -0.6;
    helper.mouth = Mouth::Grin;
    personFrame(reg, "SceneBermain08/KarakterKakakCewekBermain08.png", 220, 330, sister(), helper);
    personFrame(reg, "SceneBermain08/KarakterAdikCowokBermain08.png", 200, 290, brother(), helper);

    for (int look = 1; look <= 8; ++look) {
        const std::string stem =
            std::string("SceneBermain08/AniAnak") + static_cast<char>('A' + look - 1) + "Bermain08";
        reg.frame(stem + "1.png", 200, 330,
                  [look](cairo_t* cr, int w, int h) { drawWalker(cr, w, h, look, false); });
        reg.frame(stem + "2.png", 200, 330,
                  [look](cairo_t* cr, int w, int h) { drawWalker(cr, w, h, look, true); });
    }
}
