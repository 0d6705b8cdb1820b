// Kiosk mode, every screen: each button, each picture a finger can reach and the back key, one at a
// time. Nothing may open a link, a page, the shop, the store, the promotion or the parents' corner,
// nor say goodbye or quit, unless the adult's question came first; and when the question is
// refused, the child is back on the screen they were on.

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "eng/director/Director.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Sprite.h"
#include "scenes/SceneTable.h"

namespace {

// The screens a child may not reach alone in kiosk mode: they lead out of the game or hold the
// parents' switches. The goodbye is the start of quitting.
const std::set<std::string> kAdultsOnly = {"SceneKhususOrangTua", "SceneInfo",  "SceneMore",
                                           "SceneTokoOrvik",      "ScenePromo", "SceneBye"};

struct Target {
    std::string what;
    eng::Vec2 at;
    bool backKey = false;
};

class KioskWalk : public SceneFixture, public ::testing::WithParamInterface<std::string> {
protected:
    // Not in TearDown: a second launch runs that one first.
    ~KioskWalk() override { AppDelegate::options = {}; }
    void open() {
        AppDelegate::options.kiosk = true;
        auto make = scenes::factory(GetParam());
        ASSERT_NE(make, nullptr);
        launch([make] { return make(); });
        h().advance(3);  // through every opening into the idle part
    }
    std::string screen() const {
        auto* scene = h().runningScene();
        auto* layer = scene ? scene->getChildByTag(1) : nullptr;
        return layer ? eng::dynamicClassName(*layer) : std::string();
    }

    // Every enabled button, every picture of the screen's own layer and every named node (the
    // native ad, the house ads' strip), at the centre of its box on screen.
    std::vector<Target> targets() const {
        std::vector<Target> out;
        const eng::Size win = eng::Director::instance().getVisibleSize();
        auto* layer = h().runningScene()->getChildByTag(1);
        const std::function<void(eng::Node*)> visit = [&](eng::Node* n) {
            if (!n->isVisible() || n->getDisplayedOpacity() == 0) return;
            const auto* item = dynamic_cast<eng::MenuItem*>(n);
            const bool interesting =
                (item && item->isEnabled()) || n->getParent() == layer || !n->getName().empty();
            const eng::Rect box = n->getWorldBoundingBox();
            const eng::Vec2 c{box.midX(), box.midY()};
            if (interesting && box.size.width > 1 && box.size.height > 1 && c.x > 0 && c.y > 0 &&
                c.x < win.width && c.y < win.height) {
                const bool seen = std::any_of(out.begin(), out.end(), [&](const Target& t) {
                    return std::abs(t.at.x - c.x) < 6 && std::abs(t.at.y - c.y) < 6;
                });
                if (!seen) out.push_back({eng::dynamicClassName(*n) + " \"" + n->getName() + "\"", c});
            }
            for (const auto& child : n->getChildren()) visit(child.get());
        };
        visit(layer);
        out.push_back({"back key", {}, true});
        return out;
    }

    // What a child's action set going, in order; "" when nothing of interest.
    static std::string outside(const std::string& line) {
        const std::string ev = support::field(line, "ev");
        if (ev == "adult_check") return "check " + support::field(line, "result");
        if (ev == "url") return "link " + support::field(line, "url");
        if (ev == "exit") return "quit";
        if (ev == "scene" && kAdultsOnly.count(support::field(line, "name")))
            return "screen " + support::field(line, "name");
        return "";
    }
};

}  // namespace

TEST_P(KioskWalk, NothingLeadsOutWithoutTheAdultsAnswer) {
    open();
    const std::string start = screen();
    ASSERT_EQ(start, GetParam());
    const bool adultScreen = kAdultsOnly.count(start) > 0;
    for (const Target& t : targets()) {
        SCOPED_TRACE(start + ": " + t.what);
        if (screen() != start || eng::Director::instance().isEnding()) open();
        h().clearTrace();
        if (t.backKey)
            h().key(eng::KEY_BACK);
        else
            h().tap(t.at.x, t.at.y);
        h().advance(1.2);

        bool asked = false;
        for (const auto& line : h().trace()) {
            const std::string what = outside(line);
            if (what.empty()) continue;
            if (what == "check shown") asked = true;
            if (what.starts_with("check ")) continue;
            // Within the parents' corner, its own pages need no second answer.
            if (adultScreen && what.starts_with("screen ")) continue;
            EXPECT_TRUE(asked) << what << " without the adult's question";
        }
        if (!h().find("AdultCheck")) continue;
        // Refused: nothing leaves, and the child is where they were.
        h().clearTrace();
        const std::string before = screen();
        h().tap(h().find("AdultCheck/close")->getWorldBoundingBox().midX(),
                h().find("AdultCheck/close")->getWorldBoundingBox().midY());
        h().advance(1.2);
        for (const auto& line : h().trace()) {
            const std::string what = outside(line);
            EXPECT_TRUE(what.empty() || what == "check refused") << what << " after a refusal";
        }
        // The goodbye, shown with nobody's answer (only a test opens it so), falls back to the menu.
        if (before != "SceneBye") {
            EXPECT_EQ(screen(), before) << "a refusal moved the child";
        }
        EXPECT_FALSE(eng::Director::instance().isEnding());
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, KioskWalk, ::testing::ValuesIn(scenes::names()),
                         [](const auto& p) { return p.param; });

// The question a child meets on the way out, at 4:3 and 16:9 in both languages: over the exit
// screen, every key of it inside the visible area, the goodbye not yet begun.
struct LeavingCase {
    int w, h, language;
};

class KioskLeaving : public SceneFixture, public ::testing::WithParamInterface<LeavingCase> {
protected:
    ~KioskLeaving() override { AppDelegate::options = {}; }
};

TEST_P(KioskLeaving, TheQuestionStandsOverTheExitScreen) {
    const LeavingCase c = GetParam();
    AppDelegate::options.kiosk = true;
    launch(
        [c] {
            GlobalVar::language = static_cast<Language>(c.language);
            return scenes::factory("SceneExit")();
        },
        c.w, c.h);
    h().advance(1);
    eng::Node* exitButton = support::buttonShowing(h().runningScene(), "ButtonExit.png");
    ASSERT_NE(exitButton, nullptr);
    const eng::Rect box = exitButton->getWorldBoundingBox();
    h().clearTrace();
    h().tap(box.midX(), box.midY());
    h().advance(0.3);
    const eng::Size visible = eng::Director::instance().getVisibleSize();
    for (std::string key :
         {"AdultCheck/id", "AdultCheck/en", "AdultCheck/close", "AdultCheck/digit0", "AdultCheck/digit9"}) {
        eng::Node* n = h().find(key);
        ASSERT_NE(n, nullptr) << key;
        const eng::Rect b = n->getWorldBoundingBox();
        EXPECT_TRUE(b.minX() >= 0 && b.maxX() <= visible.width && b.minY() >= 0 && b.maxY() <= visible.height)
            << key;
    }
    for (const auto& e : effects()) EXPECT_EQ(e.find("bye"), std::string::npos) << e;
    shot("kiosk-exit-question-" + std::string(c.w * 3 == c.h * 4 ? "4x3" : "16x9") +
         (c.language ? "-en" : "-id"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, KioskLeaving,
                         ::testing::Values(LeavingCase{1024, 768, 0}, LeavingCase{1024, 768, 1},
                                           LeavingCase{1366, 768, 0}, LeavingCase{1366, 768, 1}),
                         [](const auto& p) {
                             return std::to_string(p.param.w) + "x" + std::to_string(p.param.h) +
                                    (p.param.language ? "_en" : "_id");
                         });
