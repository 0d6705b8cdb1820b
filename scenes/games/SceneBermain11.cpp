/*
 * Fills two rows of mats one worshipper at a time and then plays a recitation. mulai() brings in
 * the worshipper at current and onTouchEnded() judges the drop by comparing row tags; a right drop
 * calls mulai() again, a miss sends the same worshipper back to waitingPoint_. When none is left,
 * mulai() raises the texts and starts a chain from VQuest2() through the three voiceDoa steps to
 * playClosing(). That chain waits on the layer's own actions, which lets the sound button cancel
 * and restart it.
 */
#include "scenes/games/SceneBermain11.h"

#include <string>

#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/frame/SceneFrame.h"
#include "app/res/OrvikRes.h"
#include "app/screen/ScreenGeometry.h"
#include "eng/action/Actions.h"
#include "scenes/VoiceWaits.h"
#include "scenes/games/GameKit.h"

using namespace eng::act;

namespace {

// The two rows share these six columns, 120 apart. Mat i takes column i % 6, so mat 7 is the
// second one of the back row, at x 186.
constexpr float kMatX[6] = {66, 186, 306, 426, 546, 666};
constexpr float kFrontRowY = 383, kBackRowY = 143;

}  // namespace

eng::Ref<eng::Scene> SceneBermain11::scene() {
    return frame::makeScene<SceneBermain11>();
}

bool SceneBermain11::init() {
    if (!Layer::init()) return false;
    frame::initLayer(this, [this] { ButtonBackCallback(nullptr); });
    offset_ = GlobalVar::relativeSize.width;
    frozen = false;
    drag = {};
    nextScene = 0;
    current = -1;
    // Means that no instruction is playing which the first right drop would have to cut off.
    questVoice2 = OrvikAudio::kNoHandle;
    quest2Played = false;
    waitingPoint_ = {2 * offset_ + 923, 355};

    const games::Placer put{this, 0};
    background_ = put("SceneBermain11/BackgroundBermain11.png", offset_ + 512, 384);
    imam_ = put("SceneBermain11/Imam.png", offset_ + 366, 587);
    panel_ = put("SceneBermain11/PanelJamaah.png", 2 * offset_ + 900, 380);
    for (int i = 0; i < kWorshippers; ++i) {
        const bool front = i < 6;
        eng::Sprite* m =
            put("SceneBermain11/Sajadah.png", offset_ + kMatX[i % 6], front ? kFrontRowY : kBackRowY);
        m->setTag(front ? kFrontRow : kBackRow);
        m->setName("mat" + std::to_string(i));
        games::comeInside(m);
        nodes_[kFirstMat + i] = m;
        // Worshippers start without a picture, 300 to the right of waitingPoint_ and at the same
        // height, so they walk in level from beyond the right edge.
        auto w = eng::Sprite::create();
        w->setPosition(2 * offset_ + 1223, 355);
        w->setName("worshipper" + std::to_string(i));
        nodes_[i] = add(w);
    }
    nodes_[kDivider] = put("SceneBermain11/Pembatas.png", offset_ + 371, 265);
    nodes_[kTextPanel] = put("SceneBermain11/PanelTextBermain.png", offset_ + 512, 124, 10);
    nodes_[kTextArab] = put("SceneBermain11/TextArabBermain11.png", offset_ + 512, 180, 10);
    nodes_[kTextArti] =
        put(OrvikRes::localized("SceneBermain11/TextArtiBermain11.png").c_str(), offset_ + 512, 75, 10);
    for (int place : {kTextPanel, kTextArab, kTextArti}) nodes_[place]->setVisible(false);
    nodes_[kTextPanel]->setName("textPanel");
    screen::shrinkToFit(*nodes_[kTextPanel]);

    eng::MenuItemSprite* back = games::addBackButton(this, [this] { ButtonBackCallback(nullptr); });
    // The back button's parent is its menu; the sound button joins the same one.
    menu_ = static_cast<eng::Menu*>(back->getParent());
    auto sound = OrvikRes::createButton(
        "ButtonSound1.png", [this](eng::MenuItem* item) { ButtonSoundCallback(item); }, 2);
    sound->setPosition(2 * offset_ + 965, 710);
    // Stays hidden until voiceDoa1() shows it, so the recitation can't be restarted before it has
    // begun.
    sound->setVisible(false);
    sound->setName("buttonSound");
    menu_->addItem(sound);
    nodes_[kBackButton] = back;
    nodes_[kSoundButton] = sound.get();

    for (int n = 0; n < kWorshippers; ++n) {
        games::draggable({worshipper(n)});
        games::dropTargets({mat(n)});
    }
    playOpening();
    return true;
}

void SceneBermain11::playOpening() {
    games::openingCommon(kRow, nodes_[kBackButton]);
    frozen = true;

    panel_->setPosition(2 * offset_ + 1200, 380);
    panel_->runAction(seq(delay(0.5f), moveTo(0.5f, {2 * offset_ + 900, 380})));
    // The panel has arrived after one second, half a second before the first worshipper is called.
    frame::afterDelay(this, 1.5f, [this] { afterOpening(); });

    generateJamaah();
    frame::addNativeAd(this);
}

void SceneBermain11::afterOpening() {
    frozen = false;
    vQuest1();
    mulai();
}

void SceneBermain11::unfreeze() {
    frozen = false;
}

void SceneBermain11::vQuest1() {
    // The instruction plays once per game. Its handle is kept so that a right drop can silence it.
    if (quest2Played) return;
    quest2Played = true;
    questVoice2 = CustomVar::playVoiceSFX("game11tag2");
}

void SceneBermain11::VQuest2() {
    CustomVar::playVoiceSFX("game11tag3");
    frame::afterDelay(this, waits::of("game11.prompt"), [this] { voiceDoa1(); });
}

void SceneBermain11::voiceDoa1() {
    nodes_[kSoundButton]->setVisible(true);
    OrvikAudio::playEffect("sfx/niat_sholat_tarawih1", false);
    frame::afterDelay(this, waits::of("game11.step1"), [this] { voiceDoa2(); });
}

void SceneBermain11::voiceDoa2() {
    OrvikAudio::playEffect("sfx/niat_sholat_tarawihadd1", false);
    frame::afterDelay(this, waits::of("game11.step2"), [this] { voiceDoa3(); });
}

void SceneBermain11::voiceDoa3() {
    // The result is set before the last recording, and pressing the sound button afterwards does
    // not take it back.
    nextScene = 1;
    GlobalVar::resultsType = 1;
    OrvikAudio::playEffect("sfx/niat_sholat_tarawihadd2", false);
    frame::afterDelay(this, waits::of("game11.step3"), [this] { playClosing(); });
}

void SceneBermain11::ButtonBackCallback(eng::MenuItem*) {
    games::backPressed(*this);
}

void SceneBermain11::ButtonSoundCallback(eng::MenuItem*) {
    // Starts the recitation again; the pending steps (and the closing) go with the layer's actions.
    OrvikAudio::stopAllEffects();
    // Without this the old chain of waits would run on beside the new one, and its playClosing()
    // could end the game in the middle of the repeat.
    stopAllActions();
    // Played after stopAllEffects(), which would otherwise silence this sound as well.
    OrvikAudio::playEffect("sfx/touch", false);
    frame::afterDelay(this, 0.5f, [this] { voiceDoa1(); });
}

void SceneBermain11::playClosing() {
    games::closeGame(*this);
}

void SceneBermain11::afterClosing() {
    games::leaveCommon(*this);
}

// One number decides both picture and row: order[i] = 7 gives Jamaah8.png and the back row.
// Numbers 0 to 5 go to the front, so each row gets exactly six worshippers for its six mats, and a
// waiting worshipper has a free mat left.
void SceneBermain11::generateJamaah() {
    int order[kWorshippers];
    for (int i = 0; i < kWorshippers; ++i) order[i] = i;
    shuffle(order, kWorshippers);
    for (int i = 0; i < kWorshippers; ++i) {
        const std::string picture = "SceneBermain11/Jamaah" + std::to_string(order[i] + 1) + ".png";
        OrvikRes::initSprite(worshipper(i), picture.c_str());
        worshipper(i)->setTag(order[i] < 6 ? kFrontRow : kBackRow);
    }
}

void SceneBermain11::shuffle(int* values, int count) {
    GlobalVar::shuffle(values, static_cast<unsigned>(count));
}

void SceneBermain11::mulai() {
    ++current;
    if (current <= kWorshippers - 1) {
        // Touches stay off for the one second of the walk, so the worshipper can't be seized on
        // the way.
        frozen = true;
        worshipper(current)->runAction(moveTo(1.0f, waitingPoint_));
        frame::afterDelay(this, 1.0f, [this] { unfreeze(); });
        return;
    }
    // Everyone stands on a mat: nothing is left to drag, so touches stay off while the intention
    // plays (the back and sound buttons still work).
    frozen = true;
    const float x = offset_ + 512;
    const std::pair<int, eng::Vec2> texts[] = {
        {kTextPanel, {x, 124}}, {kTextArab, {x, 180}}, {kTextArti, {x, 75}}};
    // Each start lies 250 below its goal (124 - 250 = -126, 180 - 250 = -70, 75 - 250 = -175), so
    // panel and texts rise together as one block.
    const float startY[] = {-126, -70, -175};
    for (int i = 0; i < 3; ++i) {
        eng::Node* n = nodes_[texts[i].first];
        n->setPosition(x, startY[i]);
        n->setVisible(true);
        n->runAction(seq(delay(1.0f), moveTo(1.0f, texts[i].second)));
    }
    // Takes back the 300 of the panel's entrance. The texts wait for this second and then rise.
    panel_->runAction(moveBy(1.0f, {300, 0}));
    frame::afterDelay(this, 1.0f, [this] { VQuest2(); });
}

bool SceneBermain11::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (frozen) return false;
    if (current >= 0 && current < kWorshippers &&
        worshipper(current)->getBoundingBox().containsPoint(touch->getLocation())) {
        OrvikAudio::playEffect("sfx/touch", false);
        drag.pickUp(worshipper(current), current, worshipper(current)->getLocalZOrder());
    }
    return true;
}

void SceneBermain11::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (!drag.dragging) return;
    drag.follow(touch->getLocation());
    // The worshipper shrinks at the first move, not at the touch. A right drop leaves it at half
    // size on its mat; a miss scales it back to 1.
    drag.item->setScale(0.5f);
    drag.item->setLocalZOrder(5);
}

void SceneBermain11::onTouchEnded(eng::Touch*, eng::Event*) {
    if (!drag.dragging) return;
    drag.release();
    eng::Sprite* w = worshipper(current);
    // Mats are tried by number, the front row before the back row and each from left to right, so
    // the first one touched is the lowest number and not the nearest.
    for (int i = 0; i < kWorshippers; ++i) {
        eng::Node* m = mat(i);
        if (!w->getBoundingBox().intersects(m->getBoundingBox())) continue;
        // Only the first mat touched counts: the wrong row or a taken mat is a miss.
        if (m->getTag() != w->getTag()) break;
        if (questVoice2 != OrvikAudio::kNoHandle) OrvikAudio::stop(static_cast<int>(questVoice2));
        questVoice2 = OrvikAudio::kNoHandle;
        frozen = true;
        OrvikAudio::playEffect("sfx/taruh", false);
        games::playRightVoice();
        // Worshippers have tag 1 or 2, so a mat with tag 0 matches none of them and can't be
        // filled twice.
        m->setTag(0);
        w->setPosition(m->getPosition() - eng::Vec2{0, 15});
        // current still points at the worshipper on the mat during this half second, which is why
        // frozen has to hold until mulai() moves on.
        runAction(seq(delay(0.5f), call([this] { unfreeze(); }), call([this] { mulai(); })));
        return;
    }
    // Reached both when no mat was touched and when the loop broke off at an unsuitable one.
    frozen = true;
    drag.sendBack(spawn(moveTo(1.0f, waitingPoint_), scaleTo(1.0f, 1)), [this] { unfreeze(); });
}
