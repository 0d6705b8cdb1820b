#include "AppFixture.h"
#include "app/audio/OrvikAudio.h"
#include "app/profiles/Profiles.h"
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

// Each child's volumes reach the player: effects and voices as each sound's gain (a voice is what
// comes from a voice folder, whatever it was asked by), music as the track's gain at once; a child
// with none of their own has the set-up's; out-of-range values are brought into range.
TEST_F(Audio, EachChildsVolumesReachThePlayer) {
    auto& player = eng::AudioEngine::instance();
    for (const char* sound : {"sfx/touch.ogg", "sfx/voices_id/doa_zakat1.ogg", "sfx/voices_id/true1.ogg"})
        addAsset(sound);
    using V = OrvikAudio::Volume;
    OrvikAudio::setDefaultVolume(V::Music, 70);
    OrvikAudio::applyVolumes();
    EXPECT_FLOAT_EQ(player.musicVolume(), 0.7f) << "the set-up's default";
    OrvikAudio::setVolume(V::Music, 30);
    EXPECT_FLOAT_EQ(player.musicVolume(), 0.3f) << "at once, on the track playing";
    OrvikAudio::setVolume(V::Effects, 50);
    OrvikAudio::setVolume(V::Voices, 140);
    EXPECT_EQ(OrvikAudio::volume(V::Voices), 100);
    OrvikAudio::setVolume(V::Voices, 20);
    // Each gain read as its sound starts: the silent player forgets one that cannot be decoded.
    EXPECT_FLOAT_EQ(player.effectGain(OrvikAudio::playEffect("sfx/touch", false)), 0.5f);
    EXPECT_FLOAT_EQ(player.effectGain(OrvikAudio::playEffect("sfx/doa_zakat1", false)), 0.2f);
    EXPECT_FLOAT_EQ(player.effectGain(CustomVar::playVoiceSFX("true1")), 0.2f);

    // Another child starts from the set-up's volumes and keeps their own.
    const int second = Profiles::add("Budi", 2);
    ASSERT_TRUE(Profiles::pick(second));
    OrvikAudio::applyVolumes();
    EXPECT_FLOAT_EQ(player.musicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(player.effectGain(OrvikAudio::playEffect("sfx/touch", false)), 1.f);
    OrvikAudio::setVolume(V::Effects, 0);
    Profiles::pick(1);
    OrvikAudio::applyVolumes();
    EXPECT_FLOAT_EQ(player.musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(player.effectGain(OrvikAudio::playEffect("sfx/touch", false)), 0.5f);
    OrvikAudio::setDefaultVolume(V::Music, 100);
}
