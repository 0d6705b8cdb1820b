#include "app/host/HostPolicy.h"

#include <utility>

namespace host_policy {

namespace {
bool gKiosk = false;
bool gEndAllowed = false;
AdultCheck& check() {
    static AdultCheck c;
    return c;
}
ExitOverride& exitFn() {
    static ExitOverride f;
    return f;
}
}  // namespace

void setKiosk(bool kiosk) {
    gKiosk = kiosk;
    gEndAllowed = false;
}

void letEnd() {
    gEndAllowed = true;
}

bool endAllowed() {
    return gEndAllowed;
}

bool kiosk() {
    return gKiosk;
}

void setAdultCheck(AdultCheck c) {
    check() = std::move(c);
}

void withAdult(std::function<void()> passed, std::function<void()> refused) {
    if (!gKiosk) {
        if (passed) passed();
        return;
    }
    // Kiosk mode without a way to ask: nothing leaves the game.
    alwaysWithAdult(std::move(passed), std::move(refused));
}

void alwaysWithAdult(std::function<void()> passed, std::function<void()> refused) {
    // Without a way to ask (a screen tried on its own), nothing that needs an adult happens.
    if (!check()) {
        if (refused) refused();
        return;
    }
    check()(
        std::move(passed), refused ? std::move(refused) : [] {});
}

void setExitOverride(ExitOverride instead) {
    exitFn() = std::move(instead);
}

const ExitOverride& exitOverride() {
    return exitFn();
}

}  // namespace host_policy
