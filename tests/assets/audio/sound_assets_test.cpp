// Checks the generated sound tree against what the screens play: every name is found the way the
// audio manager looks it up, every file is a real Ogg Vorbis recording, timed recordings end
// before the game starts the next one, and loops close without a click.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = KELVARA_TEST_ASSET_DIR;
const fs::path kSource = KELVARA_TEST_SOURCE_DIR;

struct OggInfo {
    int channels = 0;
    long rate = 0;
    double seconds = 0;
};

bool startsWithOggMagic(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    return in.gcount() == 4 && std::string(magic, 4) == "OggS";
}

std::optional<OggInfo> probe(const fs::path& p) {
    OggVorbis_File vf;
    if (ov_fopen(p.c_str(), &vf) != 0) return std::nullopt;
    OggInfo info;
    if (vorbis_info* vi = ov_info(&vf, -1)) {
        info.channels = vi->channels;
        info.rate = vi->rate;
    }
    info.seconds = ov_time_total(&vf, -1);
    ov_clear(&vf);
    return info;
}

// All samples of a mono file, as floats in -1..1.
std::vector<float> decode(const fs::path& p) {
    std::vector<float> out;
    OggVorbis_File vf;
    if (ov_fopen(p.c_str(), &vf) != 0) return out;
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n <= 0) break;
        out.insert(out.end(), pcm[0], pcm[0] + n);
    }
    ov_clear(&vf);
    return out;
}

// Where the audio manager finds a name such as "sfx/touch" in one language: the plain file when it
// exists, else the language's voice folder with the leading "sfx" dropped from the name.
fs::path resolveEffect(const std::string& name, const std::string& lang) {
    fs::path plain = kAssets / (name + ".ogg");
    if (fs::exists(plain)) return plain;
    return kAssets / ("sfx/voices_" + lang + name.substr(3) + ".ogg");
}

// A prompt, from the folder of the language the prompts speak.
fs::path resolvePrompt(const std::string& name, const std::string& lang) {
    return kAssets / ("sfx/voices_" + lang + "/" + name + ".ogg");
}

struct Expected {
    std::string kind;  // "effect" or "prompt"
    std::string name;
};

std::vector<Expected> expectedSounds() {
    std::vector<Expected> out;
    std::ifstream in(kSource / "tests/assets/audio/expected_sounds.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        Expected e;
        ls >> e.kind >> e.name;
        out.push_back(e);
    }
    return out;
}

// name -> shortest wait, from the table the generator fits the recordings to.
std::map<std::string, double> waits() {
    std::map<std::string, double> out;
    std::ifstream in(kSource / "assets/text/voice_waits.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string name;
        double wait = 0;
        ls >> name >> wait;
        auto it = out.find(name);
        out[name] = it == out.end() ? wait : std::min(it->second, wait);
    }
    return out;
}

// The files a name stands for in each language: a prompt's recordings, or what each language
// resolves an effect to.
std::vector<fs::path> filesFor(const std::string& name) {
    if (name.rfind("sfx/", 0) != 0) return {resolvePrompt(name, "id"), resolvePrompt(name, "en")};
    return {resolveEffect(name, "id"), resolveEffect(name, "en")};
}

}  // namespace

TEST(SoundAssets, EveryNamedSoundIsARealRecordingInBothLanguages) {
    auto expected = expectedSounds();
    ASSERT_GT(expected.size(), 150u) << "expected_sounds.txt was not read";
    for (const auto& e : expected) {
        ASSERT_TRUE(e.kind == "effect" || e.kind == "prompt") << e.kind;
        for (const auto& f : filesFor(e.name)) {
            SCOPED_TRACE(e.name + " -> " + f.string());
            ASSERT_TRUE(fs::exists(f));
            EXPECT_TRUE(startsWithOggMagic(f));
            auto info = probe(f);
            ASSERT_TRUE(info.has_value()) << "not Ogg Vorbis";
            EXPECT_EQ(info->channels, 1);
            EXPECT_TRUE(info->rate == 22050 || info->rate == 44100) << info->rate;
            EXPECT_GT(info->seconds, 0.05);
            EXPECT_GT(fs::file_size(f), 1000u);
        }
    }
}

TEST(SoundAssets, EveryVoiceLineIsRecordedInEveryLanguage) {
    // The prompts speak whichever language the parents choose, and the other recordings follow
    // the screen: each voice folder holds the same lines, and no prompt hides as a plain file.
    std::vector<std::string> inFolder[2];
    const char* folders[2] = {"voices_id", "voices_en"};
    for (int l = 0; l < 2; ++l) {
        for (const auto& entry : fs::directory_iterator(kAssets / "sfx" / folders[l]))
            inFolder[l].push_back(entry.path().filename().string());
        std::sort(inFolder[l].begin(), inFolder[l].end());
    }
    EXPECT_GT(inFolder[0].size(), 100u);
    EXPECT_EQ(inFolder[0], inFolder[1]);
    for (const auto& e : expectedSounds()) {
        if (e.kind != "prompt") continue;
        SCOPED_TRACE(e.name);
        EXPECT_FALSE(fs::exists(kAssets / ("sfx/" + e.name + ".ogg")));
        // Spoken by each language's own speaker, not copied.
        EXPECT_NE(fs::file_size(resolvePrompt(e.name, "id")), fs::file_size(resolvePrompt(e.name, "en")));
    }
}

TEST(SoundAssets, NoLanguageRecordingIsHiddenBehindAPlainFile) {
    // The plain file wins the lookup, so a voice under the same name would never be heard.
    for (const char* lang : {"voices_id", "voices_en"}) {
        for (const auto& entry : fs::directory_iterator(kAssets / "sfx" / lang)) {
            SCOPED_TRACE(entry.path().string());
            EXPECT_FALSE(fs::exists(kAssets / "sfx" / entry.path().filename()));
        }
    }
}

TEST(SoundAssets, NamesDifferingOnlyInCaseAreSeparateSounds) {
    auto lower = probe(kAssets / "sfx/bendabalik.ogg");
    auto upper = probe(kAssets / "sfx/bendaBalik.ogg");
    ASSERT_TRUE(lower && upper);
    EXPECT_NE(fs::file_size(kAssets / "sfx/bendabalik.ogg"), fs::file_size(kAssets / "sfx/bendaBalik.ogg"));
}

TEST(SoundAssets, EveryTimedRecordingEndsBeforeItsWait) {
    auto table = waits();
    // The recitation steps of all seven lessons carry waits; a short table means it was not read.
    ASSERT_GT(table.size(), 40u);
    for (const auto& [name, wait] : table) {
        for (const auto& f : filesFor(name)) {
            SCOPED_TRACE(name + " -> " + f.string());
            auto info = probe(f);
            ASSERT_TRUE(info.has_value());
            EXPECT_LT(info->seconds, wait);
        }
    }
}

TEST(SoundAssets, MusicRunsOnThroughItsSeamWithoutAGapOrAClick) {
    // A track is the second of two rounds: its end runs into its start as into the next round.
    for (const char* name : {"theme", "gameplay", "gameplaydoa", "bstakbir"}) {
        SCOPED_TRACE(name);
        fs::path f = kAssets / (std::string("sfx/") + name + ".ogg");
        auto info = probe(f);
        ASSERT_TRUE(info.has_value());
        std::vector<float> s = decode(f);
        ASSERT_GT(s.size(), 1000u);
        // Silence at the seam: below -50 dBFS from the end backwards and from the start on.
        const float quiet = std::pow(10.f, -50.f / 20);
        size_t silent = 0;
        while (silent < s.size() && std::fabs(s[s.size() - 1 - silent]) < quiet) ++silent;
        for (size_t i = 0; i < s.size() && std::fabs(s[i]) < quiet; ++i) ++silent;
        EXPECT_LT(double(silent) / info->rate, 0.03) << "a gap at every repeat";
        // The step over the seam is no larger than the steps inside the track.
        float largest = 0;
        for (size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), largest);
    }
}

TEST(SoundAssets, LoopedEffectsStartAndEndInSilence) {
    // The effects the games play looped: a seam that jumps clicks every round.
    const char* loops[] = {"sikat", "vacum", "conveyor", "jalan_sandal", "cring_panjang",
                           "alat1", "alat2", "alat3",    "alat4",        "alat5"};
    for (const char* name : loops) {
        SCOPED_TRACE(name);
        fs::path f = kAssets / (std::string("sfx/") + name + ".ogg");
        auto info = probe(f);
        ASSERT_TRUE(info.has_value());
        std::vector<float> s = decode(f);
        size_t edge = static_cast<size_t>(info->rate / 2000);  // 0.5 ms
        ASSERT_GT(s.size(), 100 * edge);
        auto peak = [](auto first, auto last) {
            float m = 0;
            for (auto it = first; it != last; ++it) m = std::max(m, std::fabs(*it));
            return m;
        };
        EXPECT_LT(peak(s.begin(), s.begin() + edge), 0.05f);
        EXPECT_LT(peak(s.end() - edge, s.end()), 0.05f);
        // And there is something in between (the background tunes sit well under the voices:
        // their peaks are near -20 dBFS).
        EXPECT_GT(peak(s.begin(), s.end()), 0.06f);
    }
}

TEST(SoundAssets, BandLoopsShareOneLength) {
    // Starting a musician restarts every playing loop together, so they only stay in step when
    // all five loops last the same time.
    auto first = probe(kAssets / "sfx/alat1.ogg");
    ASSERT_TRUE(first.has_value());
    for (int i = 2; i <= 5; ++i) {
        auto info = probe(kAssets / ("sfx/alat" + std::to_string(i) + ".ogg"));
        ASSERT_TRUE(info.has_value());
        EXPECT_NEAR(info->seconds, first->seconds, 0.002) << "alat" << i;
    }
}

TEST(SoundAssets, AllFiveBandLoopsTogetherStayBelowFullScale) {
    // The loops are started on one beat grid, so their hits line up; the mix must not clip.
    std::vector<float> sum;
    for (int i = 1; i <= 5; ++i) {
        std::vector<float> s = decode(kAssets / ("sfx/alat" + std::to_string(i) + ".ogg"));
        ASSERT_FALSE(s.empty());
        if (sum.size() < s.size()) sum.resize(s.size(), 0.0f);
        for (size_t k = 0; k < s.size(); ++k) sum[k] += s[k];
    }
    float peak = 0;
    for (float v : sum) peak = std::max(peak, std::fabs(v));
    EXPECT_LT(peak, 1.0f);
}

TEST(SoundAssets, BackgroundTracksSitUnderTheVoices) {
    auto rms = [](const fs::path& p) {
        std::vector<float> s = decode(p);
        double acc = 0;
        for (float v : s) acc += double(v) * v;
        return s.empty() ? 0.0 : std::sqrt(acc / s.size());
    };
    // Voices that play over the tracks: a game prompt, a recitation step, a praise.
    double quietestVoice = std::min({rms(kAssets / "sfx/voices_id/game1tag1.ogg"),
                                     rms(kAssets / "sfx/voices_id/niat_berpuasa1.ogg"),
                                     rms(kAssets / "sfx/voices_id/true2.ogg")});
    ASSERT_GT(quietestVoice, 0.0);
    for (const char* track : {"theme", "gameplay", "gameplaydoa", "bstakbir"}) {
        EXPECT_LT(rms(kAssets / (std::string("sfx/") + track + ".ogg")), quietestVoice * 0.7) << track;
    }
}
