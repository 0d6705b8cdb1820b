/*
 * Puts the extra buttons and switches on the parents' page and opens panels over it. One pointer,
 * overlay_, holds the open panel: the profile, progress and play time buttons do nothing while it
 * is set or the page is busy, and keys go to it through onKey. closeOverlay clears the pointer at
 * once but removes the panel a frame later, so a panel's own button can close it and another can
 * open in the same call. Panels report back through call-backs that Extras sets after creating
 * them; picking a child leaves the page for a new one. Overlay::build makes the frame, and
 * ProgressPanel fills it from a report read once.
 */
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
#include "app/screen/ScreenGeometry.h"
#include "app/words/Words.h"
#include "eng/action/Actions.h"
#include "eng/menu/Menu.h"
#include "eng/ui/Label.h"
#include "eng/ui/LayerColor.h"
#include "scenes/parents/ChildrenPanel.h"
#include "scenes/parents/HistoryPanel.h"
#include "scenes/parents/PlayTimePanel.h"
#include "scenes/parents/SceneKhususOrangTua.h"
#include "scenes/parents/VoicesSwitch.h"

using namespace eng::act;

namespace parents {

namespace {

// The panel of both overlays: its size in the picture, centred on the page.
constexpr float kPanelTop = 704, kPanelRight = 982;

std::string avatarPicture(int avatar) {
    return "Profiles/Avatar" + std::to_string(avatar) + ".png";
}

}  // namespace

eng::Ref<eng::Label> line(const std::string& text, float size, eng::Color4B colour, eng::HAlign align) {
    auto label = eng::Label::create(text, kTextFont, size);
    label->setTextColor(colour);
    label->setAlignment(align, eng::VAlign::Center);
    // The anchor makes the position mean the left end for left-aligned text and the middle for
    // other alignments, so a long text grows to the right or to both sides.
    label->setAnchorPoint({align == eng::HAlign::Left ? 0.f : 0.5f, 0.5f});
    return label;
}

eng::Label* addLine(eng::Node* parent, const std::string& text, float size, eng::Color4B colour, eng::Vec2 at,
                    eng::HAlign align) {
    auto label = line(text, size, colour, align);
    label->setPosition(at);
    // The pointer returned is borrowed: the parent holds the label, and the pointer is good as
    // long as it does.
    return parent->add(label);
}

eng::Ref<eng::Label> heading(const std::string& text, float size) {
    auto label = eng::Label::create(text, kHeadingFont, size);
    label->setTextColor({255, 255, 255, 255});
    label->enableOutline(kBrownDeep, 3);
    return label;
}

// ---- the page's extras ------------------------------------------------------------------------

eng::Ref<Extras> Extras::create(float offset, std::function<bool()> busy) {
    auto e = std::make_shared<Extras>();
    // Set before any button can be tapped, because the call-backs below call busy_ without testing
    // it for empty. They capture a plain pointer, since a Ref kept by a button inside this node
    // would make the node hold itself alive.
    e->offset_ = offset;
    e->busy_ = std::move(busy);
    const int me = Profiles::current();

    auto profile =
        OrvikRes::createButton(avatarPicture(Profiles::avatar(me)).c_str(), [p = e.get()](eng::MenuItem*) {
            // Both tests belong to the button; openProfiles itself makes neither.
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
            // The picture is chosen from the stored setting after the change, so it shows what is
            // in force and not how often the switch was tapped. The index follows the order of the
            // two buttons below, off first.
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
    playTime->setPosition(770 + offset, 118);  // beside the voices switch
    e->playTimeButton = playTime.get();
    auto voices = makeVoicesSwitch();
    voices->setPosition(512 + offset, 118);  // under the panel, above the unsaved-progress note
    e->voicesSwitch = voices.get();
    for (eng::Node* n : {static_cast<eng::Node*>(profile.get()), static_cast<eng::Node*>(progress.get()),
                         static_cast<eng::Node*>(captions.get()), static_cast<eng::Node*>(voices.get()),
                         static_cast<eng::Node*>(playTime.get())})
        n->setScale(0);
    // Scaled to nothing, the items stay out of sight until playOpening grows them; the name below
    // does the same by opacity.
    auto menu = eng::Menu::createWithItems(profile, progress, captions, voices, playTime);
    menu->setPosition(0, 0);
    e->addChild(menu, 1);

    auto name = heading(Profiles::displayName(me, GlobalVar::language), 26);
    name->setPosition(512 + offset, 347);
    name->setOpacity(0);
    e->profileName = e->add(name);
    return e;
}

// The steps overlap: the avatar grows from 0.4 to 0.65 seconds, the rest follow at short
// intervals, and the play time button is last, done at 0.95. An item added in create at scale 0
// needs its own line here, or it never appears.
void Extras::playOpening() {
    profileButton->runAction(seq(delay(0.4f), backOut(scaleTo(0.25f, 1))));
    profileName->runAction(seq(delay(0.5f), fadeIn(0.3f)));
    progressButton->runAction(seq(delay(0.5f), backOut(scaleTo(0.25f, 1))));
    captionsSwitch->runAction(seq(delay(0.6f), backOut(scaleTo(0.25f, 1))));
    voicesSwitch->runAction(seq(delay(0.65f), backOut(scaleTo(0.25f, 1))));
    playTimeButton->runAction(seq(delay(0.7f), backOut(scaleTo(0.25f, 1))));
}

bool Extras::onKey(int code) {
    // False with no overlay open leaves the key to the caller.
    return overlay_ && overlay_->onKey(code);
}

void Extras::show(eng::Ref<Overlay> overlay) {
    // Expects no overlay to be open, since overlay_ is simply replaced. Depth 10 puts the panel
    // above the page's own buttons, which are at 1.
    overlay->onClose = [this] { closeOverlay(); };
    overlay_ = add(overlay, 10);
}

void Extras::openProgress() {
    OrvikAudio::playEffect("sfx/touch", false);
    // The call-backs are set after create returns; the panel's buttons look them up when tapped,
    // so that is early enough.
    auto panel = ProgressPanel::create(offset_);
    // Either way the panel gives way: closed now, gone on the next frame.
    panel->onHistory = [this] {
        closeOverlay();
        openHistory();
    };
    // The marks and open buttons are made once from the records, so a newly opened game is shown
    // by making a whole new panel. closeOverlay comes first, as it would otherwise close the new
    // one.
    panel->onOpened = [this] {
        closeOverlay();
        openProgress();
    };
    show(panel);
}

void Extras::openHistory() {
    // Makes no sound of its own, because the history button has already played one.
    show(HistoryPanel::create(offset_));
}

void Extras::openPlayTime() {
    OrvikAudio::playEffect("sfx/touch", false);
    host_policy::alwaysWithAdult([this] {
        // overlay_ is tested again because the button's test was made before the adult was asked.
        // If another panel is up when the call-back runs, nothing is opened.
        if (!overlay_) show(PlayTimePanel::create(offset_));
    });
}

void Extras::openProfiles() {
    OrvikAudio::playEffect("sfx/touch", false);
    auto chooser = ChildrenPanel::create(offset_);
    chooser->onClose = [this] { closeOverlay(); };
    // Otherwise wired as in show. A pick does not close the panel here; it goes with the page that
    // restartPage leaves.
    chooser->onPicked = [this] { restartPage(); };
    overlay_ = add(chooser, 10);
}

void Extras::closeOverlay() {
    if (!overlay_) return;
    OrvikAudio::playEffect("sfx/touch", false);
    // Not removed inside its own button's call-back: hidden now, gone on the next frame.
    eng::Node* gone = overlay_;
    // Cleared before the node is gone, so a second call returns early and openProgress or
    // openHistory can set a new overlay straight after.
    overlay_ = nullptr;
    gone->setVisible(false);
    gone->runAction(seq(delay(0), removeSelf()));
}

void Extras::restartPage() {
    // The page speaks the child's language (the card counter is read from their records anyway).
    GlobalVar::getLanguage();
    OrvikAudio::applyVolumes();
    // Extras has to be a direct child of the page. Under another parent the language and volumes
    // are still refreshed, but no page is restarted.
    auto* page = dynamic_cast<SceneKhususOrangTua*>(getParent());
    if (!page) return;
    page->frozen = true;
    frame::leave(page, &SceneKhususOrangTua::scene);
}

// ---- overlays ------------------------------------------------------------------------------

bool Overlay::onKey(int code) {
    if (code == eng::KEY_BACK && onClose) onClose();
    // Every key counts as handled, so the page beneath gets none while a panel is open. A panel
    // that wants typing overrides this.
    return true;
}

eng::Menu* Overlay::build(float offset) {
    // Kept for the panels built on this. The order below is the drawing order: the dimmed screen,
    // the panel picture on it, and the menu at depth 2 above what a panel adds at the default
    // depth.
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
    // The panel's corner lies at the edge of a 5:4 screen: the button comes in to show whole.
    screen::keepInside(*close);
    closeButton = close.get();
    auto menu = eng::Menu::createWithItems(close);
    menu->setPosition(0, 0);
    auto* m = add(menu, 2);
    // With touches on, onTouchBegan claims those that reach this layer, which keeps them from the
    // page.
    enableTouchHandlers(true);
    return m;
}

namespace {

// A locked game's way to open it for a lesson: an adult's answer, then it is open for this child.
eng::Ref<eng::MenuItemSprite> openButton(ProgressPanel* panel, int game) {
    auto button = OrvikRes::createButton(OrvikRes::localized("Profiles/ButtonOpen.png").c_str(),
                                         [panel, game](eng::MenuItem*) {
                                             OrvikAudio::playEffect("sfx/touch", false);
                                             host_policy::alwaysWithAdult([panel, game] {
                                                 CustomVar::openForLesson(game);
                                                 // Read when the adult has answered, not when the
                                                 // button is made, as onOpened is still empty while
                                                 // the panel is being created. The game is opened
                                                 // first, so the new panel reads it as open.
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
    // Comes first: it makes the background the rest is drawn on and the menu that takes the
    // history and open buttons.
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
    // Read once for the current child. The panel does not follow later changes.
    const Progress::Report r = Progress::read(Profiles::current(), lang);
    const float left = 86 + offset;

    char titleText[120];
    // The heading is cut at 119 bytes if the name is long.
    std::snprintf(titleText, sizeof titleText, word("progress.title").c_str(), r.name.c_str());
    auto title = heading(titleText, 36);
    title->setPosition(512 + offset, 655);
    p->addChild(title);
    char summary[200];
    // The values go in by position: stars, games opened, games in all, games won, cards. Each
    // language's text has to use them in this order and with matching types.
    std::snprintf(summary, sizeof summary, word("progress.summary").c_str(), r.stars, r.gamesOpened(),
                  CustomVar::kGameCount, r.gamesWon(), r.cards);
    auto sum = line(summary, 24, kBrownDeep, eng::HAlign::Center);
    sum->setPosition(512 + offset, 605);
    p->addChild(sum);

    // Indexed by a game's state: 0 locked, 1 open, 2 won. The legend at the end uses the same
    // order.
    static constexpr const char* kMarks[3] = {"Profiles/MarkLocked.png", "Profiles/MarkOpen.png",
                                              "Profiles/MarkWon.png"};
    // The games in two columns, as many rows as they need, closer together when more than eight
    // would not fit above the lessons.
    constexpr int kGames = CustomVar::kGameCount;
    // Rounded up, so an odd game goes to the left column. 17 games would make 9 rows with a pitch
    // of 36 * 8 / 9 = 32, the last at 556 - 8 * 32 = 300, still above the lessons' heading at 262.
    constexpr int kRowsPerColumn = (kGames + 1) / 2;
    constexpr float kPitch = kRowsPerColumn > 8 ? 36.f * 8 / kRowsPerColumn : 36.f;
    for (int n = 1; n <= kGames; ++n) {
        // Games count from 1 and places from 0. With 9 rows, game 10 gives column 1, row 0: the
        // top of the right column.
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
            // Into the menu and not onto the panel like the marks and names, since it has to take
            // taps.
            menu->addItem(open);
        }
    }
    char lessons[120];
    std::snprintf(lessons, sizeof lessons, word("progress.lessons").c_str(), r.lessonCount());
    auto lessonsHead = line(lessons, 24, kBrownDeep, eng::HAlign::Center);
    lessonsHead->setPosition(512 + offset, 262);
    p->addChild(lessonsHead);
    for (int n = 1; n <= Progress::kLessonCount; ++n) {
        // Four lessons to a column: lesson 4 is at 228 - 96 = 132, and lesson 5 starts the right
        // column at 228.
        const float x = left + (n > 4 ? 440 : 0), y = 228 - 32.f * float((n - 1) % 4);
        // One bit for each lesson, the lowest for lesson 1; lesson 3 is the bit worth 4.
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
        // Counted back from the right: the marks stand at 552, 702 and 852 plus the offset. Their
        // height, 132, is that of the lessons' fourth row, so an eighth lesson would run into
        // them.
        const float x = 512 + offset + 440 - 150.f * float(2 - s) - 100;
        auto mark = OrvikRes::createSprite(kMarks[s]);
        mark->setPosition(x, 132);
        mark->setScale(0.7f);
        p->addChild(mark);
        // Hides the function word for the rest of this block.
        auto word = line(legend[s], 20, kBrownDeep);
        word->setPosition(x + 18, 132);
        p->addChild(word);
    }
    return p;
}

}  // namespace parents
