/*
 * Builds a modal box out of coloured layers and hangs it on the running scene, where its node name
 * is the only record that it is open. Showing a dialog removes the named one first, builds the
 * panel, and ties a touch listener and a focus scope to the dialog node. Dismissing takes the name
 * away before the fade, so lookups by name stop finding the dialog while it is still visible.
 */
#include "app/host/MessageDialog.h"
#include "app/words/Words.h"

#include "eng/action/Actions.h"
#include "eng/director/Director.h"
#include "eng/focus/Focus.h"
#include "eng/input/EventDispatcher.h"
#include "eng/input/EventListener.h"
#include "eng/platform/Platform.h"
#include "eng/ui/Label.h"
#include "eng/ui/LayerColor.h"

namespace {

constexpr const char* kFont = "fonts/Hobo Std.ttf";
constexpr eng::Color4B kShade{0, 0, 0, 130};
constexpr eng::Color4B kFrame{127, 30, 2, 255};
constexpr eng::Color4B kPanel{255, 248, 232, 255};
constexpr eng::Color4B kButtonColour{222, 96, 24, 255};
constexpr eng::Size kPanelSize{600, 280};
constexpr eng::Size kButtonSize{180, 60};
constexpr float kBorder = 6;

eng::Ref<eng::Label> label(const std::string& text, float size, eng::Size box, eng::Color4B colour) {
    auto l = eng::Label::createWithTTF(text, kFont, size, box, eng::HAlign::Center, eng::VAlign::Center);
    l->setTextColor(colour);
    // With the anchor in the middle, the positions given below are the centres of the texts.
    l->setAnchorPoint({0.5f, 0.5f});
    return l;
}

}  // namespace

eng::Node* MessageDialog::current() {
    eng::Scene* scene = eng::Director::instance().getRunningScene();
    return scene ? scene->getChildByName(kName) : nullptr;
}

void MessageDialog::dismiss() {
    eng::Node* dialog = current();
    if (!dialog) return;
    dialog->setName("");  // gone at once for the screen; fades out on its own
    using namespace eng::act;
    // A second dismiss during the fade finds no named dialog and does nothing, and a new dialog
    // can open while this one fades out.
    dialog->runAction(seq(fadeOut(0.15f), removeSelf()));
}

void MessageDialog::show(const std::string& title, const std::string& text) {
    eng::Scene* scene = eng::Director::instance().getRunningScene();
    if (!scene) return;
    // Removed without a fade, so that two dialogs do not share the name that current looks for.
    if (eng::Node* old = current()) old->removeFromParent();
    using namespace eng::act;
    // Over the screen on show, in the shape it was built for (the window may have changed since).
    const eng::Size shown = scene->getContentSize();
    const eng::Size win = shown.width > 0 ? shown : eng::Director::instance().getVisibleSize();

    auto dialog = eng::LayerColor::create(kShade, win);
    dialog->setName(kName);
    const eng::Vec2 centre{win.width / 2, win.height / 2};

    auto frame =
        eng::LayerColor::create(kFrame, kPanelSize.width + 2 * kBorder, kPanelSize.height + 2 * kBorder);
    // The frame is the panel plus 6 on each side, 612 by 292. In a 1280 by 720 scene its corner
    // lies at 334, 214, and the panel sits 6 further in.
    frame->setPosition(centre.x - kPanelSize.width / 2 - kBorder, centre.y - kPanelSize.height / 2 - kBorder);
    dialog->addChild(frame);
    auto panel = eng::LayerColor::create(kPanel, kPanelSize);
    panel->setPosition(kBorder, kBorder);
    frame->addChild(panel);

    auto heading = label(title, 34, {kPanelSize.width - 40, 50}, kFrame);
    heading->setPosition(kPanelSize.width / 2, kPanelSize.height - 45);
    panel->addChild(heading);
    auto body = label(text, 24, {kPanelSize.width - 60, 110}, {60, 40, 30, 255});
    body->setPosition(kPanelSize.width / 2, kPanelSize.height / 2 + 5);
    panel->addChild(body);

    auto button = eng::LayerColor::create(kButtonColour, kButtonSize);
    button->setName("OK");
    button->setPosition((kPanelSize.width - kButtonSize.width) / 2, 22);
    panel->addChild(button);
    auto ok = label(word("dialog.ok"), 30, kButtonSize, {255, 255, 255, 255});
    ok->setPosition(kButtonSize.width / 2, kButtonSize.height / 2);
    button->addChild(ok);

    // Every touch stops here while the dialog is up; a tap that starts and ends on "OK" closes it.
    auto touch = eng::TouchListener::create();
    touch->setSwallowTouches(true);
    // A plain pointer, not an owner: the button lives in the tree of the dialog node for which the
    // listener is registered.
    eng::Node* buttonNode = button.get();
    auto onButton = [buttonNode](eng::Touch* t) {
        // Tested in the button's own space, 0 to 180 by 0 to 60, so the test holds while the frame
        // is still growing.
        const eng::Vec2 p = buttonNode->convertToNodeSpace(t->getLocation());
        const eng::Size s = buttonNode->getContentSize();
        return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
    };
    // Shared by the three callbacks, which outlive this function; a plain local would be gone by
    // the time they run.
    auto pressed = std::make_shared<bool>(false);
    touch->onTouchBegan = [onButton, pressed](eng::Touch* t, eng::Event*) {
        *pressed = onButton(t);
        // Claims touches outside the button too, which keeps them from the screen below.
        return true;
    };
    touch->onTouchEnded = [onButton, pressed](eng::Touch* t, eng::Event*) {
        // Both ends of the tap must be on the button: sliding off it or onto it leaves the dialog
        // open.
        if (*pressed && onButton(t)) dismiss();
        *pressed = false;
    };
    touch->onTouchCancelled = [pressed](eng::Touch*, eng::Event*) { *pressed = false; };
    eng::EventDispatcher::instance().addListener(touch, dialog.get());
    // Keys and a controller reach only "OK" while the dialog is up.
    eng::focus::addTarget(dialog.get(), eng::focus::Kind::Scope);
    eng::focus::addTarget(buttonNode);

    // Only the frame grows, from 0.8 to full size; the shade covers the whole screen from the
    // start.
    frame->setScale(0.8f);
    frame->runAction(backOut(scaleTo(0.2f, 1)));
    // The adult check uses 100000, so it is drawn above an open message.
    scene->addChild(dialog, 10000);
}

void MessageDialog::install() {
    eng::Platform::setMessagePresenter(
        [](const std::string& title, const std::string& text) { show(title, text); });
}
