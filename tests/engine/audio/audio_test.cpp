/*
 * Plays effects and music through the engine singleton and checks handles, lengths, pausing, the
 * cache and the trace, on a silent backend and on a device under SDL's dummy driver. The tones are
 * written once for a suite, while the engine is started and shut down around each test. A file is
 * decoded by a worker, and its result reaches the engine only when the main-thread queue is
 * drained, so a test chooses when a sound becomes ready by calling settle(). Time moves through
 * pass(), which hides whether the clock is simulated or real. The last test stands outside the
 * fixture and does its own start and shutdown.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>

#include "eng/audio/AudioEngine.h"
#include "eng/core/Clock.h"
#include "eng/core/Files.h"
#include "eng/core/MainThread.h"
#include "eng/core/Trace.h"
#include "support/OggWriter.h"
#include "support/ScratchDir.h"

using namespace eng;

namespace {

// The test parameter. The same choice picks the engine's backend and the clock, since simulated
// time cannot move a real device along.
enum class Backend { Silent, Device };

// Tones of known lengths in a scratch asset root; the engine runs on the backend of the test.
// The silent backend runs on simulated time so lengths are exact; the device (SDL's dummy driver
// under ctest) runs on the wall clock.
class AudioTest : public ::testing::TestWithParam<Backend> {
protected:
    // Static because the tones serve a whole suite. SilentAudioTest inherits it, and its suite
    // runs the same setup again to fill it anew.
    static inline std::unique_ptr<support::ScratchDir> scratch;
    static inline std::string root;
    AudioEngine& audio = AudioEngine::instance();

    static void SetUpTestSuite() {
        // Never a real sound card, whatever the environment has.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        scratch = std::make_unique<support::ScratchDir>("audio");
        root = scratch->path;
        // Creates sfx on the way to voices_id, so both directories exist before the first tone is
        // written.
        std::filesystem::create_directories(root + "/sfx/voices_id");
        // The tests lean on these lengths: 0.25 s for touch, 1 s for theme, 0.5 s for true1 and 3
        // s for long. Changing one means checking the waits in the tests that play it.
        ASSERT_TRUE(support::writeToneOgg(root + "/sfx/touch.ogg", 0.25));
        ASSERT_TRUE(support::writeToneOgg(root + "/sfx/theme.ogg", 1.0, 22050, 2));
        ASSERT_TRUE(support::writeToneOgg(root + "/sfx/voices_id/true1.ogg", 0.5, 22050, 1, 660));
        ASSERT_TRUE(support::writeToneOgg(root + "/sfx/long.ogg", 3.0, 44100, 2));
    }
    static void TearDownTestSuite() { scratch.reset(); }

    // The clock is switched before the engine starts, so the engine never runs on the wrong kind
    // of time.
    void SetUp() override {
        Files::setAssetRoots({root});
        Clock::useSimulatedTime(silent());
        audio.init(silent());
        // init(false) can fall back to silence, which would make the Device run repeat the Silent
        // one unnoticed. Comparing the state reached stops the test here instead.
        ASSERT_EQ(audio.isSilent(), silent());
    }
    // The engine and the clock are shared by the whole process, so whatever a test may have
    // changed, such as the cache limit, is put back for the next one.
    void TearDown() override {
        audio.shutdown();
        audio.setCacheLimit(AudioEngine::kDefaultCacheLimit);
        Clock::useSimulatedTime(false);
    }

    bool silent() const { return GetParam() == Backend::Silent; }

    // Lets the worker finish and applies its results, as the next frame would.
    void settle() {
        // The wait comes first: draining earlier could miss a result that the worker has yet to
        // hand over.
        audio.waitForWorker();
        main_thread::drain();
    }
    // Time passes: simulated exactly, or slept on the device.
    void pass(double seconds) {
        if (silent())
            Clock::advance(seconds);
        else
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
    // Waits (up to a generous bound) until the effect has ended; false if it never does.
    bool endsWithin(unsigned id, double seconds) {
        // Steps of 0.01 s let a short sound return early. The bound counts the time asked for, so
        // a device run may take longer than `seconds`. The queue is not drained here, so a sound
        // still waiting for its data needs settle() before this call.
        for (double t = 0; t < seconds; t += 0.01) {
            if (!audio.isEffectPlaying(id)) return true;
            pass(0.01);
        }
        // The loop checks before each step, so the state after the last step still has to be read.
        return !audio.isEffectPlaying(id);
    }
};

// Gives the instances readable suffixes in place of gtest's default indices.
std::string name(const ::testing::TestParamInfo<Backend>& p) {
    return p.param == Backend::Silent ? "Silent" : "Device";
}

}  // namespace

TEST_P(AudioTest, HandlesAreFreshAndValidEvenBeforeTheSoundIsDecoded) {
    std::set<unsigned> seen;
    unsigned last = 0;
    for (int i = 0; i < 50; ++i) {
        unsigned id = audio.playEffect(i % 2 ? "sfx/touch.ogg" : "sfx/long.ogg");
        EXPECT_NE(id, AudioEngine::kInvalidId);
        // Ids must grow strictly, and the first must be above 0. Growth already rules out repeats;
        // the set below checks that separately.
        EXPECT_GT(id, last);
        last = id;
        EXPECT_TRUE(seen.insert(id).second);
    }
    // Not decoded yet: the handles still count as playing and can be stopped.
    unsigned early = audio.playEffect("sfx/theme.ogg", true);
    EXPECT_TRUE(audio.isEffectPlaying(early));
    audio.stopEffect(early);
    EXPECT_FALSE(audio.isEffectPlaying(early));
    settle();
    // Stopping drops only the effect; the decode it asked for still lands in the cache.
    EXPECT_TRUE(audio.isCached("sfx/theme.ogg"));
    EXPECT_FALSE(audio.isEffectPlaying(early)) << "a stopped effect must not start once decoded";
    audio.stopAllEffects();
    EXPECT_TRUE(audio.playingEffects().empty());
    // A finished effect's handle is not handed out again.
    EXPECT_GT(audio.playEffect("sfx/touch.ogg"), last);
}

TEST_P(AudioTest, NonLoopingEffectEndsAfterItsLengthAndLoopsGoOn) {
    audio.preloadEffect("sfx/touch.ogg");
    // With the data ready beforehand, both effects start at the call and the waits below measure
    // only playing time.
    settle();
    unsigned once = audio.playEffect("sfx/touch.ogg");
    unsigned loop = audio.playEffect("sfx/touch.ogg", true);
    // 0.15 s is inside the 0.25 s of the tone. The 3 s allowed afterwards leave room for a slow
    // device thread.
    pass(0.15);
    EXPECT_TRUE(audio.isEffectPlaying(once));
    EXPECT_TRUE(endsWithin(once, 3));
    // By now about 0.75 s have passed, three lengths of the tone, so the loop must have wrapped.
    pass(0.5);
    EXPECT_TRUE(audio.isEffectPlaying(loop));
    EXPECT_EQ(audio.playingEffects(), std::vector<unsigned>{loop});
    audio.stopEffect(loop);
    EXPECT_FALSE(audio.isEffectPlaying(loop));
}

TEST_P(AudioTest, EffectWaitingForItsDataStartsOnceDecoded) {
    unsigned id = audio.playEffect("sfx/voices_id/true1.ogg");
    // Even if the worker is already done, its result stays out of the cache until settle() drains
    // the queue.
    EXPECT_FALSE(audio.isCached("sfx/voices_id/true1.ogg"));
    settle();
    EXPECT_TRUE(audio.isCached("sfx/voices_id/true1.ogg"));
    EXPECT_TRUE(audio.isEffectPlaying(id));
    EXPECT_TRUE(endsWithin(id, 3));
}

TEST_P(AudioTest, MissingFileGivesAHandleAndSilence) {
    TraceRecorder trace;
    unsigned id = audio.playEffect("sfx/voices_en/none.ogg");
    EXPECT_NE(id, AudioEngine::kInvalidId);
    // No settle() is needed: a missing file played once counts as ended as soon as the call
    // returns.
    EXPECT_FALSE(audio.isEffectPlaying(id));
    unsigned loop = audio.playEffect("sfx/voices_en/none.ogg", true);
    EXPECT_TRUE(audio.isEffectPlaying(loop)) << "a loop of silence lasts until stopped, as any loop";
    audio.stopEffect(loop);
    auto ev = trace.events("effect");
    // Both plays are traced although the file is missing. The stop has an event name of its own
    // and does not count here.
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_NE(ev[0].find(R"("path":"sfx/voices_en/none.ogg","loop":false,"id":)" + std::to_string(id)),
              std::string::npos)
        << ev[0];
}

TEST_P(AudioTest, PausedEffectsKeepTheirPlaceAndResume) {
    audio.preloadEffect("sfx/touch.ogg");
    settle();
    unsigned id = audio.playEffect("sfx/touch.ogg");
    unsigned waiting = audio.playEffect("sfx/theme.ogg");  // paused before its data arrives
    pass(0.1);
    audio.pauseAllEffects();
    EXPECT_TRUE(audio.isEffectPaused(id));
    EXPECT_TRUE(audio.isEffectPaused(waiting));
    // 0.1 s played plus 0.6 s paused is well past the tone's 0.25 s, so the effect survives only
    // if paused time is left out.
    pass(0.6);
    // Delivers the data of the waiting effect during the pause; its arrival must not start the
    // effect.
    settle();
    EXPECT_TRUE(audio.isEffectPlaying(id)) << "paused time does not count";
    EXPECT_TRUE(audio.isEffectPaused(waiting));
    // An effect started while others are paused plays.
    unsigned fresh = audio.playEffect("sfx/touch.ogg", true);
    EXPECT_FALSE(audio.isEffectPaused(fresh));
    audio.resumeAllEffects();
    EXPECT_FALSE(audio.isEffectPaused(id));
    EXPECT_TRUE(endsWithin(id, 3));
    EXPECT_TRUE(endsWithin(waiting, 5));
}

TEST_P(AudioTest, ManySoundsAtOnceNeverDropOne) {
    audio.preloadEffect("sfx/long.ogg");
    audio.preloadEffect("sfx/touch.ogg");
    settle();
    std::vector<unsigned> ids;
    // Looping keeps the 0.25 s tone from ending before the check on a slow run; the other 60
    // effects have 3 s each.
    for (int i = 0; i < 5; ++i) ids.push_back(audio.playEffect("sfx/touch.ogg", true));
    for (int i = 0; i < 60; ++i) ids.push_back(audio.playEffect("sfx/long.ogg"));
    pass(0.05);
    for (unsigned id : ids) EXPECT_TRUE(audio.isEffectPlaying(id)) << id;
    // 5 loops and 60 long tones make 65 handles, and the engine must list exactly that many.
    EXPECT_EQ(audio.playingEffects().size(), ids.size());
    audio.stopAllEffects();
    EXPECT_TRUE(audio.playingEffects().empty());
}

TEST_P(AudioTest, CacheDropsTheLeastRecentlyUsedButNeverWhatPlays) {
    for (auto p : {"sfx/touch.ogg", "sfx/voices_id/true1.ogg", "sfx/theme.ogg"}) {
        audio.preloadEffect(p);
        // Settling after each preload fixes the order of insertion, which the worker might
        // otherwise blur.
        settle();
    }
    size_t all = audio.cacheBytes();
    ASSERT_GT(all, 0u);
    // Using touch makes true1 the oldest.
    unsigned id = audio.playEffect("sfx/touch.ogg", true);
    // One byte below the total forces an eviction, and dropping a single sound is enough to
    // satisfy it.
    audio.setCacheLimit(all - 1);
    EXPECT_FALSE(audio.isCached("sfx/voices_id/true1.ogg"));
    EXPECT_TRUE(audio.isCached("sfx/touch.ogg"));
    EXPECT_TRUE(audio.isCached("sfx/theme.ogg"));
    // With no room at all, only the playing sound stays.
    audio.setCacheLimit(0);
    EXPECT_TRUE(audio.isCached("sfx/touch.ogg"));
    EXPECT_FALSE(audio.isCached("sfx/theme.ogg"));
    EXPECT_TRUE(audio.isEffectPlaying(id));
    // Stopping makes touch evictable but is not expected to evict it; the trim comes with the next
    // insertion.
    audio.stopEffect(id);
    audio.playEffect("sfx/theme.ogg");  // any later insertion trims again
    settle();
    EXPECT_FALSE(audio.isCached("sfx/touch.ogg"));
}

TEST_P(AudioTest, UnloadStopsItsEffectsAndForgetsPendingDecodes) {
    audio.preloadEffect("sfx/touch.ogg");
    settle();
    // The three sounds are in different states: touch is decoded and playing, theme is playing but
    // undecoded, and long is only being preloaded. Unloading touch and long must leave theme
    // alone.
    unsigned a = audio.playEffect("sfx/touch.ogg", true);
    unsigned b = audio.playEffect("sfx/theme.ogg", true);
    audio.preloadEffect("sfx/long.ogg");
    audio.unloadEffect("sfx/touch.ogg");
    audio.unloadEffect("sfx/long.ogg");
    settle();
    EXPECT_FALSE(audio.isEffectPlaying(a));
    EXPECT_TRUE(audio.isEffectPlaying(b));
    EXPECT_FALSE(audio.isCached("sfx/touch.ogg"));
    EXPECT_FALSE(audio.isCached("sfx/long.ogg"))
        << "a decode finishing after the unload must not refill the cache";
    EXPECT_TRUE(audio.isCached("sfx/theme.ogg"));
}

TEST_P(AudioTest, MusicReplacesPausesAndStops) {
    TraceRecorder trace;
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("sfx/theme.ogg", true);
    // Music needs no settle(): the track counts as playing as soon as the call returns.
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("sfx/long.ogg", true);
    EXPECT_EQ(audio.currentMusicPath(), "sfx/long.ogg");
    audio.pauseBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "a paused track is still the current one";
    audio.resumeBackgroundMusic();
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentMusicPath(), "");
    audio.playBackgroundMusic("sfx/missing.ogg", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    auto ev = trace.events("music");
    // Replacing theme by long adds no stop event, and the failed play of the missing file is still
    // traced, which makes six.
    ASSERT_EQ(ev.size(), 6u);
    const char* expected[] = {
        R"("op":"play","path":"sfx/theme.ogg","loop":true)",
        R"("op":"play","path":"sfx/long.ogg","loop":true)",
        R"("op":"pause","path":"sfx/long.ogg","loop":true)",
        R"("op":"resume","path":"sfx/long.ogg","loop":true)",
        R"("op":"stop","path":"sfx/long.ogg","loop":true)",
        R"("op":"play","path":"sfx/missing.ogg","loop":true)",
    };
    for (size_t i = 0; i < ev.size(); ++i) EXPECT_NE(ev[i].find(expected[i]), std::string::npos) << ev[i];
}

TEST_P(AudioTest, TrackPlayedOnceEnds) {
    audio.playBackgroundMusic("sfx/touch.ogg", false);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // Music has no handle for endsWithin(), so the same polling is written out here, again with a
    // 3 s bound.
    for (double t = 0; t < 3 && audio.isBackgroundMusicPlaying(); t += 0.01) pass(0.01);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_P(AudioTest, EveryOperationIsTraced) {
    TraceRecorder trace;
    audio.preloadEffect("sfx/touch.ogg");
    unsigned id = audio.playEffect("sfx/touch.ogg", true);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopEffect(id);
    audio.stopAllEffects();
    audio.unloadEffect("sfx/touch.ogg");
    std::vector<std::string> got;
    // Cuts off the leading time, which differs between runs. The rest is compared whole, so an
    // extra event or field fails too.
    for (auto& l : trace.lines()) got.push_back(l.substr(l.find("\"ev\"")));
    std::vector<std::string> want = {
        R"("ev":"preload","path":"sfx/touch.ogg"})",
        R"("ev":"effect","path":"sfx/touch.ogg","loop":true,"id":)" + std::to_string(id) + "}",
        R"("ev":"effects_pause_all"})",
        R"("ev":"effects_resume_all"})",
        R"("ev":"effect_stop","id":)" + std::to_string(id) + "}",
        R"("ev":"effects_stop_all"})",
        R"("ev":"unload","path":"sfx/touch.ogg"})",
    };
    EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioTest, ::testing::Values(Backend::Silent, Backend::Device), name);

// On simulated time the silent backend's lengths are exact (the device keeps its own time).
class SilentAudioTest : public AudioTest {};

// Simulated time moves only in pass(), so settle() costs none: at 0.49 s the 0.5 s tone still
// plays, at 0.51 s it is over.
TEST_P(SilentAudioTest, EffectLastsExactlyTheLengthOfItsFile) {
    unsigned id = audio.playEffect("sfx/voices_id/true1.ogg");
    settle();
    pass(0.49);
    EXPECT_TRUE(audio.isEffectPlaying(id));
    pass(0.02);
    EXPECT_FALSE(audio.isEffectPlaying(id));
}

INSTANTIATE_TEST_SUITE_P(Audio, SilentAudioTest, ::testing::Values(Backend::Silent), name);

TEST(AudioDevice, NoDeviceFallsBackToSilenceWithTheSameBehaviour) {
    const char* before = getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer getenv returned. `before` is kept only to
    // tell an unset variable from an empty one.
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioEngine& audio = AudioEngine::instance();
    // A false result reports the lost device, yet the engine stays usable: handles are given out
    // and a loop lasts.
    EXPECT_FALSE(audio.init(false));
    EXPECT_TRUE(audio.isSilent());
    unsigned id = audio.playEffect("sfx/anything.ogg", true);
    EXPECT_TRUE(audio.isEffectPlaying(id));
    audio.shutdown();
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}
