/*
 * Shows a multiplication over the running scene and reports through one of two callbacks whether
 * it was solved. The listeners share one Check object, which holds the callbacks, the digits typed
 * so far and the nodes that were paused. Keypad releases are matched against stored rectangles and
 * passed to press; the second digit, the close box and the back key all end in finish. That
 * resumes the scene, removes the overlay and only then runs the callback.
 */
#include "app/launch/AdultCheck.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GlobalVar.h"
#include "app/words/Words.h"
#include "eng/core/Random.h"
#include "eng/core/Trace.h"
#include "eng/director/Director.h"
#include "eng/focus/Focus.h"
#include "eng/input/EventDispatcher.h"
#include "eng/ui/Label.h"
#include "eng/ui/LayerColor.h"

namespace adult_check {

namespace {

constexpr const char* kFont = "fonts/Curse Casual.ttf";
constexpr float kPanelW = 700, kPanelH = 430;
constexpr float kKeyW = 100, kKeyH = 80, kKeyGap = 16;
constexpr int kOverlayZ = 100000;
const eng::Color4B kInk{40, 40, 40, 255};

// Stays set after the check closes, so lastQuestion can still report it; before the first check
// both factors are 0.
Question gLast;

// Every node of the scene but the check itself, paused so that nothing beneath moves or listens.
void pauseAll(eng::Node* n, const eng::Node* except, std::vector<std::weak_ptr<eng::Node>>& paused) {
    // Returning here skips the check's children as well, since the recursion comes further down.
    if (n == except) return;
    // Nodes that were already paused are not recorded, so finish does not wake something another
    // part of the game had stopped. Their children are still visited.
    if (!n->isPaused()) {
        n->pause();
        // Weak, so a node destroyed while the check is up is skipped when the rest resume.
        paused.push_back(n->weak_from_this());
    }
    for (const auto& c : n->getChildren()) pauseAll(c.get(), except, paused);
}

// Kept alive by the listeners' callbacks, which hold it by shared pointer. Its own pointers to the
// nodes do not own them.
struct Check {
    eng::Node* root = nullptr;
    eng::Label* entry = nullptr;
    std::string typed;
    std::vector<std::pair<eng::Rect, int>> keys;  // digit, or -1 for close
    std::vector<std::weak_ptr<eng::Node>> paused;
    std::function<void()> passed, refused;

    bool over = false;

    void finish(bool ok) {
        // The first result wins; a later key or touch cannot run a second callback.
        if (over) return;
        over = true;
        eng::Trace::event("adult_check", {{"result", ok ? "passed" : "refused"}});
        // Resumed before the callback runs, so the callback finds the scene as it was before the
        // check.
        for (auto& w : paused)
            if (auto n = w.lock()) n->resume();
        auto done = ok ? std::move(passed) : std::move(refused);
        // Removing the node ends this object; keep nothing of it past here.
        root->removeFromParent();
        if (done) done();
    }
    void press(int key) {
        // The close box counts as a refusal, whatever has been typed.
        if (key < 0) return finish(false);
        typed += static_cast<char>('0' + key);
        // For 6 times 7, typing 4 shows "4_" and typing 2 then shows "42", which matches and
        // passes. Typing 0 and 7 gives 7 and refuses.
        entry->setString(typed + (typed.size() < 2 ? "_" : ""));
        // There is no erasing: the second digit decides at once. This has to stay the last step,
        // because finish can destroy the object.
        if (typed.size() == 2) finish(std::stoi(typed) == gLast.answer());
    }
};

eng::Ref<eng::Label> label(eng::Node* parent, const std::string& text, float size, eng::Vec2 at,
                           const char* name) {
    auto l = eng::Label::createWithTTF(text, kFont, size);
    l->setTextColor(kInk);
    l->setPosition(at);
    l->setName(name);
    parent->addChild(l);
    return l;
}

}  // namespace

Question lastQuestion() {
    return gLast;
}

void ask(std::function<void()> passed, std::function<void()> refused) {
    eng::Scene* scene = eng::Director::instance().getRunningScene();
    if (!scene) {
        if (refused) refused();
        return;
    }
    // Products run from 36 to 81. Should this range change, press still judges after exactly two
    // digits, so the answers must keep two.
    gLast = {eng::randomInt(6, 9), eng::randomInt(6, 9)};
    eng::Trace::event("adult_check", {{"result", "shown"}});
    const eng::Size win =
        GlobalVar::winSize.width > 0 ? GlobalVar::winSize : eng::Director::instance().getVisibleSize();
    const float cx = win.width / 2, cy = win.height / 2;

    auto shade = eng::LayerColor::create({0, 0, 0, 160}, win.width, win.height);
    shade->setName("AdultCheck");
    auto check = std::make_shared<Check>();
    check->root = shade.get();
    check->passed = std::move(passed);
    check->refused = std::move(refused);

    auto panel = eng::LayerColor::create({255, 250, 235, 255}, kPanelW, kPanelH);
    panel->setPosition(cx - kPanelW / 2, cy - kPanelH / 2);
    shade->addChild(panel);
    const std::string sum = std::to_string(gLast.a) + " \u00d7 " + std::to_string(gLast.b);
    // Asked in both languages at once: the adult need not read the child's.
    for (int language : {0, 1}) {
        char question[120];
        // The translated text serves as the format and must take exactly one string, the sum.
        // Anything beyond 119 bytes is cut off.
        std::snprintf(question, sizeof question,
                      Words::text("adult.question", static_cast<Language>(language)).c_str(), sum.c_str());
        label(shade.get(), question, 30, {cx, cy + (language ? 128.0f : 170.0f)},
              language ? "AdultCheck/en" : "AdultCheck/id");
    }
    // The shade owns the label as its parent, so the pointer stays valid as long as the overlay
    // does.
    check->entry = label(shade.get(), "_", 44, {cx, cy + 70}, "AdultCheck/entry").get();

    // Ten digits in two rows of five, and a close box in the panel's corner.
    const float rowW = 5 * kKeyW + 4 * kKeyGap;
    // A row is 5 * 100 + 4 * 16 = 564 wide. Digit 7 falls in column 2 of row 1, so its corner is
    // at cx - 50, cy - 176.
    for (int d = 0; d < 10; ++d) {
        const int col = d % 5, row = d / 5;
        const float x = cx - rowW / 2 + col * (kKeyW + kKeyGap);
        const float y = cy - 40 - row * (kKeyH + kKeyGap) - kKeyH / 2;
        auto key = eng::LayerColor::create({120, 190, 240, 255}, kKeyW, kKeyH);
        key->setPosition(x, y);
        key->setName("AdultCheck/digit" + std::to_string(d));
        shade->addChild(key);
        eng::focus::addTarget(key.get());
        label(key.get(), std::to_string(d), 40, {kKeyW / 2, kKeyH / 2}, "AdultCheck/digitLabel");
        // Stored in the shade's coordinates. The shade is left at its default position, so keyAt
        // compares these directly with touch locations; moving the shade would break the match.
        check->keys.push_back({eng::Rect(x, y, kKeyW, kKeyH), d});
    }
    // A 60 by 60 box, 10 in from the panel's top and right edges.
    const eng::Rect close(cx + kPanelW / 2 - 70, cy + kPanelH / 2 - 70, 60, 60);
    auto closeBox = eng::LayerColor::create({230, 90, 80, 255}, close.size.width, close.size.height);
    closeBox->setPosition(close.origin);
    closeBox->setName("AdultCheck/close");
    shade->addChild(closeBox);
    eng::focus::addTarget(closeBox.get());
    label(closeBox.get(), "X", 36, {30, 30}, "AdultCheck/closeLabel");
    check->keys.push_back({close, -1});

    scene->addChild(shade, kOverlayZ);
    // The scene node itself is paused too; only the shade and what hangs on it keep running.
    pauseAll(scene, shade.get(), check->paused);

    // The check claims every touch; the keys answer on release inside the key pressed.
    auto touches = eng::TouchListener::create();
    touches->setSwallowTouches(true);
    // A plain pointer suffices for keyAt, because the callback that uses it also holds the shared
    // one.
    auto* c = check.get();
    auto keyAt = [c](eng::Vec2 p) {
        for (const auto& [r, k] : c->keys)
            if (r.containsPoint(p)) return k;
        // Distinct from -1, which means close: a release between the keys is ignored and the check
        // stays open.
        return -2;
    };
    touches->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    touches->onTouchEnded = [check, keyAt](eng::Touch* t, eng::Event*) {
        const int k = keyAt(t->getLocation());
        if (k != -2) check->press(k);
    };
    eng::EventDispatcher::instance().addListener(touches, shade.get());
    // Keys and a controller reach only the check's own keys while it shows.
    eng::focus::addTarget(shade.get(), eng::focus::Kind::Scope);
    auto keys = eng::KeyboardListener::create();
    keys->onKeyPressed = [check](int code) {
        // Other key codes do nothing here; the digits are reached through their focus targets.
        if (code == eng::KEY_BACK) check->finish(false);
    };
    eng::EventDispatcher::instance().addListener(keys, shade.get());
}

}  // namespace adult_check
