#include "scenes/cards/ScenePilihKartuLebaran.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>
#include <vector>

#include "ads/NativeAds.h"
#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/audio/Voices.h"
#include "app/frame/SceneFrame.h"
#include "app/res/OrvikRes.h"
#include "eng/action/Actions.h"
#include "eng/focus/Focus.h"
#include "eng/menu/Menu.h"
#include "eng/ui/Label.h"
#include "scenes/cards/CardKit.h"
#include "scenes/cards/SceneEditKartuLebaran.h"
#include "scenes/shell/SceneMenu.h"

using namespace eng::act;

namespace {

// The greetings, the same in both languages. Two phrases end in a blank on purpose: that is how
// they are written on the cards.
constexpr const char* kPhrases[] = {
    "Eid mubarak",
    "Insya Allah",
    "Ramadhan Kareem",
    "Ramadhan Mubarak",
    "Man Jadda Wa Jadda",
    "Shukran Jazeelan",
    "Subhan Allah ",
    "Ahlan wasahlan",
    "Alhamdullilah",
    "Allahu Akbar",
    "Amiien",
    "As - salamu alaykum",
    "BarakAllahu feek ",
    "Bismi Allahi alrrahmani alrraheemi",
    "Eid Milad Sa'eed",
};
// What each greeting means, in the prompts' language (as designed, Indonesian on every screen).
constexpr words::Key kMeanings[] = {
    "card.meaning1",  "card.meaning2",  "card.meaning3",  "card.meaning4",  "card.meaning5",
    "card.meaning6",  "card.meaning7",  "card.meaning8",  "card.meaning9",  "card.meaning10",
    "card.meaning11", "card.meaning12", "card.meaning13", "card.meaning14", "card.meaning15",
};
static_assert(std::size(kMeanings) == std::size(kPhrases));

// The opaque parts of the band (its top rows across its whole width: only its lower edge is soft)
// and of a card (inside its rounded corners), in their own node space.
constexpr eng::Rect kBandOpaque{0, 6, 1440, 494};
constexpr eng::Rect kCardOpaque{4, 22, 232, 338};

// Adds to `out` the part of `below`'s node space that the opaque rectangle `opaque` of `above`
// (upright, in its node space) covers, as whole units a unit inside its edges, so that every
// pixel left out lies under an opaque pixel of `above` at any scale.
void covered(std::vector<eng::Rect>& out, const eng::Node& below, const eng::Node& above,
             const eng::Rect& opaque) {
    const eng::Vec2 a = below.convertToNodeSpace(above.convertToWorldSpace(opaque.origin));
    const eng::Vec2 b = below.convertToNodeSpace(above.convertToWorldSpace({opaque.maxX(), opaque.maxY()}));
    const float x0 = std::ceil(std::min(a.x, b.x) + 1), x1 = std::floor(std::max(a.x, b.x) - 1);
    const float y0 = std::ceil(std::min(a.y, b.y) + 1), y1 = std::floor(std::max(a.y, b.y) - 1);
    if (x1 > x0 && y1 > y0) out.emplace_back(x0, y0, x1 - x0, y1 - y0);
}

// A cursor bouncing sideways on an edge marker, first toward `dx`.
eng::Ref<eng::RepeatForever> nudge(float dx) {
    // The two moves cancel out, so the cursor does not drift however long it runs.
    return forever(seq(moveBy(0.2f, {dx, 0}), moveBy(0.2f, {-dx, 0})));
}

}  // namespace

const char* ScenePilihKartuLebaran::phrase(int i) {
    constexpr int n = static_cast<int>(std::size(kPhrases));
    return kPhrases[i >= 0 && i < n ? i : 0];
}

eng::Ref<eng::Scene> ScenePilihKartuLebaran::scene() {
    return frame::makeScene<ScenePilihKartuLebaran>();
}

bool ScenePilihKartuLebaran::init() {
    if (!Layer::init()) return false;
    frame::initLayer(this, [this] { ButtonBackCb(backButton); });

    frozen = false;
    nextScene = 0;
    phrases.assign(std::begin(kPhrases), std::end(kPhrases));
    meanings.clear();
    for (words::Key key : kMeanings) meanings.push_back(Voices::word(key).c_str());
    const float offset = GlobalVar::relativeSize.width;
    const float oy = GlobalVar::relativeSize.height;

    auto backgroundSprite = OrvikRes::createSprite("BackgroundAtas.png");
    backgroundSprite->setPosition(512 + offset, 384 + oy);
    background = add(backgroundSprite);

    // The editor's panel is 1000 wide; this screen's row reaches the screen's edges at every shape,
    // so it has a band of its own under the same name.
    auto panel = OrvikRes::createSprite("ScenePilihKartuLebaran/PanelUcapan.png");
    auto titleSprite =
        OrvikRes::createSprite(OrvikRes::localized("ScenePilihKartuLebaran/TitlePilihUcapan.png").c_str());
    auto left = OrvikRes::createSprite("ScenePilihKartuLebaran/FGPojok.png");
    auto right = OrvikRes::createSprite("ScenePilihKartuLebaran/FGPojok.png");
    panel->setPosition(512 + offset, 337 + oy);
    titleSprite->setPosition(513 + offset, 617 + oy);
    // The edge markers and their arrows stand whole and alike at both edges, their nudge included.
    constexpr float kMarkerFromEdge = 35, kCursorIn = 6;
    left->setPosition(kMarkerFromEdge, 337 + oy);
    right->setPosition(GlobalVar::winSize.width - kMarkerFromEdge, 337 + oy);
    right->setFlippedX(true);
    panel->setScale(1.3f);
    panel->setOpacity(0);
    titleSprite->setScale(1.3f);
    titleSprite->setOpacity(0);
    left->setVisible(false);
    panel->setTag(kIdle);
    listPanel = add(panel);
    title = add(titleSprite);
    leftMarker = add(left);
    rightMarker = add(right);

    cards.clear();
    for (int i = 0; i < cardCount; ++i) buildCard(i);

    auto rightCursor = OrvikRes::createSprite("ScenePilihKartuLebaran/KursorPojok.png");
    rightCursor->setFlippedX(true);
    GlobalVar::addChildFromParent(rightCursor.get(), rightMarker, -kCursorIn, 0.f);
    rightCursor->runAction(nudge(10));
    auto leftCursor = OrvikRes::createSprite("ScenePilihKartuLebaran/KursorPojok.png");
    GlobalVar::addChildFromParent(leftCursor.get(), leftMarker, kCursorIn, 0.f);
    leftCursor->runAction(nudge(-10));

    auto back = cards::makeBackButton([this] { ButtonBackCb(backButton); });
    backButton = back.get();
    auto menu = eng::Menu::createWithItems(back);
    menu->setPosition(0, 0);
    addChild(menu);

    playOpening();
    return true;
}

void ScenePilihKartuLebaran::buildCard(int i) {
    char name[96];
    std::snprintf(name, sizeof name, "ScenePilihKartuLebaran/PilihArab%d.png", i + 1);
    auto arabic = OrvikRes::createSprite(name);
    auto divider = OrvikRes::createSprite("ScenePilihKartuLebaran/GarisBatas.png");
    auto panel = OrvikRes::createSprite("ScenePilihKartuLebaran/PanelPilihArab.png");

    auto meaning = eng::Label::createWithTTF(meanings[i], "fonts/Curse Casual.ttf", 18, {220, 80},
                                             eng::HAlign::Center, eng::VAlign::Center);
    meaning->setTextColor({131, 61, 41, 255});
    auto phrase = eng::Label::createWithTTF(phrases[i], "fonts/CantedFX Bold.ttf", 20, {220, 100},
                                            eng::HAlign::Center, eng::VAlign::Center);
    phrase->setTextColor({255, 0, 0, 255});
    arabic->setScale(0.85f);

    const float step = panel->getContentSize().width + 30;
    panel->setPosition(cardMargin + static_cast<float>(i) * step, 337 + GlobalVar::relativeSize.height);
    addChild(panel);
    eng::focus::addTarget(panel.get());  // keys choose a card in view as a tap does

    GlobalVar::addChildFromParent(arabic.get(), panel.get(), 0.f, 100.f);
    GlobalVar::addChildFromParent(phrase.get(), panel.get(), 0.f, -50.f);
    GlobalVar::addChildFromParent(divider.get(), panel.get(), 0.f, -90.f);
    GlobalVar::addChildFromParent(meaning.get(), panel.get(), 0.f, -140.f);

    cards.push_back({arabic.get(), divider.get(), panel.get(), meaning.get(), phrase.get()});

    // Only the cards on screen at the start pop in.
    if (i < 5) {
        panel->setScale(0);
        panel->runAction(seq(delay(0.15f + 0.05f * static_cast<float>(i)), backOut(scaleTo(0.25f, 1))));
    }
}

// The back button and the title finish last, at 0.25 + 0.25 = 0.5 s, and touches are accepted from
// then on. The title ends at full width but 0.75 of its height.
void ScenePilihKartuLebaran::playOpening() {
    frozen = true;
    frame::addNativeAd(this);
    backButton->runAction(cards::backButtonEntrance(true));
    listPanel->runAction(seq(delay(0.15f), spawn(fadeIn(0.25f), sineOut(scaleTo(0.25f, 1)))));
    title->runAction(seq(delay(0.25f), spawn(fadeIn(0.25f), sineOut(scaleTo(0.25f, 1.0f, 0.75f)))));
    frame::afterDelay(this, 0.5f, [this] { afterOpening(); });
}

void ScenePilihKartuLebaran::afterOpening() {
    frozen = false;
}

void ScenePilihKartuLebaran::visit(eng::RenderContext& ctx) {
    std::vector<eng::Rect> underBand, underCards;
    if (leaveOutCovered && listPanel->isVisible() && listPanel->getOpacity() == 255)
        covered(underBand, *background, *listPanel, kBandOpaque);
    for (const auto& card : cards)
        if (leaveOutCovered && card.panel->isVisible() && card.panel->getOpacity() == 255)
            covered(underCards, *listPanel, *card.panel, kCardOpaque);
    background->setHiddenRects(std::move(underBand));
    listPanel->setHiddenRects(std::move(underCards));
    Layer::visit(ctx);
}

void ScenePilihKartuLebaran::unfreeze() {
    frozen = false;
}

// Keeps the first card from resting right of cardMargin and the last from resting left of the
// opposite margin. With a margin of 150 and the first card at 210, the shift is -60; in a window
// 1024 wide with the last card at 800, it is 874 - 800 = 74. All cards get the same shift, so
// their spacing holds. A row within the limits is left alone.
void ScenePilihKartuLebaran::snapBack() {
    if (cards.empty()) return;
    const float first = cards.front().panel->getPositionX();
    const float last = cards.back().panel->getPositionX();
    float shift = 0;
    if (first > cardMargin) {
        shift = cardMargin - first;
    } else if (last < GlobalVar::winSize.width - cardMargin) {
        shift = GlobalVar::winSize.width - cardMargin - last;
    } else {
        return;
    }
    for (auto& card : cards) {
        const eng::Vec2 p = card.panel->getPosition();
        card.panel->runAction(moveTo(0.2f, {p.x + shift, p.y}));
    }
}

// Goes by the centres of the end cards: a marker shows once the first or last card is more than
// half off its side of the screen.
void ScenePilihKartuLebaran::updateMarkers() {
    if (cards.empty()) return;
    leftMarker->setVisible(cards.front().panel->getPositionX() < 0);
    rightMarker->setVisible(cards.back().panel->getPositionX() > GlobalVar::winSize.width);
}

bool ScenePilihKartuLebaran::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (frozen) return false;
    const eng::Vec2 p = convertToNodeSpace(touch->getLocation());
    // A touch off the panel, or during a drag, is still claimed but starts no new drag.
    if (!listPanel->getBoundingBox().containsPoint(p) || listPanel->getTag() != kIdle) return true;
    // The row is still popping in or springing back: this touch is not ours.
    if (!cards.empty() && cards.front().panel->isRunningAnyAction()) return false;
    // touchStartX stays put for the tap test in cardAt, while lastTouchX follows the finger.
    touchStartX = lastTouchX = p.x;
    listPanel->setTag(kDragging);
    return true;
}

void ScenePilihKartuLebaran::onTouchMoved(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 p = convertToNodeSpace(touch->getLocation());
    if (listPanel->getTag() == kDragging) {
        if (listPanel->getBoundingBox().containsPoint(p)) {
            // The step since the last event, not since the start: a finger going from 300 to 312
            // to 320 moves the row by 12 and then 8. The row may pass its limits here; snapBack
            // brings it back later.
            const float dx = p.x - lastTouchX;
            for (auto& card : cards) card.panel->setPositionX(card.panel->getPositionX() + dx);
        } else {
            // The finger left the panel: the drag ends here.
            listPanel->setTag(kIdle);
            snapBack();
        }
        updateMarkers();
    }
    lastTouchX = p.x;
}

// Springs the row back first and then tests for a tap, because a tap on a card also begins as a
// drag. The tag goes back to kIdle in every case, or the next touch could not start a drag.
void ScenePilihKartuLebaran::onTouchEnded(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 p = convertToNodeSpace(touch->getLocation());
    if (listPanel->getTag() == kDragging) {
        snapBack();
        updateMarkers();
    }
    const int chosen = cardAt(p);
    if (chosen >= 0) chooseCard(chosen);
    listPanel->setTag(kIdle);
}

// Gives the index of the card under the finger, or -1 off the panel, after a scroll or in a gap
// between cards. Only the sideways distance between start and end counts: from 400, a release at
// 409 chooses and one at 410 does not.
int ScenePilihKartuLebaran::cardAt(eng::Vec2 p) const {
    if (!listPanel->getBoundingBox().containsPoint(p)) return -1;
    // A finger that travelled 10 units or more was scrolling, not choosing.
    if (!(p.x > touchStartX - 10 && p.x < touchStartX + 10)) return -1;
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i].panel->getBoundingBox().containsPoint(p)) return static_cast<int>(i);
    return -1;
}

// frozen is set first, so the back button cannot change nextScene while the card is still
// animating. The 0.25 s before playClosing is the length of that animation, 0.1 + 0.15.
void ScenePilihKartuLebaran::chooseCard(int index) {
    frozen = true;
    for (auto& card : cards) card.panel->setScale(1);
    nextScene = 1;
    // Must be set before the editor is built, as its init picks the lettering by this number.
    CustomVar::CURRENT_KARTU = index;
    cards[index].panel->runAction(
        seq(spawn(scaleTo(0.1f, 0.9f), tintTo(0.1f, eng::Color3B::gray())),
            spawn(tintTo(0.15f, eng::Color3B::white()), backOut(scaleTo(0.15f, 1)))));
    frame::afterDelay(this, 0.25f, [this] { playClosing(); });
    OrvikAudio::playEffect("sfx/touch", false);
}

void ScenePilihKartuLebaran::ButtonBackCb(eng::MenuItem*) {
    if (frozen) return;
    nextScene = 0;
    playClosing();
    OrvikAudio::playEffect("sfx/touch", false);
}

// Sets frozen for the way back as well; after a chosen card it is already set. The ads go before
// the screen is left.
void ScenePilihKartuLebaran::playClosing() {
    frozen = true;
    NativeAds::removeAds();
    afterClosing();
}

void ScenePilihKartuLebaran::afterClosing() {
    // Stays null for a nextScene other than 0 or 1, the two values this screen assigns.
    SceneFactory next = nullptr;
    if (nextScene == 0) {
        next = &SceneMenu::scene;
    } else if (nextScene == 1) {
        next = &SceneEditKartuLebaran::scene;
    }
    frame::leave(this, next);
}
