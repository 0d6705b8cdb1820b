// Game map: the game buttons in their three states, the popups that show what each game is
// about, the threshold badge and the clear star.

#include <cmath>

#include "Kit.h"
#include "Shared.h"
#include "catalogue/GameCatalogue.h"

using namespace pic;

// The little pictures of what each game is about, by the name its catalogue row gives, each
// centred at (cx, cy) within radius r. A new game may add its own with GAME_ICON in its own file.
GAME_ICON(alarm) {  // alarm clock
    // s is -1 and then 1, which draws the two bells as mirror images. They come before the clock's
    // body so that it covers their lower edges. Positions scale with r, but line widths here and
    // in the other icons are plain pixels, so a much larger or smaller r changes how heavy the
    // outlines look.
    for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, cx + s * r * 0.5, cy - r * 0.65, r * 0.25, r * 0.2);
        fillOutline(cr, pal::gold, 3);
    }
    ellipse(cr, cx, cy, r * 0.75, r * 0.75);
    fillOutline(cr, pal::red, 4);
    ellipse(cr, cx, cy, r * 0.58, r * 0.58);
    fillOutline(cr, pal::white, 3, pal::grey);
    // Both hands start at the centre and are stroked together as one path: one straight up, 0.42
    // of r long, and a shorter one to the right and slightly down.
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - r * 0.42);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 0.3, cy + r * 0.1);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

GAME_ICON(toothbrush) {  // toothbrush and paste
    roundRect(cr, cx - r * 0.9, cy + r * 0.1, r * 1.3, r * 0.25, 6);
    fillOutline(cr, pal::teal, 3);
    // The brush head starts at 0.2 r, left of the handle's end at 0.4 r, and stands on the
    // handle's top edge; the paste is drawn last so it lies on top of the head.
    roundRect(cr, cx + r * 0.2, cy - r * 0.2, r * 0.6, r * 0.3, 4);
    fillOutline(cr, pal::white, 3, pal::grey);
    ellipse(cr, cx + r * 0.5, cy - r * 0.45, r * 0.3, r * 0.18);
    fillOutline(cr, hex(0x9fe3ff), 3);
}

GAME_ICON(meal) {  // plate of rice and egg
    // Built from the bottom up: plate, rice, egg white, yolk. The yolk has the same centre as the
    // white, so move both together.
    ellipse(cr, cx, cy + r * 0.2, r * 0.9, r * 0.45);
    fillOutline(cr, pal::white, 4, pal::grey);
    ellipse(cr, cx - r * 0.2, cy + r * 0.05, r * 0.4, r * 0.25);
    fillOutline(cr, pal::cream, 3, pal::creamDeep.darker());
    ellipse(cr, cx + r * 0.35, cy + r * 0.15, r * 0.25, r * 0.18);
    fillOutline(cr, pal::white, 3, pal::grey);
    ellipse(cr, cx + r * 0.35, cy + r * 0.15, r * 0.11, r * 0.09);
    setColor(cr, pal::gold);
    cairo_fill(cr);
}

GAME_ICON(prayerbook) {  // open prayer book with a crescent
    iconBook(cr, cx, cy, r);
    drawCrescent(cr, cx + r * 0.45, cy - r * 0.75, r * 0.25, r * 0.14, pal::gold);
}

GAME_ICON(schoolbag) {  // school bag
    roundRect(cr, cx - r * 0.6, cy - r * 0.5, r * 1.2, r * 1.2, r * 0.3);
    fillOutline(cr, pal::orange, 4);
    roundRect(cr, cx - r * 0.4, cy + r * 0.05, r * 0.8, r * 0.45, r * 0.1);
    fillOutline(cr, pal::gold, 3);
    // cairo_arc first draws a straight line from the current point if there is one. Clearing the
    // path makes sure the handle starts with the arc itself.
    cairo_new_path(cr);
    // The end angle is below the start, so cairo adds a full turn and sweeps from 180 to 360
    // degrees. With y growing downwards that is the upper half of the circle, the loop of the
    // handle.
    cairo_arc(cr, cx, cy - r * 0.5, r * 0.3, 3.1416, 0);
    setColor(cr, pal::brownDeep);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

GAME_ICON(bin) {  // rubbish bin
    roundRect(cr, cx - r * 0.5, cy - r * 0.45, r, r * 1.1, r * 0.1);
    fillOutline(cr, pal::green, 4);
    // The lid is 1.24 r wide over a body of r, so it sticks out 0.12 r at each side. It is drawn
    // second to cover the body's top edge.
    roundRect(cr, cx - r * 0.62, cy - r * 0.6, r * 1.24, r * 0.22, r * 0.08);
    fillOutline(cr, pal::greenDeep, 3);
}

GAME_ICON(fruit) {  // fruit
    ellipse(cr, cx - r * 0.3, cy + r * 0.1, r * 0.4, r * 0.4);
    fillOutline(cr, pal::red, 4);
    // The orange one's left edge passes the red one's right edge by 0.13 r, so it appears in
    // front; the leaf then goes on top of the red one.
    ellipse(cr, cx + r * 0.35, cy + r * 0.15, r * 0.38, r * 0.38);
    fillOutline(cr, pal::orange, 4);
    ellipse(cr, cx - r * 0.2, cy - r * 0.35, r * 0.18, r * 0.1);
    fillOutline(cr, pal::greenLeaf, 2);
}

GAME_ICON(boxedmeal) {  // boxed meal
    roundRect(cr, cx - r * 0.7, cy - r * 0.3, r * 1.4, r * 0.9, r * 0.1);
    fillOutline(cr, pal::wood, 4);
    // The line under the lid. It ends exactly on the box's left and right edges, both 0.7 r from
    // the centre, so a change of the box's width needs the same change here.
    cairo_move_to(cr, cx - r * 0.7, cy);
    cairo_line_to(cr, cx + r * 0.7, cy);
    setColor(cr, pal::brownDeep);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    ellipse(cr, cx, cy - r * 0.3, r * 0.22, r * 0.12);
    fillOutline(cr, pal::red, 3);
}

GAME_ICON(mosque) {  // mosque
    drawMosque(cr, cx, cy + r * 0.7, r * 1.7, pal::cream, pal::green);
}

GAME_ICON(prayermat) {  // prayer mat
    roundRect(cr, cx - r * 0.45, cy - r * 0.8, r * 0.9, r * 1.6, r * 0.08);
    fillOutline(cr, pal::red, 4);
    cairo_new_path(cr);
    // The point is the arc's own starting point, so no extra line appears. From there the outline
    // goes over the top to the right, down to 0.6 r, across and back, giving an arch with straight
    // sides.
    cairo_move_to(cr, cx - r * 0.3, cy - r * 0.2);
    cairo_arc(cr, cx, cy - r * 0.2, r * 0.3, 3.1416, 0);
    cairo_line_to(cr, cx + r * 0.3, cy + r * 0.6);
    cairo_line_to(cr, cx - r * 0.3, cy + r * 0.6);
    cairo_close_path(cr);
    fillOutline(cr, pal::gold, 3);
}

GAME_ICON(sandals) {  // sandals
    // The pair, 0.3 r to each side of the centre. Each strap is a bent line drawn over its sole
    // and ends 0.2 r from the sole's middle, just inside the half width of 0.22 r.
    for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, cx + s * r * 0.3, cy, r * 0.22, r * 0.6);
        fillOutline(cr, pal::teal, 4);
        cairo_move_to(cr, cx + s * r * 0.3 - r * 0.2, cy - r * 0.2);
        cairo_line_to(cr, cx + s * r * 0.3, cy - r * 0.35);
        cairo_line_to(cr, cx + s * r * 0.3 + r * 0.2, cy - r * 0.2);
        setColor(cr, pal::brownDeep);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
}

GAME_ICON(zakat) {  // sack of rice for zakat
    // Starts at the left of the sack's mouth, bulges down to the bottom middle and comes up as its
    // mirror image on the right. Closing the path draws the straight mouth, 0.6 r wide, so the
    // fill and the outline meet there.
    cairo_move_to(cr, cx - r * 0.3, cy - r * 0.6);
    cairo_curve_to(cr, cx - r * 0.9, cy - r * 0.2, cx - r * 0.9, cy + r * 0.7, cx, cy + r * 0.7);
    cairo_curve_to(cr, cx + r * 0.9, cy + r * 0.7, cx + r * 0.9, cy - r * 0.2, cx + r * 0.3, cy - r * 0.6);
    cairo_close_path(cr);
    fillOutline(cr, pal::creamDeep, 4, pal::brown);
    ellipse(cr, cx, cy + r * 0.15, r * 0.25, r * 0.25);
    setColor(cr, pal::gold);
    cairo_fill(cr);
}

GAME_ICON(drum) {  // drum
    roundRect(cr, cx - r * 0.6, cy - r * 0.4, r * 1.2, r * 0.9, r * 0.2);
    fillOutline(cr, pal::red, 4);
    // The skin is centred on the body's top edge and drawn after it, which hides the body's
    // rounded upper corners. The stick comes last, rising from the skin to the right.
    ellipse(cr, cx, cy - r * 0.4, r * 0.6, r * 0.2);
    fillOutline(cr, pal::cream, 3, pal::brown);
    cairo_move_to(cr, cx + r * 0.2, cy - r * 0.5);
    cairo_line_to(cr, cx + r * 0.8, cy - r * 0.95);
    setColor(cr, pal::brownDeep);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

GAME_ICON(ketupat) {  // ketupat
    drawKetupat(cr, cx, cy - r * 0.15, r * 0.6);
}

namespace {

// Draws all three states of one button in layers: ground shadow, round stone, then either the lock
// or the number. The locked state returns early, so it shows neither number nor star, and n has no
// effect on it.
void gameButton(cairo_t* cr, int w, int h, int n, int state, bool pressed) {
    // state 0 locked, 1 open, 2 cleared. A round stone on the path with the game number.
    RGB c = state == 0 ? pal::grey : state == 2 ? pal::gold : (n % 2 ? pal::green : pal::teal);
    // Darkened before anything uses it, so the pressed look reaches the stone and also the
    // number's outline, which is derived from the same colour.
    if (pressed) c = c.darker(0.8);
    ellipse(cr, w / 2.0, h - 22, w / 2.0 - 6, 18);
    setColor(cr, pal::ink.alpha(0.25));
    cairo_fill(cr);
    drawRoundButton(cr, w / 2.0, h / 2.0 - 6, w / 2.0 - 10, c);
    TextStyle st;
    st.size = 52;
    st.outline = 4;
    st.outlineColor = c.darker(0.45);
    if (state == 0) {
        double cx = w / 2.0, cy = h / 2.0 - 6;
        cairo_new_path(cr);
        // The lock's bow is the upper half of a circle whose ends rest at cy - 8. The lock's body
        // starts at that height and is drawn afterwards, so the ends join it; move both together.
        cairo_arc(cr, cx, cy - 8, 16, 3.1416, 0);
        setColor(cr, pal::white);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        roundRect(cr, cx - 24, cy - 8, 48, 36, 6);
        fillOutline(cr, pal::white, 3, pal::ink.alpha(0.5));
        return;
    }
    drawText(cr, std::to_string(n), w / 2.0, h / 2.0 - 8, st);
    // The cleared star sits in the upper right corner, at (104, 24) on a 130 px button, and comes
    // last so it lies over the stone's rim.
    if (state == 2) drawStarShape(cr, w - 26, 24, 18, pal::goldPale, 3);
}

}  // namespace

// Each game gets six pictures: open and cleared in two looks each, one locked button and one
// popup. The number at the end of an open or cleared name is 1 for normal and 2 for pressed. The
// loop follows the catalogue's count, so games need no list of their own here.
PICTURE_GROUP(SceneMap) {
    for (int n = 1; n <= catalogue::kGameCount; ++n) {
        std::string num = std::to_string(n);
        for (int pressed = 0; pressed < 2; ++pressed) {
            std::string k = std::to_string(pressed + 1);
            reg.frame("SceneMap/ButtonBermain" + num + "Open" + k + ".png", 130, 130,
                      [n, pressed](cairo_t* cr, int w, int h) { gameButton(cr, w, h, n, 1, pressed); });
            reg.frame("SceneMap/ButtonBermain" + num + "Clear" + k + ".png", 130, 130,
                      [n, pressed](cairo_t* cr, int w, int h) { gameButton(cr, w, h, n, 2, pressed); });
        }
        reg.frame("SceneMap/ButtonBermainClose" + num + ".png", 130, 130,
                  [n](cairo_t* cr, int w, int h) { gameButton(cr, w, h, n, 0, false); });
        reg.frame("SceneMap/ButtonPopUpBermain" + num + ".png", 140, 124, [n](cairo_t* cr, int w, int h) {
            // speech bubble with the game's picture; the tail points down at the button
            cairo_move_to(cr, w / 2.0 - 16, h - 34);
            // The tail is drawn before the bubble on purpose. Its base lies at y 90 and the bubble
            // reaches down to 92, so the bubble covers the base line.
            cairo_line_to(cr, w / 2.0, h - 4);
            cairo_line_to(cr, w / 2.0 + 16, h - 34);
            cairo_close_path(cr);
            fillOutline(cr, pal::cream, 4, pal::goldDeep);
            roundRect(cr, 4, 4, w - 8, h - 36, 28);
            fillOutline(cr, pal::cream, 5, pal::goldDeep);
            // The catalogue row's icon name picks the drawing, and the lookup happens when the
            // picture is drawn, not when it is registered. The centre is the bubble's own: (124 -
            // 36) / 2 + 4 is 48, midway between 4 and 92, so a radius of 36 leaves 8 px above and
            // below.
            gameIcon(catalogue::game(n)->icon)(cr, w / 2.0, (h - 36) / 2.0 + 4, 36);
        });
    }
    // The threshold badge sits over the locked button with its star on its top edge: two medal
    // ribbons hang from the star, and the lower part stays clear so the lock shows.
    reg.frame("SceneMap/BintangBayang.png", 110, 110, [](cairo_t* cr, int w, int h) {
        // Left and right ribbon mirror each other, leaning outwards from 8 to 40 px off the
        // middle. The point at 45 between two at 54 cuts the notch in the end; nothing is drawn
        // below that.
        for (int s = -1; s <= 1; s += 2) {
            double x0 = w / 2.0 + s * 8, x1 = w / 2.0 + s * 40;
            cairo_move_to(cr, x0 - 9, 0);
            cairo_line_to(cr, x0 + 9, 0);
            cairo_line_to(cr, x1 + 10, 54);
            cairo_line_to(cr, x1, 45);
            cairo_line_to(cr, x1 - 10, 54);
            cairo_close_path(cr);
            fillOutline(cr, s < 0 ? pal::purple : pal::teal, 3, pal::nightDeep.alpha(0.7));
        }
    });
    reg.file("particle/StarClear.png", 90, 90, [](cairo_t* cr, int w, int h) {
        drawStarShape(cr, w / 2.0, h / 2.0 + 3, w * 0.44, pal::gold, 5);
    });
}
