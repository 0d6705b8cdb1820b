// The prayer lessons through the harness: the recitation chain on its fixed waits for every page,
// the sound button's restart, what is refused while frozen, and lifting lesson 2's text.

#include <algorithm>
#include <vector>

#include "SceneFixture.h"
#include "eng/input/EventListener.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Sprite.h"
#include "eng/ui/ClippingNode.h"
#include "scenes/SceneTable.h"
#include "scenes/learning/SceneBelajar.h"

namespace {

constexpr float kOffset = 171;  // (1366 - 1024) / 2
const eng::Vec2 kNext{2 * kOffset + 980, 354}, kPrevious{48, 354}, kSound{2 * kOffset + 965, 590};
constexpr double kFrame = 1.0 / 60;

// A sound of the chain and the wait after the one before it.
struct Cue {
    const char* path;
    double after;
};

// Every lesson's chain as the trace shows it (Indonesian voices): the title 1 s after the page
// starts to turn, then the steps at the table's waits; silent steps leave a gap.
const std::vector<Cue> kChains[7] = {
    {{"game4tag", 1.0}, {"niat_berpuasa1", 4.0}, {"niat_berpuasaadd1", 4.3}, {"niat_berpuasaadd2", 3.8}},
    {{"game9tag", 1.0},
     {"doa_berbuka_puasa1", 3.0},
     {"doa_berbuka_puasaadd1", 3.5},
     {"doa_berbuka_puasaadd2", 2.3},
     {"doa_berbuka_puasaadd3", 4.6}},
    {{"game11tag3", 1.0},
     {"niat_sholat_tarawih1", 2.5},
     {"niat_sholat_tarawihadd1", 5.0},
     {"niat_sholat_tarawihadd2", 2.8}},
    {{"niat_sholat_witir", 1.0},
     {"niat_sholat_witir1", 2.1},
     {"niat_sholat_witiradd1", 4.8},
     {"niat_sholat_witiradd2", 2.8}},
    {{"niat_zakat", 1.0}, {"doa_zakat1", 3.1}, {"doa_zakatadd", 5.0}},
    {{"bacaan_takbir", 1.0},
     {"bacaan_takbir1", 2.0},
     {"bacaan_takbiradd1", 4.5},
     {"bacaan_takbiradd2", 2.0},
     {"bacaan_takbiradd3", 5.0},
     {"bacaan_takbiradd4", 1.1}},
    {{"game15tag", 1.0},
     {"niat_sholat_idul_fitri1", 2.3},
     {"niat_sholat_idul_fitriadd1", 3.9},
     {"niat_sholat_idul_fitriadd2", 4.2}},
};

std::string voice(const char* name) {
    return std::string("sfx/voices_id/") + name + ".ogg";
}

class Belajar : public SceneFixture {
protected:
    void SetUp() override { launch(&SceneBelajar::scene); }

    SceneBelajar* lessons() const { return layer<SceneBelajar>(); }
    bool shown(const char* name) const {
        auto* n = h().find(name);
        return n && n->isVisible();
    }
    // The page sprite of a lesson showing this picture.
    eng::Sprite* picture(const std::string& frame) const {
        std::vector<eng::Node*> todo{lessons()};
        while (!todo.empty()) {
            eng::Node* n = todo.back();
            todo.pop_back();
            if (auto* s = dynamic_cast<eng::Sprite*>(n); s && s->frameName() == frame) return s;
            for (const auto& c : n->getChildren()) todo.push_back(c.get());
        }
        return nullptr;
    }
    // Effects started since `from`, with their times.
    std::vector<std::pair<std::string, double>> effectsSince(double from) const {
        std::vector<std::pair<std::string, double>> out;
        for (const auto& l : lines("effect"))
            if (l.t >= from - 1e-9) out.emplace_back(l.str("path"), l.t);
        return out;
    }
    void expectChain(const std::vector<Cue>& chain, double start) const {
        auto heard = effectsSince(start);
        heard.erase(std::remove_if(heard.begin(), heard.end(),
                                   [](const auto& e) { return e.first == "sfx/touch.ogg"; }),
                    heard.end());
        ASSERT_EQ(heard.size(), chain.size());
        double t = start;
        for (size_t i = 0; i < chain.size(); ++i) {
            t += chain[i].after;
            EXPECT_EQ(heard[i].first, voice(chain[i].path));
            EXPECT_NEAR(heard[i].second, t, 2 * kFrame) << chain[i].path;
        }
    }
};

TEST_F(Belajar, EveryPageRecitesOnTheFixedWaitsAndTheArrowsFollowThePage) {
    double start = now();
    for (int lesson = 1; lesson <= 7; ++lesson) {
        SCOPED_TRACE(lesson);
        h().advance(19);  // the longest chain is over
        EXPECT_EQ(lessons()->currentLesson, lesson);
        expectChain(kChains[lesson - 1], start);
        EXPECT_EQ(shown("previous"), lesson != 1);
        EXPECT_EQ(shown("next"), lesson != 7);
        if (lesson < 7) {
            h().clearTrace();
            start = now();
            h().tap(kNext.x, kNext.y);
        }
    }
    // And back again: the title of the page turned to, then its steps.
    h().clearTrace();
    start = now();
    h().tap(kPrevious.x, kPrevious.y);
    h().advance(19);
    EXPECT_EQ(lessons()->currentLesson, 6);
    expectChain(kChains[5], start);
}

TEST_F(Belajar, PagesSlideOneScreenWidthInOneSecond) {
    h().advance(1.5);
    eng::Sprite* arabic1 = picture("SceneBelajar/TextBelajar1NiatPuasaArab.png");
    eng::Sprite* title2 = picture("SceneBelajar/TextBelajar2DoaBerbukaPuasaTitle.png");
    ASSERT_TRUE(arabic1 && title2);
    EXPECT_FLOAT_EQ(arabic1->getPositionX(), 512 + kOffset);
    EXPECT_FLOAT_EQ(title2->getPositionX(), 1366 + 512 + kOffset);
    h().tap(kNext.x, kNext.y);
    h().advance(0.5);
    EXPECT_TRUE(lessons()->frozen);
    h().advance(0.6);
    EXPECT_FALSE(lessons()->frozen);
    EXPECT_FLOAT_EQ(arabic1->getPositionX(), 512 + kOffset - 1366);
    EXPECT_FLOAT_EQ(title2->getPositionX(), 512 + kOffset);
    EXPECT_FLOAT_EQ(title2->getPositionY(), 502);

    // The titles live in the band from 39 across the whole width, up to where lesson 2's title
    // rises when lifted all the way (609 + 50); 502 there is 541 on screen.
    auto* clip = dynamic_cast<eng::ClippingNode*>(title2->getParent());
    ASSERT_NE(clip, nullptr);
    const eng::Rect r = clip->getStencilRect();
    const eng::Vec2 low = clip->convertToWorldSpace(r.origin);
    const eng::Vec2 high = clip->convertToWorldSpace(r.origin + eng::Vec2{r.size.width, r.size.height});
    EXPECT_NEAR(low.x, 0, 0.01);
    EXPECT_NEAR(low.y, 39, 0.01);
    EXPECT_NEAR(high.x, 1366, 0.01);
    EXPECT_NEAR(high.y, 609 + SceneBelajar::kMaxScroll, 0.01);
    EXPECT_NEAR(clip->convertToWorldSpace(title2->getPosition()).y, 541, 0.01);
}

TEST_F(Belajar, SoundButtonRestartsFromStepOneWithoutTheTitle) {
    h().advance(1.0 + 4.0 + 1.0);  // title and step 1 heard, step 2 pending
    h().clearTrace();
    const double pressed = now();
    h().tap(kSound.x, kSound.y);
    h().advance(14);
    auto heard = effectsSince(pressed);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front().first, "sfx/touch.ogg");
    EXPECT_EQ(lines("effects_stop_all").size() >= 1, true) << "the step playing is cut off";
    // The chain again from step 1, 0.5 s after the press; the old pending step 2 never comes.
    expectChain({{"niat_berpuasa1", 0.5}, {"niat_berpuasaadd1", 4.3}, {"niat_berpuasaadd2", 3.8}}, pressed);
}

TEST_F(Belajar, FrozenRefusesSoundAndPagesButNotBack) {
    h().advance(0.5);
    ASSERT_TRUE(lessons()->frozen);
    h().tap(kSound.x, kSound.y);
    h().tap(kNext.x, kNext.y);
    EXPECT_EQ(lessons()->currentLesson, 1);
    EXPECT_TRUE(effects().empty() || std::count(effects().begin(), effects().end(), "sfx/touch.ogg") == 0);

    // A page turn freezes for its second: a second arrow press then does nothing.
    h().advance(1.0);
    h().tap(kNext.x, kNext.y);
    h().advance(0.3);
    h().tap(kNext.x, kNext.y);
    EXPECT_EQ(lessons()->currentLesson, 2);

    // Back is honoured while frozen.
    h().key(eng::KEY_BACK);
    auto asked = lines("scene");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back().str("name"), "SceneMenu");
    EXPECT_DOUBLE_EQ(asked.back().doc["fade"].GetDouble(), 0.5);
    EXPECT_EQ(effects().back(), "sfx/touch.ogg");
    std::string lastBanner;
    for (const auto& l : lines("host"))
        if (l.str("method").find("Banner") != std::string::npos) lastBanner = l.str("method");
    EXPECT_EQ(lastBanner, "hideBanner") << "the banner shown on top goes with the screen";
}

TEST_F(Belajar, LessonTwoLiftsAtMostFiftyAndNeverSinksBelowRest) {
    h().advance(1.5);
    // On lesson 1 a drag moves nothing.
    eng::Sprite* arabic1 = picture("SceneBelajar/TextBelajar1NiatPuasaArab.png");
    h().drag(600, 300, 600, 380, 0.3);
    EXPECT_FLOAT_EQ(arabic1->getPositionY(), 385);

    h().tap(kNext.x, kNext.y);
    h().advance(0.5);
    EXPECT_FALSE(shown("scrollHint"));
    h().advance(0.6);
    EXPECT_TRUE(shown("scrollHint")) << "shown 1 s after arriving";

    eng::Sprite* arabic = picture("SceneBelajar/TextBelajar2DoaBerbukaPuasaArab.png");
    eng::Sprite* meaning = picture("SceneBelajar/TextBelajar2DoaBerbukaPuasaArti.png");
    eng::Sprite* title = picture("SceneBelajar/TextBelajar2DoaBerbukaPuasaTitle.png");
    ASSERT_TRUE(arabic && meaning && title);

    struct Step {
        float fromY, toY;
        float lifted;  // above rest afterwards
    };
    const Step steps[] = {
        {300, 380, 50},  // 80 up lifts by 50 and stops
        {380, 420, 50},  // further up: nothing
        {420, 400, 30},  // down lowers again at once
        {400, 300, 0},   // never below rest
        {300, 320, 20},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.toY);
        h().drag(600, s.fromY, 600, s.toY, 0.3);
        // A drag is many small moves; their sum may be off by float rounding.
        EXPECT_NEAR(lessons()->scrollOffset, s.lifted, 0.01);
        EXPECT_NEAR(arabic->getPositionY(), 385 + s.lifted, 0.01);
        EXPECT_NEAR(meaning->getPositionY(), 40 + s.lifted, 0.01);
        EXPECT_NEAR(title->getPositionY(), 502 + s.lifted, 0.01);
        EXPECT_FALSE(shown("scrollHint")) << "gone at the first touch";
        // The title stays whole inside the clip's band: never cut through its letters.
        auto* clip = dynamic_cast<eng::ClippingNode*>(title->getParent());
        ASSERT_NE(clip, nullptr);
        const eng::Rect r = clip->getStencilRect();
        const float clipTop = clip->convertToWorldSpace(r.origin + eng::Vec2{0, r.size.height}).y;
        EXPECT_LE(title->getWorldBoundingBox().maxY(), clipTop + 0.01f);
    }

    // Away while lifted and back: at rest, and the hint comes back with the page.
    h().tap(kNext.x, kNext.y);
    h().advance(1.1);
    h().tap(kPrevious.x, kPrevious.y);
    h().advance(1.1);
    EXPECT_EQ(lessons()->currentLesson, 2);
    EXPECT_FLOAT_EQ(lessons()->scrollOffset, 0);
    EXPECT_FLOAT_EQ(arabic->getPositionY(), 385);
    EXPECT_FLOAT_EQ(arabic->getPositionX(), 512 + kOffset);
    EXPECT_FLOAT_EQ(title->getPositionY(), 502);
    EXPECT_TRUE(shown("scrollHint"));
    // Beside the meaning, never on its words, and inside the 960 units a 5:4 screen shows.
    const eng::Rect hint = h().find("scrollHint")->getWorldBoundingBox();
    EXPECT_FALSE(hint.intersects(meaning->getWorldBoundingBox()));
    EXPECT_LE(hint.maxX(), 512 + kOffset + 480);
}

class BelajarFromMenu : public SceneFixture {};

TEST_F(BelajarFromMenu, TheMenuOpensTheFirstLesson) {
    auto menu = scenes::factory("SceneMenu");
    ASSERT_NE(menu, nullptr);
    launch(menu);
    h().advance(1.0);
    h().tap(400 + kOffset, 260);
    h().advance(0.5);
    auto asked = scenes();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back(), "SceneBelajar");
    auto* lessons = layer<SceneBelajar>();
    ASSERT_NE(lessons, nullptr);
    EXPECT_EQ(lessons->currentLesson, 1);
    h().clearTrace();
    h().advance(1.0);
    EXPECT_EQ(effects(), (std::vector<std::string>{voice("game4tag")}));
}

TEST_F(Belajar, HiddenArrowsCannotBePressed) {
    h().advance(1.5);
    h().tap(kPrevious.x, kPrevious.y);
    h().advance(1.5);
    EXPECT_EQ(lessons()->currentLesson, 1);
    for (int i = 0; i < 6; ++i) {
        h().tap(kNext.x, kNext.y);
        h().advance(1.1);
    }
    ASSERT_EQ(lessons()->currentLesson, 7);
    h().clearTrace();
    h().tap(kNext.x, kNext.y);
    h().advance(1.5);
    EXPECT_EQ(lessons()->currentLesson, 7);
    const auto e = effects();
    EXPECT_EQ(std::count(e.begin(), e.end(), "sfx/touch.ogg"), 0);
}

}  // namespace
