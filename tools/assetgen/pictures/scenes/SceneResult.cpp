// Result screen: praise headlines, the failure headline, both children happy or sad, three buttons.

#include "Kit.h"
#include "Shared.h"

using namespace pic;

// Registers the result screen's pictures with reg, each as a name, a size and a function that
// paints it with cairo. Headlines go through frameText, whose painter also receives a language to
// look its word up in; children and buttons go through frame. The two poses are shared by both
// children and altered between them, so the order of those statements matters.
PICTURE_GROUP(SceneResult) {
    // The headlines in every language: each goes with its praise voice, in the voice's language.
    struct Praise {
        const char* name;
        words::Key key;
    };
    const Praise praise[] = {{"SceneResult/Pintar.png", "result.praise1"},
                             {"SceneResult/LuarBiasa.png", "result.praise2"},
                             {"SceneResult/Hebat.png", "result.praise3"},
                             {"SceneResult/Bagus.png", "result.praise4"},
                             {"SceneResult/Istimewa.png", "result.praise5"}};
    // Paired with praise by position through i, so a sixth praise needs a sixth colour here or
    // cols[i++] reads past the end.
    const RGB cols[] = {pal::green, pal::orange, pal::red, hex(0x2a7fd0), pal::purple};
    int i = 0;
    for (auto& [name, key] : praise) {
        RGB c = cols[i++];
        reg.frameText(name, 380, 120, [key, c](cairo_t* cr, int pw, int ph, Language l) {
            drawBadgeWord(cr, pw, ph, word(l, key), c);
        });
    }
    reg.frameText("SceneResult/Gagal.png", 380, 120, [](cairo_t* cr, int w, int h, Language l) {
        drawBadgeWord(cr, w, h, word(l, "result.again"), hex(0x2a7fd0));
    });

    Pose cheer;
    cheer.armL = 155;
    cheer.armR = 155;
    cheer.elbowL = 10;
    cheer.elbowR = 10;
    cheer.eyes = Eyes::Happy;
    cheer.mouth = Mouth::Grin;
    Pose sad;
    sad.armL = 8;
    sad.armR = 8;
    sad.eyes = Eyes::Sad;
    sad.mouth = Mouth::Sad;
    sad.tilt = -8;
    sad.blush = false;
    // Scaled from personHeight to the 330 px frame, so a taller or shorter person still fills it.
    personFrame(reg, "SceneResult/KarakterAdikCowokResultBerhasil.png", 230, 330, brother(), cheer);
    personFrame(reg, "SceneResult/KarakterAdikCowokResultGagal.png", 230, 330, brother(), sad);
    // Only the sister's frames get these tilts: personFrame takes the pose by value, so the
    // brother's keep theirs.
    cheer.tilt = 6;
    sad.tilt = 8;
    personFrame(reg, "SceneResult/KarakterKakakCewekBerhasil.png", 230, 330, sister(), cheer);
    personFrame(reg, "SceneResult/KarakterKakakCewekResultGagal.png", 230, 330, sister(), sad);

    reg.frame("SceneResult/ButtonMap1.png", 130, 130, [](cairo_t* cr, int w, int h) {
        // At 130 px the radius is 57 and the centre 62 down, leaving 5 px above and 11 below.
        drawRoundButton(cr, w / 2.0, h / 2.0 - 3, w / 2.0 - 8, pal::green);
        iconHouse(cr, w / 2.0, h / 2.0 - 3, w * 0.3);
    });
    reg.frame("SceneResult/ButtonNext1.png", 130, 130, [](cairo_t* cr, int w, int h) {
        drawRoundButton(cr, w / 2.0, h / 2.0 - 3, w / 2.0 - 8, pal::orange);
        iconPlay(cr, w / 2.0 + 4, h / 2.0 - 3, w * 0.3);
    });
    reg.frame("SceneResult/ButtonRePlay1.png", 130, 130, [](cairo_t* cr, int w, int h) {
        drawRoundButton(cr, w / 2.0, h / 2.0 - 3, w / 2.0 - 8, hex(0x2a7fd0));
        iconReload(cr, w / 2.0, h / 2.0 - 3, w * 0.36);
    });
}
