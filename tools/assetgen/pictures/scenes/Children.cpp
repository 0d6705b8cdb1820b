// Managing the children on the parents' page: the chooser's buttons (rename, start again, remove),
// the start-up question's switch, and the keys of the on-screen keyboard for typing a name.

#include "Kit.h"
#include "Shared.h"

using namespace pic;

namespace {

// A key cap: cream, with a darker rim, as the game's other buttons.
void keyCap(cairo_t* cr, int w, int h, RGB face) {
    drawButtonFace(cr, 3, 3, w - 6, h - 8, face, 12);
}

void backspaceIcon(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx - r, cy);
    cairo_line_to(cr, cx - r * 0.4, cy - r * 0.6);
    cairo_line_to(cr, cx + r, cy - r * 0.6);
    cairo_line_to(cr, cx + r, cy + r * 0.6);
    cairo_line_to(cr, cx - r * 0.4, cy + r * 0.6);
    cairo_close_path(cr);
    fillOutline(cr, pal::white, r * 0.12, pal::brownDeep);
    iconCross(cr, cx + r * 0.3, cy, r * 0.32);
}

void shiftIcon(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx, cy - r);
    cairo_line_to(cr, cx + r * 0.9, cy);
    cairo_line_to(cr, cx + r * 0.4, cy);
    cairo_line_to(cr, cx + r * 0.4, cy + r * 0.8);
    cairo_line_to(cr, cx - r * 0.4, cy + r * 0.8);
    cairo_line_to(cr, cx - r * 0.4, cy);
    cairo_line_to(cr, cx - r * 0.9, cy);
    cairo_close_path(cr);
    fillOutline(cr, pal::white, r * 0.12, pal::brownDeep);
}

}  // namespace

PICTURE_GROUP(Children) {
    // The label buttons: their picture, colour, words and lettering size.
    struct LabelButton {
        const char* name;
        RGB colour;
        words::Key words;
        int w, h;
        double size;
    };
    const LabelButton buttons[] = {
        {"Children/ButtonRename.png", pal::orange, "child.rename", 230, 62, 26},
        {"Children/ButtonReset.png", pal::purple, "child.reset", 230, 62, 26},
        {"Children/ButtonRemove.png", pal::red, "child.remove", 230, 62, 26},
        {"Children/ButtonCancel.png", pal::grey, "child.cancel", 230, 62, 26},
        {"Children/ButtonDone.png", pal::green, "child.done", 230, 62, 26},
        {"Children/ButtonAskOff.png", pal::grey, "child.ask_off", 560, 56, 22},
        {"Children/ButtonAskOn.png", pal::green, "child.ask_on", 560, 56, 22},
    };
    for (const LabelButton& b : buttons)
        reg.frameText(b.name, b.w, b.h, [b](cairo_t* cr, int w, int h, Language l) {
            drawLabelButton(cr, w, h, b.colour, word(l, b.words), b.size);
        });
    // The keyboard: letters are drawn on the caps by the game, in the screen's font.
    reg.frame("Children/Key.png", 72, 66, [](cairo_t* cr, int w, int h) { keyCap(cr, w, h, pal::cream); });
    reg.frame("Children/KeyWide.png", 112, 66,
              [](cairo_t* cr, int w, int h) { keyCap(cr, w, h, pal::goldPale); });
    reg.frame("Children/KeySpace.png", 312, 66,
              [](cairo_t* cr, int w, int h) { keyCap(cr, w, h, pal::cream); });
    reg.frame("Children/KeyBackspace.png", 112, 66, [](cairo_t* cr, int w, int h) {
        keyCap(cr, w, h, pal::goldPale);
        backspaceIcon(cr, w / 2.0, h / 2.0 - 2, 20);
    });
    reg.frame("Children/KeyShift.png", 112, 66, [](cairo_t* cr, int w, int h) {
        keyCap(cr, w, h, pal::goldPale);
        shiftIcon(cr, w / 2.0, h / 2.0 - 2, 18);
    });
    reg.frame("Children/KeyShiftOn.png", 112, 66, [](cairo_t* cr, int w, int h) {
        keyCap(cr, w, h, pal::gold);
        shiftIcon(cr, w / 2.0, h / 2.0 - 2, 18);
    });
    // The box the name is typed into.
    reg.frame("Children/Field.png", 600, 76, [](cairo_t* cr, int w, int h) {
        roundRect(cr, 3, 3, w - 6, h - 6, 16);
        fillOutline(cr, pal::white, 4, pal::goldDeep);
    });
}
