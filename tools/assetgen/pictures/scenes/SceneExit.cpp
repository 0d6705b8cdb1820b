// Exit confirmation and the parents' first-run notice.

#include "Kit.h"
#include "People.h"
#include "Shared.h"

using namespace pic;

PICTURE_GROUP(SceneExit) {
    // Shown on the small panel at 0.8 of its size: the question keeps inside the panel's border.
    reg.frameText("SceneExit/TextExit.png", 470, 130, [](cairo_t* cr, int w, int h, Lang l) {
        drawParagraph(cr, w, h,
                      tr(l, "Yakin mau keluar dari permainan?", "Do you really want to leave the game?"), 46,
                      pal::brownDeep);
    });
    auto pill = [](RGB c, std::string id, std::string en) {
        return
            [c, id, en](cairo_t* cr, int w, int h, Lang l) { drawLabelButton(cr, w, h, c, tr(l, id, en)); };
    };
    reg.frameText("SceneExit/ButtonExit.png", 220, 90, pill(pal::red, "Keluar", "Exit"));
    reg.frameText("DialogExit/ButtonExit.png", 220, 90, pill(pal::red, "Keluar", "Exit"));
    reg.frameText("SceneExit/ButtonReview.png", 320, 96, pill(pal::green, "Beri Bintang", "Rate Us"));
}

PICTURE_GROUP(SceneInfoAwal) {
    reg.frameText("SceneInfoAwal/TextInfoAwal.png", 600, 210, [](cairo_t* cr, int w, int h, Lang l) {
        drawParagraph(cr, w, h,
                      tr(l,
                         "Permainan ini berisi iklan dan tautan ke aplikasi kami yang lain. "
                         "Dampingi si kecil saat bermain, ya.",
                         "This game shows ads and links to our other apps. "
                         "Please stay with your child while they play."),
                      32, pal::brownDeep);
    });
    // The closing line, with the brother and sister waving from its upper right: they fill the
    // panel's corner beside the button, which stands left of the middle. The line keeps the
    // picture's middle, lifted a little so its descenders stay clear of the panel's frame below.
    reg.frameText("SceneInfoAwal/TextInfoAwal2.png", 600, 230, [](cairo_t* cr, int w, int h, Lang l) {
        cairo_save(cr);
        cairo_translate(cr, 0, (h - 70) / 2.0 - 16);
        drawParagraph(cr, w, 70, tr(l, "Selamat belajar dan bermain!", "Have fun learning and playing!"), 30,
                      pal::greenDeep);
        cairo_restore(cr);
        Pose happy;
        happy.eyes = Eyes::Happy;
        happy.mouth = Mouth::Grin;
        drawHead(cr, 424, 38, 0.54, brother(), happy);
        drawHead(cr, 512, 38, 0.54, sister(), happy);
        for (int i = 0; i < 3; ++i) drawSparkle(cr, 368 + i * 100, 12 + (i % 2) * 44, 9, pal::gold);
    });
    reg.frameText("SceneInfoAwal/ButtonYaMengerti.png", 280, 90, [](cairo_t* cr, int w, int h, Lang l) {
        drawLabelButton(cr, w, h, pal::green, tr(l, "Ya, Mengerti", "OK, Got It"));
    });
}
