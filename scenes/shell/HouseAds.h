#pragma once
// The menu's and the result screen's calls into the ad services, in one place, so that the
// screens build (with no adverts) in a build without those services.

#include <functional>

#include "eng/core/Math.h"

namespace eng {
class MenuItem;
class Node;
}  // namespace eng

namespace houseads {

// False in a build without the ad services (then no advert is ever loaded).
bool available();
void addSideAds(eng::Node* layer, eng::Vec2 position, int zOrder, int layout);
void setSideAdsVisible(eng::Node* layer, bool visible);
bool isAdLoaded(int id);
void showExitAds(eng::Node* layer, std::function<void(eng::MenuItem*)> close, const char* panel,
                 const char* closeImage);
void hideExitAds(eng::Node* layer);
// The next exit request may show the exit advert.
bool shouldShowExitAds();
void setShouldShowExitAds(bool on);
bool isShowingExitAds();
// Sends the native text ad of the screen away.
void removeNativeAd();

}  // namespace houseads
