/*
 * Builds the whole panel once from the stored profiles, then answers its buttons. Picking, adding,
 * renaming, the avatar and the switch pass through change, while reset and remove open a warning
 * whose confirm button asks for the adult itself. Two layers can lie over the panel, the name
 * entry and the warning, each held by a pointer that is null while it is closed; keys go to
 * whichever is open. After the child in use changes or is renamed, onPicked tells the owner,
 * because the names and slots drawn here are not redrawn.
 */
#include "scenes/parents/ChildrenPanel.h"

#include <cstdio>

#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/host/HostPolicy.h"
#include "app/profiles/Profiles.h"
#include "app/res/OrvikRes.h"
#include "app/state/RecordKeys.h"
#include "app/words/Words.h"
#include "eng/action/Actions.h"
#include "eng/menu/Menu.h"
#include "eng/storage/Records.h"
#include "eng/ui/Label.h"
#include "eng/ui/LayerColor.h"
#include "scenes/parents/NameEntry.h"

using namespace eng::act;

namespace parents {

namespace {

constexpr float kChildrenY = 548, kNamesY = 458, kActionsY = 352, kMessageY = 292, kAvatarsY = 212,
                kAskY = 118;
constexpr float kSlotPitch = 140;

// Avatars are numbered from 1, as the loop over kAvatarCount in create has it.
std::string avatarPicture(int avatar) {
    return "Profiles/Avatar" + std::to_string(avatar) + ".png";
}

// A text with the child's name put in (once or twice, as the words have it).
std::string withName(words::Key key, const std::string& name) {
    // The name is passed twice because some texts hold two places for it; printf ignores arguments
    // left over, so a text with one place works too. The texts may only use %s.
    char out[512];
    std::snprintf(out, sizeof out, word(key).c_str(), name.c_str(), name.c_str());
    return out;
}

// Takes every touch, so that nothing beneath it answers while it shows.
class Blocker : public eng::Layer {
public:
    bool onTouchBegan(eng::Touch*, eng::Event*) override { return true; }
};

// Removed on the next frame: never inside its own button's call-back.
void dropSoon(eng::Node* node) {
    // Hidden at once, so it is gone for the eye while the node lives on until its action runs.
    node->setVisible(false);
    node->runAction(seq(delay(0), removeSelf()));
}

}  // namespace

eng::Ref<ChildrenPanel> ChildrenPanel::create(float offset) {
    auto c = std::make_shared<ChildrenPanel>();
    c->setName("profiles");
    eng::Menu* menu = c->build(offset);
    const Language lang = GlobalVar::language;
    // Read once for the layout. The call-backs ask Profiles again when they run, as an adult's
    // answer may come later than the press.
    const int count = Profiles::count(), me = Profiles::current();

    auto title = heading(word("child.choose"), 36);
    title->setPosition(512 + offset, 655);
    c->addChild(title);

    // The children, then the add button while there is room.
    const int slots = count + (count < Profiles::kMaxProfiles ? 1 : 0);
    // Centres the row of slots whatever their number: three slots stand at 372, 512 and 652 plus
    // the offset, a single one at 512.
    auto slotX = [&](int i) { return 512 + offset + (float(i) - float(slots - 1) / 2) * kSlotPitch; };
    for (int n = 1; n <= count; ++n) {
        const float x = slotX(n - 1);
        if (n == me) {
            auto ring = OrvikRes::createSprite("Profiles/Selected.png");
            ring->setPosition(x, kChildrenY);
            c->addChild(ring);
        }
        // The call-back takes the panel as a plain pointer, since a Ref would make the panel own
        // itself through its button. The child's number n is copied, as the loop variable is gone
        // by the time of a press.
        auto button = OrvikRes::createButton(avatarPicture(Profiles::avatar(n)).c_str(),
                                             [p = c.get(), n](eng::MenuItem*) {
                                                 OrvikAudio::playEffect("sfx/touch", false);
                                                 p->change([p, n] {
                                                     // Compared before pick, which changes current().
                                                     // Pressing the child already in use therefore does
                                                     // not start the page again.
                                                     const bool changed = n != Profiles::current();
                                                     Profiles::pick(n);
                                                     if (changed && p->onPicked) p->onPicked();
                                                 });
                                             });
        button->setPosition(x, kChildrenY);
        button->setName("child" + std::to_string(n));
        menu->addItem(button);
        // Long names take two lines under their avatar.
        auto name = eng::Label::createWithTTF(Profiles::displayName(n, lang), kTextFont, 21,
                                              {kSlotPitch - 6, 0}, eng::HAlign::Center);
        name->setTextColor(kInk);
        name->setName("name" + std::to_string(n));
        // Anchored at the top, so a second line grows downwards and not into the avatar.
        name->setAnchorPoint({0.5f, 1});
        name->setPosition(x, kNamesY + 16);
        c->addChild(name);
    }
    if (count < Profiles::kMaxProfiles) {
        auto add = OrvikRes::createButton("Profiles/ButtonAdd.png", [p = c.get()](eng::MenuItem*) {
            OrvikAudio::playEffect("sfx/touch", false);
            p->change([p] { p->startAdding(); });
        });
        // Slot count is the one after the last child, whose slot is count - 1.
        add->setPosition(slotX(count), kChildrenY);
        add->setName("add");
        menu->addItem(add);
    }

    // What can be done to the child picked.
    struct Action {
        const char* picture;
        const char* name;
        void (ChildrenPanel::*run)();
        float dx;
    };
    // The list lives only as long as the loop, so each button copies its own run pointer instead
    // of keeping a reference to the action.
    for (const Action& a :
         {Action{"Children/ButtonRename.png", "rename", &ChildrenPanel::startRenaming, -250},
          Action{"Children/ButtonReset.png", "reset", &ChildrenPanel::askToReset, 0},
          Action{"Children/ButtonRemove.png", "remove", &ChildrenPanel::askToRemove, 250}}) {
        auto button = OrvikRes::createButton(OrvikRes::localized(a.picture).c_str(),
                                             [p = c.get(), run = a.run](eng::MenuItem*) {
                                                 OrvikAudio::playEffect("sfx/touch", false);
                                                 // Renaming changes nothing until a name is typed,
                                                 // and so has no warning; it asks for the adult here.
                                                 // Reset and remove open their warning straight away,
                                                 // and the adult is asked after its confirm button.
                                                 if (run == &ChildrenPanel::startRenaming)
                                                     p->change([p] { p->startRenaming(); });
                                                 else
                                                     (p->*run)();
                                             });
        button->setPosition(512 + offset + a.dx, kActionsY);
        button->setName(a.name);
        menu->addItem(button);
    }
    auto message =
        eng::Label::createWithTTF(word("child.hint"), kTextFont, 22, {820, 0}, eng::HAlign::Center);
    message->setTextColor(kBrownDeep);
    message->setName("message");
    message->setPosition(512 + offset, kMessageY);
    c->message = c->add(message);

    // The avatars to choose from for the child picked.
    for (int a = 1; a <= Profiles::kAvatarCount; ++a) {
        // Centred for four avatars: they stand at -165, -55, 55 and 165 from the middle.
        const float x = 512 + offset + (float(a) - 2.5f) * 110;
        auto ring = OrvikRes::createSprite("Profiles/Selected.png");
        ring->setPosition(x, kAvatarsY);
        ring->setScale(0.62f);
        // Kept in avatar order, so that the ring of avatar a is at index a - 1; showAvatarChoice
        // relies on it.
        c->avatarRings_.push_back(c->add(ring));
        auto button = OrvikRes::createButton(avatarPicture(a).c_str(), [p = c.get(), a](eng::MenuItem*) {
            OrvikAudio::playEffect("sfx/touch", false);
            p->change([p, a] { p->chooseAvatar(a); });
        });
        button->setPosition(x, kAvatarsY);
        button->setScale(0.62f);
        button->setName("avatar" + std::to_string(a));
        menu->addItem(button);
    }
    c->showAvatarChoice();

    auto ask = eng::MenuItemToggle::create(
        [p = c.get()](eng::MenuItem*) {
            OrvikAudio::playEffect("sfx/touch", false);
            // Shown as it is stored until the change is made.
            p->askSwitch->setSelectedIndex(
                eng::Records::instance().getBoolForKey(keys::kAskWhoPlays, false) ? 1 : 0);
            p->change([p] { p->toggleAskWhoPlays(); });
        },
        OrvikRes::createButton(OrvikRes::localized("Children/ButtonAskOff.png").c_str()),
        OrvikRes::createButton(OrvikRes::localized("Children/ButtonAskOn.png").c_str()));
    // A record never written counts as off. The same default is used at each reading of this key
    // here, so that the picture and the stored value agree.
    ask->setSelectedIndex(eng::Records::instance().getBoolForKey(keys::kAskWhoPlays, false) ? 1 : 0);
    ask->setAnchorPoint({0.5f, 0.5f});
    ask->setPosition(512 + offset, kAskY);
    ask->setName("ask");
    c->askSwitch = ask.get();
    menu->addItem(ask);
    return c;
}

// What is passed may run later than the call, so it must carry its values by copy and not refer to
// locals of the caller.
void ChildrenPanel::change(std::function<void()> what) {
    host_policy::withAdult(std::move(what));
}

void ChildrenPanel::showAvatarChoice() {
    // Each ring is set, shown or hidden, so the earlier choice is cleared in the same pass.
    const int mine = Profiles::avatar(Profiles::current());
    for (int a = 1; a <= int(avatarRings_.size()); ++a) avatarRings_[size_t(a - 1)]->setVisible(a == mine);
}

void ChildrenPanel::chooseAvatar(int avatar) {
    // Stored first, because showAvatarChoice reads the avatar back from Profiles.
    Profiles::setAvatar(Profiles::current(), avatar);
    showAvatarChoice();
}

void ChildrenPanel::toggleAskWhoPlays() {
    auto& records = eng::Records::instance();
    // Turned over from the record and not from the switch's picture, which the call-back in create
    // has just set back to the stored value.
    const bool on = !records.getBoolForKey(keys::kAskWhoPlays, false);
    records.setBoolForKey(keys::kAskWhoPlays, on);
    askSwitch->setSelectedIndex(on ? 1 : 0);
}

// Checks the form of the name first, then whether another child has it, then whether there is
// room. An empty result means the name can be used.
std::string ChildrenPanel::whyRefused(const std::string& typed, bool adding) {
    const auto check = Profiles::checkName(typed);
    char out[256];
    switch (check.problem) {
        case Profiles::NameProblem::Empty:
            return word("child.empty");
        case Profiles::NameProblem::TooLong:
            std::snprintf(out, sizeof out, word("child.too_long").c_str(), Profiles::kMaxNameLength);
            return out;
        case Profiles::NameProblem::Control:
            return word("child.control");
        case Profiles::NameProblem::NotText:
            return word("child.not_text");
        case Profiles::NameProblem::None:
            break;
    }
    // Looks up the name as checkName gives it back, the same form that openEntry stores. An owner
    // of 0 means nobody has it. When renaming, the current child may keep their own name, but when
    // adding, any owner is a refusal.
    const int owner = Profiles::find(check.name);
    if (owner != 0 && (adding || owner != Profiles::current())) return word("child.taken");
    if (adding && Profiles::count() >= Profiles::kMaxProfiles) {
        std::snprintf(out, sizeof out, word("child.full").c_str(), Profiles::kMaxProfiles);
        return out;
    }
    return {};
}

void ChildrenPanel::startAdding() {
    // Checked before the field opens, so that nobody types a name there is no room for.
    if (Profiles::count() >= Profiles::kMaxProfiles) {
        say(whyRefused("?", true), true);
        return;
    }
    openEntry(word("child.new_title"), "", true);
}

void ChildrenPanel::startRenaming() {
    // Starts from the stored name, not from displayName, which depends on the language.
    openEntry(word("child.rename_title"), Profiles::storedName(Profiles::current()), false);
}

// Opens the name field over the panel for both uses; adding decides whether the typed name makes a
// new child or goes to the current one.
void ChildrenPanel::openEntry(const std::string& title, const std::string& start, bool adding) {
    if (entry_) return;
    auto entry = NameEntry::create(offset_, title, start);
    entry->onClose = [this] { closeEntry(); };
    // The entry shows a returned text as its refusal and stays open. An empty text means the name
    // was taken over and the entry is closing.
    entry->onDone = [this, adding](const std::string& typed) -> std::string {
        std::string why = whyRefused(typed, adding);
        if (!why.empty()) return why;
        const std::string name = Profiles::checkName(typed).name;
        if (adding) {
            // Gives avatars in turn, from 1 up to kAvatarCount and round again. If there were
            // four, a first child would get 0 % 4 + 1 = 1, a fourth 4, and a fifth 1 again. The
            // result n is 0 when Profiles did not add the child.
            const int n = Profiles::add(name, Profiles::count() % Profiles::kAvatarCount + 1);
            if (n == 0) return word("child.taken");
            Profiles::pick(n);
        } else if (!Profiles::rename(Profiles::current(), name)) {
            return word("child.taken");
        }
        OrvikAudio::playEffect("sfx/touch", false);
        // Closed before onPicked, which may start the page again and with it replace this panel.
        closeEntry();
        if (onPicked) onPicked();
        return {};
    };
    entry_ = add(entry, 20);
}

void ChildrenPanel::closeEntry() {
    if (!entry_) return;
    // The member is cleared before the node goes, so that keys stop reaching the entry at once and
    // a new one can be opened.
    eng::Node* gone = entry_;
    entry_ = nullptr;
    dropSoon(gone);
}

void ChildrenPanel::askToReset() {
    // The number and the name are copied into the call-back, so the reset goes to the child named
    // in the warning, and the message afterwards names the same one.
    const int me = Profiles::current();
    const std::string name = Profiles::displayName(me, GlobalVar::language);
    warn(withName("child.reset_warning", name), "Children/ButtonReset.png", [this, me, name] {
        if (Profiles::resetProgress(me)) say(withName("child.reset_done", name));
    });
}

void ChildrenPanel::askToRemove() {
    // The last child can't be removed, so there is always one left to be current.
    if (Profiles::count() == 1) {
        say(word("child.only_one"), true);
        return;
    }
    const int me = Profiles::current();
    const std::string name = Profiles::displayName(me, GlobalVar::language);
    warn(withName("child.remove_warning", name), "Children/ButtonRemove.png", [this, me] {
        // The page is told only when Profiles did remove the child; otherwise the panel stays as
        // it is.
        if (Profiles::remove(me) && onPicked) onPicked();
    });
}

void ChildrenPanel::warn(const std::string& text, const char* confirmPicture,
                         std::function<void()> confirmed) {
    // One warning at a time: a second call while one is open is dropped, along with its action.
    if (warning_) return;
    auto layer = std::make_shared<Blocker>();
    layer->setName("warning");
    layer->addChild(
        eng::LayerColor::create({0, 0, 0, 120}, GlobalVar::winSize.width, GlobalVar::winSize.height));
    auto panel = OrvikRes::createSprite("PanelKecil.png");
    panel->setPosition(512 + offset_, 384);
    layer->addChild(panel);
    auto label = eng::Label::createWithTTF(text, kHeadingFont, 28, {600, 0}, eng::HAlign::Center);
    label->setTextColor(kRefused);
    label->setName("warningText");
    label->setPosition(512 + offset_, 440);
    layer->addChild(label);
    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);
    // The button keeps its own copy of confirmed, because the parameter ends with this call while
    // the press comes later.
    auto yes = OrvikRes::createButton(OrvikRes::localized(confirmPicture).c_str(),
                                      [this, confirmed](eng::MenuItem*) {
                                          OrvikAudio::playEffect("sfx/touch", false);
                                          // The warning goes before the adult is asked, so a
                                          // refused or unanswered question leaves the plain panel,
                                          // with nothing changed.
                                          closeWarning();
                                          // Wiping a child's records always waits for an adult, kiosk mode or
                                          // not.
                                          host_policy::alwaysWithAdult(confirmed);
                                      });
    yes->setPosition(512 + offset_ + 140, 290);
    yes->setName("confirm");
    menu->addItem(yes);
    auto no = OrvikRes::createButton(OrvikRes::localized("Children/ButtonCancel.png").c_str(),
                                     [this](eng::MenuItem*) {
                                         OrvikAudio::playEffect("sfx/touch", false);
                                         closeWarning();
                                     });
    no->setPosition(512 + offset_ - 140, 290);
    no->setName("cancelWarning");
    menu->addItem(no);
    layer->addChild(menu);
    // On the same level as the name entry, above the panel's own children.
    warning_ = add(layer, 20);
    layer->enableTouchHandlers(true);
}

void ChildrenPanel::closeWarning() {
    if (!warning_) return;
    eng::Node* gone = warning_;
    warning_ = nullptr;
    dropSoon(gone);
}

// The colour is set on each call, so an ordinary message after a refusal turns brown again.
void ChildrenPanel::say(const std::string& text, bool refused) {
    message->setTextColor(refused ? kRefused : kBrownDeep);
    message->setString(text);
}

// The name entry comes first, then the warning, then the panel's usual keys. While the warning
// shows, the back key closes it like cancel, and other keys are taken without effect, so that none
// reaches the panel beneath.
bool ChildrenPanel::onKey(int code) {
    if (entry_) return entry_->onKey(code);
    if (warning_) {
        if (code == eng::KEY_BACK) closeWarning();
        return true;
    }
    return Overlay::onKey(code);
}

}  // namespace parents
