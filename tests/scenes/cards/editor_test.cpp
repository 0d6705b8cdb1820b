// The card editor through the harness: choosing the colour and the background, and saving cards
// as PNG pictures named after their greeting and day, never replacing an earlier card.

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "CornerFixture.h"
#include "app/CustomVar.h"
#include "app/cards/CardStore.h"
#include "app/words/Words.h"
#include "eng/render/Png.h"
#include "eng/sprite/RenderTexture.h"
#include "eng/ui/Label.h"
#include "scenes/cards/SceneEditKartuLebaran.h"
#include "scenes/cards/ScenePilihKartuLebaran.h"
#include "support/FullDisk.h"

namespace {

using Editor = SceneEditKartuLebaran;
namespace fs = std::filesystem;

class EditorTest : public CornerTest {
protected:
    Editor* editor = nullptr;
    void SetUp() override {
        CornerTest::SetUp();
        editor = start<Editor>();
        ASSERT_NE(editor, nullptr);
        h->clearTrace();
    }
    // Taps the save button and plays frames until the card's writing has ended, copied out or
    // told as not saved: the file is written on a worker thread, which a busy disk may slow far
    // past a few frames (bounded by 10 s of real time).
    void save() {
        const auto copies = [&] {
            const auto methods = traced("host", "method");
            return std::count(methods.begin(), methods.end(), "copyFileToSD");
        };
        const auto before = copies();
        const bool toldBefore = told();
        tapOn(editor->saveButton);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            h->stepFrames(1);
            if (copies() > before) break;
            if (!toldBefore && told()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        h->advance(0.1);
    }
    bool told() const { return editor->noticeLabel && editor->noticeLabel->isVisible(); }
    // The n-th card of the greeting in use made today: "Eid-Mubarak-2027-01-03.png", "...-2.png".
    static std::string cardName(int n) {
        const std::time_t now = std::time(nullptr);
        std::tm day{};
        localtime_r(&now, &day);
        return card_store::fileName(
            card_store::stem(ScenePilihKartuLebaran::phrase(CustomVar::CURRENT_KARTU), day), n);
    }
    int storedCounter() { return eng::Records::instance().getIntegerForKey("photoCounter", -1); }
    static std::optional<eng::Image> readPng(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        return eng::loadPng(bytes);
    }
};

// The child sees and hears that the card was not saved, in the screen's language.
int count(const std::vector<std::string>& all, const std::string& one) {
    return static_cast<int>(std::count(all.begin(), all.end(), one));
}

void expectToldNotSaved(Editor* editor, const eng::Harness& h, Language language) {
    ASSERT_NE(editor->noticeLabel, nullptr);
    EXPECT_TRUE(editor->noticeLabel->isVisible());
    EXPECT_TRUE(editor->noticeLabel->getString().starts_with(Words::text("cards.not_saved", language)))
        << editor->noticeLabel->getString();
    const auto sounds = support::effects(h);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sfx/lose.ogg"), sounds.end());
}

TEST_F(EditorTest, SwatchesTintTheLetteringAndThumbnailsChangeTheBackground) {
    tapOn(editor->swatches[3]);
    EXPECT_EQ(editor->lettering->getColor(), (eng::Color3B{65, 142, 152}));
    EXPECT_EQ(editor->colourMarker->getTag(), 3);
    EXPECT_EQ(editor->colourMarker->getPosition(), editor->swatches[3]->getPosition());
    tapOn(editor->thumbnails[13]);
    EXPECT_EQ(editor->cardBackground->frameName(), "SceneEditKartuLebaran/Latar14.png");
    EXPECT_EQ(editor->backgroundMarker->getTag(), 13);
    EXPECT_EQ(editor->backgroundMarker->getPosition(), editor->thumbnails[13]->getPosition());
    // The new background keeps the place, size and look of the old one.
    EXPECT_FLOAT_EQ(editor->cardBackground->getScale(), 1);
    EXPECT_EQ(editor->cardBackground->getOpacity(), 255);
    EXPECT_EQ(touchSounds(), 2);

    // The current choice again, or a place with nothing: nothing happens, no sound.
    h->advance(0.3);
    h->clearTrace();
    tapOn(editor->swatches[3]);
    tapOn(editor->thumbnails[13]);
    h->tap(600, 700);
    EXPECT_EQ(touchSounds(), 0);
    EXPECT_EQ(editor->cardBackground->frameName(), "SceneEditKartuLebaran/Latar14.png");
    shot("editor-choices");
}

TEST_F(EditorTest, ChoicesWorkDuringTheOpeningOnceTheyHaveASize) {
    open(1366, 768);
    h->run(Editor::scene());
    editor = layer<Editor>();
    h->stepFrames(1);
    const eng::Vec2 swatch = editor->swatches[1]->getPosition() + eng::Vec2{20, 5};
    h->tap(swatch.x, swatch.y);  // still at scale 0
    EXPECT_EQ(editor->colourMarker->getTag(), 0);
    h->advance(0.38);  // swatch 1 and the save button have grown; the opening is not over
    h->tap(swatch.x, swatch.y);
    EXPECT_EQ(editor->colourMarker->getTag(), 1);
    EXPECT_EQ(editor->lettering->getColor(), (eng::Color3B{174, 10, 0}));
    // Saving waits for the opening.
    tapOn(editor->saveButton);
    EXPECT_TRUE(editor->frozen);
    h->advance(0.2);
    EXPECT_FALSE(fs::exists(data / cardName(1)));
}

TEST_F(EditorTest, TwoSavesWriteTwoNamedCardsWithTheWatermarkAndSaySo) {
    save();
    ASSERT_TRUE(fs::exists(data / cardName(1)));
    // The saved moment: a flash, its own sound, and the name on screen.
    EXPECT_NE(h->find("cardFlash"), nullptr);
    EXPECT_EQ(count(support::effects(*h), "sfx/card_saved.ogg"), 1);
    ASSERT_TRUE(told());
    EXPECT_NE(editor->noticeLabel->getString().find(cardName(1)), std::string::npos);
    h->advance(0.4);
    shot("editor-saved");
    save();
    ASSERT_TRUE(fs::exists(data / cardName(2)));
    EXPECT_NE(editor->noticeLabel->getString().find(cardName(2)), std::string::npos);
    EXPECT_EQ(storedCounter(), 3);
    EXPECT_EQ(touchSounds(), 2);
    EXPECT_FALSE(editor->watermark->isVisible());
    EXPECT_FALSE(editor->frozen);
    // The host copied both into the pictures folder.
    EXPECT_TRUE(fs::exists(pictures / "Kelvara" / cardName(1)));
    EXPECT_TRUE(fs::exists(pictures / "Kelvara" / cardName(2)));
    const auto copies = traced("host", "method");
    EXPECT_EQ(std::count(copies.begin(), copies.end(), "copyFileToSD"), 2);

    auto card = readPng(data / cardName(1));
    ASSERT_TRUE(card);
    const eng::Size size = editor->cardBackground->getContentSize();
    EXPECT_EQ(card->width, static_cast<int>(size.width));
    EXPECT_EQ(card->height, static_cast<int>(size.height));

    // The same area drawn without the watermark (the flash gone) differs only in the lower-left
    // corner, where the icon and its label stand, and there it does differ.
    h->advance(0.6);
    const eng::Vec2 corner = editor->cardBackground->getPosition() - size.centre();
    eng::Affine view;
    view.tx = -corner.x;
    view.ty = -corner.y;
    const eng::Image plain = eng::renderNode(*editor, card->width, card->height, view);
    int inCorner = 0, elsewhere = 0;
    for (int y = 0; y < card->height; ++y)
        for (int x = 0; x < card->width; ++x) {
            const eng::Color4B a = card->at(x, y), b = plain.at(x, y);
            const int d = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            if (d < 24) continue;
            (x < 200 && y > card->height - 70 ? inCorner : elsewhere)++;
        }
    EXPECT_GT(inCorner, 300);
    EXPECT_EQ(elsewhere, 0);
    fs::copy_file(data / cardName(1), support::shotPath("saved-card"), fs::copy_options::overwrite_existing);
}

// Earlier cards of the same greeting and day, in the game's folder or the family's: the new card
// takes the next free name in each, and the child reads the name it has in the family's folder.
TEST_F(EditorTest, AnExistingCardIsNeverReplaced) {
    fs::create_directories(pictures / "Kelvara");
    {
        std::ofstream(data / cardName(1)) << "an earlier card";
        std::ofstream(data / cardName(2)) << "another one";
        std::ofstream(pictures / "Kelvara" / cardName(3)) << "one from another copy of the game";
    }
    save();
    EXPECT_TRUE(fs::exists(data / cardName(3)));
    std::ifstream earlier(data / cardName(1));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "an earlier card");
    std::ifstream other(pictures / "Kelvara" / cardName(3));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(other), {}), "one from another copy of the game");
    const std::string copied = card_store::lastSaved();
    EXPECT_NE(copied, cardName(3));
    EXPECT_TRUE(fs::exists(pictures / "Kelvara" / copied));
    EXPECT_NE(editor->noticeLabel->getString().find(copied), std::string::npos);
    save();
    EXPECT_TRUE(fs::exists(data / cardName(4)));
    EXPECT_TRUE(fs::exists(pictures / "Kelvara" / cardName(4)));
}

// The counter lives in the records alone: a child picked on the parents' page (another prefix) or
// a record restored is what the next card counts from.
TEST_F(EditorTest, TheCounterIsTheRecordsOwn) {
    eng::Records::instance().setIntegerForKey("photoCounter", 7);
    save();
    EXPECT_EQ(storedCounter(), 8);
    eng::Records::instance().setIntegerForKey("photoCounter", 2);
    save();
    EXPECT_EQ(storedCounter(), 3);
}

TEST_F(EditorTest, ASaveThatCannotBeWrittenAsksNoCopyAndTheNumberIsUsedUp) {
    std::ofstream(root / "blocker") << "a file where the folder should be";
    eng::Files::setWritablePath((root / "blocker" / "data").string());
    save();
    EXPECT_EQ(storedCounter(), 2);
    const auto methods = traced("host", "method");
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "copyFileToSD"), 0);
    EXPECT_FALSE(fs::exists(pictures / "Kelvara"));
    expectToldNotSaved(editor, *h, GlobalVar::language);
}

TEST_F(EditorTest, ACardThatDoesNotFitOnTheDiskIsNotKeptNorCopiedAndTheChildIsTold) {
    for (int language : {0, 1}) {
        GlobalVar::language = static_cast<Language>(language);
        editor = start<Editor>();
        h->clearTrace();
        const fs::path card = data / cardName(1);
        {
            support::FullDisk full(20 * 1024);  // less than any card's picture
            save();
        }
        EXPECT_FALSE(fs::exists(card)) << "no empty or cut-off card is kept";
        for (const auto& entry : fs::directory_iterator(data))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
        const auto methods = traced("host", "method");
        EXPECT_EQ(std::count(methods.begin(), methods.end(), "copyFileToSD"), 0) << "nothing handed on";
        expectToldNotSaved(editor, *h, GlobalVar::language);
        h->advance(0.3);
        shot(std::string("editor-not-saved-") + (language ? "en" : "id"));
        h->advance(Editor::kNoticeSeconds + 1);
        EXPECT_FALSE(editor->noticeLabel->isVisible()) << "the message goes by itself";
    }
}

// The family finds cards in the pictures folder: when it cannot be made or written (here a file
// stands where the folder should be, which holds whoever runs the test), the card is not counted
// as saved and the child is told, as for a card that could not be written at all.
TEST_F(EditorTest, ACardThePicturesFolderCannotTakeIsToldAndNotCounted) {
    fs::create_directories(pictures);
    std::ofstream(pictures / "Kelvara") << "a file where the folder should be";
    save();
    const auto methods = traced("host", "method");
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "copyFileToSD"), 1) << "the copy was asked for";
    expectToldNotSaved(editor, *h, GlobalVar::language);
    EXPECT_EQ(eng::Records::instance().getIntegerForKey("cardsSaved", -1), 0) << "not counted as saved";
    // Once the folder can be made again, the next card is copied and counted.
    fs::remove(pictures / "Kelvara");
    h->advance(Editor::kNoticeSeconds + 1);
    save();
    EXPECT_TRUE(fs::exists(pictures / "Kelvara" / cardName(2)));
    EXPECT_EQ(eng::Records::instance().getIntegerForKey("cardsSaved", 0), 1);
}

TEST_F(EditorTest, BackReturnsToTheChooser) {
    h->key(eng::KEY_BACK);
    h->key(eng::KEY_BACK);
    EXPECT_EQ(scenesAsked(), std::vector<std::string>{"ScenePilihKartuLebaran@0.15"});
    EXPECT_EQ(touchSounds(), 1);
}

TEST_F(EditorTest, EachLanguageHasItsTitlesAndNothingIsMissing) {
    struct Case {
        int language;
        const char* background;
        const char* colour;
    };
    for (Case c :
         {Case{0, "SceneEditKartuLebaran/TitlePilihLatar.png", "SceneEditKartuLebaran/TitlePilihWarna.png"},
          Case{1, "SceneEditKartuLebaran/EN_TitlePilihLatar.png",
               "SceneEditKartuLebaran/EN_TitlePilihWarna.png"}}) {
        GlobalVar::language = static_cast<Language>(c.language);
        CustomVar::CURRENT_KARTU = 14;
        open(1366, 768);
        editor = start<Editor>();
        EXPECT_EQ(editor->backgroundTitle->frameName(), c.background);
        EXPECT_EQ(editor->colourTitle->frameName(), c.colour);
        EXPECT_EQ(editor->lettering->frameName(), "SceneEditKartuLebaran/Arab15.png");
        shot(std::string("editor-") + (c.language ? "en" : "id"));
    }
    EXPECT_TRUE(missingAssets().empty()) << missingAssets().front();
}

}  // namespace
