/*
 * Checks skeleton parsing, posing and track playback without a scene node or renderer. Most tests
 * use Posed, which advances an AnimationState and applies it to a Skeleton, and then compare the
 * hand bone, slots, bounds or draw order with values worked out from the fixture. The track tests
 * follow queueing, replacement and completion through the track's time, its queue length and a log
 * of completed animations.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixture.h"
#include "eng/skeleton/Skeleton.h"

using namespace eng;

namespace {

// A skeleton of the fixture with its own track player, advanced like the node does it.
struct Posed {
    explicit Posed(float scale = 1) : data(fixture::load(scale)), skeleton(data), state(data) {
        // The listener captures this, so a Posed must stay where it was built; a copy would still
        // log into the original.
        state.setCompleteListener([this](int track, const std::string& name) {
            completed.push_back(std::to_string(track) + ":" + name);
        });
    }
    // Time moves first and the pose is written after it. run(0) therefore poses the skeleton again
    // without advancing, which shows the effect of cleared tracks.
    void run(float seconds) {
        state.update(seconds);
        state.apply(skeleton);
    }
    // Index 2 is the hand because bones keep the fixture's order of root, arm, hand.
    Vec2 hand() const { return skeleton.bones()[2].world.apply({0, 0}); }
    int handAttachment() const { return skeleton.slots()[1].attachment; }
    // A negative index means the slot shows nothing, which comes back as an empty name.
    std::string handAttachmentName() const {
        int a = handAttachment();
        return a < 0 ? "" : data->attachments[static_cast<size_t>(a)].name;
    }
    // Must be declared before skeleton and state, since both are constructed from it.
    std::shared_ptr<SkeletonData> data;
    Skeleton skeleton;
    AnimationState state;
    std::vector<std::string> completed;
};

void expectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

}  // namespace

TEST(SkeletonData, SetupPoseFromTheFile) {
    Posed p;
    ASSERT_TRUE(p.data);
    expectNear(p.hand(), {30, 0}, "hand bone");
    EXPECT_EQ(p.handAttachmentName(), "open");
    const Color4F& c = p.skeleton.slots()[1].color;
    EXPECT_FLOAT_EQ(c.r, 1);
    EXPECT_FLOAT_EQ(c.g, 0);
    EXPECT_NEAR(c.a, 128 / 255.f, 1e-6);
    // Body 20x10 sitting on the root; the open hand 4x4 centred on the hand bone.
    EXPECT_EQ(p.skeleton.bounds(), Rect(-10, -2, 42, 12));
}

TEST(SkeletonData, ScaleMultipliesLengthsAndTranslations) {
    Posed p(2);
    expectNear(p.hand(), {60, 0}, "setup");
    EXPECT_EQ(p.skeleton.bounds(), Rect(-20, -4, 84, 24));
    p.state.setAnimation(0, "Hop", false);
    // At 1.5 s Hop is halfway between y 10 and y 30, and the scale doubles that 20 to 40.
    p.run(1.5f);
    expectNear(p.skeleton.bones()[0].world.apply({0, 0}), {0, 40}, "translate keys are scaled");
}

TEST(SkeletonData, RejectsBrokenFiles) {
    auto atlas = Atlas::parse(fixture::kAtlas, "");
    struct Case {
        const char* json;
        const char* why;
    } cases[] = {
        {"{", "not JSON"},
        {R"({"bones": []})", "no bones"},
        {R"({"bones": [{"name": "a", "parent": "ghost"}]})", "unknown parent"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "ghost"}]})", "slot on unknown bone"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"ghost": {}}}}})",
         "timeline on unknown bone"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})",
         "keys out of order"},
    };
    // The atlas is valid throughout, so each refusal comes from the JSON.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(SkeletonData::parse(c.json, atlas, 1, &error), nullptr) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
    }
}

TEST(SkeletonPose, TimelinesAtAGivenTime) {
    // The hand sits 20 along an arm placed at x 10. Wave at 0.5 s turns it 45 degrees, to 10 + 20
    // * cos 45 = 24.14. Spin covers the 20 degrees from 170 to -170 the short way and is at 180
    // halfway, which puts the hand at 10 - 20 = -10.
    struct Case {
        const char* animation;
        float seconds;
        Vec2 hand;
        const char* why;
    } cases[] = {
        {"Wave", 0.5f, {10 + 14.1421356f, 14.1421356f}, "rotation halfway, counter-clockwise"},
        {"Wave", 3.f, {10, 20}, "one-shot holds its last key"},
        {"Spin", 0.5f, {-10, 0}, "170 to -170 turns through 180, not through 0"},
        {"Grow", 0.5f, {50, 0}, "scale (2, 1.5) stretches the arm's x axis"},
        {"Hop", 0.99f, {30, 0}, "stepped key holds until the next"},
        {"Hop", 1.5f, {30, 20}, "linear after a stepped key"},
        {"Hop", 5.f, {30, 30}, "after the last key"},
    };
    for (const auto& c : cases) {
        Posed p;
        ASSERT_TRUE(p.state.setAnimation(0, c.animation, false));
        p.run(c.seconds);
        expectNear(p.hand(), c.hand, c.why);
    }
}

TEST(SkeletonPose, LoopWrapsAndCompletesEveryTime) {
    Posed p;
    p.state.setAnimation(0, "Wave", true);
    // Laps end at 1 s and 2 s, giving two completions, and the pose is that of 0.5 s. Steps of
    // 0.25 are exact in binary, so no rounding builds up.
    for (int i = 0; i < 10; ++i) p.run(0.25f);  // 2.5 s
    expectNear(p.hand(), {10 + 14.1421356f, 14.1421356f}, "2.5 s into a 1 s loop");
    EXPECT_EQ(p.completed, (std::vector<std::string>{"0:Wave", "0:Wave"}));

    Posed once;
    once.state.setAnimation(0, "Wave", false);
    for (int i = 0; i < 10; ++i) once.run(0.25f);
    EXPECT_EQ(once.completed, (std::vector<std::string>{"0:Wave"})) << "a one-shot completes once";
}

TEST(SkeletonPose, AttachmentAndColourTimelines) {
    Posed p;
    p.state.setAnimation(0, "Grab", false);
    p.run(0.4f);
    EXPECT_EQ(p.handAttachmentName(), "open") << "setup attachment before the first key";
    // Time adds up across runs: this reaches 0.6 s, past the key at 0.5 s.
    p.run(0.2f);
    EXPECT_EQ(p.handAttachmentName(), "closed");
    // The closed hand is 6x2 around (30, 0).
    EXPECT_EQ(p.skeleton.bounds(), Rect(-10, -1, 43, 11));
    p.run(0.5f);
    EXPECT_EQ(p.handAttachment(), -1) << "a null key hides the slot";
    EXPECT_EQ(p.skeleton.bounds(), Rect(-10, 0, 20, 10)) << "hidden slots leave the box";
    EXPECT_NEAR(p.skeleton.slots()[1].color.a, 0.45f, 1e-4) << "1.1 s of a 2 s fade";
    // Green is 0 in the slot's setup colour, so 0.45 shows that colour keys replace that colour
    // and do not multiply it.
    EXPECT_NEAR(p.skeleton.slots()[1].color.g, 0.45f, 1e-4);

    p.state.clearTracks();
    p.run(0);
    EXPECT_EQ(p.handAttachmentName(), "open") << "cleared tracks show the setup pose";
}

TEST(SkeletonPose, DrawOrderKeys) {
    Posed p;
    p.state.setAnimation(0, "Swap", false);
    p.run(0.5f);
    // The list holds slot indices in drawing order; an offset of 1 moves the body from place 0 to
    // place 1, behind which the hand is drawn first.
    EXPECT_EQ(p.skeleton.drawOrder(), (std::vector<int>{1, 0}));
    p.run(0.6f);
    EXPECT_EQ(p.skeleton.drawOrder(), (std::vector<int>{0, 1})) << "a key without offsets restores setup";
}

TEST(SkeletonPose, DrawOrderOffsetsInAnyOrder) {
    const char* json = R"({"bones": [{"name": "root"}],
      "slots": [{"name": "a", "bone": "root"}, {"name": "b", "bone": "root"}, {"name": "c", "bone": "root"},
                {"name": "d", "bone": "root"}],
      "animations": {"Shuffle": {"drawOrder": [{"time": 0, "offsets": [
          {"slot": "c", "offset": -2}, {"slot": "a", "offset": 1}]}]}}})";
    auto data = SkeletonData::parse(json, Atlas::parse(fixture::kAtlas, ""), 1);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    // Applied straight to the skeleton, without a track. The offsets name c before a, so the
    // result must not depend on their being listed in slot order.
    data->findAnimation("Shuffle")->apply(skeleton, 0);
    // c moves two places back, a one forward; b and d fill the gaps in their setup order.
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{2, 0, 1, 3}));
}

TEST(SkeletonPose, HigherTrackOverridesLower) {
    Posed p;
    p.state.setAnimation(0, "Wave", true);
    p.state.setAnimation(1, "Lift", false);
    p.run(0.5f);
    // Lift holds the arm at -90 degrees, so the hand hangs 20 below x 10.
    expectNear(p.hand(), {10, -20}, "track 1 keys the arm too");
    p.state.clearTrack(1);
    p.run(0);
    // Track 0 kept advancing while it was overridden, so it shows its pose at 0.5 s.
    expectNear(p.hand(), {10 + 14.1421356f, 14.1421356f}, "track 0 again");
}

TEST(Curve, BezierEasing) {
    // Control points on the diagonal make the curve a straight line, so output equals input within
    // the tolerance.
    Curve straight = Curve::bezier(1 / 3.f, 1 / 3.f, 2 / 3.f, 2 / 3.f);
    for (float f : {0.f, 0.1f, 0.5f, 0.9f, 1.f}) EXPECT_NEAR(straight.apply(f), f, 0.01f) << f;
    Curve easeIn = Curve::bezier(0.5f, 0, 1, 1);
    // With these control points x is 1.5t - 0.5t^3, which reaches 0.3 near t = 0.203, where y is
    // about 0.107.
    EXPECT_LT(easeIn.apply(0.3f), 0.2f);
    EXPECT_NEAR(easeIn.apply(1), 1, 1e-6);
    EXPECT_NEAR(easeIn.apply(0), 0, 1e-6);
}

// --- tracks --------------------------------------------------------------------------------

TEST(AnimationState, QueuedEntryStartsWhereThePreviousEnds) {
    struct Case {
        bool firstLoops;
        float before;  // played before queueing
        float delay;
        float after;  // played after queueing
        float expectedTime;
        std::vector<std::string> completed;
        const char* why;
    } cases[] = {
        {false, 0, 0, 1.25f, 0.25f, {"0:Wave"}, "one-shot: at its end"},
        {false, 0, -0.5f, 0.75f, 0.25f, {}, "negative delay: before the end"},
        {true, 0.3f, 0, 0.8f, 0.1f, {"0:Wave"}, "looping: at the end of the loop in progress"},
        {true, 1.3f, 0, 0.8f, 0.1f, {"0:Wave", "0:Wave"}, "looping, second lap"},
        {false, 0, 0.4f, 0.5f, 0.1f, {}, "positive delay cuts the first short"},
    };
    // Time left over after the switch carries into the queued entry. A loop queued at 1.3 s ends
    // its lap at 2 s, so 0.7 of the 0.8 s goes to Wave and Hop stands at 0.1. When Hop cuts in
    // before Wave ends, Wave logs no completion.
    for (const auto& c : cases) {
        Posed p;
        p.state.setAnimation(0, "Wave", c.firstLoops);
        p.run(c.before);
        ASSERT_TRUE(p.state.addAnimation(0, "Hop", false, c.delay));
        p.run(c.after);
        ASSERT_NE(p.state.current(0), nullptr) << c.why;
        EXPECT_EQ(p.state.current(0)->name, "Hop") << c.why;
        EXPECT_NEAR(p.state.trackTime(0), c.expectedTime, 1e-4) << c.why;
        EXPECT_EQ(p.completed, c.completed) << c.why;
        EXPECT_EQ(p.state.queued(0), 0u) << c.why;
    }
}

TEST(AnimationState, QueueOnEmptyTrackWaitsForItsDelay) {
    Posed p;
    ASSERT_TRUE(p.state.addAnimation(3, "Wave", false, 0.5f));
    p.run(0.25f);
    EXPECT_EQ(p.state.current(3), nullptr);
    expectNear(p.hand(), {30, 0}, "setup while waiting");
    // 0.75 s in total minus the 0.5 s delay leaves 0.25 s of Wave, a quarter of its 90 degrees.
    p.run(0.5f);
    expectNear(p.hand(), {10 + 20 * 0.9238795f, 20 * 0.3826834f}, "0.25 s in: 22.5 degrees");
}

TEST(AnimationState, SetReplacesCurrentAndQueue) {
    Posed p;
    p.state.setAnimation(0, "Wave", false);
    p.state.addAnimation(0, "Hop", false, 0);
    p.state.setAnimation(0, "Grow", false);
    EXPECT_EQ(p.state.queued(0), 0u);
    p.run(2);
    EXPECT_EQ(p.state.current(0)->name, "Grow");
    // Neither the replaced Wave nor the dropped Hop counts as completed.
    EXPECT_EQ(p.completed, (std::vector<std::string>{"0:Grow"}));
}

TEST(AnimationState, UnknownAnimationChangesNothing) {
    Posed p;
    p.state.setAnimation(0, "Wave", false);
    EXPECT_FALSE(p.state.setAnimation(0, "Dance", true));
    EXPECT_FALSE(p.state.addAnimation(0, "Dance", true, 0));
    EXPECT_EQ(p.state.current(0)->name, "Wave");
    EXPECT_EQ(p.state.queued(0), 0u);
}

TEST(AnimationState, ListenerMayChangeTracks) {
    Posed p;
    p.state.setCompleteListener([&](int track, const std::string& name) {
        // Runs inside the state's update, so replacing the track's current entry from the listener
        // has to be allowed.
        if (name == "Wave") p.state.setAnimation(track, "Grow", false);
    });
    p.state.setAnimation(0, "Wave", false);
    p.run(1.2f);
    ASSERT_NE(p.state.current(0), nullptr);
    EXPECT_EQ(p.state.current(0)->name, "Grow");
    p.run(0.5f);
    // Grow begins at zero and does not inherit the 0.2 s by which the run overshot Wave. With it,
    // the hand would be at 58.
    expectNear(p.hand(), {50, 0}, "Grow from its start");
}

TEST(AnimationState, TimeScale) {
    Posed p;
    p.state.setTimeScale(2);
    p.state.setAnimation(0, "Wave", false);
    p.run(0.25f);
    expectNear(p.hand(), {10 + 14.1421356f, 14.1421356f}, "0.25 s at double speed");
}
