// Particle emitters: presets, settings, life cycle and drawing.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "eng/core/Random.h"
#include "eng/particles/ParticleSystem.h"
#include "eng/render/Png.h"
#include "eng/render/RenderDevice.h"
#include "eng/scene/ActionManager.h"
#include "eng/scene/RenderContext.h"
#include "support/RecordingRenderer.h"
#include "support/ScratchDir.h"

using namespace eng;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Steps the shared action manager, which also advances emitters that were never added to a node.
// Most tests here rely on that and keep only a reference to the emitter.
void frames(int n) {
    for (int i = 0; i < n; ++i) ActionManager::instance().update(kFrame);
}

using support::RecordingRenderer;

std::vector<Vertex> drawOnce(Node& root) {
    // A fresh recorder for each call, so the batch count covers this one visit. With nothing drawn
    // the result is an empty list.
    RecordingRenderer r;
    RenderContext ctx(r);
    root.visit(ctx);
    EXPECT_LE(r.batches.size(), 1u) << "all particles go in one batch";
    return r.batches.empty() ? std::vector<Vertex>{} : r.batches[0].vertices;
}

// A still emitter: every particle is born at the source and keeps its colour and size.
Ref<ParticleSystem> stillEmitter(int total, float rate, float life) {
    // With a rate in particles per second, 60 gives one birth per frame, and a rate far above 60
    // times the total fills the emitter in its first frame.
    auto p = ParticleSystem::create(total);
    p->setEmissionRate(rate);
    p->setLife(life);
    p->setSpeed(0);
    return p;
}

}  // namespace

// --- presets ------------------------------------------------------------------------------------

TEST(ParticlePresets, ExplosionBurstsEverythingAtOnceInAllDirectionsAndStops) {
    seedRandom(1);
    auto e = ParticleExplosion::create();
    EXPECT_GT(e->getDuration(), 0);
    // Rounded up, so that a duration ending part way through a frame is still covered in full.
    const int burstFrames = int(std::ceil(e->getDuration() / kFrame));
    frames(burstFrames);
    EXPECT_EQ(e->getParticleCount(), e->getTotalParticles()) << "everything within the short duration";
    int quadrants[4] = {};
    // Bit 0 is set for leftward and bit 1 for downward travel, so a particle moving left and down
    // counts in slot 3.
    for (auto& p : e->particles()) ++quadrants[(p.dir.x < 0 ? 1 : 0) + (p.dir.y < 0 ? 2 : 0)];
    // An even spread puts a quarter in each quadrant. Asking for more than an eighth leaves room
    // for chance.
    for (int q : quadrants) EXPECT_GT(q, e->getTotalParticles() / 8);
    frames(2);
    EXPECT_FALSE(e->isActive());
    EXPECT_EQ(e->getParticleCount(), e->getTotalParticles()) << "no particle died this early";
}

TEST(ParticlePresets, FireworksAreThrownUpAndFallBackEndlessly) {
    seedRandom(2);
    auto f = ParticleFireworks::create();
    EXPECT_EQ(f->getDuration(), ParticleSystem::kDurationInfinity);
    // Checked after only three frames, before gravity has had time to turn any particle around.
    frames(3);
    ASSERT_GT(f->getParticleCount(), 0);
    for (auto& p : f->particles()) EXPECT_GT(p.dir.y, 0);
    // Four more seconds, enough for older particles to be on their way down while new ones are
    // still thrown up.
    frames(240);
    int falling = 0;
    for (auto& p : f->particles()) falling += p.dir.y < 0;
    EXPECT_GT(falling, f->getParticleCount() / 4);
    EXPECT_TRUE(f->isActive());
}

TEST(ParticlePresets, RainFallsFromAWideHorizontalLine) {
    seedRandom(3);
    auto line = ParticleRain::create();
    line->setSpeed(0);  // hold the drops where they were born
    line->setSpeedVar(0);
    // Gravity must go as well as speed, or the drops would leave the line before their birth
    // height is compared.
    line->setGravity({0, 0});
    EXPECT_EQ(line->getDuration(), ParticleSystem::kDurationInfinity);
    frames(10);
    ASSERT_GT(line->getParticleCount(), 20);
    float minX = 1e9f, maxX = -1e9f;
    for (auto& p : line->particles()) {
        EXPECT_EQ(p.pos.y, line->getSourcePosition().y) << "born on the line";
        minX = std::min(minX, p.pos.x);
        maxX = std::max(maxX, p.pos.x);
    }
    EXPECT_GT(maxX - minX, line->getPosVar().x) << "spread along the line";

    // The first emitter was held still, so a second one with its preset motion shows the falling.
    auto rain = ParticleRain::create();
    frames(120);
    ASSERT_GT(rain->getParticleCount(), 0);
    for (auto& p : rain->particles()) {
        EXPECT_LT(p.dir.y, 0);
        EXPECT_LT(p.pos.y, rain->getSourcePosition().y);
    }
}

// --- settings -----------------------------------------------------------------------------------

TEST(ParticleSettings, CountNeverExceedsTheTotal) {
    struct Case {
        int total;
        float rate, life;
    };
    // In each row rate times life is above the total, for example 90 * 2 = 180 against 100, so the
    // expected peak is the total itself. The last row checks that a total of 0 emits nothing.
    for (Case c : {Case{10, 5000, 10}, Case{100, 90, 2}, Case{1, 60, 0.5f}, Case{0, 100, 1}}) {
        SCOPED_TRACE(testing::Message() << "total " << c.total << " rate " << c.rate);
        auto p = stillEmitter(c.total, c.rate, c.life);
        int most = 0;
        // 180 frames are 3 seconds. The slowest row needs about 1.1 seconds to reach 100 particles
        // at 90 per second.
        for (int i = 0; i < 180; ++i) {
            frames(1);
            EXPECT_LE(p->getParticleCount(), c.total);
            most = std::max(most, p->getParticleCount());
        }
        EXPECT_EQ(most, std::min(c.total, int(std::ceil(c.rate * c.life))));
    }
    // Lowering the total drops the surplus at once.
    auto p = stillEmitter(50, 5000, 10);
    // 5000 per second is about 83 births in one frame, so all 50 places are taken at once.
    frames(1);
    p->setTotalParticles(20);
    EXPECT_EQ(p->getParticleCount(), 20);
    // The rate would refill any free place at once, so a steady 20 shows that the new total also
    // limits later births. With a life of 10 seconds none has died.
    frames(5);
    EXPECT_EQ(p->getParticleCount(), 20);
}

TEST(ParticleSettings, EmissionRateIsKeptAcrossFrames) {
    // 90 per second is 1.5 births per frame, so the half must carry over to the next frame.
    // Dropping it would give 60 after one second instead of 90. The large total and long life keep
    // the cap and deaths out of the count.
    auto p = stillEmitter(1000, 90, 100);
    frames(60);
    EXPECT_NEAR(p->getParticleCount(), 90, 1);
    frames(60);
    EXPECT_NEAR(p->getParticleCount(), 180, 1);
}

TEST(ParticleSettings, LifeEndsEachParticle) {
    seedRandom(4);
    auto p = stillEmitter(500, 100, 0.5f);
    p->setLifeVar(0.25f);
    p->setDuration(0.2f);
    // 13 frames are about 0.217 seconds, just past the duration of 0.2.
    frames(13);  // emission over
    EXPECT_FALSE(p->isActive());
    EXPECT_GT(p->getParticleCount(), 0);
    // The longest life is 0.5 + 0.25 = 0.75 seconds.
    for (auto& q : p->particles()) EXPECT_LE(q.timeToLive, 0.75f);
    // 0.75 seconds are 45 frames. The extra one makes up for the cast cutting off a fraction.
    frames(int(0.75f / kFrame) + 1);
    EXPECT_EQ(p->getParticleCount(), 0);
}

TEST(ParticleSettings, SpeedAngleAndGravityMoveParticles) {
    auto p = stillEmitter(10, 60, 10);
    p->setSpeed(100);
    p->setAngle(0);
    frames(1);  // born and moved for one frame
    ASSERT_EQ(p->getParticleCount(), 1);
    EXPECT_NEAR(p->particles()[0].pos.x, 100 * kFrame, 1e-3);
    frames(59);
    // 60 frames in all, so one second at 100 units per second. The life of 10 seconds keeps the
    // first particle alive at index 0.
    EXPECT_NEAR(p->particles()[0].pos.x, 100, 1e-2);
    EXPECT_NEAR(p->particles()[0].pos.y, 0, 1e-3);

    auto g = stillEmitter(1, 60, 10);
    g->setGravity({0, -10});
    frames(60);
    // `dir` is a velocity, not a unit vector: 60 steps of -10 / 60 add up to -10.
    EXPECT_NEAR(g->particles()[0].dir.y, -10, 1e-3);
}

TEST(ParticleSettings, ColoursAboveOneAreClampedPerParticle) {
    seedRandom(5);
    // The rate fills all 200 places in the first frame, so the count of white particles below is
    // taken over a full emitter.
    auto p = stillEmitter(200, 100000, 2);
    // If each channel is drawn evenly from 0 to 7, six in seven end up clamped to 1. All three do
    // so in about 63% of the particles, which is above the half asked for below.
    p->setStartColor({3.5f, 3.5f, 3.5f, 3});
    p->setStartColorVar({3.5f, 3.5f, 3.5f, 3});
    p->setEndColor({3.1f, 3.1f, 3.1f, 3.2f});
    p->setEndColorVar({3.1f, 3.1f, 3.1f, 3.2f});
    int fullWhite = 0;
    // 90 frames are 1.5 seconds of the 2 second life, so the limits are checked along most of the
    // fade and not just at birth.
    for (int i = 0; i < 90; ++i) {
        frames(1);
        for (auto& q : p->particles()) {
            for (float c : {q.color.r, q.color.g, q.color.b, q.color.a}) {
                // The small tolerance allows for rounding as the colour is stepped frame by frame.
                ASSERT_GE(c, -1e-4f);
                ASSERT_LE(c, 1 + 1e-4f);
            }
            if (i == 0) fullWhite += q.color.r > 0.99f && q.color.g > 0.99f && q.color.b > 0.99f;
        }
    }
    EXPECT_GT(fullWhite, 200 / 2) << "mostly full white";

    // Drawn colours saturate instead of wrapping around.
    auto root = Node::create();
    auto bright = stillEmitter(5, 600, 5);
    // Start and end are equal, so the colour does not fade. Each channel is above 1: 1.5 * 255 is
    // 382, which would wrap to 126 in a byte.
    bright->setStartColor({3.5f, 2, 1.5f, 3});
    bright->setEndColor({3.5f, 2, 1.5f, 3});
    root->addChild(bright);
    frames(1);
    auto v = drawOnce(*root);
    ASSERT_FALSE(v.empty());
    for (auto& x : v) EXPECT_EQ(x.color, (Color4B{255, 255, 255, 255}));
}

TEST(ParticleSettings, SpinRunsFromStartToEndOverTheLife) {
    seedRandom(6);
    auto p = stillEmitter(100, 6000, 2);
    p->setStartSpin(360);
    p->setStartSpinVar(30);
    frames(1);
    for (auto& q : p->particles()) {
        // Born between 330 and 390, and already turned back by one frame. That step is at most 390
        // / 2 / 60 = 3.25 degrees, so 10 is ample slack.
        EXPECT_GE(q.spin, 330 - 10);
        EXPECT_LE(q.spin, 390);
        // Takes back the one frame already played. A particle born at 360 has a deltaSpin of -180
        // per second and now stands at 357, which gives 360 again, and 2 seconds at -180 bring it
        // to 0.
        const float born = q.spin - q.deltaSpin * kFrame;
        EXPECT_NEAR(born + q.deltaSpin * 2, 0, 1e-2) << "reaches the end spin (0) at death";
    }
}

TEST(ParticleSettings, TheSameSeedGivesTheSameParticles) {
    auto run = [] {
        // Seeding inside the lambda restarts the random sequence for each run. Seeded once
        // outside, the second run would carry on where the first stopped.
        seedRandom(77);
        auto r = ParticleRain::create();
        r->setStartSpinVar(90);
        frames(30);
        std::vector<float> out;
        for (auto& p : r->particles()) out.insert(out.end(), {p.pos.x, p.pos.y, p.size, p.spin, p.color.a});
        return out;
    };
    auto a = run();
    // Two empty runs would also compare equal, so the first must hold something.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, run());
}

// --- life cycle ---------------------------------------------------------------------------------

TEST(ParticleLifeCycle, AutoRemoveWaitsForDurationPlusTheLastLife) {
    struct Case {
        const char* name;
        bool autoRemove;
        float duration;
        bool removedAtTheEnd;
    };
    for (Case c : {Case{"auto remove", true, 0.2f, true}, Case{"kept", false, 0.2f, false},
                   Case{"endless", true, ParticleSystem::kDurationInfinity, false}}) {
        SCOPED_TRACE(c.name);
        auto layer = Node::create();
        auto e = ParticleExplosion::create();
        e->setDuration(c.duration);
        e->setLife(0.5f);
        // Without variation the end can be worked out: the last birth at 0.2 plus a life of 0.5 is
        // 0.7 seconds. The two checks below fall on either side of it.
        e->setLifeVar(0);
        e->setTotalParticles(100);
        e->setEmissionRate(100);  // a stream, so the last particle is born at the end of the duration
        e->setAutoRemoveOnFinish(c.autoRemove);
        std::weak_ptr<Node> weak = e;
        layer->addChild(e, 5);
        // Drops the test's own reference. The weak pointer can then expire as soon as the layer
        // lets the emitter go.
        e.reset();
        frames(int(0.65f / kFrame));  // 0.2 s of emission + most of the last life
        ASSERT_FALSE(weak.expired());
        EXPECT_EQ(weak.lock()->getParent(), layer.get());
        // Brings the time to about 0.75 seconds, past the last death at 0.7. The endless emitter
        // is still producing and must stay, even with auto remove on.
        frames(int(0.1f / kFrame));
        EXPECT_EQ(weak.expired(), c.removedAtTheEnd);
        EXPECT_EQ(layer->getChildren().empty(), c.removedAtTheEnd);
    }
}

TEST(ParticleLifeCycle, StopAndReset) {
    auto p = stillEmitter(100, 600, 0.5f);
    frames(10);
    p->stopSystem();
    const int alive = p->getParticleCount();
    EXPECT_GT(alive, 0);
    frames(1);
    EXPECT_LE(p->getParticleCount(), alive) << "no new particles once stopped";
    // Reset both clears the living particles and starts emission again, so the count is 0 now and
    // grows with the next frame.
    p->resetSystem();
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_TRUE(p->isActive());
    frames(1);
    EXPECT_GT(p->getParticleCount(), 0);
}

// --- drawing ------------------------------------------------------------------------------------

TEST(ParticleDrawing, OneBatchOfTwoTrianglesPerParticleWithTheNodesTransformAndBlend) {
    auto root = Node::create();
    auto p = stillEmitter(3, 6000, 5);
    p->setStartSize(10);
    p->setBlendAdditive(true);
    p->setPosition(100, 50);
    p->setScale(2.5f);
    root->addChild(p);
    frames(1);
    ASSERT_EQ(p->getParticleCount(), 3);

    RecordingRenderer r;
    RenderContext ctx(r);
    root->visit(ctx);
    ASSERT_EQ(r.batches.size(), 1u);
    const auto& b = r.batches[0];
    EXPECT_EQ(b.blend, BlendMode::Additive);
    // 3 particles of 2 triangles with 3 vertices each. The first six vertices belong to one
    // particle, and its bounds are measured below.
    ASSERT_EQ(b.vertices.size(), 18u);
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (int i = 0; i < 6; ++i) {
        x0 = std::min(x0, b.vertices[i].position.x), x1 = std::max(x1, b.vertices[i].position.x);
        y0 = std::min(y0, b.vertices[i].position.y), y1 = std::max(y1, b.vertices[i].position.y);
    }
    EXPECT_NEAR(x0, 100 - 12.5f, 1e-3);  // a 10-unit square, scaled 2.5, centred on the node
    EXPECT_NEAR(x1, 100 + 12.5f, 1e-3);
    EXPECT_NEAR(y0, 50 - 12.5f, 1e-3);
    EXPECT_NEAR(y1, 50 + 12.5f, 1e-3);

    // A second frame reuses the texture of the renderer.
    root->visit(ctx);
    EXPECT_EQ(r.texturesCreated, 1);

    p->setBlendAdditive(false);
    p->setOpacity(0);
    auto v = drawOnce(*root);
    // Full transparency does not skip the drawing: the vertices are still sent, with an alpha of
    // 0.
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v[0].color.a, 0) << "the node's opacity applies";
}

TEST(ParticleDrawing, RotationFollowsTheDirectionOfTravelWhenAsked) {
    for (bool isDir : {false, true}) {
        SCOPED_TRACE(isDir ? "along travel" : "unturned");
        auto root = Node::create();
        auto p = stillEmitter(1, 60, 5);
        p->setSpeed(100);
        p->setAngle(45);
        p->setStartSize(10);
        p->setRotationIsDir(isDir);
        root->addChild(p);
        frames(1);
        auto v = drawOnce(*root);
        ASSERT_EQ(v.size(), 6u);
        // Vertex 0 and 1 are the bottom edge of the square: along +x, or turned to 45 degrees.
        Vec2 edge = v[1].position - v[0].position;
        float deg = std::atan2(edge.y, edge.x) * 180 / kPi;
        EXPECT_NEAR(deg, isDir ? 45 : 0, 1e-2);
    }
}

TEST(ParticleDrawing, TextureFromAFileAndTheSoftDotWhenItIsMissing) {
    namespace fs = std::filesystem;
    const support::ScratchDir scratch{"particles"};
    const fs::path dir = scratch.path;
    // Width and height differ, so a swap of the two would show in the texture coordinates.
    Image img = Image::blank(8, 4);
    img.set(1, 1, {255, 0, 0, 255});
    ASSERT_TRUE(savePng(img, (dir / "spark.png").string()));

    auto root = Node::create();
    auto p = stillEmitter(1, 60, 5);
    root->addChild(p);
    EXPECT_TRUE(p->setTexture((dir / "spark.png").string()));
    EXPECT_EQ(p->getTextureImage()->width, 8);
    // Not added to the root, so the six vertices drawn below come from the first emitter alone.
    auto twin = stillEmitter(1, 60, 5);
    EXPECT_TRUE(twin->setTexture((dir / "spark.png").string()));
    EXPECT_EQ(twin->getTextureImage(), p->getTextureImage()) << "one decoded picture for both";
    frames(1);
    auto v = drawOnce(*root);
    ASSERT_EQ(v.size(), 6u);
    float u1 = 0, v1 = 0;
    for (auto& x : v) u1 = std::max(u1, x.uv.x), v1 = std::max(v1, x.uv.y);
    // Texture coordinates are in pixels of the picture, so the far corner is 8 by 4 and not 1 by
    // 1.
    EXPECT_EQ(u1, 8);
    EXPECT_EQ(v1, 4);

    // A failed load returns false and still replaces the spark with the dot, so the emitter stays
    // drawable.
    EXPECT_FALSE(p->setTexture((dir / "missing.png").string()));
    ASSERT_TRUE(p->getTextureImage());
    EXPECT_FALSE(p->getTextureImage()->empty()) << "falls back to the built-in dot";
    EXPECT_EQ(drawOnce(*root).size(), 6u);
}

// The whole path through the software renderer: additive white particles light the frame.
TEST(ParticleDrawing, AdditiveParticlesLightTheOffscreenFrame) {
    RenderDeviceOptions o;
    o.width = 64;
    o.height = 64;
    o.headless = true;
    auto device = RenderDevice::create(o);
    ASSERT_TRUE(device);
    // One design unit is one pixel with no offset, so the node at 32, 32 sits in the middle of the
    // frame.
    device->setDesignToPixels(1, {0, 0});

    auto root = Node::create();
    auto p = stillEmitter(1, 60, 5);
    p->setStartSize(20);
    p->setBlendAdditive(true);
    p->setPosition(32, 32);
    root->addChild(p);
    frames(1);

    device->beginFrame({20, 20, 20, 255});
    RenderContext ctx(device->renderer());
    root->visit(ctx);
    device->endFrame();
    Image frame = device->readPixels();
    ASSERT_EQ(frame.width, 64);
    // The 20 unit square covers about 22 to 42 on both axes, so the corner pixel lies outside it
    // and must keep the clear colour exactly.
    Color4B centre = frame.at(32, 32), corner = frame.at(2, 2);
    EXPECT_GT(centre.r, 200);
    EXPECT_EQ(corner.r, 20);
}
