#include <optional>
#include <string>
#include <utility>

#include "AppFixture.h"
#include "app/audio/OrvikAudio.h"
#include "app/audio/Voices.h"
#include "app/profiles/Profiles.h"
#include "eng/core/Trace.h"

namespace {

class Audio : public AppFixture {
protected:
    // Gives an empty text when nothing was played, so a path check then fails cleanly instead of
    // reading the end of an empty list.
    std::string lastEffectLine() {
        auto lines = trace.events("effect");
        return lines.empty() ? std::string() : lines.back();
    }
    eng::TraceRecorder trace;
};

// The parts searched for include the key and both quotes, so "sfx/touch.ogg" cannot match as the
// tail of a longer path.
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
    // As designed, prompts are the Indonesian recordings in both languages.
    EXPECT_TRUE(has(lastEffectLine(), R"("path":"sfx/voices_id/true1.ogg")")) << lastEffectLine();
}

TEST_F(Audio, ThePromptsSpeakTheLanguageTheParentsChose) {
    // What the prompts speak, by the setting in force, on an Indonesian and an English screen.
    struct Case {
        std::optional<int> stored, run;  // the parents' record, this run's option
        const char* onIndonesian;
        const char* onEnglish;
    } cases[] = {
        {std::nullopt, std::nullopt, "sfx/voices_id/true1.ogg", "sfx/voices_id/true1.ogg"},  // as designed
        {0, std::nullopt, "sfx/voices_id/true1.ogg", "sfx/voices_id/true1.ogg"},
        {1, std::nullopt, "sfx/voices_en/true1.ogg", "sfx/voices_en/true1.ogg"},
        {Voices::kFollow, std::nullopt, "sfx/voices_id/true1.ogg", "sfx/voices_en/true1.ogg"},
        {1, Voices::kFollow, "sfx/voices_id/true1.ogg", "sfx/voices_en/true1.ogg"},  // the option stands over
        {Voices::kFollow, 0, "sfx/voices_id/true1.ogg", "sfx/voices_id/true1.ogg"},
        {9, std::nullopt, "sfx/voices_id/true1.ogg", "sfx/voices_id/true1.ogg"},  // a language since removed
        {-7, std::nullopt, "sfx/voices_id/true1.ogg", "sfx/voices_id/true1.ogg"},
    };
    addAsset("sfx/voices_id/true1.ogg");
    addAsset("sfx/voices_en/true1.ogg");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored.value_or(100)) + " / " + std::to_string(c.run.value_or(100)));
        // Nothing stored (the first case, on the fixture's fresh records), or the parents' choice.
        if (c.stored) eng::Records::instance().setIntegerForKey(Voices::kRecordKey, *c.stored);
        Voices::forRun(c.run);
        for (auto [screen, path] :
             {std::pair{Language::Indonesian, c.onIndonesian}, {Language::English, c.onEnglish}}) {
            GlobalVar::language = screen;
            CustomVar::playVoiceSFX("true1");
            EXPECT_TRUE(has(lastEffectLine(), std::string("\"path\":\"") + path + "\"")) << lastEffectLine();
        }
    }
    // The parents choose on their page: stored, and over this run's option from then on.
    Voices::forRun(0);
    Voices::choose(Voices::kFollow);
    EXPECT_EQ(Voices::setting(), Voices::kFollow);
    EXPECT_EQ(eng::Records::instance().getIntegerForKey(Voices::kRecordKey, 0), Voices::kFollow);
    // The pictures and words that go with the prompts follow them.
    GlobalVar::language = Language::English;
    EXPECT_EQ(Voices::picture("SceneResult/Pintar.png"), "SceneResult/EN_Pintar.png");
    EXPECT_EQ(Voices::word("result.praise2"), "Amazing!");
    Voices::choose(0);
    EXPECT_EQ(Voices::picture("SceneResult/Pintar.png"), "SceneResult/Pintar.png");
    EXPECT_EQ(Voices::word("result.praise2"), "Luar Biasa!");
    Voices::forRun(std::nullopt);
}

TEST(VoicesNames, EachChoiceHasOneNameAndNothingElseReads) {
    struct Case {
        const char* name;
        std::optional<int> setting;
    } cases[] = {
        {"id", 0},
        {"en", 1},
        {"follow", Voices::kFollow},
        {"", std::nullopt},
        {"EN", std::nullopt},
        {"fr", std::nullopt},
        {"follow ", std::nullopt},
        {"1", std::nullopt},
        {"-1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Voices::parse(c.name), c.setting) << "'" << c.name << "'";
    // The switch steps through every choice once, and each reads back by its name.
    ASSERT_EQ(Voices::choiceCount(), 3);
    for (int i = 0; i < Voices::choiceCount(); ++i) {
        const int s = Voices::choice(i);
        EXPECT_EQ(Voices::indexOf(s), i);
        EXPECT_EQ(Voices::parse(Voices::name(s)), s);
    }
    EXPECT_EQ(Voices::names(), "id|en|follow");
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
