#include "scenes/parents/ParentsExtras.h"

#include <string>

#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/captions/Captions.h"
#include "app/frame/SceneFrame.h"
#include "app/host/HostPolicy.h"
#include "app/profiles/Profiles.h"
#include "app/progress/Progress.h"
#include "app/res/OrvikRes.h"
#include "app/words/Words.h"
#include "eng/action/Actions.h"
#include "eng/menu/Menu.h"
#include "eng/ui/Label.h"
#include "eng/ui/LayerColor.h"
#include "scenes/cards/SceneEditKartuLebaran.h"
#include "scenes/parents/HistoryPanel.h"
#include "scenes/parents/PlayTimePanel.h"
#include "scenes/parents/SceneKhususOrangTua.h"

using namespace eng::act;

namespace parents {

namespace {

constexpr const char* kHeadingFont = "fonts/Hobo Std.ttf";
constexpr const char* kTextFont = "fonts/Curse Casual.ttf";
constexpr eng::Color4B kInk{58, 36, 24, 255};
constexpr eng::Color4B kBrownDeep{91, 58, 34, 255};
constexpr eng::Color4B kRefused{200, 40, 30, 255};
// The panel of both overlays: its size in the picture, centred on the page.
constexpr float kPanelTop = 704, kPanelRight = 982;

std::string avatarPicture(int avatar) {
    return "Profiles/Avatar" + std::to_string(avatar) + ".png";
}

eng::Ref<eng::Label> heading(const std::string& text, float size) {
    auto label = eng::Label::create(text, kHeadingFont, size);
    label->setTextColor({255, 255, 255, 255});
    label->enableOutline(kBrownDeep, 3);
    return label;
}

eng::Ref<eng::Label> line(const std::string& text, float size, eng::Color4B colour = kInk,
                          eng::HAlign align = eng::HAlign::Left) {
    auto label = eng::Label::create(text, kTextFont, size);
    label->setTextColor(colour);
    label->setAlignment(align, eng::VAlign::Center);
    label->setAnchorPoint({align == eng::HAlign::Left ? 0.f : 0.5f, 0.5f});
    return label;
}

}  // namespace

// ---- the page's extras ------------------------------------------------------------------------

eng::Ref<Extras> Extras::create(float offset, std::function<bool()> busy) {
    auto e = std::make_shared<Extras>();
    e->offset_ = offset;
    e->busy_ = std::move(busy);
    const int me = Profiles::current();

    auto profile =
        OrvikRes::createButton(avatarPicture(Profiles::avatar(me)).c_str(), [p = e.get()](eng::MenuItem*) {
            if (!p->busy_() && !p->overlay_) p->openProfiles();
        });
    profile->setPosition(512 + offset, 430);
    e->profileButton = profile.get();
    auto progress = OrvikRes::createButton(OrvikRes::localized("Profiles/ButtonProgress.png").c_str(),
                                           [p = e.get()](eng::MenuItem*) {
                                               if (!p->busy_() && !p->overlay_) p->openProgress();
                                           });
    progress->setPosition(512 + offset, 290);
    e->progressButton = progress.get();
    auto captions = eng::MenuItemToggle::create(
        [p = e.get()](eng::MenuItem*) {
            // Like the music switch, it never waits for the opening.
            OrvikAudio::playEffect("sfx/touch", false);
            Captions::setStored(!Captions::stored());
            p->captionsSwitch->setSelectedIndex(Captions::stored() ? kCaptionsOn : kCaptionsOff);
        },
        OrvikRes::createButton(OrvikRes::localized("Profiles/ButtonCaptionsOff.png").c_str()),
        OrvikRes::createButton(OrvikRes::localized("Profiles/ButtonCaptionsOn.png").c_str()));
    captions->setSelectedIndex(Captions::stored() ? kCaptionsOn : kCaptionsOff);
    captions->setAnchorPoint({0.5f, 0.5f});
    captions->setPosition(512 + offset, 218);
    e->captionsSwitch = captions.get();
    auto playTime = OrvikRes::createButton(OrvikRes::localized("Profiles/ButtonPlayTime.png").c_str(),
                                           [p = e.get()](eng::MenuItem*) {
                                               if (!p->busy_() && !p->overlay_) p->openPlayTime();
                                           });
    playTime->setPosition(512 + offset, 112);
    e->playTimeButton = playTime.get();
    for (eng::Node* n : {static_cast<eng::Node*>(profile.get()), static_cast<eng::Node*>(progress.get()),
                         static_cast<eng::Node*>(captions.get()), static_cast<eng::Node*>(playTime.get())})
        n->setScale(0);
    auto menu = eng::Menu::createWithItems(profile, progress, captions, playTime);
    menu->setPosition(0, 0);
    e->addChild(menu, 1);

    auto name = heading(Profiles::displayName(me, GlobalVar::language), 26);
    name->setPosition(512 + offset, 347);
    name->setOpacity(0);
    e->profileName = e->add(name);
    return e;
}

void Extras::playOpening() {
    profileButton->runAction(seq(delay(0.4f), backOut(scaleTo(0.25f, 1))));
    profileName->runAction(seq(delay(0.5f), fadeIn(0.3f)));
    progressButton->runAction(seq(delay(0.5f), backOut(scaleTo(0.25f, 1))));
    captionsSwitch->runAction(seq(delay(0.6f), backOut(scaleTo(0.25f, 1))));
    playTimeButton->runAction(seq(delay(0.7f), backOut(scaleTo(0.25f, 1))));
}

bool Extras::onKey(int code) {
    return overlay_ && overlay_->onKey(code);
}

void Extras::show(eng::Ref<Overlay> overlay) {
    overlay->onClose = [this] { closeOverlay(); };
    overlay_ = add(overlay, 10);
}

void Extras::openProgress() {
    OrvikAudio::playEffect("sfx/touch", false);
    auto panel = ProgressPanel::create(offset_);
    // Either way the panel gives way: closed now, gone on the next frame.
    panel->onHistory = [this] {
        closeOverlay();
        openHistory();
    };
    panel->onOpened = [this] {
        closeOverlay();
        openProgress();
    };
    show(panel);
}

void Extras::openHistory() {
    show(HistoryPanel::create(offset_));
}

void Extras::openPlayTime() {
    OrvikAudio::playEffect("sfx/touch", false);
    host_policy::askAdult([this] {
        if (!overlay_) show(PlayTimePanel::create(offset_));
    });
}

void Extras::openProfiles() {
    OrvikAudio::playEffect("sfx/touch", false);
    auto chooser = ProfileChooser::create(offset_);
    chooser->onClose = [this] { closeOverlay(); };
    chooser->onPicked = [this] { restartPage(); };
    overlay_ = add(chooser, 10);
}

void Extras::closeOverlay() {
    if (!overlay_) return;
    OrvikAudio::playEffect("sfx/touch", false);
    // Not removed inside its own button's call-back: hidden now, gone on the next frame.
    eng::Node* gone = overlay_;
    overlay_ = nullptr;
    gone->setVisible(false);
    gone->runAction(seq(delay(0), removeSelf()));
}

void Extras::restartPage() {
    // The next card is numbered from this child's counter, the page speaks their language.
    SceneEditKartuLebaran::forgetCounter();
    GlobalVar::getLanguage();
    OrvikAudio::applyVolumes();
    auto* page = dynamic_cast<SceneKhususOrangTua*>(getParent());
    if (!page) return;
    page->frozen = true;
    frame::leave(page, &SceneKhususOrangTua::scene);
}

// ---- overlays ------------------------------------------------------------------------------

bool Overlay::onKey(int code) {
    if (code == eng::KEY_BACK && onClose) onClose();
    return true;
}

eng::Menu* Overlay::build(float offset) {
    offset_ = offset;
    const eng::Size win = GlobalVar::winSize;
    addChild(eng::LayerColor::create({0, 0, 0, 150}, win.width, win.height));
    auto panel = OrvikRes::createSprite("Profiles/Panel.png");
    panel->setPosition(512 + offset, 384);
    addChild(panel);
    auto close = OrvikRes::createButton("ButtonClose.png", [this](eng::MenuItem*) {
        if (onClose) onClose();
    });
    close->setPosition(kPanelRight - 22 + offset, kPanelTop - 22);
    closeButton = close.get();
    auto menu = eng::Menu::createWithItems(close);
    menu->setPosition(0, 0);
    auto* m = add(menu, 2);
    enableTouchHandlers(true);
    return m;
}

namespace {

// A locked game's way to open it for a lesson: an adult's answer, then it is open for this child.
eng::Ref<eng::MenuItemSprite> openButton(ProgressPanel* panel, int game) {
    auto button = OrvikRes::createButton(OrvikRes::localized("Profiles/ButtonOpen.png").c_str(),
                                         [panel, game](eng::MenuItem*) {
                                             OrvikAudio::playEffect("sfx/touch", false);
                                             host_policy::askAdult([panel, game] {
                                                 CustomVar::openForLesson(game);
                                                 if (panel->onOpened) panel->onOpened();
                                             });
                                         });
    button->setName("open" + std::to_string(game));
    return button;
}

}  // namespace

eng::Ref<ProgressPanel> ProgressPanel::create(float offset) {
    auto p = std::make_shared<ProgressPanel>();
    p->setName("progress");
    eng::Menu* menu = p->build(offset);
    auto history = OrvikRes::createButton(OrvikRes::localized("Profiles/ButtonHistory.png").c_str(),
                                          [p = p.get()](eng::MenuItem*) {
                                              OrvikAudio::playEffect("sfx/touch", false);
                                              if (p->onHistory) p->onHistory();
                                          });
    history->setPosition(170 + offset, 660);
    history->setName("history");
    menu->addItem(history);
    const Language lang = GlobalVar::language;
    const Progress::Report r = Progress::read(Profiles::current(), lang);
    const float left = 86 + offset;

    char titleText[120];
    std::snprintf(titleText, sizeof titleText, word("progress.title").c_str(), r.name.c_str());
    auto title = heading(titleText, 36);
    title->setPosition(512 + offset, 655);
    p->addChild(title);
    char summary[200];
    std::snprintf(summary, sizeof summary, word("progress.summary").c_str(), r.stars, r.gamesOpened(),
                  CustomVar::kGameCount, r.gamesWon(), r.cards);
    auto sum = line(summary, 24, kBrownDeep, eng::HAlign::Center);
    sum->setPosition(512 + offset, 605);
    p->addChild(sum);

    static constexpr const char* kMarks[3] = {"Profiles/MarkLocked.png", "Profiles/MarkOpen.png",
                                              "Profiles/MarkWon.png"};
    // The games in two columns, as many rows as they need, closer together when more than eight
    // would not fit above the lessons.
    constexpr int kGames = CustomVar::kGameCount;
    constexpr int kRowsPerColumn = (kGames + 1) / 2;
    constexpr float kPitch = kRowsPerColumn > 8 ? 36.f * 8 / kRowsPerColumn : 36.f;
    for (int n = 1; n <= kGames; ++n) {
        const int column = (n - 1) / kRowsPerColumn, row = (n - 1) % kRowsPerColumn;
        const float x = left + 440.f * float(column), y = 556 - kPitch * float(row);
        auto mark = OrvikRes::createSprite(kMarks[r.games[size_t(n - 1)]]);
        mark->setPosition(x + 16, y);
        p->addChild(mark);
        auto name = line(std::to_string(n) + ". " + Progress::gameName(n, lang), 23);
        name->setPosition(x + 44, y);
        p->addChild(name);
        if (r.games[size_t(n - 1)] == 0) {
            auto open = openButton(p.get(), n);
            open->setPosition(x + 380, y);
            menu->addItem(open);
        }
    }
    char lessons[120];
    std::snprintf(lessons, sizeof lessons, word("progress.lessons").c_str(), r.lessonCount());
    auto lessonsHead = line(lessons, 24, kBrownDeep, eng::HAlign::Center);
    lessonsHead->setPosition(512 + offset, 262);
    p->addChild(lessonsHead);
    for (int n = 1; n <= Progress::kLessonCount; ++n) {
        const float x = left + (n > 4 ? 440 : 0), y = 228 - 32.f * float((n - 1) % 4);
        const bool seen = r.lessonsSeen & (1 << (n - 1));
        // A lesson is never locked: one not visited yet has an empty ring, not the games' lock.
        auto mark = OrvikRes::createSprite(seen ? "Profiles/MarkWon.png" : "Profiles/MarkNotVisited.png");
        mark->setPosition(x + 16, y);
        mark->setScale(0.8f);
        p->addChild(mark);
        auto name = line(Progress::lessonName(n, lang), 21);
        name->setPosition(x + 44, y);
        p->addChild(name);
    }
    // What the marks mean, where the lessons' second column leaves a row.
    const char* legend[3] = {Progress::stateName(0, lang), Progress::stateName(1, lang),
                             Progress::stateName(2, lang)};
    for (int s = 0; s < 3; ++s) {
        const float x = 512 + offset + 440 - 150.f * float(2 - s) - 100;
        auto mark = OrvikRes::createSprite(kMarks[s]);
        mark->setPosition(x, 132);
        mark->setScale(0.7f);
        p->addChild(mark);
        auto word = line(legend[s], 20, kBrownDeep);
        word->setPosition(x + 18, 132);
        p->addChild(word);
    }
    return p;
}

// ---- profile chooser ---------------------------------------------------------------------------

eng::Ref<ProfileChooser> ProfileChooser::create(float offset) {
    auto c = std::make_shared<ProfileChooser>();
    c->setName("profiles");
    eng::Menu* menu = c->build(offset);
    const Language lang = GlobalVar::language;
    const int count = Profiles::count(), me = Profiles::current();

    auto title = heading(word("child.choose"), 36);
    title->setPosition(512 + offset, 655);
    c->addChild(title);

    // The children, then the add button while there is room.
    const int slots = count + (count < Profiles::kMaxProfiles ? 1 : 0);
    auto slotX = [&](int i) { return 512 + offset + (float(i) - float(slots - 1) / 2) * 140; };
    for (int n = 1; n <= count; ++n) {
        const float x = slotX(n - 1);
        if (n == me) {
            auto ring = OrvikRes::createSprite("Profiles/Selected.png");
            ring->setPosition(x, 520);
            c->addChild(ring);
        }
        auto button = OrvikRes::createButton(avatarPicture(Profiles::avatar(n)).c_str(),
                                             [c = c.get(), n](eng::MenuItem*) {
                                                 if (c->editing()) return;
                                                 OrvikAudio::playEffect("sfx/touch", false);
                                                 const bool changed = n != Profiles::current();
                                                 Profiles::pick(n);
                                                 if (changed && c->onPicked) c->onPicked();
                                             });
        button->setPosition(x, 520);
        button->setName("child" + std::to_string(n));
        menu->addItem(button);
        auto name = line(Profiles::displayName(n, lang), 22, kInk, eng::HAlign::Center);
        name->setPosition(x, 432);
        c->addChild(name);
    }
    if (count < Profiles::kMaxProfiles) {
        auto add = OrvikRes::createButton("Profiles/ButtonAdd.png", [c = c.get()](eng::MenuItem*) {
            OrvikAudio::playEffect("sfx/touch", false);
            c->startAdding();
        });
        add->setPosition(slotX(count), 520);
        add->setName("add");
        menu->addItem(add);
    }
    auto rename = OrvikRes::createButton("Profiles/ButtonRename.png", [c = c.get()](eng::MenuItem*) {
        OrvikAudio::playEffect("sfx/touch", false);
        c->startRenaming();
    });
    rename->setPosition(512 + offset - 260, 340);
    rename->setName("rename");
    menu->addItem(rename);

    auto box = eng::LayerColor::create({255, 255, 255, 255}, 420, 64);
    box->setPosition(512 + offset - 210, 308);
    c->addChild(box);
    auto field = line("", 32, kInk, eng::HAlign::Center);
    field->setPosition(512 + offset, 340);
    c->field = c->add(field);
    auto message = line("", 22, kBrownDeep, eng::HAlign::Center);
    message->setPosition(512 + offset, 278);
    c->message = c->add(message);

    // The avatars to choose from, for the child being added or the current one.
    for (int a = 1; a <= Profiles::kAvatarCount; ++a) {
        const float x = 512 + offset + (float(a) - 2.5f) * 130;
        auto ring = OrvikRes::createSprite("Profiles/Selected.png");
        ring->setPosition(x, 170);
        ring->setScale(0.75f);
        c->avatarRings_.push_back(c->add(ring));
        auto button = OrvikRes::createButton(avatarPicture(a).c_str(), [c = c.get(), a](eng::MenuItem*) {
            OrvikAudio::playEffect("sfx/touch", false);
            c->chooseAvatar(a);
        });
        button->setPosition(x, 170);
        button->setScale(0.75f);
        button->setName("avatar" + std::to_string(a));
        menu->addItem(button);
    }
    c->avatar_ = Profiles::avatar(me);
    c->refreshField();
    return c;
}

void ProfileChooser::chooseAvatar(int avatar) {
    avatar_ = avatar;
    // Outside typing a name, the choice is the current child's at once.
    if (mode_ == Mode::None) Profiles::setAvatar(Profiles::current(), avatar);
    refreshField();
}

void ProfileChooser::startAdding() {
    if (Profiles::count() >= Profiles::kMaxProfiles) return;
    mode_ = Mode::Adding;
    typed_.clear();
    avatar_ = Profiles::count() % Profiles::kAvatarCount + 1;
    refreshField();
}

void ProfileChooser::startRenaming() {
    mode_ = Mode::Renaming;
    typed_ = Profiles::storedName(Profiles::current());
    refreshField();
}

void ProfileChooser::refreshField() {
    for (int a = 1; a <= int(avatarRings_.size()); ++a) avatarRings_[size_t(a - 1)]->setVisible(a == avatar_);
    if (mode_ == Mode::None) {
        field->setString(Profiles::displayName(Profiles::current(), GlobalVar::language));
        message->setTextColor(kBrownDeep);
        message->setString(word("child.hint"));
        return;
    }
    field->setString(typed_ + "_");
    message->setTextColor(kBrownDeep);
    message->setString(word("child.type"));
}

bool ProfileChooser::confirm() {
    auto name = Profiles::checkName(typed_);
    const int owner = name ? Profiles::find(*name) : 0;
    const bool taken = owner != 0 && !(mode_ == Mode::Renaming && owner == Profiles::current());
    if (!name || taken) {
        message->setTextColor(kRefused);
        message->setString(word(taken ? words::Key("child.taken") : words::Key("child.bad_name")));
        return false;
    }
    if (mode_ == Mode::Adding) {
        const int n = Profiles::add(*name, avatar_);
        if (n == 0) return false;
        Profiles::pick(n);
    } else {
        Profiles::rename(Profiles::current(), *name);
        Profiles::setAvatar(Profiles::current(), avatar_);
    }
    mode_ = Mode::None;
    if (onPicked) onPicked();
    return true;
}

bool ProfileChooser::onKey(int code) {
    if (mode_ == Mode::None) return Overlay::onKey(code);
    if (code == eng::KEY_BACK) {
        mode_ = Mode::None;
        avatar_ = Profiles::avatar(Profiles::current());
        refreshField();
        return true;
    }
    if (code == eng::KEY_ENTER) {
        confirm();
        return true;
    }
    const int sym = code == eng::KEY_SPACE ? ' ' : code - eng::KEY_OTHER_BASE;
    if (sym == 8) {  // backspace
        if (!typed_.empty()) typed_.pop_back();
    } else if (sym >= 32 && sym < 127 && int(typed_.size()) < Profiles::kMaxNameLength) {
        char ch = static_cast<char>(sym);
        // Keys come without shift: each word starts with a capital.
        if (ch >= 'a' && ch <= 'z' && (typed_.empty() || typed_.back() == ' '))
            ch = static_cast<char>(ch - 32);
        // Only what a name may hold is typed at all.
        if (Profiles::checkName(std::string("a") + ch)) typed_.push_back(ch);
    }
    refreshField();
    return true;
}

}  // namespace parents
