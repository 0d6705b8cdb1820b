/*
 * Builds the card editor, lets touches pick the lettering's colour and the background, and draws
 * the layer itself into a PNG for saving or printing. Both buttons go through drawCard, whose
 * callback may find the editor gone and so holds it weakly. Printing goes on from there through
 * startPrint, then watchPrint every frame, then endPrint, with print_ set only while a command is
 * being watched. The markers' tags record the current choices. The frozen flag holds back the
 * three buttons during the opening and the closing, but not the choices.
 */
#include "scenes/cards/SceneEditKartuLebaran.h"

#include <cstdio>
#include <filesystem>

#include "ads/NativeAds.h"
#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/cards/CardStore.h"
#include "app/cards/PrintJob.h"
#include "app/frame/SceneFrame.h"
#include "app/host/HostPolicy.h"
#include "app/progress/Progress.h"
#include "app/res/OrvikRes.h"
#include "app/screen/ScreenGeometry.h"
#include "app/words/Words.h"
#include "eng/action/Actions.h"
#include "eng/core/Files.h"
#include "eng/core/Log.h"
#include "eng/focus/Focus.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/RenderTexture.h"
#include "eng/ui/Label.h"
#include "eng/ui/LayerColor.h"
#include "scenes/cards/CardKit.h"
#include "scenes/cards/ScenePilihKartuLebaran.h"

using namespace eng::act;

// The index is the swatch's place in the column and the value of colourMarker's tag. Entry 0 is
// the colour the lettering starts with.
const eng::Color3B SceneEditKartuLebaran::kColours[kColourCount] = {
    {255, 255, 255}, {174, 10, 0}, {133, 199, 31}, {65, 142, 152}, {58, 34, 68}, {255, 96, 5}, {255, 182, 18},
};

// A print under way: the command, how long it has run, and the file it was given.
struct SceneEditKartuLebaran::Print {
    std::unique_ptr<cards::PrintJob> job;
    // Sum of the frame times given to watchPrint, compared there with kPrintSeconds.
    float seconds = 0;
    // The drawn picture, kept so that watchPrint can delete it once the command has ended or been
    // stopped.
    std::string path;
};

// Constructor and destructor are defined here, after Print, because unique_ptr needs the complete
// type to destroy it; the header only declares it.
SceneEditKartuLebaran::SceneEditKartuLebaran() = default;
// A print still running when the editor goes is ended with it (PrintJob's destructor).
SceneEditKartuLebaran::~SceneEditKartuLebaran() = default;

namespace {

// The thumbnails are the full background pictures at 12 percent, so every scale action on them
// must end at this value and not at 1.
constexpr float kThumbnailScale = 0.12f;
// Three columns and, below, five rows: thumbnail t stands in column t % 3 and row t / 3. For t = 7
// that is column 1, row 2, at 903, 353.
constexpr float kThumbnailX[3] = {832, 903, 975};
constexpr float kThumbnailY[5] = {486, 419, 353, 286, 219};
constexpr float kSwatchY[SceneEditKartuLebaran::kColourCount] = {492, 433, 370, 308, 247, 185, 123};
// The save and print buttons share the row under the thumbnails.
constexpr eng::Vec2 kSaveAt{852, 125}, kPrintAt{948, 125};
constexpr float kSaveScale = 0.8f;

// The format must hold exactly one int conversion. A result longer than 127 characters is cut, not
// overrun.
std::string numbered(const char* format, int n) {
    char name[128];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

// Starts transparent and enlarged; the opening brings it in.
eng::Ref<eng::Sprite> hiddenLarge(const std::string& frame, eng::Vec2 at) {
    auto s = OrvikRes::createSprite(frame.c_str());
    s->setPosition(at);
    s->setScale(1.3f);
    s->setOpacity(0);
    return s;
}

}  // namespace

eng::Ref<eng::Scene> SceneEditKartuLebaran::scene() {
    return frame::makeScene<SceneEditKartuLebaran>();
}

bool SceneEditKartuLebaran::init() {
    if (!Layer::init()) return false;
    // The callback reads backButton when it is called, so it can be set up here before the button
    // exists.
    frame::initLayer(this, [this] { ButtonBackCb(backButton); });

    frozen = false;
    nextScene = 0;
    const float offset = GlobalVar::relativeSize.width;
    const float oy = GlobalVar::relativeSize.height;
    // The chosen greeting counts from 0 and the picture files from 1: choice 0 shows Arab1.png, as
    // the chooser's PilihArab pictures do.
    const int phrase = CustomVar::CURRENT_KARTU + 1;

    auto background = OrvikRes::createSprite("BackgroundAtas.png");
    background->setPosition(512 + offset, 384 + oy);
    addChild(background);
    backdrop_ = background.get();

    // Added from the back forward: panel, frame, background, shadow, lettering. The plain pointers
    // do not own their sprites; the layer's child list keeps them alive.
    outerPanel = add(hiddenLarge("PanelUcapan.png", {512 + offset, 338 + oy}));
    cardFrame = add(hiddenLarge("SceneEditKartuLebaran/PanelKartu.png", {512 + offset, 337 + oy}));
    cardBackground = add(hiddenLarge("SceneEditKartuLebaran/Latar1.png", {512 + offset, 344 + oy}));
    letteringShadow = add(
        hiddenLarge(numbered("SceneEditKartuLebaran/ArabBayangan%d.png", phrase), {512 + offset, 344 + oy}));
    lettering =
        add(hiddenLarge(numbered("SceneEditKartuLebaran/Arab%d.png", phrase), {512 + offset, 344 + oy}));
    // Must agree with colourMarker's starting tag of 0, or the first swatch would be marked as
    // chosen while the lettering had another colour.
    lettering->setColor(kColours[0]);

    auto divider = OrvikRes::createSprite("SceneEditKartuLebaran/GarisBatas.png");
    divider->setPosition(902 + offset, 179);
    addChild(divider);

    // chooseBackground indexes this list up to kBackgroundCount without checking its size, so the
    // loop must fill it completely.
    thumbnails.clear();
    for (int t = 0; t < kBackgroundCount; ++t) {
        auto thumb = OrvikRes::createSprite(numbered("SceneEditKartuLebaran/Latar%d.png", t + 1).c_str());
        thumb->setPosition(kThumbnailX[t % 3] + offset, kThumbnailY[t / 3]);
        thumb->setScale(0);
        // Staggered by 0.02 s: the first starts at 0.15 s, the last (t = 14) at 0.43 s and is full
        // size at 0.68 s, a little after afterOpening clears frozen at 0.5 s.
        thumb->runAction(
            seq(delay(0.15f + 0.02f * static_cast<float>(t)), backOut(scaleTo(0.25f, kThumbnailScale))));
        thumbnails.push_back(add(thumb));
        eng::focus::addTarget(thumbnails.back());
    }

    backgroundTitle = add(
        hiddenLarge(OrvikRes::localized("SceneEditKartuLebaran/TitlePilihLatar.png"), {903 + offset, 558}));
    colourTitle = add(
        hiddenLarge(OrvikRes::localized("SceneEditKartuLebaran/TitlePilihWarna.png"), {120 + offset, 558}));

    swatches.clear();
    for (int i = 0; i < kColourCount; ++i) {
        auto swatch = OrvikRes::createSprite("SceneEditKartuLebaran/PanelWarna.png");
        swatch->setPosition(122 + offset, kSwatchY[i]);
        auto fill = OrvikRes::createSprite("SceneEditKartuLebaran/PanelWarnaSet.png");
        fill->setColor(kColours[i]);
        // As a child of the swatch, the coloured fill grows and dips with it and needs no actions
        // of its own.
        GlobalVar::addChildFromParent(fill.get(), swatch.get(), true);
        swatch->setScale(0);
        swatch->runAction(seq(delay(0.15f + 0.05f * static_cast<float>(i)), backOut(scaleTo(0.25f, 1))));
        swatches.push_back(add(swatch));
        eng::focus::addTarget(swatches.back());
    }

    // Takes its place from the first thumbnail, so the thumbnails must be built first. Tag 0
    // stands for Latar1.png, which cardBackground already shows.
    backgroundMarker =
        add(hiddenLarge("SceneEditKartuLebaran/PanelLatarSelect.png", thumbnails[0]->getPosition()), 1);
    backgroundMarker->setTag(0);
    colourMarker =
        add(hiddenLarge("SceneEditKartuLebaran/PanelWarnaSelect.png", swatches[0]->getPosition()), 1);
    colourMarker->setScale(1.025f, 1.1f);
    colourMarker->setTag(0);

    buildWatermark();

    auto back = cards::makeBackButton([this] { ButtonBackCb(backButton); });
    backButton = back.get();
    auto save = OrvikRes::createButton(
        "SceneEditKartuLebaran/ButtonDownload.png", [this](eng::MenuItem* b) { ButtonDownloadCallback(b); },
        0);
    save->setPosition(kSaveAt.x + offset, kSaveAt.y);
    // Both buttons stay at scale 0 until playOpening grows them.
    save->setScale(0);
    saveButton = save.get();
    auto print = OrvikRes::createButton(
        "SceneEditKartuLebaran/ButtonPrint.png", [this](eng::MenuItem* b) { ButtonPrintCallback(b); }, 0);
    print->setPosition(kPrintAt.x + offset, kPrintAt.y);
    print->setScale(0);
    printButton = print.get();
    auto menu = eng::Menu::createWithItems(save, print);
    menu->setPosition(0, 0);
    addChild(menu, 0);
    // The back button keeps its corner and the backdrop fills the screen when a narrow screen shows
    // the editor smaller.
    auto backMenu = eng::Menu::createWithItems(back);
    backMenu->setPosition(0, 0);
    addChild(backMenu, 0);
    // Comes after the children are in place. It may leave the layer scaled, which is why drawCard
    // sets the scale to 1 while it draws.
    screen::fitBaseLayout(*this, {backMenu.get(), backdrop_});

    playOpening();
    return true;
}

// The mark is a child of the layer, since drawCard draws the layer, but it is visible only during
// that drawing, so the child never sees it in the editor.
void SceneEditKartuLebaran::buildWatermark() {
    auto mark = eng::Sprite::create("icon/Watermark.png");
    mark->setVisible(false);
    mark->setScale(0.75f);

    auto shadow = eng::Sprite::create("icon/Watermark.png");
    shadow->setColor(eng::Color3B::black());
    shadow->setScale(1.1f);
    shadow->setOpacity(155);
    GlobalVar::addChildFromParent(shadow.get(), mark.get(), -1);

    auto name = eng::Label::create("Kelvara", "fonts/Curse Casual.ttf", 20);
    name->setScale(1.25f);
    name->enableOutline({0, 0, 0, 255}, 2);
    name->enableShadow({0, 0, 0, 255}, {2, -2}, 1);
    // Anchored at its left edge, so the x given below is where the text begins, however long it
    // is.
    name->setAnchorPoint({0, 0.5f});
    const eng::Size icon = mark->getContentSize();
    const eng::Size text = name->getContentSize();
    // 5 units right of the icon, its bottom on the icon's bottom.
    GlobalVar::addChildFromParent(name.get(), mark.get(), icon.width / 2 + 5,
                                  text.height / 2 - icon.height / 2);

    // Above the card's parts and the markers, below the flash (15) and the notice (20).
    watermark = add(mark, 10);
}

// Everything animated here ends by 0.5 s, when afterOpening lets the buttons work: the back and
// print buttons, the latest, wait 0.25 s and move or grow for 0.25 s.
void SceneEditKartuLebaran::playOpening() {
    frozen = true;
    frame::addNativeAd(this);
    outerPanel->runAction(seq(delay(0.15f), spawn(fadeIn(0.25f), scaleTo(0.25f, 1))));
    backgroundTitle->runAction(cards::growIn(0.15f));
    colourTitle->runAction(cards::growIn(0.17f));
    cardFrame->runAction(cards::growIn(0.2f));
    letteringShadow->runAction(cards::growIn(0.2f));
    cardBackground->runAction(cards::growIn(0.22f));
    backgroundMarker->runAction(cards::growIn(0.23f));
    colourMarker->runAction(cards::growIn(0.25f));
    lettering->runAction(cards::growIn(0.25f));
    backButton->runAction(cards::backButtonEntrance(false));
    // Ends at kSaveScale while the print button ends at 1; an action that rescales the save button
    // must return to the same value.
    saveButton->runAction(seq(delay(0.2f), backOut(scaleTo(0.25f, kSaveScale))));
    printButton->runAction(seq(delay(0.25f), backOut(scaleTo(0.25f, 1))));
    frame::afterDelay(this, 0.5f, [this] { afterOpening(); });
}

void SceneEditKartuLebaran::afterOpening() {
    frozen = false;
}

void SceneEditKartuLebaran::unfreeze() {
    frozen = false;
}

// The choices work during the opening too, once their button has grown to a size.
bool SceneEditKartuLebaran::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // Sprite positions and boxes are in the layer's own space, which differs from the screen's
    // when the layer is shown smaller.
    const eng::Vec2 p = convertToNodeSpace(touch->getLocation());
    // The background is tried only when no colour changed, so one touch changes one thing at most.
    if (!chooseColour(p)) chooseBackground(p);
    return true;
}

bool SceneEditKartuLebaran::chooseColour(eng::Vec2 p) {
    for (int i = 0; i < kColourCount; ++i) {
        eng::Sprite* swatch = swatches[i];
        // The swatch already chosen is passed over, so touching it again gives no sound and no
        // bounce, and the method returns false.
        if (!swatch->getBoundingBox().containsPoint(p) || i == colourMarker->getTag()) continue;
        // Only the lettering is tinted; letteringShadow keeps its own colour.
        lettering->setColor(kColours[i]);
        colourMarker->setPosition(swatch->getPosition());
        colourMarker->setTag(i);
        swatch->runAction(seq(scaleTo(0.1f, 0.9f), backOut(scaleTo(0.15f, 1))));
        OrvikAudio::playEffect("sfx/touch", false);
        return true;
    }
    return false;
}

bool SceneEditKartuLebaran::chooseBackground(eng::Vec2 p) {
    for (int t = 0; t < kBackgroundCount; ++t) {
        eng::Sprite* thumb = thumbnails[t];
        if (!thumb->getBoundingBox().containsPoint(p) || t == backgroundMarker->getTag()) continue;
        // Gives the existing sprite another picture, so cardBackground stays valid and keeps its
        // place among the children. Index 4 loads Latar5.png.
        OrvikRes::initSprite(cardBackground, numbered("SceneEditKartuLebaran/Latar%d.png", t + 1).c_str());
        backgroundMarker->setPosition(thumb->getPosition());
        backgroundMarker->setTag(t);
        // A small dip, from 0.12 to 0.1 and back; the first argument of scaleTo is the time, the
        // second the scale.
        thumb->runAction(seq(scaleTo(0.1f, 0.1f), backOut(scaleTo(0.15f, kThumbnailScale))));
        OrvikAudio::playEffect("sfx/touch", false);
        return true;
    }
    return false;
}

// The callback may run before this returns, as it does when no name could be claimed. It then gets
// the folder as its path, so a caller must not delete that path unless ok is true.
void SceneEditKartuLebaran::drawCard(
    std::function<void(bool ok, const std::string& path, const std::string& name)> written) {
    // Claimed at once (an empty file made with O_EXCL), so that nothing else takes the name before
    // the picture is written over it; a folder that refuses it makes the card fail and be told.
    const std::string folder = eng::Files::writablePath();
    const std::string name =
        card_store::claimName(folder, ScenePilihKartuLebaran::phrase(CustomVar::CURRENT_KARTU));
    if (name.empty()) return written(false, folder, name);

    // Draw the layer shifted, at its own size (a narrow screen shows it smaller), so that the card
    // background's unscaled area falls on the picture.
    const eng::Vec2 remembered = getPosition();
    const float shown = getScale();
    setScale(1);
    const eng::Size size = cardBackground->getContentSize();
    const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    // The card's lower left corner in the layer's space. A background of 600 by 400 centred at
    // 512, 344 would have it at 212, 144; moving the layer back by that much puts the corner at
    // the picture's origin.
    const eng::Vec2 corner = cardBackground->getPosition() - size.centre();
    // Placed by the icon's unscaled size although it is shown at 0.75, which leaves a margin of an
    // eighth of that size: an 80 unit icon is centred 40 in, reaches 30 each way and stands 10
    // from the edges.
    watermark->setPosition(corner + watermark->getContentSize().centre());
    watermark->setVisible(true);
    setPosition(remembered - corner);
    // The name and the callback are captured by value because they may be needed after this method
    // has returned.
    eng::saveNodeToPng(*this, width, height, name, [name, written](bool ok, const std::string& path) {
        if (!ok) {
            ENG_LOGE("card: could not write %s", path.c_str());
            // The empty file that held the name goes too.
            std::error_code ec;
            // Only an empty file is removed; one with something in it is left. The error_code form
            // does not throw, and a size that cannot be read counts as not empty.
            if (std::filesystem::file_size(path, ec) == 0 && !ec) eng::Files::removeFile(path);
        }
        written(ok, path, name);
    });
    // Put back straight after the call, so this relies on the layer having been drawn by then;
    // only the writing may finish later. Without it the shifted layer and the watermark would
    // appear on screen.
    setPosition(remembered);
    setScale(shown);
    watermark->setVisible(false);
}

void SceneEditKartuLebaran::ButtonDownloadCallback(eng::MenuItem*) {
    if (frozen) return;
    card_store::takeNumber();
    // The player may leave before the picture is written. The card is then still copied and the
    // progress marked, but nothing is shown.
    std::weak_ptr<eng::Node> self = ref();
    drawCard([self](bool ok, const std::string&, const std::string& name) {
        auto editor = std::static_pointer_cast<SceneEditKartuLebaran>(self.lock());
        // Only a card the family can find counts as saved.
        if (ok && GlobalVar::jniCopyScreenshot(name, name)) {
            Progress::markCardSaved();
            const std::string& copied = card_store::lastSaved();
            // The name shown is the one reported for the copy; when there is none, the name the
            // card was drawn under.
            if (editor) editor->showSaved(copied.empty() ? name : copied);
            return;
        }
        if (ok) ENG_LOGE("card: %s could not be copied to %s", name.c_str(), card_store::folder().c_str());
        Progress::markCardNotSaved();
        // Nothing is handed on; the child is told, if the editor is still open.
        if (editor) editor->showNotSaved();
    });
    OrvikAudio::playEffect("sfx/touch", false);
}

void SceneEditKartuLebaran::ButtonPrintCallback(eng::MenuItem*) {
    // One print at a time: print_ is set by startPrint and cleared by watchPrint.
    if (frozen || printing()) return;
    OrvikAudio::playEffect("sfx/touch", false);
    // Paper and ink are the grown-ups': asked every time, kiosk mode or not. The editor is under
    // the question while it shows, so it is still here when the answer comes.
    host_policy::alwaysWithAdult([this] {
        drawCard(
            [self = std::weak_ptr<eng::Node>(ref())](bool ok, const std::string& path, const std::string&) {
                auto editor = std::static_pointer_cast<SceneEditKartuLebaran>(self.lock());
                if (!editor) {
                    // This picture was made only for the printer, so with no editor left to print
                    // it, it is deleted. After a failure there is nothing to delete here, as
                    // drawCard has dealt with the empty file.
                    if (ok) eng::Files::removeFile(path);
                    return;
                }
                if (!ok) return editor->endPrint(word("cards.print_not_drawn"));
                editor->startPrint(path);
            });
    });
}

// Takes charge of the file at path: it is deleted here when the command does not start, otherwise
// by watchPrint when the print ends.
void SceneEditKartuLebaran::startPrint(const std::string& path) {
    std::string problem;
    bool notFound = false;
    auto job = cards::PrintJob::start(cards::printCommand(), path, &problem, &notFound);
    if (!job) {
        ENG_LOGE("card: cannot print with \"%s\": %s", cards::printCommand().c_str(), problem.c_str());
        eng::Files::removeFile(path);
        // Split so that the message can name the program without its arguments: for "lp -s" it
        // would name lp. An empty command has no first word and gets the general message.
        const auto words = cards::PrintJob::words(cards::printCommand());
        return endPrint(notFound && !words.empty() ? word("cards.print_missing", words[0])
                                                   : word("cards.print_failed", problem));
    }
    // Made only once the job has started, so printing() stays false after a failed start and the
    // button can be pressed again.
    print_ = std::make_unique<Print>();
    print_->job = std::move(job);
    print_->path = path;
    showNotice(word("cards.printing"));
    schedule([this](float dt) { watchPrint(dt); }, "print");
}

// Every frame while printing: a look at the command, never a wait for it.
void SceneEditKartuLebaran::watchPrint(float dt) {
    if (!print_) return;
    print_->seconds += dt;
    const auto state = print_->job->poll();
    // The state is looked at before the time: a command found done at 20.1 s still counts as
    // printed, and only one still running at 20 s or later is stopped.
    if (state == cards::PrintJob::State::Running && print_->seconds < kPrintSeconds) return;
    std::string text;
    if (state == cards::PrintJob::State::Done) {
        text = word("cards.printed");
    } else if (state == cards::PrintJob::State::Running) {
        print_->job->stop();
        ENG_LOGE("card: the print command did not end within %.0f s", static_cast<double>(kPrintSeconds));
        text = word("cards.print_hung");
    } else {
        ENG_LOGE("card: printing failed: %s", print_->job->message().c_str());
        // Copied into text now, because the message comes from the job, which goes with print_
        // below.
        text = word("cards.print_failed", print_->job->message());
    }
    // The print service has its own copy by now.
    eng::Files::removeFile(print_->path);
    // Cleared before the result is shown, so printing() is already false when the child reads it
    // and may press print again.
    print_.reset();
    unschedule("print");
    endPrint(text);
}

// Every told ending comes through here, also a card that could not be drawn or a command that did
// not start, so printsEnded counts those too.
void SceneEditKartuLebaran::endPrint(const std::string& text) {
    ++printsEnded;
    showNotice(text);
}

void SceneEditKartuLebaran::showNotice(const std::string& text) {
    // Made once and then reused; later calls only change the text and start the fade again.
    if (!noticeLabel) {
        auto label = eng::Label::createWithTTF(text, "fonts/Hobo Std.ttf", 22, {1000, 60},
                                               eng::HAlign::Center, eng::VAlign::Center);
        label->setTextColor({255, 255, 255, 255});
        label->enableOutline({127, 30, 2, 255}, 3);
        label->setName("cardNotice");
        label->setPosition(512 + GlobalVar::relativeSize.width, 34);
        addChild(label, 20);
        noticeLabel = label.get();
    }
    noticeLabel->setString(text);
    // An earlier notice may still be running; its fade-out and hide would otherwise take the new
    // text away too soon.
    noticeLabel->stopAllActions();
    noticeLabel->setVisible(true);
    noticeLabel->setOpacity(0);
    // About 4.5 s in all: 0.2 in, 4 to read, 0.3 out. The "printing" notice may therefore be gone
    // before a slow print ends.
    noticeLabel->runAction(seq(fadeIn(0.2f), delay(kNoticeSeconds), fadeOut(0.3f), hide()));
}

void SceneEditKartuLebaran::showSaved(const std::string& name) {
    // A camera's flash over the card, and the card nodding.
    const eng::Rect card = cardFrame->getBoundingBox();
    auto flash = eng::LayerColor::create({255, 255, 255, 200}, card.size.width, card.size.height);
    flash->setPosition(card.origin);
    flash->setName("cardFlash");
    addChild(flash, 15);
    // Removes itself when faded, or each saved card would leave an invisible layer behind.
    flash->runAction(seq(fadeOut(0.45f), removeSelf()));
    cardFrame->runAction(seq(scaleTo(0.1f, 1.04f), backOut(scaleTo(0.2f, 1))));
    showNotice(word("cards.saved", name) + "\n" +
               word("cards.saved_in", card_store::shown(card_store::folder())));
    OrvikAudio::playEffect("sfx/card_saved", false);
}

void SceneEditKartuLebaran::showNotSaved() {
    showNotice(word("cards.not_saved") + "\n" +
               word("cards.not_saved_in", card_store::shown(card_store::folder())));
    OrvikAudio::playEffect("sfx/lose", false);
}

void SceneEditKartuLebaran::ButtonBackCb(eng::MenuItem*) {
    if (frozen) return;
    nextScene = 0;
    playClosing();
    OrvikAudio::playEffect("sfx/touch", false);
}

void SceneEditKartuLebaran::playClosing() {
    // Set before leaving and not cleared on this path, so a second press of the back button cannot
    // leave twice.
    frozen = true;
    NativeAds::removeAds();
    afterClosing();
}

void SceneEditKartuLebaran::afterClosing() {
    // Only 0 has a screen to go to; another value of nextScene passes a null factory.
    frame::leave(this, nextScene == 0 ? &ScenePilihKartuLebaran::scene : nullptr);
}
