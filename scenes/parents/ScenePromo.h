#pragma once
// The promotion screen: the maker's shop offer with its price and promotion code, and a button
// that opens the shop outside the game. Everything acts at once: no opening, no frozen phase.

#include <string>
#include "app/frame/SceneFrame.h"

#include "eng/director/Scene.h"

namespace eng {
class Label;
class MenuItem;
class MenuItemSprite;
}  // namespace eng

class ScenePromo : public eng::Layer {
public:
    // Folder of the screen's pictures and font (loaded from their own files).
    static constexpr const char* kFolder = "internal/data/ScenePromo/";
    static constexpr const char* kShopPath = "/v1/redirect/mj/";

    // How the frame treats this screen: its name, banner, native ad and fade when leaving.
    static constexpr SceneTraits kRow{"ScenePromo", BannerAtInit::None, false, 0.25f};
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    // The shop address: the redirect service's host, its path and this app's package id.
    static std::string shopAddress();

    void ButtonBelanjaCallback(eng::MenuItem* sender);
    void ButtonKembaliCallback(eng::MenuItem* sender);
    void onKeyPressed(int code) override;

    eng::Label* codeLabel = nullptr;
    eng::Label* priceLabel = nullptr;
    eng::MenuItemSprite* shopButton = nullptr;
    eng::MenuItemSprite* backButton = nullptr;
};
