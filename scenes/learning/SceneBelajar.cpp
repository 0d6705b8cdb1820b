/*
 * Shows the lessons as pages laid side by side, one screen width apart, and recites the current
 * one. vtitle plays the title, then voices1 to voices5 go through voiceStep, which takes each
 * sound and the wait after it from kVoices. currentLesson, counted from 1, selects both the page
 * and the recitation; turnPage changes it, drops the running chain and starts vtitle again after
 * the slide. frozen shuts out the sound button, the arrows and new touches during the opening, a
 * slide and the closing. Only lesson 2 can be dragged, and scrollOffset records how far.
 */
#include "scenes/learning/SceneBelajar.h"

#include <string>

#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/ads/OrvikAds.h"
#include "app/audio/OrvikAudio.h"
#include "app/audio/Voices.h"
#include "app/frame/SceneFrame.h"
#include "app/progress/Progress.h"
#include "app/res/OrvikRes.h"
#include "eng/action/Actions.h"
#include "eng/director/Director.h"
#include "eng/ui/ClippingNode.h"
#include "scenes/VoiceWaits.h"
#include "scenes/shell/SceneMenu.h"

using namespace eng::act;

namespace {

// init puts the file names together from these two: lesson 7 loads its reading as the base name
// plus Lafal plus .png, the other lessons with Latin.
struct Lesson {
    const char* pictures;  // "SceneBelajar/TextBelajar1NiatPuasa" + Arab / Arti / Latin / Title
    const char* latin;     // the transliteration picture's suffix
};

constexpr Lesson kLessonPictures[SceneBelajar::kLessons] = {
    {"SceneBelajar/TextBelajar1NiatPuasa", "Latin"},
    {"SceneBelajar/TextBelajar2DoaBerbukaPuasa", "Latin"},
    {"SceneBelajar/TextBelajar3NiatShalatTarawih", "Latin"},
    {"SceneBelajar/TextBelajar4NiatShalatWitir", "Latin"},
    {"SceneBelajar/TextBelajar5NiatBerzakat", "Latin"},
    {"SceneBelajar/TextBelajar6BacaanTakbir", "Latin"},
    {"SceneBelajar/TextBelajar7NiatShalatIdulFitri", "Lafal"},
};

// A step of a recitation: the sound started (null: a silent step) and the wait before the next.
struct Step {
    const char* sound;
    float wait;
};

// A chain has five steps for every lesson, and one with fewer recordings is filled up with silent
// steps: lesson 5 plays two sounds, waits out two silent steps of 1 second and ends on a silent
// fifth. As the table is constexpr, its waits are settled when the program is compiled.
struct Recitation {
    const char* title;  // prompt name (played with playVoiceSFX)
    float titleWait;
    Step steps[5];  // step 5 ends the chain: its wait is never used
};

// The waits are fixed, not measured from the recordings: they come from the table the sound
// generator fits the recordings to.
constexpr Recitation kVoices[SceneBelajar::kLessons] = {
    {"game4tag",
     waits::of("lesson1.title"),
     {{"sfx/niat_berpuasa1", waits::of("lesson1.step1")},
      {"sfx/niat_berpuasaadd1", waits::of("lesson1.step2")},
      {"sfx/niat_berpuasaadd2", waits::of("lesson1.step3")},
      {nullptr, 1.0f},
      {nullptr, 0}}},
    {"game9tag",
     waits::of("lesson2.title"),
     {{"sfx/doa_berbuka_puasa1", waits::of("lesson2.step1")},
      {"sfx/doa_berbuka_puasaadd1", waits::of("lesson2.step2")},
      {"sfx/doa_berbuka_puasaadd2", waits::of("lesson2.step3")},
      {"sfx/doa_berbuka_puasaadd3", waits::of("lesson2.step4")},
      {nullptr, 0}}},
    {"game11tag3",
     waits::of("lesson3.title"),
     {{"sfx/niat_sholat_tarawih1", waits::of("lesson3.step1")},
      {"sfx/niat_sholat_tarawihadd1", waits::of("lesson3.step2")},
      {"sfx/niat_sholat_tarawihadd2", waits::of("lesson3.step3")},
      {nullptr, 1.0f},
      {nullptr, 0}}},
    {"niat_sholat_witir",
     waits::of("lesson4.title"),
     {{"sfx/niat_sholat_witir1", waits::of("lesson4.step1")},
      {"sfx/niat_sholat_witiradd1", waits::of("lesson4.step2")},
      {"sfx/niat_sholat_witiradd2", waits::of("lesson4.step3")},
      {nullptr, 1.0f},
      {nullptr, 0}}},
    {"niat_zakat",
     waits::of("lesson5.title"),
     {{"sfx/doa_zakat1", waits::of("lesson5.step1")},
      {"sfx/doa_zakatadd", waits::of("lesson5.step2")},
      {nullptr, 1.0f},
      {nullptr, 1.0f},
      {nullptr, 0}}},
    {"bacaan_takbir",
     waits::of("lesson6.title"),
     {{"sfx/bacaan_takbir1", waits::of("lesson6.step1")},
      {"sfx/bacaan_takbiradd1", waits::of("lesson6.step2")},
      {"sfx/bacaan_takbiradd2", waits::of("lesson6.step3")},
      {"sfx/bacaan_takbiradd3", waits::of("lesson6.step4")},
      {"sfx/bacaan_takbiradd4", 0}}},
    {"game15tag",
     waits::of("lesson7.title"),
     {{"sfx/niat_sholat_idul_fitri1", waits::of("lesson7.step1")},
      {"sfx/niat_sholat_idul_fitriadd1", waits::of("lesson7.step2")},
      {"sfx/niat_sholat_idul_fitriadd2", waits::of("lesson7.step3")},
      {nullptr, 1.0f},
      {nullptr, 0}}},
};

// Where lesson 2's sprites rest, by kind (the title in the clip panel's space).
constexpr float kLesson2Rest[SceneBelajar::kKinds] = {484, 279, 134, 385, 40, 200, 502};

// Heights of a page's sprites by kind; lesson 2 and lesson 6 lift their meaning, lesson 2 its
// lower line.
float restHeight(SceneBelajar::Kind kind, int lesson) {
    // Indexed by kind, so the table must list its heights in the order of the Kind enum.
    if (lesson == 2) return kLesson2Rest[kind];
    switch (kind) {
        case SceneBelajar::UpperLine:
            return 484;
        case SceneBelajar::MiddleLine:
            return 279;
        case SceneBelajar::LowerLine:
            return 114;
        case SceneBelajar::Arabic:
            return 385;
        case SceneBelajar::Meaning:
            return lesson == 6 ? 50 : 60;
        case SceneBelajar::Latin:
            return 200;
        default:
            return 502;
    }
}

}  // namespace

eng::Ref<eng::Scene> SceneBelajar::scene() {
    return frame::makeScene<SceneBelajar>();
}

bool SceneBelajar::init() {
    if (!Layer::init()) return false;
    frame::initLayer(this, [this] { ButtonBackCallback(back_); });
    frozen = false;
    nextScene = 0;
    currentLesson = 1;
    scrollActive = false;
    scrollOffset = 0;
    offset_ = GlobalVar::relativeSize.width;
    width_ = GlobalVar::winSize.width;
    const float mid = offset_ + 512;
    // Page centres: lesson 1 in the middle of the screen, lesson 3 two widths to its right.
    // turnPage moves the row by one width, so this spacing and the slide must agree.
    auto pageX = [this](int lesson) { return (lesson - 1) * width_ + 512 + offset_; };

    auto background = OrvikRes::createSprite("SceneBelajar/BackgroundBelajar.png");
    background->setPosition(mid, 384);
    background_ = add(background);
    auto hint = OrvikRes::createSprite("SceneBelajar/ButtonDown.png");
    hint->setPosition(mid, 47);  // beside the meaning: placed once the meaning is made
    hint->setVisible(false);
    hint->setName("scrollHint");
    scrollHint_ = add(hint, 1);
    auto panel = OrvikRes::createSprite("SceneBelajar/PanelForegroundScroll.png");
    panel->setPosition(mid, 55);
    panel_ = add(panel);

    // add hands the other sprites to the layer at once, but the titles belong in the clip panel,
    // which is made later, and the plain pointers in pages_ would not keep them alive until then.
    eng::Ref<eng::Sprite> titles[kLessons];  // held until the clip panel takes them
    for (int n = 1; n <= kLessons; ++n) {
        const std::string base = kLessonPictures[n - 1].pictures;
        pages_[Arabic][n - 1] = add(OrvikRes::createSprite((base + "Arab.png").c_str()));
        // Title and meaning in the title voice's language, the Arabic and its reading in none.
        pages_[Meaning][n - 1] = add(OrvikRes::createSprite(Voices::picture(base + "Arti.png").c_str()));
        pages_[Latin][n - 1] =
            add(OrvikRes::createSprite((base + kLessonPictures[n - 1].latin + ".png").c_str()));
        titles[n - 1] = OrvikRes::createSprite(Voices::picture(base + "Title.png").c_str());
        pages_[Title][n - 1] = titles[n - 1].get();
    }
    // Only the height is squeezed, the width stays. restHeight also gives this lesson's meaning a
    // height of its own, 50.
    page(Arabic, 6)->setScaleY(0.7f);
    page(Meaning, 6)->setScaleY(0.8f);
    page(Latin, 6)->setScaleY(0.8f);

    // Titles are drawn only inside the band from 39 up, across the whole width; the band reaches
    // as high as lesson 2's title rises when the text is lifted all the way, so that the title is
    // never cut through its letters.
    constexpr float kClipBottom = 39, kClipHeight = 570 + kMaxScroll;
    auto clip = eng::ClippingNode::create(eng::Rect{0, 0, width_, kClipHeight});
    clip->setContentSize({width_, kClipHeight});
    clip->setAnchorPoint({0.5f, 0.5f});
    // With the anchor in the middle, this puts the panel's lower edge at 39. A title at 502 inside
    // the panel therefore stands at 541 on the screen.
    clip->setPosition(mid, kClipBottom + kClipHeight / 2);
    for (int n = 1; n <= kLessons; ++n) {
        const float x = pageX(n);
        for (Kind k : {Arabic, Meaning, Latin}) page(k, n)->setPosition(x, restHeight(k, n));
        for (Kind k : {UpperLine, MiddleLine, LowerLine}) {
            auto line = OrvikRes::createSprite("SceneBelajar/TextBelajar0Batas.png");
            line->setPosition(x, restHeight(k, n));
            pages_[k][n - 1] = add(line);
        }
        eng::Sprite* title = page(Title, n);
        title->setPosition(x, restHeight(Title, n));
        clip->addChild(titles[n - 1]);
    }
    clip_ = add(clip);
    // The hint stands beside lesson 2's meaning, never on its words.
    scrollHint_->setPositionX(mid + page(Meaning, 2)->getContentSize().width / 2 +
                              scrollHint_->getContentSize().width / 2 + 4);

    auto back = OrvikRes::createButton(
        "ButtonBack.png", [this](eng::MenuItem* m) { ButtonBackCallback(m); }, 8, false);
    auto sound = OrvikRes::createButton(
        "ButtonSound1.png", [this](eng::MenuItem* m) { ButtonSoundCallback(m); }, 2, false);
    auto next = eng::MenuItemSprite::create(OrvikRes::createSprite("SceneBelajar/ButtonNext1.png"),
                                            OrvikRes::createSprite("SceneBelajar/ButtonNext2.png"),
                                            [this](eng::MenuItem* m) { ButtonNextCallback(m); });
    auto previous = eng::MenuItemSprite::create(OrvikRes::createSprite("SceneBelajar/ButtonPrevious1.png"),
                                                OrvikRes::createSprite("SceneBelajar/ButtonPrevious2.png"),
                                                [this](eng::MenuItem* m) { ButtonPreviousCallback(m); });
    back->setPosition(60, 590);
    sound->setPosition(2 * offset_ + 965, 590);
    next->setPosition(2 * offset_ + 980, 354);
    previous->setPosition(48, 354);
    previous->setVisible(false);
    back->setName("back");
    sound->setName("sound");
    next->setName("next");
    previous->setName("previous");
    back_ = back.get();
    sound_ = sound.get();
    next_ = next.get();
    previous_ = previous.get();
    auto menu = eng::Menu::createWithItems(back, sound, next, previous);
    menu->setPosition(0, 0);
    menu_ = add(menu, 1);

    playOpening();
    return true;
}

void SceneBelajar::playOpening() {
    if (OrvikAudio::isMusicEnabled()) OrvikAudio::playBackgroundMusic("sfx/gameplaydoa", true);
    frozen = true;

    // The targets of these moves repeat the positions set in init, so a change has to be made in
    // both places. Back and sound arrive after 1 second, just as the screen opens, and the arrows
    // after 1.2. The previous arrow moves while hidden, so that it is in place when lesson 2 first
    // shows it.
    back_->setPosition(-60, 690);
    back_->runAction(seq(delay(0.5f), moveTo(0.5f, {60, 590})));
    sound_->setPosition(2 * offset_ + 1084, 690);
    sound_->runAction(seq(delay(0.5f), moveTo(0.5f, {2 * offset_ + 965, 590})));
    next_->setPosition(2 * offset_ + 1080, 354);
    next_->runAction(seq(delay(0.7f), backOut(moveTo(0.5f, {2 * offset_ + 980, 354}))));
    previous_->setPosition(-52, 354);
    previous_->runAction(seq(delay(0.7f), backOut(moveTo(0.5f, {48, 354}))));

    frame::afterDelay(this, 1.0f, [this] { afterOpening(); });
    OrvikAds::setBannerToTop();
    OrvikAds::showBanner();
}

void SceneBelajar::afterOpening() {
    frozen = false;
    vtitle();
}

void SceneBelajar::unfreeze() {
    frozen = false;
}

void SceneBelajar::vtitle() {
    const Recitation& v = kVoices[currentLesson - 1];
    // The lesson counts as seen as soon as its title starts, whether or not the recitation is
    // heard to its end.
    Progress::markLessonSeen(currentLesson);
    CustomVar::playVoiceSFX(v.title);
    frame::afterDelay(this, v.titleWait, [this] { voices1(); });
}

void SceneBelajar::voices1() {
    voiceStep(1);
}
void SceneBelajar::voices2() {
    voiceStep(2);
}
void SceneBelajar::voices3() {
    voiceStep(3);
}
void SceneBelajar::voices4() {
    voiceStep(4);
}
void SceneBelajar::voices5() {
    voiceStep(5);
}

// step runs from 1 to 5 and becomes an index from 0 to 4. A null sound still uses up its wait, and
// step 5 returns before a wait is set, which ends the chain. The lambda keeps no pointer to the
// step's data: the next call looks it up again from currentLesson.
void SceneBelajar::voiceStep(int step) {
    const Step& s = kVoices[currentLesson - 1].steps[step - 1];
    if (s.sound) OrvikAudio::playEffect(s.sound, false);
    if (step >= 5) return;
    frame::afterDelay(this, s.wait, [this, step] {
        switch (step) {
            case 1:
                voices2();
                break;
            case 2:
                voices3();
                break;
            case 3:
                voices4();
                break;
            default:
                voices5();
                break;
        }
    });
}

void SceneBelajar::ButtonBackCallback(eng::MenuItem*) {
    // Honoured at any time, also during the opening and a page turn.
    OrvikAudio::playEffect("sfx/touch", false);
    nextScene = 0;
    playClosing();
}

// Recites the current lesson again from its first step, without the title.
void SceneBelajar::ButtonSoundCallback(eng::MenuItem*) {
    if (frozen) return;
    stopAllActions();
    // Must come before the touch sound, which is an effect too and would otherwise be cut off.
    OrvikAudio::stopAllEffects();
    OrvikAudio::playEffect("sfx/touch", false);
    frame::afterDelay(this, 0.5f, [this] { voices1(); });
}

void SceneBelajar::ButtonNextCallback(eng::MenuItem*) {
    if (frozen) return;
    turnPage(+1);
}

void SceneBelajar::ButtonPreviousCallback(eng::MenuItem*) {
    if (frozen) return;
    turnPage(-1);
}

// direction is +1 for the next lesson and -1 for the previous one. The range is not checked here:
// an arrow is hidden at its end of the row, which keeps currentLesson between 1 and kLessons, so
// any other caller has to respect those limits itself.
void SceneBelajar::turnPage(int direction) {
    stopAllActions();
    OrvikAudio::stopAllEffects();
    OrvikAudio::playEffect("sfx/touch", false);
    // Stays set until the slide is over, so that a second turn cannot start from a half-moved
    // page.
    frozen = true;
    currentLesson += direction;

    next_->setVisible(currentLesson != kLessons);
    previous_->setVisible(currentLesson != 1);
    if (currentLesson == 2) {
        // Goes back to 0 along with the heights reset below; if the two disagreed, onTouchMoved
        // would apply its limits from the wrong place. The hint waits until the page has arrived.
        scrollOffset = 0;
        frame::afterDelay(this, 1.0f, [this] { scrollHint_->setVisible(true); });
    } else {
        scrollHint_->setVisible(false);
    }

    // Lesson 2 comes back at rest: only its heights are set, the sideways slide carries on.
    for (int k = 0; k < kKinds; ++k) {
        const auto kind = static_cast<Kind>(k);
        page(kind, 2)->setPositionY(restHeight(kind, 2));
    }
    // The pages move against the direction of travel: +1 slides everything left by one width.
    // Pages off the screen move as well, so the row keeps its spacing.
    const eng::Vec2 slide{-direction * width_, 0};
    for (auto& row : pages_)
        for (eng::Sprite* s : row) s->runAction(moveBy(1.0f, slide));

    // As long as the slide, so input opens and the title is spoken once the new page stands still.
    runAction(seq(delay(1.0f), call([this] {
                      unfreeze();
                      vtitle();
                  })));
}

// On lesson 2 the first touch hides the hint until the page is reached again, and each touch notes
// the point from which the drag is measured.
bool SceneBelajar::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (frozen) return false;
    if (currentLesson == 2) {
        scrollHint_->setVisible(false);
        scrollActive = true;
        lastTouch = touch->getLocation();
    }
    return true;
}

// Drags lesson 2 up and down, keeping scrollOffset between 0 and kMaxScroll and each of the page's
// sprites at its rest height plus scrollOffset.
void SceneBelajar::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (currentLesson != 2 || !scrollActive) return;
    const eng::Vec2 p = touch->getLocation();
    float d = p.y - lastTouch.y;
    const float s = scrollOffset + d;
    if (s > kMaxScroll) {
        scrollOffset = kMaxScroll;
        d -= s - kMaxScroll;
    } else if (s < 0) {
        scrollOffset = 0;
        // Takes back the part beyond the limit. With scrollOffset at 10 and a drag of -25, s is
        // -15 and d becomes -10, so the text stops exactly at rest.
        d -= s;
    } else {
        scrollOffset = s;
    }
    // Follows the finger even at a limit, so that the text moves at once when the finger turns
    // round.
    lastTouch = p;
    // The title is moved by the same amount inside the clip panel; the panel itself stays put, so
    // the visible band does not shift.
    for (int k = 0; k < kKinds; ++k) {
        eng::Sprite* sprite = page(static_cast<Kind>(k), 2);
        sprite->setPosition(sprite->getPosition() + eng::Vec2{0, d});
    }
}

void SceneBelajar::onTouchEnded(eng::Touch*, eng::Event*) {
    scrollActive = false;
}

// Can be reached during the opening or a slide, since back ignores frozen; setting it here shuts
// out the other input while the screen is left.
void SceneBelajar::playClosing() {
    frozen = true;
    OrvikAds::hideBanner();
    afterClosing();
}

void SceneBelajar::afterClosing() {
    frame::leave(this, nextScene == 0 ? &SceneMenu::scene : nullptr,
                 {.stopMusic = true, .then = frame::playTouch});
}
