// Exit confirmation and the parents' first-run notice.

#include "Kit.h"
#include "People.h"
#include "Shared.h"

using namespace pic;

PICTURE_GROUP(SceneExit) {
    // Shown on the small panel at 0.8 of its size: the question keeps inside the panel's border.
    reg.frameText("SceneExit/TextExit.png", 470, 130, [](cairo_t* cr, int w, int h, Language l) {
        drawParagraph(cr, w, h, word(l, "exit.question"), 46, pal::brownDeep);
    });
    auto pill = [](RGB c, words::Key key) {
        return
            [c, key](cairo_t* cr, int w, int h, Language l) { drawLabelButton(cr, w, h, c, word(l, key)); };
    };
    reg.frameText("SceneExit/ButtonExit.png", 220, 90, pill(pal::red, "exit.leave"));
    reg.frameText("DialogExit/ButtonExit.png", 220, 90, pill(pal::red, "exit.leave"));
    reg.frameText("SceneExit/ButtonReview.png", 320, 96, pill(pal::green, "exit.rate"));
}

PICTURE_GROUP(SceneInfoAwal) {
    reg.frameText("SceneInfoAwal/TextInfoAwal.png", 600, 210, [](cairo_t* cr, int w, int h, Language l) {
        drawParagraph(cr, w, h, word(l, "notice.ads"), 32, pal::brownDeep);
    });
    // The closing line, with the brother and sister waving from its upper right: they fill the
    // panel's corner beside the button, which stands left of the middle. The line keeps the
    // picture's middle, lifted a little so its descenders stay clear of the panel's frame below.
    reg.frameText("SceneInfoAwal/TextInfoAwal2.png", 600, 230, [](cairo_t* cr, int w, int h, Language l) {
        cairo_save(cr);
        cairo_translate(cr, 0, (h - 70) / 2.0 - 16);
        drawParagraph(cr, w, 70, word(l, "notice.enjoy"), 30, pal::greenDeep);
        cairo_restore(cr);
        Pose happy;
        happy.eyes = Eyes::Happy;
        happy.mouth = Mouth::Grin;
        drawHead(cr, 424, 38, 0.54, brother(), happy);
        drawHead(cr, 512, 38, 0.54, sister(), happy);
        for (int i = 0; i < 3; ++i) drawSparkle(cr, 368 + i * 100, 12 + (i % 2) * 44, 9, pal::gold);
    });
    reg.frameText("SceneInfoAwal/ButtonYaMengerti.png", 280, 90, [](cairo_t* cr, int w, int h, Language l) {
        drawLabelButton(cr, w, h, pal::green, word(l, "notice.ok"));
    });
}
