// Wake-up game: the children's bedroom before the pre-dawn meal, two beds, alarm clocks, toys,
// sandals, and the four states of each child from fast asleep to wide awake.

#include <cmath>

#include "Kit.h"
#include "Shared.h"

using namespace pic;

namespace {

// Painted back to front, so each later shape covers what it overlaps: wall, floor, windows,
// headboards, tables, rug. Places go through bx and by. The argument of by grows upwards while
// rows grow downwards, so by(715) is a window's top and by(545) its curtain's hem. Sizes given as
// widths and heights are plain picture units.
void drawBedroom(cairo_t* cr, int w, int h) {
    // wall and floor
    cairo_rectangle(cr, 0, 0, w, by(250));
    fillVertical(cr, 0, by(250), hex(0x3d4f8f), hex(0x6a78b8));
    // Odd rows move right by 23, half the column step of 46, which staggers the dots. The last
    // column starts at 30 + 29 * 46 = 1364, so the pattern reaches the right edge of the 1366 wide
    // picture, and its odd rows run past it.
    for (int i = 0; i < 30; ++i) {  // wallpaper dots
        for (int j = 0; j < 8; ++j) {
            ellipse(cr, 30 + i * 46 + (j % 2) * 23, 30 + j * 62, 4, 4);
            setColor(cr, pal::white.alpha(0.12));
            cairo_fill(cr);
        }
    }
    cairo_rectangle(cr, 0, by(250), w, h - by(250));
    fillVertical(cr, by(250), h, hex(0xb77c4a), hex(0x8a5a35));
    cairo_set_line_width(cr, 3);
    setColor(cr, hex(0x6e4526).alpha(0.6));
    // The board lines are gathered into one path and stroked once after the loop. With a colour
    // that is partly transparent, separate strokes would darken wherever they overlapped.
    for (int i = 0; i < 8; ++i) {
        cairo_move_to(cr, 0, by(250) + i * 34);
        cairo_line_to(cr, w, by(250) + i * 34);
    }
    cairo_stroke(cr);
    // The skirting board comes after wall and floor because it hides their joint at by(250), along
    // with the first board line, which lies on that same row.
    roundRect(cr, 0, by(258), w, 16, 4);
    fillOutline(cr, hex(0xe8d5b0), 3);
    // windows with the late-night sky
    for (double wx : {bx(215), bx(810)}) {
        roundRect(cr, wx - 95, by(715), 190, 170, 14);
        fillOutline(cr, pal::wood, 6, pal::brownDeep);
        roundRect(cr, wx - 80, by(700), 160, 140, 8);
        fillVertical(cr, by(700), by(560), pal::nightDeep, pal::dusk);
        // The column step of 24 spreads six stars from 60 left of the window's centre to 60 right
        // of it, and i % 3 drops them through three rows 25 apart. They come before the bars and
        // curtains, which may cover them.
        for (int i = 0; i < 6; ++i)
            drawSparkle(cr, wx - 60 + i * 24, by(680) + (i % 3) * 25, 5, pal::goldPale);
        cairo_move_to(cr, wx, by(700));
        cairo_line_to(cr, wx, by(560));
        cairo_move_to(cr, wx - 80, by(630));
        cairo_line_to(cr, wx + 80, by(630));
        setColor(cr, pal::wood);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        // curtains
        for (int s = -1; s <= 1; s += 2) {
            // Multiplying each horizontal offset by s mirrors one curtain shape for both sides.
            // The wavy edge faces the glass and the straight one, 115 out, lies beyond the window
            // frame, which ends at 95.
            cairo_move_to(cr, wx + s * 100, by(725));
            cairo_curve_to(cr, wx + s * 60, by(660), wx + s * 90, by(600), wx + s * 70, by(545));
            cairo_line_to(cr, wx + s * 115, by(545));
            cairo_line_to(cr, wx + s * 115, by(725));
            cairo_close_path(cr);
            fillOutline(cr, hex(0xe56b8a), 4);
        }
    }
    drawCrescent(cr, bx(790), by(665), 22, 12, pal::goldPale);
    // a hanging lantern garland above the beds
    drawBunting(cr, bx(300), bx(730), by(735), 40, 9);
    // headboards behind each bed
    for (double cx : {bx(338), bx(686)}) {
        // The beds' centres, 338 and 686, lie 174 either side of 512, where the rug is centred.
        // Moving one headboard alone breaks that symmetry.
        roundRect(cr, cx - 175, by(560), 350, 320, 60);
        fillOutline(cr, hex(0xc98a4f), 6, pal::brownDeep);
        roundRect(cr, cx - 150, by(535), 300, 120, 40);
        setColor(cr, hex(0xa86d3a));
        cairo_fill(cr);
        drawStarShape(cr, cx, by(500), 22, pal::gold, 3);
    }
    // bedside tables under the alarm clocks
    for (double cx : {bx(90), bx(932)}) {
        roundRect(cr, cx - 85, by(395), 170, 170, 10);
        fillOutline(cr, hex(0xd89b5f), 5, pal::brownDeep);
        // The table top is 190 wide on a body of 170, so it overhangs by 10 on each side, and it
        // is drawn after the body to cover its upper edge.
        roundRect(cr, cx - 95, by(405), 190, 24, 8);
        fillOutline(cr, hex(0xe7b074), 4, pal::brownDeep);
        roundRect(cr, cx - 60, by(350), 120, 40, 6);
        fillOutline(cr, hex(0xc98a4f), 3, pal::brownDeep);
        ellipse(cr, cx, by(330), 6, 6);
        setColor(cr, pal::brownDeep);
        cairo_fill(cr);
    }
    // round rug between the beds
    ellipse(cr, bx(512), by(120), 200, 60);
    fillOutline(cr, hex(0x2bb3b1), 5);
    ellipse(cr, bx(512), by(120), 150, 40);
    setColor(cr, hex(0x7fd4cf));
    cairo_fill(cr);
}

// The stages from sleep to waking. Each has its own branch in drawChildInBed and its own number of
// frames in the states table of the picture group, and the two have to agree.
enum class Wake { Asleep, HalfAsleep, HalfAwake, Awake };

// One child in bed: pillow, shoulders or sitting body, head. The blanket picture covers the lower
// part of the frame (below about 60 % of its height).
void drawChildInBed(cairo_t* cr, int w, int h, const Person& p, Wake state, int frame) {
    // The pillow is painted first so that the head lies on it. The switch then only fills in the
    // pose, the tilt and the rise; body and head are drawn from them afterwards. Frames count from
    // 1, as in the picture names.
    double cx = w / 2.0;
    ellipse(cr, cx, 118, 130, 48);
    fillOutline(cr, pal::white, 5, hex(0xb0b8c8));
    ellipse(cr, cx - 40, 104, 50, 14);
    setColor(cr, hex(0xe6ecf5));
    cairo_fill(cr);
    Pose pose;
    pose.blush = true;
    // Rise is how far the head is lifted from its resting row, in picture units. It is subtracted
    // later because rows grow downwards.
    double rise = 0, tilt = 0;
    switch (state) {
        // The mouth opens over frames 1 to 3, from Flat to O to Open, and shuts again in frame 4,
        // where the head also tips to the other side. The arms keep the pose's defaults.
        case Wake::Asleep:
            pose.eyes = Eyes::Closed;
            pose.mouth = frame == 3 ? Mouth::Open : (frame == 2 ? Mouth::O : Mouth::Flat);
            tilt = frame == 4 ? -14 : (frame % 2 ? 10 : 6);
            break;
        case Wake::HalfAsleep:
            pose.eyes = frame == 1 || frame == 3 ? Eyes::Half : Eyes::Closed;
            pose.mouth = frame == 3 ? Mouth::Yawn : Mouth::Flat;
            tilt = frame == 4 ? -8 : 4;
            rise = 8;
            break;
        case Wake::HalfAwake:
            pose.eyes = frame == 2 ? Eyes::Closed : Eyes::Half;
            pose.mouth = frame >= 3 ? Mouth::Yawn : Mouth::Flat;
            // The child sits up frame by frame: rise goes 22, 30, 38, 46 and the arm angle 70,
            // 100, 130, 160. The last rise is just short of the 50 used when awake, so the change
            // of state makes no jump. A fifth frame would rise to 54 and overshoot it.
            rise = 14 + frame * 8;
            pose.armL = pose.armR = 40 + frame * 30;
            pose.elbowL = pose.elbowR = 20;
            tilt = frame % 2 ? 5 : -5;
            break;
        case Wake::Awake:
            pose.eyes = frame == 2 ? Eyes::Happy : Eyes::Open;
            pose.mouth = frame == 2 ? Mouth::Grin : Mouth::Smile;
            rise = 50;
            pose.armL = 150;
            pose.armR = frame == 2 ? 120 : 150;
            pose.elbowR = frame == 2 ? 30 : 0;
            break;
    }
    pose.tilt = tilt;
    double s = 0.78;
    // The head's row runs from 108 asleep to 58 awake. The body hangs 55 * 0.78, about 43, below
    // it and uses the same scale, so the two stay joined at every rise. The head is drawn second,
    // over the body.
    double headY = 108 - rise;
    // the body is only partly visible above the blanket
    drawBody(cr, cx, headY + 55 * s, s, p, pose);
    drawHead(cr, cx, headY, s, p, pose);
    if (state == Wake::Asleep) {
        TextStyle st;
        // The letters grow and climb with the frame: size 31 at row 37 for the single z of frame
        // 1, size 46 at row 28 in frame 4, which keeps the three letters of frame 3.
        st.size = 26 + frame * 5;
        st.color = pal::white;
        st.outline = 3;
        st.outlineColor = pal::night;
        std::string z = frame >= 3 ? "Zzz" : (frame == 2 ? "Zz" : "z");
        drawText(cr, z, cx + 95, 40 - frame * 3, st);
    }
}

void drawBlanket(cairo_t* cr, int w, int h, RGB c) {
    cairo_move_to(cr, 8, 40);
    cairo_curve_to(cr, w * 0.3, 10, w * 0.7, 10, w - 8, 40);
    cairo_line_to(cr, w - 4, h - 10);
    cairo_line_to(cr, 4, h - 10);
    cairo_close_path(cr);
    fillOutline(cr, c, 6);
    // folded top edge
    cairo_move_to(cr, 8, 40);
    // The fold repeats the blanket's top curve exactly, so no strip of colour shows above it. Its
    // lower edge runs back from right to left, about 40 below the upper one at the sides and in
    // the middle.
    cairo_curve_to(cr, w * 0.3, 10, w * 0.7, 10, w - 8, 40);
    cairo_line_to(cr, w - 8, 80);
    cairo_curve_to(cr, w * 0.7, 52, w * 0.3, 52, 8, 80);
    cairo_close_path(cr);
    fillOutline(cr, pal::white, 5, c.darker());
    // Five columns share the width less 50 at each side, and odd columns sit 20 lower. At a height
    // of 300 the lowest stars are centred on row 260, above the blanket's bottom edge at 290.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 3; ++j)
            drawStarShape(cr, 50 + i * (w - 100) / 4.0, 120 + j * 60 + (i % 2) * 20, 14, c.lighter(0.5), 2);
}

void drawBedEnd(cairo_t* cr, int w, int h, RGB trim) {
    roundRect(cr, 10, 20, w - 20, 50, 20);  // mattress edge
    fillOutline(cr, pal::white, 5, hex(0xb0b8c8));
    // The footboard starts at row 55 and covers the lower part of the mattress edge, which runs
    // from 20 to 70, so only a strip of white shows above it.
    roundRect(cr, 0, 55, w, h - 60, 30);  // footboard
    fillOutline(cr, hex(0xc98a4f), 6, pal::brownDeep);
    roundRect(cr, 26, 78, w - 52, h - 108, 20);
    setColor(cr, hex(0xa86d3a));
    cairo_fill(cr);
    drawStarShape(cr, w / 2.0, h / 2.0 + 18, 24, trim, 3);
    for (int s = 0; s < 2; ++s) {
        // The posts come last, over the footboard's ends. Both stand 8 in from the sides and end
        // on the footboard's bottom row, h - 5.
        roundRect(cr, s ? w - 34 : 8, 35, 26, h - 40, 10);
        fillOutline(cr, hex(0xb57b45), 4, pal::brownDeep);
    }
}

// A sandal's sole seen from above, toe to the right, `inset` in from the picture's edges.
void solePath(cairo_t* cr, int w, int h, double inset) {
    // Only builds the path; the caller fills it. In a 100 x 48 picture with no inset the heel
    // starts at 8 and tip is 96, but tip is a control point that the curve merely leans towards:
    // the toe really ends near 89.5.
    const double x = 8 + inset, top = 6 + inset, bottom = h - 6 - inset, tip = w - 4 - inset;
    cairo_new_path(cr);
    cairo_move_to(cr, x, h / 2.0);
    cairo_curve_to(cr, x, top + 4, w * 0.45, top + 2, w * 0.7, top);
    cairo_curve_to(cr, tip, top - 2, tip, bottom + 2, w * 0.7, bottom);
    cairo_curve_to(cr, w * 0.45, bottom - 2, x, bottom - 4, x, h / 2.0);
    cairo_close_path(cr);
}

void drawSandal(cairo_t* cr, int w, int h, RGB strap) {
    // A foot-shaped sole and one wide band over the toes, so that it reads as a sandal and not as
    // an arrow.
    solePath(cr, w, h, 0);
    fillOutline(cr, hex(0x8a5a33), 4, pal::brownDeep);
    // The same path 6 further in leaves a dark rim of the first sole showing all round the pale
    // one.
    solePath(cr, w, h, 6);
    setColor(cr, hex(0xf2e0c0));
    cairo_fill(cr);
    // The band runs from row 4 to h - 4, 2 beyond the sole at top and bottom, so it seems to wrap
    // over the foot rather than lie on the sole.
    roundRect(cr, w * 0.52, 4, w * 0.2, h - 8, 7);
    fillOutline(cr, strap, 3, strap.darker(0.5));
    cairo_move_to(cr, w * 0.56, 10);
    cairo_line_to(cr, w * 0.56, h - 10);
    setColor(cr, strap.lighter(0.4));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// Shared by the ball's, the doll's and the clock's shadows; the shape follows from the picture's
// size alone, so a flatter picture gives a flatter shadow. Being partly transparent, it lets the
// floor show through.
void drawShadow(cairo_t* cr, int w, int h) {
    ellipse(cr, w / 2.0, h / 2.0, w / 2.0 - 2, h / 2.0 - 2);
    setColor(cr, pal::ink.alpha(0.3));
    cairo_fill(cr);
}

void drawAlarmClock(cairo_t* cr, int w, int h) {
    // Nearly every part is measured in r, about 43 in the 120 wide picture, so the clock scales
    // with the width. The height only moves its centre, and must leave room for the bells above
    // and the legs below.
    double cx = w / 2.0, cy = h / 2.0 + 6, r = w * 0.36;
    // Legs and bells go first because the round case drawn later hides their inner ends.
    for (int s = -1; s <= 1; s += 2) {  // legs and bells
        cairo_move_to(cr, cx + s * r * 0.6, cy + r * 0.7);
        cairo_line_to(cr, cx + s * r * 0.85, cy + r * 1.15);
        setColor(cr, pal::brownDeep);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        ellipse(cr, cx + s * r * 0.72, cy - r * 0.92, r * 0.36, r * 0.26);
        fillOutline(cr, pal::gold, 4);
    }
    roundRect(cr, cx - 6, cy - r * 1.25, 12, 16, 4);
    fillOutline(cr, pal::gold, 3);
    ellipse(cr, cx, cy, r, r);
    fillOutline(cr, pal::red, 6);
    ellipse(cr, cx, cy, r * 0.78, r * 0.78);
    fillOutline(cr, pal::cream, 4, pal::brownDeep);
    for (int i = 0; i < 12; ++i) {
        double a = i * 3.14159 / 6;
        // Angle 0 points right, so every third mark falls at three, six, nine or twelve o'clock
        // and gets the larger dot.
        ellipse(cr, cx + std::cos(a) * r * 0.64, cy + std::sin(a) * r * 0.64, i % 3 ? 2.5 : 4.5,
                i % 3 ? 2.5 : 4.5);
        setColor(cr, pal::ink);
        cairo_fill(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx - r * 0.05, cy - r * 0.5);  // about three o'clock at night
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 0.38, cy + r * 0.05);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    ellipse(cr, cx, cy, 6, 6);
    setColor(cr, pal::red);
    cairo_fill(cr);
}

void drawWallClock(cairo_t* cr, int w, int h) {
    // hangs from a nail at the top centre; the game swings it about that point
    double cx = w / 2.0;
    // These rows are fixed numbers that suit the 110 x 200 picture; only the bottom of the frame
    // and the pendulum follow h.
    cairo_move_to(cr, cx, 4);
    cairo_line_to(cr, cx - 30, 40);
    cairo_move_to(cr, cx, 4);
    cairo_line_to(cr, cx + 30, 40);
    setColor(cr, pal::brownDeep);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    ellipse(cr, cx, 5, 5, 5);
    setColor(cr, pal::grey);
    cairo_fill(cr);
    // a mosque-arch shaped frame
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 50, h - 8);
    cairo_line_to(cr, cx - 50, 80);
    cairo_curve_to(cr, cx - 50, 50, cx - 20, 40, cx, 26);
    cairo_curve_to(cr, cx + 20, 40, cx + 50, 50, cx + 50, 80);
    cairo_line_to(cr, cx + 50, h - 8);
    cairo_close_path(cr);
    fillOutline(cr, hex(0x2f9e6e), 6);
    ellipse(cr, cx, 92, 38, 38);
    fillOutline(cr, pal::cream, 4, pal::brownDeep);
    cairo_move_to(cr, cx, 92);
    cairo_line_to(cr, cx, 64);
    cairo_move_to(cr, cx, 92);
    cairo_line_to(cr, cx + 18, 100);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The rod starts at row 130, the lower edge of the face (92 + 38). It is part of the clock's
    // own picture, so it turns with the whole clock and not by itself.
    cairo_move_to(cr, cx, 130);  // pendulum
    cairo_line_to(cr, cx, h - 30);
    setColor(cr, pal::gold);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    ellipse(cr, cx, h - 26, 12, 12);
    fillOutline(cr, pal::gold, 3);
}

void drawDoll(cairo_t* cr, int w, int h) {
    // a plush cat
    RGB fur = hex(0xf2a65a);
    double cx = w / 2.0;
    ellipse(cr, cx, h * 0.72, w * 0.36, h * 0.26);
    fillOutline(cr, fur, 5);
    for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, cx + s * w * 0.22, h * 0.92, w * 0.14, h * 0.07);
        fillOutline(cr, fur, 4);
        // The ear's two base points lie inside the head's ellipse, which is painted after the ears
        // and hides them; only the tip stays visible.
        cairo_move_to(cr, cx + s * w * 0.4, h * 0.15);
        cairo_line_to(cr, cx + s * w * 0.12, h * 0.22);
        cairo_line_to(cr, cx + s * w * 0.34, h * 0.42);
        cairo_close_path(cr);
        fillOutline(cr, fur, 4);
    }
    ellipse(cr, cx, h * 0.36, w * 0.36, h * 0.22);
    fillOutline(cr, fur, 5);
    for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, cx + s * w * 0.13, h * 0.34, 6, 8);
        setColor(cr, pal::ink);
        cairo_fill(cr);
    }
    ellipse(cr, cx, h * 0.42, 6, 4);
    setColor(cr, pal::pink);
    cairo_fill(cr);
    // The collar starts at 0.53 of the height and lies over the head's lower edge at 0.58,
    // covering the join between head and body.
    roundRect(cr, cx - w * 0.25, h * 0.53, w * 0.5, 12, 6);
    fillOutline(cr, pal::red, 3);
}

}  // namespace

// Painters that need nothing but the size are registered directly, while those that also take a
// colour are wrapped in a lambda that supplies it. One blanket picture is made, but bed ends and
// sandals come in two colours.
PICTURE_GROUP(SceneBermain01) {
    reg.frame("SceneBermain01/BackgroundBermain01.png", 1366, 768, drawBedroom);
    reg.frame("SceneBermain01/Bola.png", 96, 96, drawBeachBall);
    reg.frame("SceneBermain01/BolaBayangan.png", 90, 24, drawShadow);
    reg.frame("SceneBermain01/Boneka.png", 110, 140, drawDoll);
    reg.frame("SceneBermain01/BonekaBayangan.png", 110, 26, drawShadow);
    reg.frame("SceneBermain01/JamWaker.png", 120, 130, drawAlarmClock);
    reg.frame("SceneBermain01/JamWakerBayangan.png", 110, 26, drawShadow);
    reg.frame("SceneBermain01/Jam.png", 110, 200, drawWallClock);
    reg.frame("SceneBermain01/Selimut.png", 350, 300,
              [](cairo_t* cr, int w, int h) { drawBlanket(cr, w, h, hex(0x3aa7e0)); });
    reg.frame("SceneBermain01/KasurCowok.png", 380, 170,
              [](cairo_t* cr, int w, int h) { drawBedEnd(cr, w, h, hex(0x3aa7e0)); });
    reg.frame("SceneBermain01/KasurCewek.png", 380, 170,
              [](cairo_t* cr, int w, int h) { drawBedEnd(cr, w, h, pal::pink); });
    reg.frame("SceneBermain01/SandalCowok.png", 100, 48,
              [](cairo_t* cr, int w, int h) { drawSandal(cr, w, h, hex(0x2a7fd0)); });
    reg.frame("SceneBermain01/SandalCewek.png", 100, 48,
              [](cairo_t* cr, int w, int h) { drawSandal(cr, w, h, pal::pink); });
    const std::pair<const char*, Person> kids[] = {{"AdikCowok", brother()}, {"KakakCewek", sister()}};
    // Each entry gives the state's part of the file name, its stage and its number of frames. With
    // two children this makes 2 * (4 + 4 + 4 + 2) = 28 pictures, with names such as
    // AniKarakterAdikCowokTidurSetengah3.png.
    const std::pair<const char*, std::pair<Wake, int>> states[] = {{"Tidur", {Wake::Asleep, 4}},
                                                                   {"TidurSetengah", {Wake::HalfAsleep, 4}},
                                                                   {"BangunSetengah", {Wake::HalfAwake, 4}},
                                                                   {"Bangun", {Wake::Awake, 2}}};
    for (const auto& [who, person] : kids) {
        for (const auto& [state, look] : states) {
            for (int i = 1; i <= look.second; ++i) {
                std::string name =
                    std::string("SceneBermain01/AniKarakter") + who + state + std::to_string(i) + ".png";
                // Named copies are needed because C++17 does not let a lambda capture structured
                // bindings. Capturing them by value also frees the painter from the local tables
                // and the loop counter.
                Person p = person;
                Wake wake = look.first;
                reg.frame(name, 300, 340,
                          [p, wake, i](cairo_t* cr, int w, int h) { drawChildInBed(cr, w, h, p, wake, i); });
            }
        }
    }
}
