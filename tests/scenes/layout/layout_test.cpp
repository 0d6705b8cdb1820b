// Every screen at every screen shape we hold, in both languages: the ink of texts and of the cast's
// faces stays on screen and clear of buttons, arrows, bars and the ad ribbon. Where a text or a face
// lies inside a picture comes from the picture generator's ink table (name, kind, box in pixels).
//
// A third language added to the table of words (a test's table with a column of its own) is the
// only language any of these screens then shows.
//
// KELVARA_LAYOUT_LIST=1 prints every ink and control the check sees. With KELVARA_SCREENSHOT_DIR set, each
// state checked is also saved there as <shape>/<lang>/<screen>[-<state>].png, for the contact sheets (target
// `screen_sheets`), with every launch's random draws seeded alike so two builds' pictures compare
// (scripts/compare_screens.sh).

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "SceneFixture.h"
#include "ads/NativeAds.h"
#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/audio/Voices.h"
#include "app/captions/VoiceScripts.h"
#include "app/settings/Settings.h"
#include "app/words/Words.h"
#include "eng/core/Files.h"
#include "eng/core/Random.h"
#include "eng/harness/NodeDump.h"
#include "eng/menu/Menu.h"
#include "eng/skeleton/Atlas.h"
#include "eng/skeleton/SkeletonAnimation.h"
#include "eng/sprite/Sprite.h"
#include "eng/ui/ClippingNode.h"
#include "eng/ui/Label.h"
#include "eng/ui/ProgressTimer.h"
#include "scenes/SceneTable.h"
#include "scenes/parents/ParentsExtras.h"
#include "scenes/parents/SceneKhususOrangTua.h"
#include "support/ThirdLanguage.h"

namespace {

struct Shape {
    int w, h;
    const char* name;
};
// 4:3 (two sizes), 16:10, 16:9 (two sizes; the larger one shows the whole design area with side
// bars), 21:9 (side bars too) and 5:4, the narrowest: 960 units wide.
constexpr Shape kShapes[] = {{800, 600, "800x600"},    {1024, 768, "1024x768"},   {1280, 800, "1280x800"},
                             {1366, 768, "1366x768"},  {1920, 1080, "1920x1080"}, {2560, 1080, "2560x1080"},
                             {1280, 1024, "1280x1024"}};

// Overlaps we mean, each with why. `screen` and the two frame names match by substring; an empty
// obstacle matches leaving the screen.
struct Exception {
    const char* screen;
    const char* ink;
    const char* obstacle;
    const char* why;
};
constexpr Exception kExceptions[] = {
    // The row of cards scrolls sideways: cards beyond an edge are the ones the edge's arrow offers.
    {"ScenePilihKartuLebaran", "PilihArab", "", "the scrolling row's cards reach past the edges"},
    {"ScenePilihKartuLebaran", "label", "", "the scrolling row's cards reach past the edges"},
    // Pieces on their way in.
    {"SceneBermain12", "\"sandal\"", "", "the belt carries the sandals in from beyond the right edge"},
    {"SceneBermain13", "\"orang\"", "", "the people walk in from beyond the left edge"},
};

bool excepted(const std::string& screen, const std::string& ink, const std::string& obstacle) {
    for (const auto& e : kExceptions) {
        if (!*e.why) continue;
        if (screen.find(e.screen) == std::string::npos || ink.find(e.ink) == std::string::npos) continue;
        if (*e.obstacle ? obstacle.find(e.obstacle) != std::string::npos : obstacle.empty()) return true;
    }
    return false;
}

// Text and face boxes of every picture, in pixels with the origin top-left.
struct InkBox {
    bool face;
    eng::Rect box;
};
const std::multimap<std::string, InkBox>& inkTable() {
    static const auto table = [] {
        std::multimap<std::string, InkBox> t;
        std::ifstream in(KELVARA_INK_TABLE);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream f(line);
            std::string name, kind;
            float x, y, w, h;
            if (std::getline(f, name, '\t') && std::getline(f, kind, '\t') && (f >> x >> y >> w >> h))
                t.insert({name, {kind == "face", eng::Rect(x, y, w, h)}});
        }
        return t;
    }();
    return table;
}

struct Ink {
    std::string what;  // frame name (or label text) and kind
    eng::Rect box;     // world units
    const eng::Node* node;
};
struct Obstacle {
    std::string what;
    eng::Rect box;
    const eng::Node* node;
};

bool within(const eng::Node* n, const eng::Node* ancestor) {
    for (; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// Strict overlap, with a little slack for antialiased edges.
bool overlaps(const eng::Rect& a, const eng::Rect& b, float slack = 2) {
    return a.minX() + slack < b.maxX() && b.minX() + slack < a.maxX() && a.minY() + slack < b.maxY() &&
           b.minY() + slack < a.maxY();
}
eng::Rect clipped(const eng::Rect& a, const eng::Rect& c) {
    const float x0 = std::max(a.minX(), c.minX()), y0 = std::max(a.minY(), c.minY());
    const float x1 = std::min(a.maxX(), c.maxX()), y1 = std::min(a.maxY(), c.maxY());
    return eng::Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

std::string describe(const eng::Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.0f..%.0f x %.0f..%.0f]", r.minX(), r.maxX(), r.minY(), r.maxY());
    return buf;
}

// The trimmed picture of a sprite, in world units.
eng::Rect spriteInk(const eng::Sprite& s) {
    auto frame = s.getSpriteFrame();
    eng::Rect local = frame ? frame->trimmedRect() : eng::Rect({0, 0}, s.getContentSize());
    return s.getNodeToWorldTransform().applyRect(local);
}

class Collector {
public:
    std::vector<Ink> inks;
    std::vector<Obstacle> obstacles;

    void walk(const eng::Node& n, eng::Rect clip, bool inMenuItem) {
        if (!n.isVisible() || n.getDisplayedOpacity() < 30) return;
        if (auto* c = dynamic_cast<const eng::ClippingNode*>(&n))
            clip = clipped(clip, n.getNodeToWorldTransform().applyRect(c->getStencilRect()));
        if (auto* item = dynamic_cast<const eng::MenuItemSprite*>(&n)) {
            if (auto* img = dynamic_cast<const eng::Sprite*>(item->getNormalImage()))
                obstacles.push_back({"button " + img->frameName(), spriteInk(*img), &n});
            inMenuItem = true;
        } else if (dynamic_cast<const eng::ProgressTimer*>(&n)) {
            obstacles.push_back({"bar", n.getWorldBoundingBox(), &n});
        }
        if (auto* s = dynamic_cast<const eng::Sprite*>(&n)) addSpriteInks(*s, clip);
        if (auto* l = dynamic_cast<const eng::Label*>(&n); l && !l->getString().empty())
            add({"label \"" + l->getString().substr(0, 24) + "\"", n.getWorldBoundingBox(), &n}, clip);
        if (auto* sk = dynamic_cast<const eng::SkeletonAnimation*>(&n)) addSkeletonFace(*sk, clip);
        for (const auto& child : n.getChildren()) walk(*child, clip, inMenuItem);
    }

private:
    void add(Ink ink, const eng::Rect& clip) {
        ink.box = clipped(ink.box, clip);
        if (ink.box.size.width > 0 && ink.box.size.height > 0) inks.push_back(std::move(ink));
    }
    void addSpriteInks(const eng::Sprite& s, const eng::Rect& clip) {
        const auto range = inkTable().equal_range(s.frameName());
        const float h = s.getContentSize().height;
        const auto toWorld = s.getNodeToWorldTransform();
        for (auto it = range.first; it != range.second; ++it) {
            const auto& b = it->second.box;
            const eng::Rect local(b.minX(), h - b.maxY(), b.size.width, b.size.height);
            add({s.frameName() + (it->second.face ? " face" : " text"), toWorld.applyRect(local), &s}, clip);
        }
    }
    // The face in the picture the head slot shows, placed by the attachment's corners.
    void addSkeletonFace(const eng::SkeletonAnimation& sk, const eng::Rect& clip) {
        auto* skel = const_cast<eng::SkeletonAnimation&>(sk).skeleton();
        if (!skel) return;
        const int slot = skel->data().findSlot("head");
        eng::Vec2 c[4];  // lower-left, lower-right, upper-right, upper-left
        if (slot < 0 || !skel->attachmentCorners(slot, c)) return;
        const auto& shown = skel->data().attachments[skel->slots()[slot].attachment];
        const auto* region = skel->data().atlas ? skel->data().atlas->findRegion(shown.region) : nullptr;
        if (!region || region->width <= 0 || region->height <= 0) return;
        const auto range = inkTable().equal_range(skeletonFile(sk) + "#" + shown.region);
        const auto toWorld = sk.getNodeToWorldTransform();
        for (auto it = range.first; it != range.second; ++it) {
            if (!it->second.face) continue;
            const auto& b = it->second.box;
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (float px : {b.minX(), b.maxX()})
                for (float py : {b.minY(), b.maxY()}) {
                    const float u = px / region->width, v = 1 - py / region->height;
                    const eng::Vec2 p =
                        toWorld.apply({c[0].x + u * (c[1].x - c[0].x) + v * (c[3].x - c[0].x),
                                       c[0].y + u * (c[1].y - c[0].y) + v * (c[3].y - c[0].y)});
                    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
                    y1 = std::max(y1, p.y);
                }
            add({skeletonFile(sk) + " face", eng::Rect(x0, y0, x1 - x0, y1 - y0), &sk}, clip);
        }
    }
    // The skeleton file a node shows, as the node dump names it.
    static std::string skeletonFile(const eng::SkeletonAnimation& sk) {
        const std::string dump = eng::dumpNode(const_cast<eng::SkeletonAnimation&>(sk));
        const std::string key = "\"skeleton\":\"";
        const size_t at = dump.find(key);
        if (at == std::string::npos) return {};
        const size_t from = at + key.size();
        return dump.substr(from, dump.find('"', from) - from);
    }
};

// The problems of what is on screen now.
std::vector<std::string> problems(const std::string& screen, eng::Scene& scene) {
    const eng::Rect screenRect(0, 0, GlobalVar::winSize.width, GlobalVar::winSize.height);
    Collector c;
    c.walk(scene, eng::Rect(-1e5f, -1e5f, 2e5f, 2e5f), false);
    std::vector<std::string> out;
    if (std::getenv("KELVARA_LAYOUT_LIST")) {  // what the check sees, for a person tuning a screen
        for (const auto& ink : c.inks)
            std::printf("ink %s %s\n", ink.what.c_str(), describe(ink.box).c_str());
        for (const auto& ob : c.obstacles)
            std::printf("control %s %s\n", ob.what.c_str(), describe(ob.box).c_str());
    }
    for (const auto& ink : c.inks) {
        // Pages lying beside the screen (lessons, scrolling backdrops) are not shown: only ink that
        // is partly on screen must be wholly on it.
        if (!overlaps(ink.box, screenRect, 0)) continue;
        if (!overlaps(ink.box, clipped(ink.box, screenRect), -2) ||
            clipped(ink.box, screenRect).size.width + 2 < ink.box.size.width ||
            clipped(ink.box, screenRect).size.height + 2 < ink.box.size.height) {
            if (!excepted(screen, ink.what, ""))
                out.push_back(ink.what + " " + describe(ink.box) + " leaves the screen");
        }
        for (const auto& ob : c.obstacles) {
            if (within(ink.node, ob.node) || within(ob.node, ink.node)) continue;
            if (!overlaps(ink.box, ob.box)) continue;
            if (excepted(screen, ink.what, ob.what)) continue;
            out.push_back(ink.what + " " + describe(ink.box) + " under " + ob.what + " " + describe(ob.box));
        }
    }
    return out;
}

// What a child must see or touch besides the buttons, which are all checked: the pieces a screen's
// touches test and the hints that show where to touch, by node name or picture (a substring of
// either), on the screens whose name contains `screen`.
struct Target {
    const char* screen;
    const char* node;
};
constexpr Target kTargets[] = {
    {"SceneBermain01", "child"},        {"SceneBermain01", "Bola"},
    {"SceneBermain01", "Boneka"},       {"SceneBermain02A", "tube"},
    {"SceneBermain02A", "hand"},        {"SceneBermain02A", "duck"},
    {"SceneBermain02A", "brush"},       {"SceneBermain02A", "paste"},
    {"SceneBermain02B", "brush"},       {"SceneBermain02B", "Bebek"},
    {"SceneBermain02B", "panel"},       {"SceneBermain03", "teko"},
    {"SceneBermain03", "gelas"},        {"SceneBermain03", "anak"},
    {"SceneBermain03", "balon"},        {"SceneBermain03", "buah"},
    {"SceneBermain04", "PanelText"},    {"SceneBermain04", "TextArab"},
    {"SceneBermain04", "TextArti"},     {"SceneBermain05", "touchable"},
    {"SceneBermain05", "tas"},          {"SceneBermain05", "ember"},
    {"SceneBermain06", "piece"},        {"SceneBermain06", "vacuum"},
    {"SceneBermain06", "bin"},          {"SceneBermain07", "buah"},
    {"SceneBermain07", "keranjang"},    {"SceneBermain07", "tempatSampah"},
    {"SceneBermain08", "anak"},         {"SceneBermain08", "container"},
    {"SceneBermain08", "rice"},         {"SceneBermain08", "drink"},
    {"SceneBermain08", "pudding"},      {"SceneBermain08", "Balon"},
    {"SceneBermain09", "head"},         {"SceneBermain09", "Badan"},
    {"SceneBermain09", "PanelText"},    {"SceneBermain09", "TextArab"},
    {"SceneBermain09", "TextArti"},     {"SceneBermain10", "child"},
    {"SceneBermain10", "icon"},         {"SceneBermain10", "arrow"},
    {"SceneBermain11", "mat"},          {"SceneBermain11", "worshipper"},
    {"SceneBermain11", "textPanel"},    {"SceneBermain11", "PanelJamaah"},
    {"SceneBermain12", "child"},        {"SceneBermain12", "balloon"},
    {"SceneBermain12", "wanted"},       {"SceneBermain12", "sandal"},
    {"SceneBermain13", "zakat"},        {"SceneBermain13", "orang"},
    {"SceneBermain14", "area"},         {"SceneBermain15", "panel"},
    {"SceneBermain15", "arabic"},       {"SceneBermain16", "Kepala"},
    {"SceneBermain16", "Ketupat"},      {"SceneBermain16", "Panel"},
    {"SceneEditKartuLebaran", "Latar"}, {"SceneEditKartuLebaran", "PanelWarna"},
};

bool targetOf(const std::string& screen, const eng::Node& n) {
    const auto* s = dynamic_cast<const eng::Sprite*>(&n);
    for (const auto& t : kTargets) {
        if (screen.find(t.screen) == std::string::npos) continue;
        if (n.getName().find(t.node) != std::string::npos) return true;
        if (s && s->frameName().find(t.node) != std::string::npos) return true;
    }
    return false;
}

struct Placed {
    std::string what;
    eng::Rect box;
    const eng::Node* node;
};

// The box a child sees of a node: a sprite's trimmed picture, a button's normal picture.
eng::Rect seenBox(const eng::Node& n) {
    if (auto* item = dynamic_cast<const eng::MenuItemSprite*>(&n))
        if (auto* img = dynamic_cast<const eng::Sprite*>(item->getNormalImage())) return spriteInk(*img);
    if (auto* s = dynamic_cast<const eng::Sprite*>(&n)) return spriteInk(*s);
    return n.getWorldBoundingBox();
}

// Every target on show, and what they must keep clear of: the ad ribbon and the back button.
void collectTargets(const eng::Node& n, const std::string& screen, std::vector<Placed>& targets,
                    std::vector<Placed>& keepOff) {
    if (!n.isVisible() || n.getDisplayedOpacity() < 30) return;
    if (n.getName() == "nativeadsribbon") {
        for (const auto& c : n.getChildren()) keepOff.push_back({"the ad ribbon", seenBox(*c), c.get()});
        return;
    }
    const auto* item = dynamic_cast<const eng::MenuItemSprite*>(&n);
    const auto* img = item ? dynamic_cast<const eng::Sprite*>(item->getNormalImage()) : nullptr;
    if (img && img->frameName().find("ButtonBack.png") != std::string::npos)
        keepOff.push_back({"the back button", seenBox(n), &n});
    if ((item && item->isEnabled()) || targetOf(screen, n)) {
        const auto* s = img ? img : dynamic_cast<const eng::Sprite*>(&n);
        targets.push_back({(item ? "button " : "") + (s ? s->frameName() : std::string()) +
                               (n.getName().empty() ? "" : " \"" + n.getName() + "\""),
                           seenBox(n), &n});
    }
    for (const auto& child : n.getChildren()) collectTargets(*child, screen, targets, keepOff);
}

// What a child must see or touch and cannot: cut by an edge by more than a fingertip, or under the
// ad ribbon or the back button. Pieces wholly off screen are waiting to come in and are not
// counted.
// With an overlay open, only what it shows counts: the page under it is out of reach.
std::vector<std::string> unreachable(const std::string& screen, eng::Scene& scene, const eng::Node* overlay) {
    const eng::Rect screenRect(0, 0, GlobalVar::winSize.width, GlobalVar::winSize.height);
    std::vector<Placed> targets, keepOff, unused;
    collectTargets(scene, screen, overlay ? unused : targets, keepOff);
    if (overlay) collectTargets(*overlay, screen, targets, unused);
    std::vector<std::string> out;
    for (const auto& t : targets) {
        if (!overlaps(t.box, screenRect, 0)) continue;
        const eng::Rect on = clipped(t.box, screenRect);
        constexpr float kFingertip = 8;
        if (on.size.width + kFingertip < t.box.size.width || on.size.height + kFingertip < t.box.size.height)
            if (!excepted(screen, t.what, ""))
                out.push_back(t.what + " " + describe(t.box) + " is cut by the screen's edge");
        for (const auto& k : keepOff) {
            if (within(t.node, k.node) || within(k.node, t.node) || !overlaps(t.box, k.box, kFingertip))
                continue;
            out.push_back(t.what + " " + describe(t.box) + " lies under " + k.what + " " + describe(k.box));
        }
    }
    return out;
}

// Lets time pass with nothing drawn (the check reads the node tree; a shot draws afresh), which
// keeps the check fast in every build. Input must come between waits: hidden nodes take none.
void wait(eng::Harness& h, double seconds) {
    eng::Ref<eng::Node> scene = h.runningScene() ? h.runningScene()->shared_from_this() : nullptr;
    if (scene) scene->setVisible(false);
    h.advance(seconds);
    if (scene) scene->setVisible(true);
}

// A state of a screen to check, reached by `go` from the launch.
struct State {
    std::string name;  // "" = the screen at rest after its opening
    std::function<void(eng::Harness&)> go;
};

std::vector<State> statesOf(const std::string& screen) {
    std::vector<State> states{{"", [](eng::Harness& h) { wait(h, 4); }}};
    if (screen == "SceneBelajar") {
        // Every lesson's page, turned by the next arrow; lesson 2 also lifted as far as it goes.
        auto next = [](eng::Harness& h) {
            h.tap(2 * GlobalVar::relativeSize.width + 980, 354);
            wait(h, 1.2);
        };
        for (int lesson = 2; lesson <= 7; ++lesson)
            states.push_back({"lesson" + std::to_string(lesson), [next](eng::Harness& h) { next(h); }});
        states.insert(states.begin() + 2, {"lesson2-lifted", [](eng::Harness& h) {
                                               const float x = GlobalVar::relativeSize.width + 512;
                                               h.drag(x, 300, x, 400, 0.5);
                                               wait(h, 0.5);
                                           }});
        // Back on lesson 2 at rest before turning on.
        states.insert(states.begin() + 3, {"lesson2-rest", [](eng::Harness& h) {
                                               const float x = GlobalVar::relativeSize.width + 512;
                                               h.drag(x, 400, x, 300, 0.5);
                                               wait(h, 0.5);
                                           }});
    }
    return states;
}

// One screen a case, every shape and language inside it: the texture packs load once a process.
class Layout : public SceneFixture, public ::testing::WithParamInterface<std::string> {};

// The prayer texts with the third language's titles and meanings: the English ones, marked.
std::string prayersWithThirdLanguage(const std::string& json) {
    rapidjson::Document d;
    d.Parse(json.c_str());
    if (d.HasParseError() || !d.IsObject() || !d.HasMember("lessons")) return {};
    auto mark = [&d](rapidjson::Value& texts) {
        if (!texts.IsObject() || !texts.HasMember("en")) return;
        const std::string marked = std::string(support::kThirdLanguageMark) + texts["en"].GetString();
        texts.AddMember(rapidjson::Value(std::string(support::kThirdLanguageCode).c_str(), d.GetAllocator()),
                        rapidjson::Value(marked.c_str(), d.GetAllocator()), d.GetAllocator());
    };
    for (auto& l : d["lessons"].GetArray()) {
        if (l.HasMember("title")) mark(l["title"]);
        if (l.HasMember("meaning")) mark(l["meaning"]);
        if (l.HasMember("steps"))
            for (auto& st : l["steps"].GetArray())
                if (st.IsObject() && st.HasMember("meaning")) mark(st["meaning"]);
    }
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    d.Accept(writer);
    return out.GetString();
}

// Texts that are no language's words: the greetings of the cards (Indonesian phrases and their
// meanings in every language, by design), the build settings' (the offline ad, the promotion's
// code, its price in the language, the version) and the name on a card.
bool languageFree(const eng::Node& label, const std::string& text) {
    const std::string settings[] = {Settings::text("offline_ad_title"),
                                    Settings::text("offline_ad_text"),
                                    Settings::text("promo_code"),
                                    Settings::text(Words::setting("price_promo", support::kThirdLanguage)),
                                    "v" + Settings::text("version"),
                                    "Kelvara"};
    if (std::find(std::begin(settings), std::end(settings), text) != std::end(settings)) return true;
    for (const eng::Node* n = &label; n; n = n->getParent()) {
        if (auto* s = dynamic_cast<const eng::Sprite*>(n);
            s && s->frameName() == "ScenePilihKartuLebaran/PanelPilihArab.png")
            return true;
        // The letters on the on-screen keyboard's keys are the same in every language.
        if (n->getName() == "keyboard") return true;
    }
    return false;
}

void wordsNotInTheLanguage(const eng::Node& n, const std::string& where, std::vector<std::string>& out) {
    if (auto* l = dynamic_cast<const eng::Label*>(&n); l && n.isVisible()) {
        const std::string& text = l->getString();
        const bool letters =
            std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); });
        if (letters && text.find(support::kThirdLanguageMark) == std::string::npos && !languageFree(n, text))
            out.push_back(where + ": \"" + text + "\"");
    }
    for (const auto& child : n.getChildren()) wordsNotInTheLanguage(*child, where, out);
}

// The parents' page's overlays, where most of the words a screen writes itself stand: the
// progress panel, and the profile chooser while a name is typed and refused.
const eng::Node* named(const eng::Node* n, const std::string& name) {
    if (n == nullptr || n->getName() == name) return n;
    for (const auto& c : n->getChildren())
        if (const eng::Node* found = named(c.get(), name)) return found;
    return nullptr;
}

std::vector<State> overlaysOf(const std::string& screen) {
    if (screen != "SceneKhususOrangTua") return {};
    auto extras = [](eng::Harness& h) {
        return static_cast<SceneKhususOrangTua*>(h.runningScene()->getChildByTag(1))->extras;
    };
    auto tapOn = [](eng::Harness& h, const eng::Node* n) {
        const eng::Rect box = n->getWorldBoundingBox();
        h.tap(box.midX(), box.midY());
        h.advance(1);
    };
    return {{"progress", [=](eng::Harness& h) { tapOn(h, extras(h)->progressButton); }},
            {"profiles",
             [=](eng::Harness& h) {
                 h.key(6);
                 h.advance(1);
                 tapOn(h, extras(h)->profileButton);
             }},
            {"profiles-naming", [=](eng::Harness& h) { tapOn(h, named(extras(h)->overlay(), "add")); }},
            {"profiles-refused", [](eng::Harness& h) {
                 h.key(eng::KEY_ENTER);
                 h.advance(0.5);
             }}};
}

// The overlay open on the screen, if any.
const eng::Node* overlayOn(const std::string& screen, eng::Harness& h) {
    if (screen != "SceneKhususOrangTua" || !h.runningScene()) return nullptr;
    auto* page = dynamic_cast<SceneKhususOrangTua*>(h.runningScene()->getChildByTag(1));
    return page && page->extras ? page->extras->overlay() : nullptr;
}

// Puts the table and the prayer texts back as the program has them, whatever the test did.
struct BuiltInWords {
    ~BuiltInWords() {
        Voices::forRun(std::nullopt);
        Words::useBuiltIn();
        if (auto prayers = eng::Files::readText("text/prayers.json")) VoiceScripts::instance().load(*prayers);
    }
};

}  // namespace

TEST_P(Layout, TextsAndFacesStayOnScreenAndClearOfControls) {
    const std::string& screen = GetParam();
    auto make = scenes::factory(screen);
    ASSERT_NE(make, nullptr);
    ASSERT_FALSE(inkTable().empty()) << "no ink table at " << KELVARA_INK_TABLE;
    const char* shots = std::getenv("KELVARA_SCREENSHOT_DIR");
    for (const Shape& shape : kShapes)
        for (int language : {0, 1}) {
            const char* lang = language ? "en" : "id";
            // Every launch's text ad from the same start, so it stands on the screens that have one
            // however long this process has run: the check must see it to keep pieces clear of it.
            NativeAds::resetForTests();
            launch(
                [make, language, shots] {
                    GlobalVar::language = static_cast<Language>(language);
                    // Pictures to compare between two builds start from the same draws.
                    if (shots) {
                        eng::seedRandom(1);
                        std::srand(1);
                    }
                    return make();
                },
                shape.w, shape.h);
            auto states = statesOf(screen);
            for (auto& overlay : overlaysOf(screen)) states.push_back(std::move(overlay));
            for (const auto& state : states) {
                state.go(h());
                const std::string label = screen + (state.name.empty() ? "" : "-" + state.name);
                if (shots) {
                    const auto dir = std::filesystem::path(shots) / shape.name / lang;
                    std::filesystem::create_directories(dir);
                    h().shot((dir / (label + ".png")).string());
                }
                ASSERT_NE(h().runningScene(), nullptr);
                // The texts' check reads a screen at rest; an overlay's pieces are checked for reach.
                const eng::Node* overlay = overlayOn(screen, h());
                if (!overlay)
                    for (const auto& p : problems(screen, *h().runningScene()))
                        ADD_FAILURE() << label << " " << shape.name << " " << lang << ": " << p;
                for (const auto& p : unreachable(screen, *h().runningScene(), overlay))
                    ADD_FAILURE() << label << " " << shape.name << " " << lang << ": " << p;
            }
        }
}

TEST_P(Layout, AThirdLanguageInTheTableIsTheOnlyOneOnScreen) {
    const std::string& screen = GetParam();
    auto make = scenes::factory(screen);
    ASSERT_NE(make, nullptr);
    BuiltInWords restore;
    ASSERT_TRUE(Words::use(support::tsvWithThirdLanguage()));
    // The prompts and what goes with them follow the screen too (as designed they would stay in
    // the first language).
    Voices::forRun(Voices::kFollow);
    launch(
        [make] {
            Voices::forRun(Voices::kFollow);
            // Stored as the menu's switch stores it, so screens that read the record agree.
            CustomVar::setLanguage(static_cast<int>(support::kThirdLanguage));
            GlobalVar::language = support::kThirdLanguage;
            return make();
        },
        1366, 768);
    const auto prayers = eng::Files::readText("text/prayers.json");
    ASSERT_TRUE(prayers && VoiceScripts::instance().load(prayersWithThirdLanguage(*prayers)));
    auto states = statesOf(screen);
    for (auto& overlay : overlaysOf(screen)) states.push_back(std::move(overlay));
    for (const auto& state : states) {
        state.go(h());
        ASSERT_NE(h().runningScene(), nullptr);
        EXPECT_EQ(GlobalVar::language, support::kThirdLanguage) << screen << " fell back to another language";
        std::vector<std::string> mixed;
        wordsNotInTheLanguage(*h().runningScene(), screen + (state.name.empty() ? "" : "-" + state.name),
                              mixed);
        for (const auto& m : mixed) ADD_FAILURE() << "not in the third language: " << m;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, Layout, ::testing::ValuesIn(scenes::names()),
                         [](const auto& p) { return p.param; });
