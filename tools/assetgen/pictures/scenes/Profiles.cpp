// The parents' page extras: the children's avatars for their profiles, the profile chooser's
// add and rename buttons, the progress button, the captions switch and the progress panel's
// marks for a game.

#include <cstdio>

#include "Kit.h"
#include "People.h"
#include "Shared.h"

using namespace pic;

namespace {

// A child's head on a coloured round badge: each avatar its own colour and look, so a child
// finds theirs without reading.
void avatar(cairo_t* cr, int w, int h, RGB ring, const Person& p, Eyes eyes, Mouth mouth) {
    drawRoundButton(cr, w / 2.0, h / 2.0 - 2, w / 2.0 - 6, ring);
    Pose pose;
    pose.eyes = eyes;
    pose.mouth = mouth;
    drawHead(cr, w / 2.0, h / 2.0 + 2, (w / 2.0 - 16) / 70.0, p, pose);
}

void pencil(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.785);
    roundRect(cr, -r * 0.22, -r * 0.9, r * 0.44, r * 1.35, r * 0.08);
    fillOutline(cr, pal::gold, r * 0.08, pal::brownDeep);
    cairo_move_to(cr, -r * 0.22, r * 0.45);
    cairo_line_to(cr, 0, r * 0.95);
    cairo_line_to(cr, r * 0.22, r * 0.45);
    cairo_close_path(cr);
    fillOutline(cr, pal::creamDeep, r * 0.08, pal::brownDeep);
    cairo_restore(cr);
}

}  // namespace

PICTURE_GROUP(Profiles) {
    struct Look {
        RGB ring;
        Person person;
        Eyes eyes;
        Mouth mouth;
    };
    const Look looks[] = {{pal::teal, brother(), Eyes::Open, Mouth::Grin},
                          {pal::pink, sister(), Eyes::Happy, Mouth::Smile},
                          {pal::orange, childLook(0), Eyes::Wink, Mouth::Grin},
                          {pal::purple, childLook(1), Eyes::Open, Mouth::Smile}};
    for (int i = 0; i < 4; ++i) {
        const Look look = looks[i];
        reg.frame("Profiles/Avatar" + std::to_string(i + 1) + ".png", 130, 130,
                  [look](cairo_t* cr, int w, int h) {
                      avatar(cr, w, h, look.ring, look.person, look.eyes, look.mouth);
                  });
    }
    reg.frame("Profiles/ButtonAdd.png", 130, 130, [](cairo_t* cr, int w, int h) {
        drawRoundButton(cr, w / 2.0, h / 2.0 - 2, w / 2.0 - 6, pal::green);
        drawPlusSign(cr, w / 2.0, h / 2.0 - 2, w * 0.22);
    });
    reg.frame("Profiles/ButtonRename.png", 90, 90, [](cairo_t* cr, int w, int h) {
        drawRoundButton(cr, w / 2.0, h / 2.0 - 2, w / 2.0 - 5, pal::orange);
        pencil(cr, w / 2.0, h / 2.0 - 2, w * 0.32);
    });
    // The ring around the profile in use.
    reg.frame("Profiles/Selected.png", 150, 150, [](cairo_t* cr, int w, int h) {
        ellipse(cr, w / 2.0, h / 2.0, w / 2.0 - 5, h / 2.0 - 5);
        cairo_set_line_width(cr, 8);
        setColor(cr, pal::gold);
        cairo_stroke(cr);
    });
    reg.frameText("Profiles/ButtonProgress.png", 230, 62, [](cairo_t* cr, int w, int h, Language l) {
        drawLabelButton(cr, w, h, pal::teal, word(l, "progress.button"), 28);
    });
    reg.frameText("Profiles/ButtonCaptionsOff.png", 230, 62, [](cairo_t* cr, int w, int h, Language l) {
        drawLabelButton(cr, w, h, pal::grey, word(l, "captions.off"), 26);
    });
    reg.frameText("Profiles/ButtonCaptionsOn.png", 230, 62, [](cairo_t* cr, int w, int h, Language l) {
        drawLabelButton(cr, w, h, pal::green, word(l, "captions.on"), 26);
    });
    // The switch of the prompts' language: one picture a choice, each language by its own name,
    // then the screen's.
    for (int i = 0; i <= words::kLanguageCount; ++i) {
        const bool follow = i == words::kLanguageCount;
        const std::string code = follow ? "follow" : std::string(words::kCode[i]);
        reg.frameText("Profiles/ButtonVoices_" + code + ".png", 300, 62,
                      [i, follow](cairo_t* cr, int w, int h, Language l) {
                          char text[120];
                          std::snprintf(text, sizeof text, word(l, "voices.fixed").c_str(),
                                        word(static_cast<Language>(i), "language.name").c_str());
                          drawLabelButton(cr, w, h, follow ? pal::green : pal::orange,
                                          follow ? word(l, "voices.follow") : text, 26);
                      });
    }
    // The panel of the progress page and the profile chooser, over the parents' page.
    reg.frame("Profiles/Panel.png", 940, 640,
              [](cairo_t* cr, int w, int h) { drawPanel(cr, 4, 4, w - 8, h - 8); });
    // A game's mark on the progress panel: locked, opened, won.
    reg.frame("Profiles/MarkLocked.png", 40, 40, [](cairo_t* cr, int w, int h) {
        roundRect(cr, 9, 18, 22, 17, 3);
        fillOutline(cr, pal::grey, 2.5, pal::brownDeep);
        cairo_arc(cr, 20, 18, 7, 3.1416, 0);
        cairo_set_line_width(cr, 3);
        setColor(cr, pal::brownDeep);
        cairo_stroke(cr);
    });
    reg.frame("Profiles/MarkOpen.png", 40, 40, [](cairo_t* cr, int w, int h) {
        ellipse(cr, 20, 20, 13, 13);
        fillOutline(cr, pal::sky, 2.5, pal::brownDeep);
    });
    reg.frame("Profiles/MarkWon.png", 40, 40,
              [](cairo_t* cr, int w, int h) { drawStarShape(cr, 20, 21, 17, pal::gold, 2.5); });
}
