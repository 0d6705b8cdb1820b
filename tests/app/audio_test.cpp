#include "AppFixture.h"
#include "app/audio/OrvikAudio.h"
#include "eng/core/Trace.h"

namespace {

class Audio : public AppFixture {
protected:
    std::string lastEffectLine() {
        auto lines = trace.events("effect");
        return lines.empty() ? std::string() : lines.back();
    }
    eng::TraceRecorder trace;
};

bool has(const std::string& line, const std::string& part) {
    return line.find(part) != std::string::npos;
}

}  // namespace

TEST_F(Audio, PlainNameWinsInBothLanguages) {
    addAsset("sfx/touch.ogg");
    for (int lang : {0, 1}) {
        GlobalVar::language = static_cast<Language>(lang);
        OrvikAudio::playEffect("sfx/touch", false);
        EXPECT_TRUE(has(lastEffectLine(), R"("path":"sfx/touch.ogg")")) << lastEffectLine();
    }
}

TEST_F(Audio, MissingNameFallsBackToTheLanguageFolder) {
    struct Case {
        int language;
        const char* name;
        const char* path;
    };
    const Case cases[] = {
        {1, "sfx/doa_zakat1", "sfx/voices_en/doa_zakat1.ogg"},
        {0, "sfx/doa_zakat1", "sfx/voices_id/doa_zakat1.ogg"},
        {0, "sfx/niat_berpuasa1", "sfx/voices_id/niat_berpuasa1.ogg"},
        {7, "sfx/doa_zakat1", "sfx/voices_id/doa_zakat1.ogg"},  // a language the table lacks is the first
    };
    for (const auto& c : cases) {
        GlobalVar::language = static_cast<Language>(c.language);
        const unsigned id = OrvikAudio::playEffect(c.name, false);
        EXPECT_NE(id, OrvikAudio::kNoHandle);  // played (silence) whether or not the file exists
        EXPECT_TRUE(has(lastEffectLine(), std::string("\"path\":\"") + c.path + "\"")) << lastEffectLine();
    }
}

TEST_F(Audio, EffectSwitchIsReadAtEveryCall) {
    eng::Records::instance().setBoolForKey("EFFECT", false);
    EXPECT_EQ(OrvikAudio::playEffect("sfx/touch", false), 0xFFFFFFFFu);
    EXPECT_EQ(CustomVar::playVoiceSFX("game5tag1"), 0xFFFFFFFFu);
    EXPECT_TRUE(trace.events("effect").empty());
    eng::Records::instance().setBoolForKey("EFFECT", true);
    addAsset("sfx/voices_id/true1.ogg");
    GlobalVar::language = Language::English;
    EXPECT_NE(CustomVar::playVoiceSFX("true1"), 0xFFFFFFFFu);
    // Prompts are the Indonesian recordings in both languages.
    EXPECT_TRUE(has(lastEffectLine(), R"("path":"sfx/voices_id/true1.ogg")")) << lastEffectLine();
}

TEST_F(Audio, ThemeRules) {
    for (const char* track : {"sfx/theme.ogg", "sfx/gameplay.ogg", "sfx/gameplaydoa.ogg"}) addAsset(track);
    auto& player = eng::AudioEngine::instance();
    OrvikAudio::playMainTheme();
    EXPECT_EQ(player.currentMusicPath(), "sfx/theme.ogg");
    OrvikAudio::playGameTheme();
    EXPECT_EQ(player.currentMusicPath(), "sfx/gameplay.ogg");
    OrvikAudio::playMainTheme();  // a game's track left playing stays
    EXPECT_EQ(player.currentMusicPath(), "sfx/gameplay.ogg");
    OrvikAudio::setMusicEnabled(false);
    OrvikAudio::stopBackgroundMusic();
    OrvikAudio::playMainTheme();
    OrvikAudio::playGameTheme();
    EXPECT_FALSE(player.isBackgroundMusicPlaying());
    OrvikAudio::playBackgroundMusic("sfx/gameplaydoa", true);  // callers check the switch themselves
    OrvikAudio::playGameTheme();                               // music off: the track is left alone
    EXPECT_EQ(player.currentMusicPath(), "sfx/gameplaydoa.ogg");
}
