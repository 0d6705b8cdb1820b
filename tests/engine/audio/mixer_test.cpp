/*
 * Checks the audio mixer by pulling blocks of interleaved stereo samples from it and comparing
 * them with values worked out beforehand, with no audio device open. One group plays sounds built
 * in memory on numbered channels, which have to be allocated before anything can play on them. The
 * other writes Ogg files into a scratch folder, then decodes them whole or streams them as the
 * music track. Playback moves on by the frames a test asks for, so a test can stop at an exact
 * frame and look at the state there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "eng/audio/Mixer.h"
#include "eng/core/MemoryUse.h"
#include "support/OggWriter.h"
#include "support/ScratchDir.h"

using namespace eng;

namespace {

// A sound of `frames` stereo frames, every left sample `left` and every right one `right`.
std::shared_ptr<const Pcm> flat(size_t frames, int16_t left, int16_t right) {
    auto pcm = std::make_shared<Pcm>();
    for (size_t i = 0; i < frames; ++i) {
        pcm->samples.push_back(left);
        pcm->samples.push_back(right);
    }
    return pcm;
}

// The mixer is asked as the device would ask, without a device.
std::vector<int16_t> mixFrames(Mixer& mixer, int frames) {
    // Filled with 12345 rather than zero, so samples that the mixer failed to write could not pass
    // for silence.
    std::vector<int16_t> out(size_t(frames) * 2, 12345);
    mixer.mix(out.data(), frames);
    return out;
}

// Expected output for a source of 1000 on the left and -1000 on the right; the opposite signs make
// swapped sides show.
struct SideCase {
    const char* what;
    float gain, pan;
    int16_t left, right;
};

class MixerSides : public ::testing::TestWithParam<SideCase> {};

TEST_P(MixerSides, GainAndPanSetEachSide) {
    const auto& c = GetParam();
    Mixer mixer;
    mixer.allocateChannels(1);
    mixer.play(0, flat(4, 1000, -1000), false, c.gain, c.pan);
    auto out = mixFrames(mixer, 1);
    EXPECT_EQ(out[0], c.left) << c.what;
    EXPECT_EQ(out[1], c.right) << c.what;
}

// Pan lowers only the side it moves away from: at 1 the left falls to 0 and the right stays at
// -1000, and at -0.5 the right becomes -1000 * 0.5 = -500. A gain of 3 gives the same output as 1.
INSTANTIATE_TEST_SUITE_P(
    Mixer, MixerSides,
    ::testing::Values(SideCase{"centre", 1, 0, 1000, -1000}, SideCase{"half gain", 0.5f, 0, 500, -500},
                      SideCase{"hard right", 1, 1, 0, -1000}, SideCase{"half left", 1, -0.5f, 1000, -500},
                      SideCase{"gain past full is full", 3, 0, 1000, -1000}, SideCase{"silent", 0, 0, 0, 0}));

TEST(Mixer, ChannelsAddUpAndClipInsteadOfWrapping) {
    Mixer mixer;
    mixer.allocateChannels(3);
    // Two channels of 20000 add up to 40000, past the 16-bit limit of 32767; a plain wrap would
    // give -25536 instead.
    mixer.play(0, flat(8, 20000, -20000), false, 1, 0);
    mixer.play(1, flat(8, 20000, -20000), false, 1, 0);
    auto loud = mixFrames(mixer, 1);
    EXPECT_EQ(loud[0], 32767);
    EXPECT_EQ(loud[1], -32768);
    // With channel 1 gone the sum is 20000 - 5000 = 15000, so a halted channel adds nothing and
    // opposite signs cancel.
    mixer.halt(1);
    mixer.play(2, flat(8, -5000, 5000), false, 1, 0);
    auto sum = mixFrames(mixer, 1);
    EXPECT_EQ(sum[0], 15000);
    EXPECT_EQ(sum[1], -15000);
}

TEST(Mixer, ASoundPlayedOnceEndsAtItsLastFrameAndALoopWraps) {
    Mixer mixer;
    mixer.allocateChannels(2);
    mixer.play(0, flat(3, 100, 100), false, 1, 0);
    mixer.play(1, flat(3, 10, 10), true, 1, 0);
    // The block is exactly as long as both sounds, so the one played once must be found finished
    // within this same call.
    auto out = mixFrames(mixer, 3);
    for (int f = 0; f < 3; ++f) EXPECT_EQ(out[size_t(f) * 2], 110) << f;
    EXPECT_FALSE(mixer.playing(0)) << "ended on its last frame, not a buffer later";
    EXPECT_TRUE(mixer.playing(1));
    // Four frames out of a three-frame loop put the wrap inside the block; a gap there would show
    // as a 0 among the 10s.
    out = mixFrames(mixer, 4);
    for (int f = 0; f < 4; ++f) EXPECT_EQ(out[size_t(f) * 2], 10) << f;
}

TEST(Mixer, APausedChannelKeepsItsPlaceAndAHaltedOneIsFree) {
    auto ramp = std::make_shared<Pcm>();
    // Frame n holds the value n on both sides, so a mixed sample tells which frame it came from.
    for (int16_t i = 1; i <= 6; ++i) ramp->samples.insert(ramp->samples.end(), {i, i});
    Mixer mixer;
    mixer.allocateChannels(1);
    mixer.play(0, ramp, false, 1, 0);
    // Index 2 is the left sample of the second frame; two frames are now used up and the third is
    // next.
    EXPECT_EQ(mixFrames(mixer, 2)[2], 2);
    mixer.pause(0);
    EXPECT_TRUE(mixer.playing(0)) << "a paused channel is still taken";
    EXPECT_EQ(mixFrames(mixer, 2)[0], 0);
    mixer.resume(0);
    // Reads 3, not 5: the two silent frames mixed during the pause did not move the sound on.
    EXPECT_EQ(mixFrames(mixer, 1)[0], 3);
    mixer.halt(0);
    EXPECT_FALSE(mixer.playing(0));
    EXPECT_EQ(mixFrames(mixer, 1)[0], 0);
}

TEST(Mixer, ChannelsOutOfRangeAreIgnoredAndGrowingKeepsWhatPlays) {
    Mixer mixer;
    EXPECT_EQ(mixer.allocateChannels(2), 2);
    mixer.play(1, flat(100, 7, 7), false, 1, 0);
    // Neither 5 nor -1 exists while two channels are allocated. Both sounds are loud, so one
    // landing on a real channel would spoil the final check for 7.
    mixer.play(5, flat(100, 1000, 1000), false, 1, 0);
    mixer.play(-1, flat(100, 1000, 1000), false, 1, 0);
    EXPECT_FALSE(mixer.playing(5));
    EXPECT_EQ(mixer.allocateChannels(1), 2) << "never shrinks";
    EXPECT_EQ(mixer.allocateChannels(8), 8);
    EXPECT_TRUE(mixer.playing(1));
    EXPECT_EQ(mixFrames(mixer, 1)[0], 7);
}

class MixerFiles : public ::testing::Test {
protected:
    // The fixture is built anew for each test, so files of the same name in different tests do not
    // meet.
    support::ScratchDir dir{"mixer"};
    std::string path(const char* name) const { return dir.path + "/" + name; }
};

TEST_F(MixerFiles, AnyRateAndLayoutDecodesToTheMixersStereo) {
    struct Case {
        const char* name;
        double seconds;
        int rate, channels;
    };
    for (const Case& c : {Case{"mono22.ogg", 0.5, 22050, 1}, Case{"stereo44.ogg", 0.25, 44100, 2},
                          Case{"mono48.ogg", 0.3, 48000, 1}}) {
        ASSERT_TRUE(support::writeToneOgg(path(c.name), c.seconds, c.rate, c.channels));
        // Taken before decoding, so the checks compare differences and do not depend on what else
        // is already counted.
        const auto counted = eng::memory::bytes(eng::memory::Kind::Sounds);
        auto pcm = decodeOggForMixer(path(c.name));
        ASSERT_TRUE(pcm) << c.name;
        EXPECT_EQ(eng::memory::bytes(eng::memory::Kind::Sounds), counted + std::int64_t(pcm->bytes()))
            << "decoded sounds are counted while held";
        // The length is expected in the mixer's frames, not the file's: 0.5 s at 22050 Hz has
        // 11025 frames in the file but must come out as half of kFrequency. The margin is a
        // hundredth of a second.
        EXPECT_NEAR(static_cast<double>(pcm->frames()), c.seconds * Mixer::kFrequency,
                    0.01 * Mixer::kFrequency)
            << c.name;
        // A mono source must reach both sides alike; every 997th frame is compared.
        if (c.channels == 1) {
            for (size_t f = 0; f < pcm->frames(); f += 997)
                ASSERT_EQ(pcm->samples[f * 2], pcm->samples[f * 2 + 1]) << c.name << " frame " << f;
        }
        // Letting the sound go must bring the count back to where it was before decoding.
        pcm.reset();
        EXPECT_EQ(eng::memory::bytes(eng::memory::Kind::Sounds), counted);
    }
}

TEST_F(MixerFiles, WhatIsNotOggVorbisIsRefusedWithoutTouchingTheTrack) {
    ASSERT_TRUE(support::writeToneOgg(path("tone.ogg"), 1.0));
    std::ofstream(path("noise.ogg")) << "OggS but not really, then nothing";
    std::ofstream(path("empty.ogg"));
    // Three kinds of refusal: a file that has only the first letters of an Ogg page, one with no
    // bytes, and one that does not exist.
    for (const char* name : {"noise.ogg", "empty.ogg", "missing.ogg"}) {
        EXPECT_FALSE(decodeOggForMixer(path(name))) << name;
        Mixer mixer;
        std::string why;
        // A good track is started first, so the last check shows that a refused file also ends the
        // track that was playing.
        ASSERT_TRUE(mixer.playMusic(path("tone.ogg"), true, why));
        EXPECT_FALSE(mixer.playMusic(path(name), true, why)) << name;
        EXPECT_FALSE(why.empty()) << name;
        EXPECT_FALSE(mixer.musicPlaying()) << name << ": a failed track leaves no music on";
    }
}

// A file damaged after its headers (cut short, or its middle overwritten) plays what survives and then
// ends: neither the decoder nor the device's thread keeps reading it forever.
TEST_F(MixerFiles, ADamagedFilePlaysWhatSurvivesAndEnds) {
    const double seconds = 20;  // long enough to take several pages after the headers
    ASSERT_TRUE(support::writeToneOgg(path("tone.ogg"), seconds));
    std::string whole;
    {
        std::ifstream in(path("tone.ogg"), std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(whole.size(), 3000u);
    std::string garbled = whole;
    // Only the stretch from a half to three fifths of the file is overwritten, so the headers and
    // the first half stay readable and sound follows the damage too.
    for (size_t i = garbled.size() / 2; i < garbled.size() * 3 / 5; ++i)
        garbled[i] = static_cast<char>(i * 131);
    const std::pair<const char*, std::string> damaged[] = {{"cut.ogg", whole.substr(0, whole.size() * 3 / 5)},
                                                           {"garbled.ogg", garbled}};
    for (const auto& [name, bytes] : damaged) {
        std::ofstream(path(name), std::ios::binary) << bytes;
        auto pcm = decodeOggForMixer(path(name));
        ASSERT_TRUE(pcm) << name;
        EXPECT_GT(pcm->frames(), size_t(Mixer::kFrequency)) << name << ": what comes before the damage plays";
        EXPECT_LT(pcm->frames(), size_t(seconds * Mixer::kFrequency)) << name << ": and not the whole tone";
        Mixer mixer;
        std::string why;
        ASSERT_TRUE(mixer.playMusic(path(name), false, why)) << name << ": " << why;
        EXPECT_TRUE(mixer.musicPlaying()) << name;
        // The limit turns a track that never ends into a failed check instead of a hang. It allows
        // 2000 * 1024 = 2048000 frames, enough for 20 seconds at any rate up to 102400 frames a
        // second.
        for (int i = 0; i < 2000 && mixer.musicPlaying(); ++i) mixFrames(mixer, 1024);
        EXPECT_FALSE(mixer.musicPlaying()) << name << ": played once, it ends within its length";
    }
}

TEST_F(MixerFiles, TheTrackIsStreamedOnceOrRoundAndPausesInPlace) {
    ASSERT_TRUE(support::writeToneOgg(path("theme.ogg"), 0.5, 22050, 1));
    // The whole half-second track, counted in the mixer's frames.
    const int half = Mixer::kFrequency / 2;
    // The mean absolute sample value, which is 0 only when every sample is 0.
    auto energy = [](const std::vector<int16_t>& s) {
        double e = 0;
        for (int16_t v : s) e += std::abs(v);
        return e / static_cast<double>(s.size());
    };
    std::string why;
    {
        Mixer mixer;
        ASSERT_TRUE(mixer.playMusic(path("theme.ogg"), false, why)) << why;
        EXPECT_GT(energy(mixFrames(mixer, half / 2)), 1000);
        mixer.pauseMusic();
        EXPECT_EQ(energy(mixFrames(mixer, 4096)), 0);
        EXPECT_TRUE(mixer.musicPlaying());
        mixer.resumeMusic();
        mixFrames(mixer, half / 2 + 2048);  // the rest, and a little over
        EXPECT_FALSE(mixer.musicPlaying()) << "played once, it ends";
        EXPECT_EQ(energy(mixFrames(mixer, 1024)), 0);
    }
    {
        Mixer mixer;
        ASSERT_TRUE(mixer.playMusic(path("theme.ogg"), true, why)) << why;
        // Five rounds of a full track length each, so only a track that starts over can stay loud
        // to the end.
        for (int round = 0; round < 5; ++round) EXPECT_GT(energy(mixFrames(mixer, half)), 1000) << round;
        EXPECT_TRUE(mixer.musicPlaying());
        mixer.haltMusic();
        EXPECT_FALSE(mixer.musicPlaying());
    }
}

// The music's volume scales the track alone, the same on the next track, and never lets it
// pass full loudness.
TEST_F(MixerFiles, TheTracksGainScalesItAloneAndOutlastsTheTrack) {
    ASSERT_TRUE(support::writeToneOgg(path("theme.ogg"), 0.5, 22050, 1));
    // Each call uses a new mixer and a freshly started track, so the four results line up sample
    // by sample.
    auto first = [&](float gain) {
        Mixer mixer;
        std::string why;
        mixer.setMusicGain(gain);
        EXPECT_TRUE(mixer.playMusic(path("theme.ogg"), true, why)) << why;
        // A track started after the gain was set keeps it.
        EXPECT_TRUE(mixer.playMusic(path("theme.ogg"), true, why)) << why;
        return mixFrames(mixer, 4096);
    };
    const auto full = first(1), half = first(0.5f), none = first(0), over = first(3);
    ASSERT_EQ(full.size(), half.size());
    double peak = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        // Scaled samples are whole numbers, so rounding may move them by up to one.
        EXPECT_NEAR(half[i], full[i] * 0.5, 1.0) << i;
        EXPECT_EQ(none[i], 0) << i;
        EXPECT_EQ(over[i], full[i]) << "clamped to 1: " << i;
        peak = std::max(peak, std::abs(double(full[i])));
    }
    // Silence would pass all the comparisons above, so the track must be shown to be audible.
    EXPECT_GT(peak, 1000);
}

}  // namespace
