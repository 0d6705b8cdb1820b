// The rest screen (the end of today's play, a break) and the parents' play-time and history
// panels: their buttons, the night sky picture of the rest screen, the steps of a setting and the
// bars of the chart.

#include "Kit.h"
#include "Shared.h"

using namespace pic;

PICTURE_GROUP(PlayTime) {
    // The label buttons: the rest screen's, the parents' page's and the progress panel's.
    struct LabelButton {
        const char* name;
        int w, h;
        RGB colour;
        words::Key word;
        double size;
    };
    const LabelButton buttons[] = {
        {"PlayTime/ButtonBye.png", 180, 66, pal::green, "playtime.bye", 27},
        {"PlayTime/ButtonParents.png", 180, 66, pal::grey, "playtime.parents", 25},
        {"PlayTime/ButtonPlayOn.png", 200, 66, pal::orange, "playtime.play_on", 27},
        {"Profiles/ButtonPlayTime.png", 200, 54, pal::purple, "playtime.button", 24},
        {"Profiles/ButtonHistory.png", 200, 56, pal::teal, "progress.history", 26},
        {"Profiles/ButtonOpen.png", 84, 34, pal::orange, "progress.open_game", 20},
    };
    for (const LabelButton& b : buttons)
        reg.frameText(b.name, b.w, b.h, [b](cairo_t* cr, int w, int h, Language l) {
            drawLabelButton(cr, w, h, b.colour, word(l, b.word), b.size);
        });
    // A sleepy crescent among stars over the evening sky: time to rest.
    reg.frame("PlayTime/Night.png", 260, 200, [](cairo_t* cr, int w, int h) {
        roundRect(cr, 6, 6, w - 12, h - 12, 40);
        fillVertical(cr, 6, h - 6, pal::nightDeep, pal::dusk, 5);
        cairo_save(cr);
        roundRect(cr, 6, 6, w - 12, h - 12, 40);
        cairo_set_line_width(cr, 6);
        setColor(cr, pal::goldDeep);
        cairo_stroke(cr);
        cairo_restore(cr);
        drawCrescent(cr, w * 0.42, h * 0.5, h * 0.3, h * 0.16, pal::goldPale);
        drawStarShape(cr, w * 0.76, h * 0.3, 16, pal::gold, 2.5);
        drawStarShape(cr, w * 0.7, h * 0.68, 10, pal::goldPale, 2);
        drawStarShape(cr, w * 0.2, h * 0.25, 9, pal::goldPale, 2);
        drawSparkle(cr, w * 0.86, h * 0.58, 7);
        drawSparkle(cr, w * 0.16, h * 0.7, 6);
    });
    reg.frame("PlayTime/ButtonMinus.png", 64, 64, [](cairo_t* cr, int w, int h) {
        drawRoundButton(cr, w / 2.0, h / 2.0 - 1, w / 2.0 - 4, pal::orange);
        drawMinusSign(cr, w / 2.0, h / 2.0 - 1, w * 0.2);
    });
    reg.frame("PlayTime/ButtonPlus.png", 64, 64, [](cairo_t* cr, int w, int h) {
        drawRoundButton(cr, w / 2.0, h / 2.0 - 1, w / 2.0 - 4, pal::green);
        drawPlusSign(cr, w / 2.0, h / 2.0 - 1, w * 0.2);
    });
    // One step of a volume, lit or not; and a day's bar of the chart, stretched to its height.
    reg.frame("PlayTime/StepOn.png", 22, 34, [](cairo_t* cr, int w, int h) {
        roundRect(cr, 2, 2, w - 4, h - 4, 5);
        fillOutline(cr, pal::gold, 2, pal::brownDeep);
    });
    reg.frame("PlayTime/StepOff.png", 22, 34, [](cairo_t* cr, int w, int h) {
        roundRect(cr, 2, 2, w - 4, h - 4, 5);
        fillOutline(cr, pal::creamDeep, 2, pal::brown);
    });
    reg.frame("PlayTime/Bar.png", 24, 100, [](cairo_t* cr, int w, int h) {
        roundRect(cr, 2, 2, w - 4, h - 4, 6);
        fillVertical(cr, 2, h - 2, pal::teal.lighter(), pal::teal, 2);
    });
    // A lesson not visited yet: an empty ring, never the lock of a locked game.
    reg.frame("Profiles/MarkNotVisited.png", 40, 40, [](cairo_t* cr, int w, int h) {
        ellipse(cr, 20, 20, 12, 12);
        cairo_set_line_width(cr, 3);
        setColor(cr, pal::brown);
        cairo_stroke(cr);
    });
}
