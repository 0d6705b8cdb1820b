/*
 * Shows the exit question and leads to the screen its answer picks. The pieces are created above
 * their resting places or shrunk to nothing, then brought in by playOpening while frozen blocks
 * the buttons. An answer that leaves sets nextScene and calls playClosing, which goes straight on
 * to afterClosing, where nextScene picks the destination; it must be set first. The rating button
 * leaves the screen as it is.
 */
#include "scenes/shell/SceneExit.h"

#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/frame/SceneFrame.h"
#include "app/res/OrvikRes.h"
#include "eng/action/Actions.h"
#include "scenes/SceneTable.h"
#include "scenes/shell/SceneBye.h"
#include "scenes/shell/SceneMenu.h"

using namespace eng::act;

eng::Ref<eng::Scene> SceneExit::scene() {
    return frame::makeScene<SceneExit>();
}

bool SceneExit::init() {
    if (!Layer::init()) return false;
    frame::initLayer(this, [this] { ButtonCloseCallback(nullptr); });  // the banner is left as it is
    frozen = false;
    nextScene = 0;
    offset_ = GlobalVar::relativeSize.width;

    auto background = OrvikRes::createSprite("BackgroundAtas.png");
    background->setPosition(512 + offset_, 384);
    addChild(background);

    auto panel = OrvikRes::createSprite("PanelKecil.png");
    // This is the height before the drop: playOpening moves the panel, title and text down by 500,
    // so the panel rests at 384, the text at 374 and the title at 549. A change to either number
    // needs the other changed too.
    panel->setPosition(512 + offset_, 884);
    panel->setScale(0.8f);
    panel->setName("panel");
    panel_ = add(panel);

    auto text = OrvikRes::createSprite(OrvikRes::localized("SceneExit/TextExit.png").c_str());
    text->setPosition(512 + offset_, 874);
    text_ = add(text);

    auto title = OrvikRes::createSprite(OrvikRes::localized("Title.png").c_str());
    title->setPosition(516 + offset_, 1049);
    title->setScale(0.6f);
    title_ = add(title);

    auto close =
        OrvikRes::createButton("ButtonClose.png", [this](eng::MenuItem* b) { ButtonCloseCallback(b); });
    close->setPosition(kCloseAt.x + offset_, kCloseAt.y);
    auto exit = OrvikRes::createButton(OrvikRes::localized("SceneExit/ButtonExit.png").c_str(),
                                       [this](eng::MenuItem* b) { ButtonNantiCallback(b); });
    exit->setPosition(kExitAt.x + offset_, kExitAt.y);
    auto review = OrvikRes::createButton(OrvikRes::localized("SceneExit/ButtonReview.png").c_str(),
                                         [this](eng::MenuItem* b) { ButtonReviewCallback(b); });
    review->setPosition(kReviewAt.x + offset_, kReviewAt.y);
    // The menu holds the buttons; these plain pointers only let playOpening animate them.
    close_ = close.get();
    exit_ = exit.get();
    review_ = review.get();
    close->setName("close");
    exit->setName("exit");
    review->setName("review");
    auto menu = eng::Menu::createWithItems(close, exit, review);
    menu->setPosition(0, 0);
    addChild(menu, 1);

    playOpening();
    return true;
}

void SceneExit::playOpening() {
    // Input opens after 0.5 s. The panel and review button arrive by 0.4 s, the title and close
    // button by 0.5 s, and the text and exit button settle by 0.6 s.
    frozen = true;
    close_->setScale(0);
    exit_->setScale(0);
    review_->setScale(0);
    panel_->runAction(seq(delay(0.15f), backOut(moveBy(0.25f, {0, -500}))));
    title_->runAction(seq(delay(0.25f), backOut(moveBy(0.25f, {0, -500}))));
    text_->runAction(seq(delay(0.35f), backOut(moveBy(0.25f, {0, -500}))));
    close_->runAction(seq(delay(0.25f), backOut(scaleTo(0.25f, 0.75f))));
    exit_->runAction(seq(delay(0.35f), backOut(scaleTo(0.25f, 1))));
    review_->runAction(seq(delay(0.15f), backOut(scaleTo(0.25f, kReviewScale))));
    frame::afterDelay(this, 0.5f, [this] { afterOpening(); });
}

void SceneExit::afterOpening() {
    frozen = false;
}

void SceneExit::unfreeze() {
    frozen = false;
}

void SceneExit::playClosing() {
    // Frozen goes on before leaving, so presses during the fade are ignored and cannot change the
    // destination.
    frozen = true;
    afterClosing();
}

void SceneExit::afterClosing() {
    if (nextScene == 0) {
        frame::leave(this, &SceneMenu::scene);
    } else if (nextScene == 1) {
        frame::leave(this, &SceneBye::scene);
    } else {
        frame::leave(this, nullptr);
    }
}

bool SceneExit::onTouchBegan(eng::Touch*, eng::Event*) {
    return !frozen;
}

void SceneExit::ButtonCloseCallback(eng::MenuItem*) {
    if (frozen) return;
    // Also reached with a null item from the handler given in init, so the argument must stay
    // unused.
    nextScene = 0;
    playClosing();
    OrvikAudio::playEffect("sfx/touch", false);
}

void SceneExit::ButtonNantiCallback(eng::MenuItem*) {
    if (frozen) return;
    // In kiosk mode the adult answers before the goodbye; a refusal leaves the question open here.
    scenes::whenAllowed(SceneBye::kRow.name, [this] {
        // This runs only once leaving is allowed. Until then nextScene and frozen are untouched,
        // so after a refusal the buttons work as before.
        nextScene = 1;
        playClosing();
        OrvikAudio::playEffect("sfx/touch", false);
    });
}

void SceneExit::ButtonReviewCallback(eng::MenuItem*) {
    if (frozen) return;
    // There is no playClosing here: the question stays open and unfrozen behind the rating page.
    OrvikAudio::playEffect("sfx/touch", false);
    GlobalVar::jniShowRate();
}
