// The words captions show: a line's from the table of words, a recitation's from the prayer
// texts, found by the path the player was given, and present for every voice the generator made.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/captions/Captions.h"
#include "app/captions/VoiceScripts.h"
#include "app/words/Words.h"
#include "eng/core/Files.h"

namespace {

// One usable step among broken neighbours: a step with no sound, a bare number where a step
// belongs and a string where a lesson belongs. Loading has to skip these and still succeed, so
// lesson 1 ends up with a single step.
constexpr const char* kPrayers = R"({"lessons": [{"number": 1, "title": {"id": "Niat", "en": "Intention"},
  "steps": [{"sound": "sfx/niat1", "latin": "Nawaitu", "meaning": {"id": "Aku berniat", "en": "I intend"}},
            {"latin": "no sound"}, 7]}, "junk"]})";

}  // namespace

TEST(VoiceScripts, FindWordsByEveryPathAVoiceIsPlayedUnder) {
    VoiceScripts s;
    ASSERT_TRUE(s.load(kPrayers));
    struct Case {
        const char* path;
        // Expected in English whichever folder the path names, since byPath finds the words and
        // the caller picks the language.
        const char* words;  // null: nothing found
    } cases[] = {
        {"sfx/voices_id/true1.ogg", "Clever!"},
        {"sfx/voices_en/true1.ogg", "Clever!"},
        {"sfx/voices_en/niat1.ogg", "Nawaitu"},
        {"sfx/voices_id/niat1.ogg", "Nawaitu"},
        {"sfx/cowok_hai.ogg", "Hi!"},
        {"sfx/touch.ogg", nullptr},
        {"sfx/voices_id/nobody.ogg", nullptr},  // a recording the table says nothing of
        {"sfx/voices_xx/true1.ogg", nullptr},   // no language's folder
        {"sfx/voices_id/true1", nullptr},       // not a sound file
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto found = s.byPath(c.path);
        if (!c.words) {
            EXPECT_FALSE(found) << c.path;
            continue;
        }
        ASSERT_TRUE(found) << c.path;
        // A recitation carries a step, whose latin text is the same in both languages; any other
        // voice has no step, and its line is looked up in the table of words.
        EXPECT_EQ(found.step ? found.step->latin : *Words::find(found.line, Language::English), c.words)
            << c.path;
    }
    const auto step = s.byPath("sfx/voices_en/niat1.ogg").step;
    EXPECT_EQ(step->meaning.in(Language::Indonesian), "Aku berniat");
    EXPECT_EQ(step->meaning.in(static_cast<Language>(7)), "Aku berniat")
        << "an unknown language reads as the first";
    EXPECT_EQ(step->lesson, 1);
    ASSERT_NE(s.lesson(1), nullptr);
    EXPECT_EQ(s.lesson(1)->title.in(Language::English), "Intention");
    EXPECT_EQ(s.lesson(1)->steps.size(), 1u);
    EXPECT_EQ(s.lesson(2), nullptr);
}

TEST(VoiceScripts, MalformedScriptsGiveNoWordsRatherThanWrongOnes) {
    // In turn: no text, cut-off JSON, an array at the top, lessons of the wrong type, and bytes
    // that are not UTF-8.
    for (auto prayers : {"", "{", "[]", R"({"lessons": 3})", "\xff\xfe"}) {
        VoiceScripts s;
        EXPECT_FALSE(s.load(prayers)) << prayers;
        EXPECT_FALSE(s.loaded());
    }
    VoiceScripts s;
    // About a million nested openings, 1 << 20 of them: a parser that recursed once per brace
    // without a depth limit could run out of stack here instead of returning false.
    const std::string huge(1 << 20, '{');
    EXPECT_FALSE(s.load(huge));
}

TEST(VoiceScripts, EveryGeneratedVoiceHasWordsInBothLanguages) {
    eng::Files::setAssetRoots({KELVARA_ASSET_DIR});
    int voices = 0;
    for (const char* folder : {"sfx/voices_id", "sfx/voices_en"}) {
        const std::filesystem::path dir = std::filesystem::path(KELVARA_ASSET_DIR) / folder;
        ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            // Rebuilt relative to the asset root, because captions are looked up by the path the
            // player is given, not by the place on disk.
            const std::string path = std::string(folder) + "/" + entry.path().filename().string();
            for (Language language : {Language::Indonesian, Language::English}) {
                const auto lines = Captions::linesFor(path, language);
                EXPECT_FALSE(lines.empty()) << path << " has no caption";
                // A recitation's first line is the prayer text itself, so it also needs a second
                // line with the meaning; other voices may leave that empty.
                EXPECT_TRUE(!lines.recitation || !lines.second.empty()) << path << " has no meaning";
            }
            ++voices;
        }
    }
    // Without this floor, empty folders would pass, as the loop would have nothing to check.
    EXPECT_GT(voices, 100);
}

TEST(VoiceScripts, ACaptionIsInTheLanguageOfTheRecordingHeard) {
    // The screen's language only decides for a sound that is in no language's folder.
    eng::Files::setAssetRoots({KELVARA_ASSET_DIR});
    // The first three rows set the screen against the folder, and the folder wins: an English
    // recording on an Indonesian screen still gives "Clever!", and the recitation's meaning comes
    // in English. The last two play one file outside both folders, where the screen decides
    // between "Hi!" and "Hai!".
    struct Case {
        const char* path;
        Language screen;
        const char* first;
        const char* second;
    } cases[] = {
        {"sfx/voices_id/true1.ogg", Language::English, "Pintar!", ""},
        {"sfx/voices_en/true1.ogg", Language::Indonesian, "Clever!", ""},
        {"sfx/voices_en/niat_berpuasa1.ogg", Language::Indonesian, "Nawaitu shauma ghadin 'an adaa-i",
         "I intend to fast tomorrow to fulfil"},
        {"sfx/cowok_hai.ogg", Language::English, "Hi!", ""},
        {"sfx/cowok_hai.ogg", Language::Indonesian, "Hai!", ""},
    };
    for (const auto& c : cases) {
        const auto lines = Captions::linesFor(c.path, c.screen);
        EXPECT_EQ(lines.first, c.first) << c.path;
        EXPECT_EQ(lines.second, c.second) << c.path;
    }
}
