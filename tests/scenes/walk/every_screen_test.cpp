#include <filesystem>
#include <string>
#include <tuple>

#include "SceneFixture.h"
#include "scenes/SceneTable.h"

namespace {

class EveryScreen : public SceneFixture,
                    public ::testing::WithParamInterface<std::tuple<std::string, int>> {};

}  // namespace

TEST_P(EveryScreen, ShowsAndPlaysOnlyAssetsThatExist) {
    const auto [name, language] = GetParam();
    auto make = scenes::factory(name);
    ASSERT_NE(make, nullptr) << name << " is not in the scene table";
    launch([make, lang = language] {
        GlobalVar::language = static_cast<Language>(lang);
        return make();
    });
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

INSTANTIATE_TEST_SUITE_P(Screens, EveryScreen,
                         ::testing::Combine(::testing::ValuesIn(scenes::names()), ::testing::Values(0, 1)),
                         [](const auto& p) {
                             return std::get<0>(p.param) + (std::get<1>(p.param) ? "_en" : "_id");
                         });
