#include "scenes/shell/ShellKit.h"

#include <array>
#include <utility>
#include "app/GlobalVar.h"

#include "app/audio/OrvikAudio.h"
#include "app/progress/Progress.h"
#include "catalogue/GameCatalogue.h"
#include "catalogue/GameScreens.h"
#include "eng/director/Director.h"
#include "eng/sprite/Sprite.h"
#include "eng/ui/Label.h"

using namespace eng::act;

// The panel owns the label once it is added as a child, so the returned pointer is good only as
// long as the panel keeps it. The "99" is replaced by the real count at once.
eng::Label* shell::addStarCounter(eng::Sprite* panel, int stars) {
    auto label = eng::Label::createWithTTF("99", "fonts/Cloudy With a Chance of Love.ttf", 30, {100, 50},
                                           eng::HAlign::Center, eng::VAlign::Center);
    label->setTextColor({50, 4, 1, 255});
    label->setName("stars");
    GlobalVar::setLabelWithValue(label.get(), stars, 2);
    GlobalVar::addChildFromParent(label.get(), panel, 30, 0);
    return label.get();
}

// One round takes 6.85 seconds: two bursts of squash and stretch, the second mirroring the first,
// with pauses before them. The scales are absolute and each burst settles at 1, so the wobble
// suits a panel whose resting scale is 1.
eng::Ref<eng::RepeatForever> shell::starPanelWobble() {
    return forever(seq(delay(2), scaleTo(0.2f, 0.9f, 1.1f), scaleTo(0.2f, 1.1f, 0.9f),
                       scaleTo(0.2f, 0.9f, 1.1f), scaleTo(0.2f, 1.1f, 0.9f),
                       elasticOut(scaleTo(0.75f, 1), 0.3f), delay(1.75f), scaleTo(0.2f, 1.1f, 0.9f),
                       scaleTo(0.2f, 0.9f, 1.1f), scaleTo(0.2f, 1.1f, 0.9f), scaleTo(0.2f, 0.9f, 1.1f),
                       elasticOut(scaleTo(0.75f, 1), 0.3f)));
}

// The action keeps the pointer, not a copy of the text, so name must outlive it; a string literal
// does.
eng::Ref<eng::CallFuncN> shell::sound(const char* name) {
    return callN([name](eng::Node* node) {
        // A step left running on a screen that is fading out stays silent: the screen that
        // replaced it has its own sounds.
        eng::Node* root = node;
        while (root->getParent() != nullptr) root = root->getParent();
        // The climb ends at the node without a parent, which is the scene while the node is on
        // screen.
        if (root == eng::Director::instance().getOutgoingScene()) return;
        OrvikAudio::playEffect(name, false);
    });
}

namespace {

SceneFactory firstScreenOf(int n) {
    const catalogue::Screen* first = catalogue::game(n);
    if (first == nullptr) return nullptr;
    for (const auto& [name, make] : catalogue::kGameScreenFactories)
        if (name == first->screen) return make;
    return nullptr;
}

// A game started from the map or the result screen counts as a try once it is really built (not
// when the end of today's play takes its place).
template <int N>
eng::Ref<eng::Scene> startCounted() {
    Progress::markStarted(N);
    return firstScreenOf(N)();
}

template <size_t... I>
constexpr std::array<SceneFactory, sizeof...(I)> countedStarts(std::index_sequence<I...>) {
    return {&startCounted<int(I) + 1>...};
}

constexpr auto kCountedStarts = countedStarts(std::make_index_sequence<catalogue::kGameCount>());

}  // namespace

SceneFactory shell::gameFactory(int n) {
    return firstScreenOf(n) ? kCountedStarts[size_t(n - 1)] : nullptr;
}
