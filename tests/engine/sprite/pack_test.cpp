// Reading texture packs into the frame cache, removing them, and loading them off the main thread.

#include <chrono>
#include <filesystem>
#include <thread>

#include "PackFixture.h"
#include "eng/core/MainThread.h"
#include "eng/render/RenderDevice.h"
#include "eng/scene/ActionManager.h"
#include "eng/scene/RenderContext.h"
#include "eng/sprite/Sprite.h"

namespace eng {
namespace {

using namespace eng::testing;
using PackTest = PackFixture;

// The trimmed rectangle follows from the offset, which runs from the centre of the original
// picture to the centre of the visible part. For "Scene/trim.png" x is (30 - 20) / 2 - 1 = 4 and y
// is (20 - 10) / 2 + 2 = 7. The turned frame gives the same numbers, because its rectangle keeps
// the upright 20 x 10 size although the atlas stores it as 10 x 20.
TEST_F(PackTest, ReadsEveryFrameWithItsGeometry) {
    auto& cache = SpriteFrameCache::instance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile(plist));
    EXPECT_EQ(cache.frameCount(), 5u);
    EXPECT_TRUE(cache.isPackLoaded(plist));

    struct Want {
        const char* name;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size original;
        Rect trimmed;  // in the sprite's space, origin bottom-left
    };
    const Want wants[] = {
        {"plain.png", {1, 1, 20, 10}, false, {0, 0}, {20, 10}, {0, 0, 20, 10}},
        {"Scene/trim.png", {1, 20, 20, 10}, false, {-1, 2}, {30, 20}, {4, 7, 20, 10}},
        {"Scene/trimrot.png", {30, 1, 20, 10}, true, {-1, 2}, {30, 20}, {4, 7, 20, 10}},
        {"three.png", {1, 40, 20, 10}, false, {0, 0}, {20, 10}, {0, 0, 20, 10}},
        {"three-alias.png", {1, 40, 20, 10}, false, {0, 0}, {20, 10}, {0, 0, 20, 10}},
    };
    for (const auto& w : wants) {
        SCOPED_TRACE(w.name);
        auto f = cache.getSpriteFrameByName(w.name);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->name(), w.name);
        EXPECT_EQ(f->rect(), w.rect);
        EXPECT_EQ(f->isRotated(), w.rotated);
        EXPECT_EQ(f->offset(), w.offset);
        EXPECT_EQ(f->originalSize(), w.original);
        EXPECT_EQ(f->trimmedRect(), w.trimmed);
        // The frame is 20 wide, so 64 shows that image() hands out the whole atlas and not the
        // part cut for this frame.
        ASSERT_TRUE(f->image());
        EXPECT_EQ(f->image()->width, 64);
    }
    EXPECT_EQ(cache.getSpriteFrameByName("plain.png")->picture(),
              cache.getSpriteFrameByName("three.png")->picture())
        << "frames of one pack share one atlas";
    EXPECT_FALSE(cache.hasFrame("Plain.png")) << "names are case-sensitive";
}

TEST_F(PackTest, AtlasNameDefaultsToTheListsName) {
    writeText(
        dir + "/Other.plist",
        plistDocument(plistFrame2("x.png", "{{1,1},{2,2}}", "{0,0}", false, "{{0,0},{2,2}}", "{2,2}"), ""));
    std::filesystem::copy_file(dir + "/Fixture.png", dir + "/Other.png");
    EXPECT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile(dir + "/Other.plist"));
    EXPECT_TRUE(SpriteFrameCache::instance().hasFrame("x.png"));
}

// A pack goes in whole or not at all. Several cases put the valid "good.png" before the faulty
// part, so a reader that added frames as it went would leave a count of 1. The cases share one
// cache, so each also relies on the earlier ones having left nothing behind.
TEST_F(PackTest, BrokenPacksAddNothing) {
    const std::string okFrame =
        plistFrame2("good.png", "{{1,1},{20,10}}", "{0,0}", false, "{{0,0},{20,10}}", "{20,10}");
    const std::string meta = "<key>textureFileName</key><string>Fixture.png</string>";
    struct Case {
        const char* name;
        std::string text;  // empty: no list file at all
    };
    // "outside the atlas" reaches x 50 + 20 = 70 in an atlas 64 wide. "turned outside the atlas"
    // would fit upright, ending at 60, but turned it takes 20 across and ends at 70, so the check
    // must swap the sides first. In "atlas not a PNG" the list names itself as the atlas: the file
    // exists but cannot be decoded.
    const Case cases[] = {
        {"missing list", ""},
        {"not XML", "<plist><dict><key>frames"},
        {"no frames",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>metadata</key><dict/></dict></plist>"},
        {"bad rectangle", plistDocument(okFrame + plistFrame2("bad.png", "{{1,1},{20}}", "{0,0}", false,
                                                              "{{0,0},{20,10}}", "{20,10}"),
                                        meta)},
        {"words in a rectangle",
         plistDocument(plistFrame2("bad.png", "{{a,1},{2,2}}", "{0,0}", false, "{{0,0},{2,2}}", "{2,2}"),
                       meta)},
        {"outside the atlas", plistDocument(okFrame + plistFrame2("big.png", "{{50,50},{20,10}}", "{0,0}",
                                                                  false, "{{0,0},{20,10}}", "{20,10}"),
                                            meta)},
        {"turned outside the atlas",
         plistDocument(
             plistFrame2("big.png", "{{50,1},{10,20}}", "{0,0}", true, "{{0,0},{10,20}}", "{10,20}"), meta)},
        {"missing atlas", plistDocument(okFrame, "<key>textureFileName</key><string>Nope.png</string>")},
        {"atlas not a PNG",
         plistDocument(okFrame, "<key>textureFileName</key><string>Broken.plist</string>")},
    };
    auto& cache = SpriteFrameCache::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/Broken.plist";
        // Clears the list of the case before; a case with empty text then really has no file to
        // open. Removing a file that is not there is no error.
        std::filesystem::remove(path);
        if (!c.text.empty()) writeText(path, c.text);
        EXPECT_FALSE(cache.addSpriteFramesWithFile(path));
        EXPECT_EQ(cache.frameCount(), 0u);
        EXPECT_FALSE(cache.isPackLoaded(path));
    }
}

// Two packs claim "plain.png", so the cache has to know which pack each name belongs to at the
// moment. Removing the first pack by its list of names alone would also take away the second
// pack's frame.
TEST_F(PackTest, RemovingAPackTakesOnlyItsOwnFrames) {
    auto& cache = SpriteFrameCache::instance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile(plist));
    // A second pack that redefines "plain.png" and adds "more.png".
    writeText(dir + "/Second.plist",
              plistDocument(
                  plistFrame2("plain.png", "{{1,40},{20,10}}", "{0,0}", false, "{{0,0},{20,10}}", "{20,10}") +
                      plistFrame2("more.png", "{{1,1},{4,4}}", "{0,0}", false, "{{0,0},{4,4}}", "{4,4}"),
                  "<key>textureFileName</key><string>Fixture.png</string>"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile(dir + "/Second.plist"));
    EXPECT_EQ(cache.getSpriteFrameByName("plain.png")->rect().origin.y, 40) << "the later pack wins";

    // The sprite holds its own reference to the frame. Removing the pack drops the cache's hold,
    // while the frame and its atlas live on for as long as the sprite shows them.
    auto shown = Sprite::createWithSpriteFrameName("Scene/trim.png");
    cache.removeSpriteFramesFromFile(plist);
    EXPECT_FALSE(cache.isPackLoaded(plist));
    EXPECT_FALSE(cache.hasFrame("Scene/trim.png"));
    EXPECT_FALSE(cache.hasFrame("three-alias.png"));
    EXPECT_TRUE(cache.hasFrame("plain.png")) << "now the second pack's frame";
    EXPECT_TRUE(cache.hasFrame("more.png"));
    ASSERT_TRUE(shown->getSpriteFrame()) << "a sprite keeps its frame";
    EXPECT_EQ(shown->getSpriteFrame()->image()->width, 64);

    cache.removeSpriteFramesFromFile(plist);  // twice is harmless
    cache.removeSpriteFramesFromFile(dir + "/Second.plist");
    // Two names were left after the first pack went, "plain.png" and "more.png", and both belonged
    // to the second pack.
    EXPECT_EQ(cache.frameCount(), 0u);
}

TEST_F(PackTest, ReloadingAPackReplacesItsFrames) {
    auto& cache = SpriteFrameCache::instance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile(plist));
    // Holding the old frame keeps its memory taken, so the new frame cannot land at the same
    // address and make the comparison below fail by chance.
    auto before = cache.getSpriteFrameByName("plain.png");
    ASSERT_TRUE(cache.addSpriteFramesWithFile(plist));
    EXPECT_EQ(cache.frameCount(), 5u);
    EXPECT_NE(cache.getSpriteFrameByName("plain.png"), before);
    // One removal empties the cache after two loads: loads of the same list replace each other and
    // are not counted.
    cache.removeSpriteFramesFromFile(plist);
    EXPECT_EQ(cache.frameCount(), 0u);
}

// Runs the main-thread queue until `flag` is set (the worker needs a moment).
bool drainUntil(const bool& flag) {
    // Gives up after 5000 rounds of at least 1 ms, so a load that never answers fails the test
    // instead of hanging it. The flag can be a plain bool because the call-back that sets it runs
    // inside drain(), on this same thread.
    for (int i = 0; i < 5000 && !flag; ++i) {
        main_thread::drain();
        // Looks at the flag again after draining, so no sleep follows the round that set it.
        if (!flag) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return flag;
}

TEST_F(PackTest, AsyncLoadAddsFramesOnTheMainThread) {
    auto& cache = SpriteFrameCache::instance();
    const auto mainThread = std::this_thread::get_id();
    bool called = false, ok = false, sameThread = false;
    size_t countInCallback = 0;
    // The call-back writes to locals of this test, so the queue must be drained until it has run
    // before they go out of scope.
    cache.addSpriteFramesAsync(plist, [&](bool result) {
        called = true;
        ok = result;
        sameThread = std::this_thread::get_id() == mainThread;
        countInCallback = cache.frameCount();
    });
    // Gives the worker time to finish reading. Without the pause, the checks below could pass
    // merely because the load was still under way, and would not show that its result waits for
    // drain().
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(called) << "nothing happens before the main thread drains its queue";
    EXPECT_EQ(cache.frameCount(), 0u);
    ASSERT_TRUE(drainUntil(called));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(sameThread);
    EXPECT_EQ(countInCallback, 5u) << "frames are there when the call-back runs";

    bool failed = false, failCalled = false;
    // A load that fails still answers, with false. A separate flag records the call itself, so a
    // missing answer is told apart from a wrong one, and the frames already in the cache stay.
    cache.addSpriteFramesAsync(dir + "/Nothing.plist", [&](bool result) {
        failCalled = true;
        failed = !result;
    });
    ASSERT_TRUE(drainUntil(failCalled));
    EXPECT_TRUE(failed);
    EXPECT_EQ(cache.frameCount(), 5u);
}

TEST_F(PackTest, NeedingAPackNowTakesOnlyItsOwnLoadAndAnswersItOnce) {
    auto& cache = SpriteFrameCache::instance();
    int calls = 0;
    bool ok = false;
    std::filesystem::copy_file(plist, dir + "/Copy.plist");
    std::filesystem::copy_file(dir + "/Fixture.png", dir + "/Copy.png");
    // Three loads go into the queue first, so the wanted pack is not the next in line. They pass
    // no call-back, which the cache must accept.
    for (int i = 0; i < 3; ++i) cache.addSpriteFramesAsync(dir + "/Copy.plist", nullptr);
    cache.addSpriteFramesAsync(plist, [&](bool result) {
        ++calls;
        ok = result;
    });
    // Finishes this one load out of its turn and runs its call-back before returning, which is why
    // calls is already 1 with no drain() in between.
    ASSERT_TRUE(cache.finishAsyncLoad(plist));
    EXPECT_TRUE(cache.isPackLoaded(plist)) << "its frames are in at once";
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ok);
    // False here means that no load of this pack was pending, not that the pack is missing: it is
    // loaded, as checked above.
    EXPECT_FALSE(cache.finishAsyncLoad(plist)) << "nothing left on its way";
    // Waits for the worker and then empties the queue, so a second answer would have arrived by
    // the time calls is checked again.
    cache.waitForAsyncLoads();
    main_thread::drain();
    EXPECT_EQ(calls, 1) << "the worker's hand-over does not answer again";
    EXPECT_TRUE(cache.isPackLoaded(dir + "/Copy.plist"));
}

// A pack's pictures are drawn from their own pieces; every way a sprite is drawn (upright,
// mirrored, scaled, turned) gives the pixels the whole atlas gives.
TEST_F(PackTest, APictureDrawnFromItsPieceMatchesTheAtlas) {
    auto& cache = SpriteFrameCache::instance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile(plist));
    // Decoded separately from the cache, to build frames that have the same geometry but draw from
    // the whole picture. These are the reference for the pieces.
    auto atlas = std::make_shared<const Image>(*loadPngFile(dir + "/Fixture.png"));
    auto device = RenderDevice::create({.width = 64, .height = 64, .headless = true});
    // Draws one new sprite alone at the centre of a cleared frame and returns the pixels. The
    // sprite has no parent, so visit() is called on it directly, between beginFrame() and
    // endFrame(), and the pixels are read once the frame has ended.
    auto shot = [&](const Ref<SpriteFrame>& frame, float scale, float rotation, bool flip) {
        auto s = Sprite::createWithSpriteFrame(frame);
        s->setPosition(32, 32);
        s->setScale(scale);
        s->setRotation(rotation);
        s->setFlippedX(flip);
        device->beginFrame({0, 0, 0, 255});
        RenderContext ctx(device->renderer());
        s->visit(ctx);
        device->endFrame();
        return device->readPixels().pixels;
    };
    struct Way {
        float scale, rotation;
        bool flip;
    };
    const Way ways[] = {{1, 0, false},    {1, 0, true},   {1.7f, 0, false},
                        {0.6f, 0, false}, {1, 90, false}, {1.3f, 33, true}};
    for (const char* name : {"plain.png", "Scene/trim.png", "Scene/trimrot.png", "three-alias.png"}) {
        auto frame = cache.getSpriteFrameByName(name);
        ASSERT_TRUE(frame && frame->piece()) << name;
        auto whole = SpriteFrame::create(name, atlas, frame->rect(), frame->isRotated(), frame->offset(),
                                         frame->originalSize());
        for (const auto& w : ways) {
            SCOPED_TRACE(std::string(name) + " scale " + std::to_string(w.scale) + " turned " +
                         std::to_string(w.rotation) + (w.flip ? " mirrored" : ""));
            // The pixels must be equal with no tolerance. At scale 1.7 or turned by 33 degrees,
            // filtering at the picture's edges comes into play, so the piece has to behave there
            // just as the atlas does.
            EXPECT_EQ(shot(frame, w.scale, w.rotation, w.flip), shot(whole, w.scale, w.rotation, w.flip));
        }
    }
    EXPECT_EQ(cache.getSpriteFrameByName("three.png")->piece(),
              cache.getSpriteFrameByName("three-alias.png")->piece())
        << "an alias shares its picture's piece";
}

// Textures only for what is on stage, and within the budget for what was lately; a pass once a
// frame makes them before anything draws. (The packs are read ahead, as the splash reads them.)
TEST_F(PackTest, PictureTexturesFollowTheStageWithinTheBudget) {
    auto& cache = SpriteFrameCache::instance();
    cache.addSpriteFramesAsync(plist, nullptr);
    ASSERT_TRUE(cache.finishAsyncLoad(plist));
    auto device = RenderDevice::create({.width = 8, .height = 8, .headless = true});
    Renderer& r = device->renderer();
    // The cache is one instance shared by the tests, so the budget is put back at the end. With a
    // budget of 0, a texture goes at the next pass after its picture leaves the stage.
    const size_t saved = cache.textureBudget();
    cache.setTextureBudget(0);
    auto pass = [&] {
        // The deadline is ten seconds away, so the time limit does not cut a pass short and the
        // results do not depend on the speed of the machine.
        cache.prepareTexturesAhead(std::chrono::steady_clock::now() + std::chrono::seconds(10));
    };
    // Looks the frame up anew each time and lets it go at once. A frame held outside the cache
    // counts as on stage, as "kept" shows below, so a helper that kept frames would change what is
    // being tested.
    auto piece = [&](const char* name) { return cache.getSpriteFrameByName(name)->piece(); };
    pass();
    EXPECT_EQ(cache.textureBytes(), 0u) << "nothing on stage, nothing made";

    auto plain = Sprite::createWithSpriteFrameName("plain.png");
    Ref<SpriteFrame> kept = cache.getSpriteFrameByName("Scene/trim.png");  // as an animation keeps one
    // A texture takes two passes: the first asks the worker for the pixels, and the second, once
    // they are ready, makes the texture. The checks between the two drains pin down that order.
    main_thread::drain();  // this frame's pass asks for their pixels
    EXPECT_FALSE(piece("plain.png")->holdsTexture()) << "unpacked off the main thread first";
    cache.waitForAsyncLoads();
    main_thread::drain();  // the next frame's pass makes them
    EXPECT_TRUE(piece("plain.png")->hasTexture(r)) << "made before its first drawing";
    EXPECT_TRUE(piece("Scene/trim.png")->hasTexture(r));
    EXPECT_FALSE(piece("three.png")->hasTexture(r));
    // Two pictures of 20 x 10 at 4 bytes a pixel make 1600 bytes. "three.png" is in the cache but
    // nobody holds it, so it adds nothing.
    EXPECT_EQ(cache.textureBytes(), 2u * 20 * 10 * 4);

    plain.reset();
    kept.reset();
    pass();
    EXPECT_FALSE(piece("plain.png")->holdsTexture()) << "off stage and over the budget";
    EXPECT_EQ(cache.textureBytes(), 0u);

    // Room for one picture off stage: the one off stage longest goes.
    cache.setTextureBudget(20 * 10 * 4);
    auto a = Sprite::createWithSpriteFrameName("plain.png");
    auto b = Sprite::createWithSpriteFrameName("three.png");
    pass();
    cache.waitForAsyncLoads();
    pass();
    // The passes between the two resets give the pictures different ages. After the first, only
    // "plain.png" is off stage and its 800 bytes fit the budget; after the second, both would need
    // 1600, so the older one, "plain.png", has to go.
    a.reset();
    pass();
    b.reset();
    pass();
    EXPECT_FALSE(piece("plain.png")->holdsTexture());
    EXPECT_TRUE(piece("three.png")->hasTexture(r));

    // Off stage before its texture was made: its unpacked pixels go too.
    auto gone = Sprite::createWithSpriteFrameName("Scene/trimrot.png");
    pass();
    // The worker finishes here, but no pass follows until the sprite is gone. The picture is
    // therefore unpacked without a texture, the state this step needs.
    cache.waitForAsyncLoads();
    ASSERT_TRUE(piece("Scene/trimrot.png")->isUnpacked());
    gone.reset();
    pass();
    EXPECT_FALSE(piece("Scene/trimrot.png")->isUnpacked());

    // A picture drawn before any pass gets its texture there and then; a new renderer makes its
    // own from the kept pixels.
    auto c = Sprite::createWithSpriteFrameName("Scene/trimrot.png");
    EXPECT_TRUE(c->getSpriteFrame()->texture(r));
    // The reference r points into this device and must not be used after this line; the next
    // texture is asked of the second renderer.
    device.reset();
    auto second = RenderDevice::create({.width = 8, .height = 8, .headless = true});
    EXPECT_TRUE(c->getSpriteFrame()->texture(second->renderer()));
    cache.setTextureBudget(saved);
}

// A pack read at once, or read ahead for a screen that shows it as soon as it is built, keeps its
// pictures as cut, for the first drawing, and has the worker pack them; then only the packed pixels
// stay for pictures off stage. A pack read ahead otherwise is packed as it is read.
class PackKeptAsCut : public PackTest, public ::testing::WithParamInterface<bool> {};

// Leaves out the third argument of addSpriteFramesAsync(), unlike the tests of PackKeptAsCut, so
// the pieces are packed and hold no loose pixels as soon as the load is finished.
TEST_F(PackTest, APackReadAheadIsPackedAsItIsRead) {
    auto& cache = SpriteFrameCache::instance();
    cache.addSpriteFramesAsync(plist, nullptr);
    ASSERT_TRUE(cache.finishAsyncLoad(plist));
    EXPECT_TRUE(cache.getSpriteFrameByName("three.png")->piece()->isPacked());
    EXPECT_FALSE(cache.getSpriteFrameByName("three.png")->piece()->isUnpacked());
}

// The parameter chooses how the pack is read: true reads it ahead with the third argument set,
// false reads it at once. Both must end in the same state.
INSTANTIATE_TEST_SUITE_P(Pack, PackKeptAsCut, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "ReadAheadForItsScreen" : "ReadAtOnce"; });

TEST_P(PackKeptAsCut, ThenPackedAfterwards) {
    auto& cache = SpriteFrameCache::instance();
    if (GetParam()) {
        cache.addSpriteFramesAsync(plist, nullptr, true);
        ASSERT_TRUE(cache.finishAsyncLoad(plist));
    } else {
        ASSERT_TRUE(cache.addSpriteFramesWithFile(plist));
    }
    auto shown = Sprite::createWithSpriteFrameName("plain.png");
    auto piece = [&](const char* name) { return cache.getSpriteFrameByName(name)->piece(); };
    EXPECT_FALSE(piece("three.png")->isPacked());
    EXPECT_TRUE(piece("three.png")->isUnpacked());
    auto device = RenderDevice::create({.width = 8, .height = 8, .headless = true});
    // Makes the texture of the one picture on stage before any pass. "plain.png" then stands for a
    // picture whose pixels are in a texture, the other two for pictures never shown.
    ASSERT_TRUE(shown->getSpriteFrame()->texture(device->renderer()));
    auto pass = [&] {
        cache.prepareTexturesAhead(std::chrono::steady_clock::now() + std::chrono::seconds(10));
    };
    // The order matters: the wait lets the worker finish the packing, the drain runs what it
    // handed to the main thread, and only after the last pass must the pixels as cut be gone.
    pass();
    cache.waitForAsyncLoads();
    main_thread::drain();
    pass();
    for (const char* name : {"plain.png", "three.png", "Scene/trimrot.png"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(piece(name)->isPacked());
        EXPECT_GT(piece(name)->packedBytes(), 0u);
        EXPECT_FALSE(piece(name)->isUnpacked()) << "off stage, or its texture made";
    }
    // The packed pixels are the atlas's, exactly (the turned picture stored 10 x 20 at (30, 1)).
    const Image atlas = *loadPngFile(dir + "/Fixture.png");
    // The piece is no longer unpacked, so these pixels come from the packed form. They keep the
    // atlas's layout, 10 wide and 20 high, and are not turned upright.
    const Image back = piece("Scene/trimrot.png")->pixels();
    ASSERT_EQ(back.width, 10);
    ASSERT_EQ(back.height, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(back.at(x, y), atlas.at(30 + x, 1 + y)) << x << "," << y;
    // A new renderer has no texture of this picture and the loose pixels are gone, so this works
    // only if the packed pixels can be unpacked again.
    auto again = RenderDevice::create({.width = 8, .height = 8, .headless = true});
    EXPECT_TRUE(shown->getSpriteFrame()->texture(again->renderer()));
}

TEST_F(PackTest, AsyncLoadsFinishInOrderOfRequest) {
    auto& cache = SpriteFrameCache::instance();
    std::vector<int> order;
    // The same list is asked for each time, and each request must still get its own answer. The
    // index is captured by value because the loop variable is gone when the call-backs run.
    for (int i = 0; i < 3; ++i) cache.addSpriteFramesAsync(plist, [&order, i](bool) { order.push_back(i); });
    bool last = false;
    cache.addSpriteFramesAsync(plist, [&](bool) { last = true; });
    // The fourth request ends the wait. Had it overtaken another, order would hold fewer than
    // three entries and the comparison would fail.
    ASSERT_TRUE(drainUntil(last));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace eng
