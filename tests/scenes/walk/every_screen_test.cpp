#include <filesystem>
#include <string>
#include <tuple>

#include "SceneFixture.h"
#include "eng/director/Director.h"
#include "eng/render/RenderDevice.h"
#include "scenes/SceneTable.h"

namespace {

class EveryScreen : public SceneFixture, public ::testing::WithParamInterface<std::tuple<std::string, int>> {
protected:
    // Starts the screen of the parameters in its language.
    void launchScreen() {
        const auto [name, language] = GetParam();
        auto make = scenes::factory(name);
        ASSERT_NE(make, nullptr) << name << " is not in the scene table";
        launch([make, lang = language] {
            GlobalVar::language = static_cast<Language>(lang);
            return make();
        });
    }
};

}  // namespace

TEST_P(EveryScreen, ShowsAndPlaysOnlyAssetsThatExist) {
    const auto [name, language] = GetParam();
    ASSERT_NO_FATAL_FAILURE(launchScreen());
    // The name in the screen's row is its class name: the screen it logs is the one it is.
    auto* layer = h().runningScene() ? h().runningScene()->getChildByTag(1) : nullptr;
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(eng::dynamicClassName(*layer), name);
    // Through the opening into the idle part, with a touch in the middle of the screen.
    h().advance(4);
    shot(name + (language ? "-en" : "-id"));
    h().tap(683, 384);
    h().advance(3);
    for (const auto& l : lines("missing_asset"))
        ADD_FAILURE() << name << ": missing " << l.str("kind") << " " << l.str("name");
}

// Pixels under opaque pictures and clear parts of pictures are left out of the frame: not one
// pixel may change for it, while the screen comes in and once it rests.
TEST_P(EveryScreen, LeavingOutCoveredPixelsChangesNoPixel) {
    ASSERT_NO_FATAL_FAILURE(launchScreen());
    for (double wait : {0.3, 4.0}) {
        SCOPED_TRACE(wait);
        h().advance(wait);
        const eng::Image left = h().shot();
        const double leftFill = h().device().pixelsFilled();
        eng::Director::instance().setLeaveOutCovered(false);
        const eng::Image whole = h().shot();
        const double wholeFill = h().device().pixelsFilled();
        eng::Director::instance().setLeaveOutCovered(true);
        EXPECT_LE(leftFill, wholeFill);
        ASSERT_EQ(left.width, whole.width);
        ASSERT_EQ(left.height, whole.height);
        int differing = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < left.height; ++y)
            for (int x = 0; x < left.width; ++x)
                if (!(left.at(x, y) == whole.at(x, y)) && differing++ == 0) firstX = x, firstY = y;
        EXPECT_EQ(differing, 0) << "first at " << firstX << "," << firstY;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryScreen,
                         ::testing::Combine(::testing::ValuesIn(scenes::names()), ::testing::Values(0, 1)),
                         [](const auto& p) {
                             return std::get<0>(p.param) + (std::get<1>(p.param) ? "_en" : "_id");
                         });
