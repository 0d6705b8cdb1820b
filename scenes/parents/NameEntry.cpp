#include "scenes/parents/NameEntry.h"

#include <cstdio>

#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/profiles/Profiles.h"
#include "app/res/OrvikRes.h"
#include "app/words/Words.h"
#include "eng/director/Director.h"
#include "eng/input/EventDispatcher.h"
#include "eng/menu/Menu.h"
#include "eng/platform/Platform.h"
#include "eng/ui/Label.h"
#include "scenes/parents/OnScreenKeyboard.h"

namespace parents {

namespace {

constexpr eng::Color4B kComposing{140, 140, 150, 255};
constexpr float kFieldY = 580, kFieldWidth = 600, kFieldHeight = 76;
constexpr int kBackspace = eng::KEY_OTHER_BASE + 8;

}  // namespace

eng::Ref<NameEntry> NameEntry::create(float offset, const std::string& title, const std::string& start) {
    auto e = std::make_shared<NameEntry>();
    e->setName("nameEntry");
    eng::Menu* menu = e->build(offset);
    e->closeButton->setName("cancel");
    e->typed_ = start;

    auto head = heading(title, 36);
    head->setPosition(512 + offset, 655);
    e->addChild(head);
    auto box = OrvikRes::createSprite("Children/Field.png");
    box->setPosition(512 + offset, kFieldY);
    e->addChild(box);
    auto field = eng::Label::create("", kHeadingFont, 36);
    field->setTextColor(kInk);
    field->setName("field");
    e->field = e->add(field);
    auto composing = eng::Label::create("", kHeadingFont, 36);
    composing->setTextColor(kComposing);
    composing->setName("composing");
    e->composing = e->add(composing);
    auto message = eng::Label::createWithTTF("", kTextFont, 22, {820, 0}, eng::HAlign::Center);
    message->setName("message");
    message->setPosition(512 + offset, 512);
    e->message = e->add(message);

    auto keys = OnScreenKeyboard::create(512 + offset, 440);
    keys->onText = [p = e.get()](const std::string& t) { p->typeText(t); };
    keys->onBackspace = [p = e.get()] { p->backspace(); };
    keys->onDone = [p = e.get()] { p->done(); };
    e->keyboard = e->add(keys, 1);

    auto ok = OrvikRes::createButton(OrvikRes::localized("Children/ButtonDone.png").c_str(),
                                     [p = e.get()](eng::MenuItem*) {
                                         OrvikAudio::playEffect("sfx/touch", false);
                                         p->done();
                                     });
    ok->setPosition(512 + offset + 150, 120);
    ok->setName("done");
    menu->addItem(ok);
    auto cancel = OrvikRes::createButton(OrvikRes::localized("Children/ButtonCancel.png").c_str(),
                                         [p = e.get()](eng::MenuItem*) {
                                             if (p->onClose) p->onClose();
                                         });
    cancel->setPosition(512 + offset - 150, 120);
    menu->addItem(cancel);

    // Text from the keyboard's layout and the input method, for as long as the field is open.
    auto listener = eng::KeyboardListener::create();
    listener->onTextInput = [p = e.get()](const std::string& t) { p->typeText(t); };
    listener->onTextEditing = [p = e.get()](const std::string& c, int) { p->compose(c); };
    // The keys are the field's while it is open: Return, space and the arrows never move or press
    // the focus under it.
    listener->onKeyPressed = [p = e.get()](int code) { p->onKey(code); };
    listener->setSwallowKeys(true);
    eng::EventDispatcher::instance().addListener(listener, e.get());
    // The input method's candidates go beside the field: its box in frame pixels, top down.
    const auto& director = eng::Director::instance();
    const eng::Size frame = director.getFrameSize(), seen = director.getVisibleSize();
    const float scale = seen.height > 0 ? frame.height / seen.height : 1;
    eng::Platform::startTextInput(int((512 + offset - kFieldWidth / 2) * scale),
                                  int((seen.height - kFieldY - kFieldHeight / 2) * scale),
                                  int(kFieldWidth * scale), int(kFieldHeight * scale));
    e->say(word("child.type"), false);
    e->refresh();
    return e;
}

NameEntry::~NameEntry() {
    eng::Platform::stopTextInput();
}

void NameEntry::typeText(const std::string& text) {
    composition_.clear();
    // One character at a time, so that a long paste stops at the limit with whole characters.
    std::string kept = typed_;
    bool full = false;
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const size_t n = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::string one = text.substr(at, n);
        at += n;
        if (Profiles::characters(kept) >= Profiles::kMaxNameLength) {
            full = true;
            break;
        }
        // A line break or a tab from a paste is never part of a name.
        const auto check = Profiles::checkName("a" + one);
        if (check.problem == Profiles::NameProblem::Control ||
            check.problem == Profiles::NameProblem::NotText)
            continue;
        kept += one;
    }
    typed_ = kept;
    if (full) {
        char why[160];
        std::snprintf(why, sizeof why, word("child.too_long").c_str(), Profiles::kMaxNameLength);
        say(why, true);
    }
    refresh();
}

void NameEntry::compose(const std::string& composition) {
    composition_ = composition;
    refresh();
}

void NameEntry::backspace() {
    // While an input method composes, its own backspace edits the composition.
    if (!composition_.empty() || typed_.empty()) return;
    typed_.erase(Profiles::lastCharacterAt(typed_));
    refresh();
}

void NameEntry::done() {
    if (!composition_.empty() || !onDone) return;
    const std::string why = onDone(typed_);
    if (!why.empty()) say(why, true);
}

bool NameEntry::onKey(int code) {
    if (code == eng::KEY_BACK) {
        // An input method takes Escape for its composition first.
        if (composition_.empty() && onClose) onClose();
    } else if (code == eng::KEY_ENTER) {
        done();
    } else if (code == kBackspace) {
        backspace();
    }
    // Every other key is text, which comes whole from the text input.
    return true;
}

void NameEntry::refresh() {
    field->setString(typed_ + (composition_.empty() ? "_" : ""));
    composing->setString(composition_);
    // The name and its composition side by side, centred in the box together.
    const float w1 = field->getContentSize().width, w2 = composing->getContentSize().width;
    const float left = 512 + offset_ - (w1 + w2) / 2;
    field->setPosition(left + w1 / 2, kFieldY);
    composing->setPosition(left + w1 + w2 / 2, kFieldY);
    if (keyboard) keyboard->setShift(typed_.empty() || typed_.back() == ' ');
}

void NameEntry::say(const std::string& text, bool refused) {
    message->setTextColor(refused ? kRefused : kBrownDeep);
    message->setString(text);
}

}  // namespace parents
