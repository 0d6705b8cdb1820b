// Game 16 through the harness: the Hijri year of the greeting, the opening's timeline, the family's
// reactions to touches, and leaving, which is how the game gets done.

#include <algorithm>
#include <cmath>
#include <ctime>

#include "SceneFixture.h"
#include "eng/core/Random.h"
#include "eng/input/EventListener.h"
#include "eng/particles/ParticleSystem.h"
#include "eng/skeleton/SkeletonAnimation.h"
#include "eng/sprite/Sprite.h"
#include "eng/storage/Records.h"
#include "scenes/games/SceneBermain16.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// A plain TEST, since hijriYearOf is static and needs no screen. Each change of year is pinned by
// its last and first day, so a day count that is off by one fails one of the two rows.
TEST(Game16HijriYear, TabularCalendarAroundNewYearsAndLeapDays) {
    struct Row {
        int year, month, day;  // month 1 = January
        int hijri;
    };
    const Row rows[] = {
        {2024, 4, 10, 1445},
        // the last day of 1445 and the first of 1446
        {2024, 7, 7, 1445},
        {2024, 7, 8, 1446},
        {2025, 6, 26, 1446},
        {2025, 6, 27, 1447},
        {2000, 1, 1, 1420},
        {2023, 12, 31, 1445},
        {2024, 1, 1, 1445},
        // a new year just after February: in a leap year, and in a century year that is not one
        {2068, 3, 4, 1490},
        {2068, 3, 5, 1491},
        {2100, 3, 11, 1523},
        {2100, 3, 12, 1524},
    };
    // hijriYearOf counts months from 0, as std::tm does, hence the - 1: April goes in as 3.
    for (const Row& r : rows)
        EXPECT_EQ(SceneBermain16::hijriYearOf(r.year, r.month - 1, r.day), r.hijri)
            << r.year << "-" << r.month << "-" << r.day;
}

class Game16 : public SceneFixture {
protected:
    void SetUp() override {
        eng::seedRandom(16);
        launch(&SceneBermain16::scene);
    }

    SceneBermain16* game() const { return layer<SceneBermain16>(); }
    eng::SkeletonAnimation* member(const char* name) const {
        // Null when the name is missing or belongs to another kind of node. Callers use the result
        // unchecked, so the names must match those in the scene.
        return dynamic_cast<eng::SkeletonAnimation*>(h().find(name));
    }
    // A point inside the member's box and outside the boxes of those tested before it.
    eng::Vec2 on(const char* name) const {
        // The order in which the scene offers a touch to the members. If the scene's order changes
        // this list must follow, or a chosen point may belong to someone else.
        const char* order[] = {"adik", "kakak", "ibu", "ayah"};
        const eng::Rect box = member(name)->getBoundingBox();
        // The middle is tried first, then points to either side at the same height. "adik" has
        // nobody before it and gets the middle at once; "ayah" has to avoid three boxes.
        for (float fx : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
            const eng::Vec2 p{box.minX() + box.size.width * fx, box.midY()};
            bool shadowed = false;
            for (const char* other : order) {
                if (std::string(other) == name) break;
                shadowed = shadowed || member(other)->getBoundingBox().containsPoint(p);
            }
            if (!shadowed) return p;
        }
        // ADD_FAILURE records the failure without leaving the function, so a point still has to be
        // returned.
        ADD_FAILURE() << name << " is hidden behind the others";
        return {box.midX(), box.midY()};
    }
    void touch(eng::Vec2 p) { h().tap(p.x, p.y); }
    bool left() const {
        // After clearTrace the list is empty, which counts as still being on this screen.
        const auto asked = scenes();
        return !asked.empty() && asked.back() != "SceneBermain16";
    }
};

TEST_F(Game16, TheGreetingShowsTodaysHijriYear) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The expected year comes from the function itself, so this test shows that the screen passes
    // it today's local date; the table above checks the calculation. tm_year counts from 1900, and
    // tm_mon already starts at 0.
    const int year = SceneBermain16::hijriYearOf(local.tm_year + 1900, local.tm_mon, local.tm_mday);
    EXPECT_EQ(game()->greeting()->getString(),
              "Selamat Hari Raya Idul Fitri " + std::to_string(year) + " Hijriah");
    EXPECT_EQ(game()->greeting()->getFontFile(), "fonts/Hobo Std.ttf");
}

TEST_F(Game16, OpeningTimelineFromTheTakbirToTheGlitterRain) {
    auto music = lines("music");
    ASSERT_FALSE(music.empty());
    EXPECT_EQ(music.back().str("path"), "sfx/bstakbir.ogg");
    EXPECT_TRUE(music.back().doc["loop"].GetBool());
    const auto quest = lines("effect");
    ASSERT_FALSE(quest.empty());
    EXPECT_EQ(quest.front().str("path"), "sfx/voices_id/game16tag.ogg");
    // Kept to show that the stop at 6 s hits this very voice and no other sound.
    const int64_t questId = quest.front().doc["id"].GetInt64();

    // The greeting drops 60 into place while it fades in, over 2 s.
    eng::Label* label = game()->greeting();
    // Fading in over 2 s adds about 2 of 255 per frame, so a limit of 5 allows for two frames
    // already run.
    EXPECT_LE(label->getOpacity(), 5) << "transparent at first";
    EXPECT_NEAR(label->getPositionY(), 147 + 60, 1);
    h().advance(2.05);
    EXPECT_EQ(label->getOpacity(), 255);
    EXPECT_FLOAT_EQ(label->getPositionY(), 147);

    // The second voice cuts the first off at 6 s.
    h().advance(6.0 - 2.05 - 0.1);
    EXPECT_EQ(count("sfx/voices_id/game16tagadd.ogg"), 0);
    h().advance(0.15);
    EXPECT_EQ(count("sfx/voices_id/game16tagadd.ogg"), 1);
    const auto stops = lines("effect_stop");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].doc["id"].GetInt64(), questId);
    EXPECT_EQ(game()->questVoice, OrvikAudio::kNoHandle);

    // The second line grows in from 6.5 s and has settled by 8.25 s.
    auto* text2 = h().find("text2");
    ASSERT_NE(text2, nullptr);
    EXPECT_FLOAT_EQ(text2->getScale(), 0);
    h().advance(1.5);  // 7.55 s: growing past 1
    EXPECT_GT(text2->getScale(), 1.0f);
    // Now at 8.35 s. The growth overshoots and comes back, so the scale is read once above 1 and
    // once at rest.
    h().advance(0.8);
    EXPECT_FLOAT_EQ(text2->getScale(), 1);

    // Fireworks at 9 s, the endless glitter rain with its looping sound at 10 s.
    EXPECT_EQ(h().find("fireworks"), nullptr);
    h().advance(9.05 - 8.35);
    EXPECT_EQ(count("sfx/change2.ogg"), 1);
    auto* fireworks = dynamic_cast<eng::ParticleFireworks*>(h().find("fireworks"));
    ASSERT_NE(fireworks, nullptr);
    EXPECT_EQ(fireworks->getTextureFile(), "particle/PartikelKilapBermain16.png");
    EXPECT_EQ(h().find("glitter"), nullptr);
    h().advance(1.0);
    auto* glitter = dynamic_cast<eng::ParticleRain*>(h().find("glitter"));
    ASSERT_NE(glitter, nullptr);
    EXPECT_EQ(glitter->getDuration(), eng::ParticleSystem::kDurationInfinity);
    EXPECT_EQ(glitter->getTotalParticles(), 1000);
    auto loops = lines("effect");
    // Voices and sounds share the effect lines, so the loop is looked up by its path and not by
    // its place in the list.
    auto ring = std::find_if(loops.begin(), loops.end(),
                             [](const TraceLine& l) { return l.str("path") == "sfx/cring_panjang.ogg"; });
    ASSERT_NE(ring, loops.end());
    EXPECT_TRUE(ring->doc["loop"].GetBool());
    // Reaches 12.05 s, three seconds after the fireworks began.
    h().advance(2);
    EXPECT_EQ(h().find("fireworks"), nullptr) << "the burst removes itself when it is over";
    EXPECT_FALSE(left()) << "nothing ends this screen but leaving";
}

TEST_F(Game16, TheSunTurnsAtOneSpeedHoweverLongTheScreenStays) {
    eng::Node* rays = h().find("sunRays");
    ASSERT_NE(rays, nullptr);
    for (double at : {1.25, 11.25}) {  // before and after the glitter starts
        // advance takes a span, so the moment is converted using the clock. It must still lie
        // ahead: the first round ends at 2.5 s, well before 11.25.
        h().advance(at - h().time());
        const float before = rays->getRotation();
        h().advance(1.25);
        // The 720 keeps the difference positive when the angle has wrapped: from 300 to 30 gives
        // 450, and 450 mod 360 is 90. Turning the other way would give 270 and fail.
        EXPECT_NEAR(std::fmod(rays->getRotation() - before + 720, 360.0), 90, 1)
            << "a quarter turn in 1.25 s";
    }
}

TEST_F(Game16, EachMemberSpeaksAndJumpsOnceASecond) {
    // Touches are ignored during the first second.
    h().advance(1.1);
    struct Row {
        const char* name;
        const char* sound;
        float restY;
        bool up;  // the children hop up; the parents dip
    };
    const Row rows[] = {
        {"adik", "sfx/voices_id/senang2.ogg", 302, true},
        {"kakak", "sfx/voices_id/kakak16.ogg", 300, true},
        {"ibu", "sfx/voices_id/ibu16.ogg", 343, false},
        {"ayah", "sfx/voices_id/ayah16.ogg", 330, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        h().clearTrace();
        eng::SkeletonAnimation* m = member(r.name);
        // Measured while the member is at rest and used for all three touches, so the jump does
        // not shift the target.
        const eng::Vec2 p = on(r.name);
        touch(p);
        EXPECT_EQ(count(r.sound), 1);
        h().advance(0.2);
        if (r.up) {
            EXPECT_GT(m->getPositionY(), r.restY + 5);
        } else {
            EXPECT_LT(m->getPositionY(), r.restY - 2);
        }
        touch(p);
        EXPECT_EQ(count(r.sound), 1) << "not again within the second";
        // Together with the 0.2 s before, this passes the second in which the member stays busy.
        h().advance(0.85);
        EXPECT_FLOAT_EQ(m->getPositionY(), r.restY);
        touch(p);
        EXPECT_EQ(count(r.sound), 2) << "ready again after a second";
        // The third touch has made the member busy again, and the second may have reached someone
        // behind it. The wait frees them before the next row.
        h().advance(1.1);
    }
}

TEST_F(Game16, AnotherMemberReactsWhileTheFirstIsBusy) {
    h().advance(1.1);
    touch(on("adik"));
    touch(on("ayah"));
    EXPECT_EQ(count("sfx/voices_id/senang2.ogg"), 1);
    EXPECT_EQ(count("sfx/voices_id/ayah16.ogg"), 1);
    // A flag is true while its member is ready and false while it is busy.
    EXPECT_FALSE(game()->bAdik);
    EXPECT_FALSE(game()->bAyah);
    EXPECT_TRUE(game()->bKakak);
    EXPECT_TRUE(game()->bIbu);
}

TEST_F(Game16, WhereBoxesOverlapTheEarlierMemberReactsAndABusyOneIsPassedOver) {
    h().advance(1.1);
    // Find a point the boy and the girl share, or else the father and the boy.
    struct Pair {
        const char* first;
        const char* second;
        const char* firstSound;
        const char* secondSound;
    };
    // The first of each pair is the one tested earlier, so it should win the shared point.
    const Pair pairs[] = {
        {"adik", "kakak", "sfx/voices_id/senang2.ogg", "sfx/voices_id/kakak16.ogg"},
        {"adik", "ayah", "sfx/voices_id/senang2.ogg", "sfx/voices_id/ayah16.ogg"},
        {"kakak", "ibu", "sfx/voices_id/kakak16.ogg", "sfx/voices_id/ibu16.ogg"},
    };
    int tested = 0;
    for (const Pair& pair : pairs) {
        const eng::Rect a = member(pair.first)->getBoundingBox(), b = member(pair.second)->getBoundingBox();
        const float x0 = std::max(a.minX(), b.minX()), x1 = std::min(a.maxX(), b.maxX());
        const float y0 = std::max(a.minY(), b.minY()), y1 = std::min(a.maxY(), b.maxY());
        // Boxes that do not overlap leave an empty range in x or y, and the pair is skipped. The
        // count at the end makes sure that the test does not pass with all of them skipped.
        if (x0 >= x1 || y0 >= y1) continue;
        SCOPED_TRACE(std::string(pair.first) + " over " + pair.second);
        ++tested;
        h().clearTrace();
        // The middle of the shared area. The expectations hold only if no other ready member
        // tested earlier covers it too.
        const eng::Vec2 shared{(x0 + x1) / 2, (y0 + y1) / 2};
        touch(shared);
        EXPECT_EQ(count(pair.firstSound), 1);
        EXPECT_EQ(count(pair.secondSound), 0);
        touch(shared);
        EXPECT_EQ(count(pair.secondSound), 1) << "the busy one is skipped";
        // Both members are busy now and must be ready again, since the next pair may include one
        // of them.
        h().advance(1.5);
    }
    EXPECT_GT(tested, 0) << "neighbours stand close enough to overlap";
}

TEST_F(Game16, TouchesAndTheBackKeyWaitForTheFirstSecond) {
    h().advance(0.5);
    touch(on("adik"));
    EXPECT_EQ(count("sfx/voices_id/senang2.ogg"), 0);
    h().key(eng::KEY_BACK);
    EXPECT_FALSE(left());
    // A missing key also reads as 0, so this holds whether or not the key was ever written.
    EXPECT_EQ(eng::Records::instance().getIntegerForKey("state16", 0), 0);
}

// Leaving is the only way out, and it marks the game done at any moment after the opening.
class Game16Leaving : public Game16 {
protected:
    void leaveAfter(double seconds) {
        h().advance(seconds);
        // Drops the launch from the trace, which is why one scene line is expected here.
        h().clearTrace();
        h().key(eng::KEY_BACK);
        const auto asked = lines("scene");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].str("name"), "SceneMap");
        EXPECT_DOUBLE_EQ(asked[0].doc["fade"].GetDouble(), 0.5);
        EXPECT_EQ(GlobalVar::resultsGame, 16);
        EXPECT_EQ(eng::Records::instance().getIntegerForKey("state16", 0), 2) << "stored at once";
        EXPECT_EQ(hostCalls("showInterstitialAds"), 1);
        // Expected even when no loop is running, as after 1.1 s.
        EXPECT_EQ(lines("effects_stop_all").size(), 1u) << "the glitter's loop ends with the screen";
        EXPECT_EQ(effects().back(), "sfx/touch.ogg");
        auto music = lines("music");
        ASSERT_FALSE(music.empty());
        EXPECT_EQ(music.back().str("op"), "play");
        EXPECT_EQ(music.back().str("path"), "sfx/theme.ogg") << "the takbir gives way to the main theme";
    }
};

TEST_F(Game16Leaving, RightAfterTheOpening) {
    leaveAfter(1.1);
}

TEST_F(Game16Leaving, WhileTheGlitterRains) {
    // The glitter's loop began at 10 s, so here leaving has a running sound to stop.
    leaveAfter(12);
}

}  // namespace
