#pragma once
// "Who is playing?": at the start, after the title, when the parents have asked for it and there
// is more than one child. A tap on a child's avatar plays as them (in their language); the back
// key goes on as the child who played last. Then the first-run notice if it is still due for
// that child, else the menu.

#include <vector>

#include "app/frame/SceneFrame.h"
#include "eng/director/Scene.h"

namespace eng {
class MenuItemSprite;
}  // namespace eng

class SceneSiapaMain : public eng::Layer {
public:
    static constexpr SceneTraits kRow{"SceneSiapaMain", BannerAtInit::None, false, 0.15f};
    static eng::Ref<eng::Scene> scene();
    // Should the start ask? The parents' switch is on and there is more than one child.
    static bool wanted();
    bool init() override;

    void playOpening();
    void afterOpening();
    void playClosing();
    void ButtonAnakCallback(int child);

    bool frozen = false;
    std::vector<eng::MenuItemSprite*> children;

private:
    float offset_ = 0;
};
