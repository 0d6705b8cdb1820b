// Whole screens put together from their frames at the scenes' positions, for the contact sheets:
// they show whether pictures meet and overlap the way the screens expect.

#include "Registry.h"

using namespace pic;

// Lays out sample screens for the contact sheets, each a list of picture names with scene
// positions under a screen's name. Positions are in a 1024 x 768 design space with y going up, so
// 512, 384 is the centre. The sheets show a wider view: a 1366-wide background centred at 512
// reaches from -171 to 1195, so pieces that belong to a side edge get 171 taken off or added.
// Lists run from back to front, starting with the background. Fixed screens are written as
// literals, while screens with repeated pieces build a vector in loops and hand it over when
// complete.
PICTURE_GROUP(Previews) {
    const std::string promo = "internal/data/ScenePromo/";
    // The title's scale is written 400.0 / 640, which gives 0.625; with two integers the division
    // would give 0 and the title would vanish. Only the last button follows the left edge, landing
    // at 80 - 171 = -91, which is 80 units inside the wide view.
    reg.preview("ScenePromo", {{"BackgroundAtas.png", 512, 384},
                               {promo + "FGPromoSetColor.png", 760, 384},
                               {promo + "OrnamenPromo.png", 211, 251},
                               {promo + "PanelGarisHarga.png", 321, 383},
                               {promo + "PanelKode.png", 759, 235},
                               {promo + "TextPromoA.png", 759, 295},
                               {promo + "TextPromoB.png", 759, 117},
                               {promo + "TextPromoWeb.png", 759, 134},
                               {promo + "TitleGame.png", 775, 548, 0.5, 0.5, 400.0 / 640},
                               {promo + "TitlePromo.png", 284, 571},
                               {promo + "ButtonBelanja.png", 236, 66},
                               {promo + "ButtonKembali.png", 80 - 171, 727}});
    // The bar comes after its panel at the same height, 180, so it lies on top of it, and its
    // centre is 124 left of the panel's.
    reg.preview("SceneSplash", {{"SceneSplash/Splash.jpg", 512, 384},
                                {"SceneSplash/Line.png", 300, 600},
                                {"SceneSplash/Stroke.png", 512, 386},
                                {"SceneSplash/TextOrvikStudio.png", 517, 318, 0.5, 0.5, 0.9},
                                {"SceneSplash/TextLink.png", 512, 260},
                                {"SceneSplash/LogoS.png", 512, 394},
                                {"SceneSplash/LogoO.png", 512, 428},
                                {"SceneSplash/LoadingBarPanel.png", 512, 180},
                                {"SceneSplash/LoadingBar.png", 512 - 124, 180, 0.5, 0.5, 1},
                                {"Tangan.png", 900, 500}});
    // The two lower corner buttons mirror each other: one is 78 units in from the left edge (78 -
    // 171 = -93), the other 78 in from the right (1024 + 171 - 78 = 1117). The last picture is
    // measured from the top left corner in the same way, 65 in and 60 down.
    reg.preview("SceneMenu", {{"BackgroundAtas.png", 512, 384},
                              {"PanelBintang.png", 907 + 171, 700},
                              {"Title.png", 512, 514},
                              {"SceneMenu/ButtonBelajar.png", 400, 260},
                              {"SceneMenu/ButtonBermain.png", 625, 260},
                              {"SceneMenu/ButtonSetting.png", 78 - 171, 59},
                              {"SceneMenu/ButtonKartuLebaran.png", 512, 59},
                              {"SceneMenu/ButtonID.png", 1024 + 171 - 78, 72},
                              {"internal/PanelMoreGames.png", -171 + 65, 768 - 60}});
    // The star shares the panel's centre, 512, 354, and comes last, so it lies over the panel and
    // anything of the children that reaches the middle.
    reg.preview("SceneResult", {{"BackgroundAtas.png", 512, 384},
                                {"PanelBintang.png", 907 + 171, 700},
                                {"PanelKecil.png", 512, 354},
                                {"SceneResult/LuarBiasa.png", 513, 467},
                                {"SceneResult/KarakterAdikCowokResultBerhasil.png", 243, 347},
                                {"SceneResult/KarakterKakakCewekBerhasil.png", 772, 352},
                                {"SceneResult/ButtonMap1.png", 440, 200},
                                {"SceneResult/ButtonNext1.png", 595, 200},
                                {"Bintang.png", 512, 354, 0.5, 0.5, 1.2}});
    // The shared panel, title and close button are reused here at smaller scales. The title and
    // the close button follow the panel because they sit near its upper edge and must not be
    // covered by it.
    reg.preview("SceneExit", {{"BackgroundAtas.png", 512, 384},
                              {"PanelKecil.png", 512, 384, 0.5, 0.5, 0.8},
                              {"SceneExit/TextExit.png", 512, 374},
                              {"Title.png", 516, 549, 0.5, 0.5, 0.6},
                              {"ButtonClose.png", 809, 540, 0.5, 0.5, 0.75},
                              {"SceneExit/ButtonExit.png", 122 - 171, 712},
                              {"SceneExit/ButtonReview.png", 512, 251}});
    // This screen is shown with its English pictures, so the texts, the title and the button all
    // take the EN_ names; the two backdrop pictures have no lettering variant here.
    reg.preview("SceneInfoAwal", {{"BackgroundAtas.png", 512, 384},
                                  {"PanelKecil.png", 512, 384},
                                  {"SceneInfoAwal/EN_TextInfoAwal.png", 514, 433},
                                  {"SceneInfoAwal/EN_TextInfoAwal2.png", 512, 188},
                                  {"EN_TitleHaloAyahdanBunda.png", 509, 632},
                                  {"SceneInfoAwal/EN_ButtonYaMengerti.png", 358, 259}});
    // IconInfo is the one item in these previews whose fourth and fifth numbers are not 0.5, so a
    // neighbour's pair must not be copied onto it.
    reg.preview("SceneKhususOrangTua", {{"BackgroundAtas.png", 512, 384},
                                        {"PanelKecil.png", 512, 384},
                                        {"TitleHaloAyahdanBunda.png", 511, 715},
                                        {"SceneKhususOrangTua/TextKhususOrangTua.png", 512, 661},
                                        {"SceneKhususOrangTua/TextMusik.png", 277, 250},
                                        {"SceneKhususOrangTua/IconInfo.png", 746, 362, 0.35, 0},
                                        {"SceneKhususOrangTua/TextInfo.png", 745, 249},
                                        {"ButtonClose.png", 51 - 171, 721},
                                        {"SceneKhususOrangTua/IconMusik.png", 278, 361}});
    // The four middle buttons keep their design positions, while the mail row moves out with the
    // left edge and the button at 904 with the right one, as on a wide screen.
    reg.preview("SceneInfo", {{"BackgroundAtas.png", 512, 384},
                              {"PanelKecil.png", 512, 384},
                              {"TitleHaloAyahdanBunda.png", 509, 632},
                              {"SceneInfo/TextInfo.png", 511, 430},
                              {"SceneInfo/ButtonGoogle.png", 306, 231},
                              {"SceneInfo/ButtonFacebook.png", 438, 224},
                              {"SceneInfo/ButtonTwitter.png", 573, 224},
                              {"SceneInfo/ButtonInstagram.png", 706, 231},
                              {"SceneInfo/TextMail.png", 224 - 171, 74},
                              {"SceneInfo/ButtonMail.png", 238 - 171, 33},
                              {"SceneInfo/IconMail.png", 81 - 171, 34},
                              {"SceneInfo/ButtonOrvik.png", 904 + 171, 57},
                              {"ButtonClose.png", 50 - 171, 717}});
    // The corner piece is added before the cards, so where a card reaches the right edge the card
    // covers it.
    std::vector<PreviewItem> cards = {{"BackgroundAtas.png", 512, 384},
                                      {"ScenePilihKartuLebaran/PanelUcapan.png", 512, 337},
                                      {"ScenePilihKartuLebaran/TitlePilihUcapan.png", 513, 617},
                                      {"ScenePilihKartuLebaran/FGPojok.png", 1013 + 171, 337}};
    for (int i = 0; i < 5; ++i) {
        double x = 161 + i * 270 - 171;
        std::string n = std::to_string(i + 1);
        cards.push_back({"ScenePilihKartuLebaran/PanelPilihArab.png", x, 337});
        cards.push_back({"ScenePilihKartuLebaran/PilihArab" + n + ".png", x, 437, 0.5, 0.5, 0.85});
        cards.push_back({"ScenePilihKartuLebaran/GarisBatas.png", x, 247});
    }
    reg.preview("ScenePilihKartuLebaran", cards);
    // The large sample card is stacked at one point, 512, 344: background, then the lettering's
    // shadow, then the lettering. Changing that order would put the shadow over the letters.
    std::vector<PreviewItem> edit = {{"BackgroundAtas.png", 512, 384},
                                     {"PanelUcapan.png", 512, 338},
                                     {"SceneEditKartuLebaran/PanelKartu.png", 512, 337},
                                     {"SceneEditKartuLebaran/Latar1.png", 512, 344},
                                     {"SceneEditKartuLebaran/ArabBayangan1.png", 512, 344},
                                     {"SceneEditKartuLebaran/Arab1.png", 512, 344},
                                     {"SceneEditKartuLebaran/GarisBatas.png", 902, 179},
                                     {"SceneEditKartuLebaran/TitlePilihLatar.png", 903, 558},
                                     {"SceneEditKartuLebaran/TitlePilihWarna.png", 120, 558},
                                     {"SceneEditKartuLebaran/ButtonDownload.png", 900, 125}};
    const double rows[] = {486, 419, 353, 286, 219}, cols[] = {832, 903, 975};
    // Fifteen thumbnails fill five rows of three, left to right and top to bottom. For t = 7 the
    // picture is Latar8, in column 7 % 3 = 1 (x 903) and row 7 / 3 = 2 (y 353). The count must not
    // exceed rows times columns, or the row lookup runs past its array.
    for (int t = 0; t < 15; ++t)
        edit.push_back({"SceneEditKartuLebaran/Latar" + std::to_string(t + 1) + ".png", cols[t % 3],
                        rows[t / 3], 0.5, 0.5, 0.12});
    // The selection frame sits on the first thumbnail's place, matching the Latar1 shown on the
    // large card, and follows the thumbnails so that it is not hidden.
    edit.push_back({"SceneEditKartuLebaran/PanelLatarSelect.png", 832, 486});
    const double ys[] = {492, 433, 370, 308, 247, 185, 123};
    // Both pictures of a colour slot share one position, so the second has to follow the first to
    // be seen.
    for (double y : ys) {
        edit.push_back({"SceneEditKartuLebaran/PanelWarna.png", 122, y});
        edit.push_back({"SceneEditKartuLebaran/PanelWarnaSet.png", 122, y});
    }
    // Marks the topmost slot, ys[0] = 492, slightly enlarged so its rim shows around the slot.
    edit.push_back({"SceneEditKartuLebaran/PanelWarnaSelect.png", 122, 492, 0.5, 0.5, 1.05});
    edit.push_back({"ButtonBack.png", 60 - 171, 710});
    reg.preview("SceneEditKartuLebaran", edit);
    // Lesson 2 stands for all lessons here. The separators at 484, 279 and 134 divide the title,
    // the Arabic, the transliteration and the meaning. The scroll goes in before the meaning,
    // which therefore lies over the page's footer, and the down button comes after both.
    reg.preview("SceneBelajar", {{"SceneBelajar/BackgroundBelajar.png", 512, 384},
                                 {"SceneBelajar/PanelForegroundScroll.png", 512, 55},
                                 {"SceneBelajar/TextBelajar2DoaBerbukaPuasaArab.png", 512, 385},
                                 {"SceneBelajar/TextBelajar2DoaBerbukaPuasaLatin.png", 512, 200},
                                 {"SceneBelajar/TextBelajar2DoaBerbukaPuasaArti.png", 512, 40},
                                 {"SceneBelajar/TextBelajar0Batas.png", 512, 484},
                                 {"SceneBelajar/TextBelajar0Batas.png", 512, 279},
                                 {"SceneBelajar/TextBelajar0Batas.png", 512, 134},
                                 {"SceneBelajar/TextBelajar2DoaBerbukaPuasaTitle.png", 512, 541},
                                 {"SceneBelajar/ButtonDown.png", 512, 47},
                                 {"ButtonBack.png", 60 - 171, 590},
                                 {"ButtonSound1.png", 965 + 171, 590},
                                 {"SceneBelajar/ButtonNext1.png", 980 + 171, 354},
                                 {"SceneBelajar/ButtonPrevious1.png", 48 - 171, 354}});
    // The two backgrounds are centred 768 apart, one screen height, so the second continues the
    // map above the first. The first is centred at 314 rather than 384, which leaves the map
    // shifted down by 70.
    std::vector<PreviewItem> map = {{"BackgroundBawah.png", 512, 314}, {"BackgroundTengah.png", 512, 1082}};
    // Holds states for the first three games only, so the lookup below must stay behind its n <= 3
    // test.
    const char* states[] = {"Clear1", "Clear1", "Open1"};
    for (int n = 1; n <= 5; ++n) {
        static const double pos[][2] = {{158, 95}, {382, 198}, {616, 274}, {846, 411}, {637, 606}};
        static const double pop[][2] = {{155, 242}, {381, 342}, {619, 417}, {850, 558}, {639, 752}};
        std::string s = std::to_string(n);
        // The file names differ in pattern: an open or cleared game has its number before the
        // state (ButtonBermain1Clear1), a closed one after it (ButtonBermainClose4).
        if (n <= 3)
            map.push_back(
                {"SceneMap/ButtonBermain" + s + states[n - 1] + ".png", pos[n - 1][0], pos[n - 1][1]});
        else
            map.push_back({"SceneMap/ButtonBermainClose" + s + ".png", pos[n - 1][0], pos[n - 1][1]});
        // The pop-up is placed 50 below its listed height. For game 1 that is 242 - 50 = 192, or
        // 97 above its button at 95.
        if (n <= 3)
            map.push_back({"SceneMap/ButtonPopUpBermain" + s + ".png", pop[n - 1][0], pop[n - 1][1] - 50});
    }
    // The shadow and the star, 75 above it, stand over game 4's button at x 846. They are added
    // after the loop so that the button does not cover them.
    map.push_back({"SceneMap/BintangBayang.png", 846, 431});
    map.push_back({"Bintang.png", 846, 506});
    map.push_back({"PanelBintang.png", 907 + 171, 700});
    map.push_back({"ButtonBack.png", 60 - 171, 710});
    reg.preview("SceneMap", map);
}
