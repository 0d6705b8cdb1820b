#include "app/captions/Captions.h"

#include <algorithm>
#include <vector>

#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/captions/VoiceScripts.h"
#include "app/frame/SceneFrame.h"
#include "app/words/Words.h"
#include "eng/action/Actions.h"
#include "eng/audio/AudioEngine.h"
#include "eng/director/Director.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Sprite.h"
#include "eng/storage/Records.h"
#include "eng/ui/Label.h"
#include "eng/ui/LayerColor.h"

using namespace eng::act;

namespace {

// Look: the game's round heading face in white on a dark see-through band, a recited part in
// the lessons' pale gold, its meaning smaller underneath.
constexpr const char* kFont = "fonts/Hobo Std.ttf";
constexpr const char* kMeaningFont = "fonts/Curse Casual.ttf";
constexpr float kSize = 30, kMeaningSize = 24, kMinSize = 16;
constexpr float kMaxWidth = 940;  // never wider than the 1024 play area
constexpr float kMargin = 10;     // from the screen's edge
constexpr float kGap = 6;         // kept free around the band
constexpr eng::Color4B kWhite{255, 255, 255, 255}, kGold{255, 224, 138, 255}, kOutline{59, 30, 12, 255};
constexpr eng::Color4B kBand{20, 16, 40, 175};
// Pictures this large are backgrounds and panels, not things the caption must keep clear of.
constexpr float kBackdropShare = 0.3f;
// Per unit of distance from the nearest edge, what a band away from the edges must save to win.
constexpr float kEdgePull = 0.05f;

bool forced = false;

struct Showing {
    unsigned id;
    Captions::Lines lines;
};
std::vector<Showing> showing;
// Keeps the per-frame check alive across scene changes; not part of any scene.
eng::Ref<eng::Node> ticker;

eng::Ref<eng::Label> makeLabel(const char* font, float size, eng::Color4B colour) {
    auto label = eng::Label::create("", font, size);
    label->setTextColor(colour);
    label->enableOutline(kOutline, 3);
    label->setAlignment(eng::HAlign::Center, eng::VAlign::Center);
    return label;
}

// Sets the text, shrinking the size until it takes at most maxLines lines of the width; words that
// would still not fit at the smallest size are cut off behind an ellipsis.
void fit(eng::Label* label, std::string text, float size, int maxLines) {
    label->setMaxLineWidth(kMaxWidth - 40);
    label->setString(text);
    for (float s = size; s >= kMinSize; s -= 2) {
        label->setFontSize(s);
        if (label->getStringNumLines() <= maxLines) return;
    }
    while (label->getStringNumLines() > maxLines) {
        const size_t space = text.find_last_of(' ');
        if (space == std::string::npos || space == 0) break;
        text.resize(space);
        label->setString(text + "\u2026");
    }
}

// How much it matters to keep a node clear: buttons and labels most, pictures of text and faces
// a lot, other pictures a little, backgrounds and panels (pictures this large) not at all.
float weight(const eng::Node* node, float area, float screenArea) {
    if (area <= 0 || area >= kBackdropShare * screenArea) return 0;
    const std::string_view type = node->typeName();
    // Never over a button or a line of text if there is any other way.
    if (type == "Label" || type == "MenuItemSprite" || type == "MenuItemToggle") return 1000;
    if (type == "SkeletonAnimation") return 50;
    if (type != "Sprite") return 0;
    const std::string& frame = static_cast<const eng::Sprite*>(node)->frameName();
    for (const char* important :
         {"Text", "Title", "Button", "Karakter", "Face", "Wajah", "Anak", "Cowok", "Cewek"})
        if (frame.find(important) != std::string::npos) return 50;
    return 1;
}

struct Obstacle {
    eng::Rect box;
    float weight;
};

// What the caption must keep clear of, in world coordinates, with how much each matters.
void collect(eng::Node* node, const eng::Node* caption, float screenArea, std::vector<Obstacle>& out) {
    if (node == caption || !node->isVisible() || node->getDisplayedOpacity() == 0) return;
    const eng::Rect r = node->getWorldBoundingBox();
    if (const float w = weight(node, r.size.width * r.size.height, screenArea); w > 0) out.push_back({r, w});
    for (const auto& child : node->getChildren()) collect(child.get(), caption, screenArea, out);
}

float crowding(const std::vector<Obstacle>& obstacles, const eng::Rect& band) {
    float sum = 0;
    for (const auto& o : obstacles) {
        const float dy = std::min(o.box.origin.y + o.box.size.height, band.origin.y + band.size.height) -
                         std::max(o.box.origin.y, band.origin.y);
        const float dx = std::min(o.box.origin.x + o.box.size.width, band.origin.x + band.size.width) -
                         std::max(o.box.origin.x, band.origin.x);
        if (dy > 0 && dx > 0) sum += o.weight * dy * dx;
    }
    return sum;
}

const eng::Node* findNamed(const eng::Node* node, const std::string& name) {
    if (node->getName() == name) return node;
    for (const auto& child : node->getChildren())
        if (const eng::Node* found = findNamed(child.get(), name)) return found;
    return nullptr;
}

const eng::MenuItemSprite* findBackButton(const eng::Node* node) {
    if (auto* item = dynamic_cast<const eng::MenuItemSprite*>(node))
        if (auto* img = dynamic_cast<const eng::Sprite*>(item->getNormalImage());
            img && img->frameName() == "ButtonBack.png")
            return item;
    for (const auto& child : node->getChildren())
        if (const auto* found = findBackButton(child.get())) return found;
    return nullptr;
}

// What a caption never covers, where the screen has them: the ad strip and the back button, each
// where it comes to rest, so a caption shown before they slide in is not left under them.
std::vector<eng::Rect> reserved(const eng::Scene* scene) {
    std::vector<eng::Rect> out;
    if (findNamed(scene, "nativeadsribbon") && NativeAdPlacement::resting.size.width > 0)
        out.push_back(NativeAdPlacement::resting);
    if (const auto* back = findBackButton(scene)) {
        eng::Rect box = back->getWorldBoundingBox();
        if (back->getNumberOfRunningActions() > 0)
            box.origin = frame::kBackButtonHome - eng::Vec2{box.size.width / 2, box.size.height / 2};
        out.push_back(box);
    }
    return out;
}

bool meets(const eng::Rect& a, const eng::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// The caption's band with the room kept around it.
eng::Rect bandAt(eng::Vec2 centre, eng::Size size) {
    return {{centre.x - size.width / 2 - kGap, centre.y - size.height / 2 - kGap},
            {size.width + 2 * kGap, size.height + 2 * kGap}};
}

// The least crowded band for a caption of this size; near the screen's edges where it is as free.
void place(eng::Scene* scene, eng::Node* caption, eng::Size size) {
    const eng::Size win = GlobalVar::winSize;
    std::vector<Obstacle> obstacles;
    collect(scene, caption, win.width * win.height, obstacles);
    // Far more than everything else on a screen can weigh.
    for (const eng::Rect& r : reserved(scene)) obstacles.push_back({r, 1e6f});
    const float left = (win.width - size.width) / 2;
    const float lowest = kMargin + size.height / 2, highest = win.height - kMargin - size.height / 2;
    float bestY = lowest, best = -1;
    for (float y = lowest; y <= highest; y += 8) {
        const eng::Rect band = bandAt({left + size.width / 2, y}, size);
        const float edge = std::min(y - lowest, highest - y);
        const float score = crowding(obstacles, band) + kEdgePull * edge * size.width;
        if (best < 0 || score < best) best = score, bestY = y;
    }
    caption->setPosition(win.width / 2, bestY);
}

void show(eng::Scene* scene, const Showing& s) {
    auto* caption = scene->getChildByName("caption");
    auto* text = caption ? dynamic_cast<eng::Label*>(caption->getChildByName("captionText")) : nullptr;
    if (!caption || !text) {
        auto node = std::make_shared<eng::Node>();
        node->addChild(eng::LayerColor::create(kBand, 10, 10), 0, "captionBand");
        node->addChild(makeLabel(kFont, kSize, kWhite), 1, "captionText");
        node->addChild(makeLabel(kMeaningFont, kMeaningSize, kWhite), 1, "captionMeaning");
        node->setCascadeOpacityEnabled(true);
        scene->addChild(node, 1000, "caption");
        caption = node.get();
        text = static_cast<eng::Label*>(caption->getChildByName("captionText"));
    }
    auto* meaning = static_cast<eng::Label*>(caption->getChildByName("captionMeaning"));
    auto* band = static_cast<eng::LayerColor*>(caption->getChildByName("captionBand"));
    if (caption->getTag() == static_cast<int>(s.id)) {
        // The ad strip or the back button came after the caption: it moves out of their way once.
        const eng::Rect here = bandAt(caption->getPosition(), band->getContentSize());
        for (const eng::Rect& r : reserved(scene))
            if (meets(here, r)) return place(scene, caption, band->getContentSize());
        return;
    }
    caption->setTag(static_cast<int>(s.id));

    const bool two = !s.lines.second.empty();
    fit(text, s.lines.first, kSize, two ? 1 : 2);
    text->setTextColor(s.lines.recitation ? kGold : kWhite);
    fit(meaning, s.lines.second, kMeaningSize, 1);
    meaning->setVisible(two);
    const float h1 = text->getContentSize().height, h2 = two ? meaning->getContentSize().height : 0;
    const float width =
        std::max(text->getContentSize().width, two ? meaning->getContentSize().width : 0) + 32;
    const float height = h1 + h2 + 12;
    text->setPosition(0, height / 2 - 6 - h1 / 2);
    meaning->setPosition(0, -height / 2 + 6 + h2 / 2);
    band->setContentSize({width, height});
    band->setPosition(-width / 2, -height / 2);
    place(scene, caption, {width, height});
    // A recited part lights up as it starts.
    text->stopAllActions();
    text->setScale(1);
    if (s.lines.recitation) {
        text->setScale(1.15f);
        text->runAction(backOut(scaleTo(0.25f, 1)));
    }
}

void removeCaption(eng::Scene* scene) {
    if (!scene) return;
    if (auto* caption = scene->getChildByName("caption")) caption->removeFromParent();
}

void tick(float) {
    auto& player = eng::AudioEngine::instance();
    std::erase_if(showing, [&](const Showing& s) { return !player.isEffectPlaying(s.id); });
    auto& director = eng::Director::instance();
    removeCaption(director.getOutgoingScene());
    eng::Scene* scene = director.getRunningScene();
    if (!scene) return;
    if (showing.empty() || !Captions::enabled()) {
        removeCaption(scene);
        showing.clear();
        return;
    }
    show(scene, showing.back());
}

void started(unsigned id, const std::string& path) {
    if (!Captions::enabled()) return;
    Captions::Lines lines = Captions::linesFor(path, GlobalVar::language);
    if (lines.empty()) return;
    showing.push_back({id, std::move(lines)});
    if (!ticker) {
        ticker = std::make_shared<eng::Node>();
        ticker->schedule(tick, "captions");
    }
    // Shown in the same frame as the voice starts, not one later.
    tick(0);
}

}  // namespace

bool Captions::enabled() {
    return forced || stored();
}

bool Captions::stored() {
    return eng::Records::instance().getBoolForKey(kRecordKey, false);
}

void Captions::setStored(bool on) {
    eng::Records::instance().setBoolForKey(kRecordKey, on);
}

void Captions::forceOn(bool on) {
    forced = on;
}

void Captions::install() {
    eng::AudioEngine::instance().setEffectStartListener(started);
}

void Captions::uninstall() {
    eng::AudioEngine::instance().setEffectStartListener(nullptr);
    showing.clear();
    ticker.reset();
    removeCaption(eng::Director::instance().getRunningScene());
}

Captions::Lines Captions::linesFor(const std::string& path, Language language) {
    const auto found = VoiceScripts::instance().byPath(path);
    const Language heard = found.spoken.value_or(language);
    if (found.step) return {found.step->latin, found.step->meaning.in(heard), true};
    if (const std::string* words = Words::find(found.line, heard)) return {*words, {}, false};
    return {};
}
