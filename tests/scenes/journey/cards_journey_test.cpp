// A family's evening with the cards, from the menu: a parent chooses the card folder on the
// parents' page; the child makes a card, has it printed (the adult answers) and saves it twice;
// then the folder becomes read-only and the next save is told, with nothing lost.

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <thread>

#include "SceneFixture.h"
#include "app/cards/CardStore.h"
#include "app/launch/AdultCheck.h"
#include "app/words/Words.h"
#include "eng/menu/Menu.h"
#include "eng/render/Png.h"
#include "eng/sprite/Sprite.h"
#include "eng/storage/Records.h"
#include "eng/ui/Label.h"
#include "scenes/cards/SceneEditKartuLebaran.h"
#include "scenes/cards/ScenePilihKartuLebaran.h"
#include "scenes/shell/SceneMenu.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// While it lives, this thread obeys permission bits even as root (its effective rights to
// override them dropped, and given back after).
class PermissionsHold {
public:
    PermissionsHold() {
        if (::geteuid() != 0) return;
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &=
            ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        changed_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~PermissionsHold() {
        if (changed_) ::syscall(SYS_capset, &header_, saved_);
    }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool changed_ = false;
};

class CardsJourney : public SceneFixture {
protected:
    void SetUp() override {
        home = fs::path(scratch.path) / "home";
        fs::create_directories(home);
        for (const char* v : {"XDG_PICTURES_DIR", "XDG_DOCUMENTS_DIR", "XDG_DESKTOP_DIR", "XDG_CONFIG_HOME"})
            ::unsetenv(v);
        const char* was = std::getenv("HOME");
        oldHome = was ? was : "";
        ::setenv("HOME", home.c_str(), 1);
        kept = fs::path(scratch.path) / "kept";
        fs::create_directories(kept);
        const fs::path lp = fs::path(scratch.path) / "lp";
        std::ofstream(lp) << "#!/bin/sh\n"
                          << "for a in \"$@\"; do last=$a; done\n"
                          << "cat -- \"$last\" > '" << (kept / "printed").string() << "'\n"
                          << "echo 'request id is class-1 (1 file(s))'\n";
        fs::permissions(lp, fs::perms::owner_all);
        AppDelegate::options.printCommand = lp.string();
    }
    ~CardsJourney() override {
        AppDelegate::options = {};
        ::setenv("HOME", oldHome.c_str(), 1);
    }

    // Taps the button whose picture's name ends so.
    void tapButton(const std::string& picture) {
        eng::Node* found = support::buttonShowing(h().runningScene(), picture);
        ASSERT_NE(found, nullptr) << picture;
        const eng::Rect box = found->getWorldBoundingBox();
        h().tap(box.midX(), box.midY());
    }
    void answerTheAdultCheck() {
        ASSERT_NE(h().find("AdultCheck"), nullptr);
        const int value = adult_check::lastQuestion().answer();
        for (int digit : {value / 10, value % 10}) {
            const eng::Rect box = h().find("AdultCheck/digit" + std::to_string(digit))->getWorldBoundingBox();
            h().tap(box.midX(), box.midY());
            h().advance(0.1);
        }
    }
    // Frames until `done`, the card being written on a worker thread (at most 10 s of real time).
    void until(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) {
            h().stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        h().advance(0.1);
    }
    std::string notice() {
        auto* label = dynamic_cast<eng::Label*>(h().find("cardNotice"));
        return label && label->isVisible() ? label->getString() : "";
    }
    static std::string cardName(int n) {
        const std::time_t now = std::time(nullptr);
        std::tm day{};
        localtime_r(&now, &day);
        return card_store::fileName(card_store::stem(ScenePilihKartuLebaran::phrase(0), day), n);
    }
    static bool isWholePng(const std::string& bytes) {
        if (bytes.size() < 64 || bytes.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) return false;
        if (bytes.compare(bytes.size() - 8, 4, "IEND") != 0) return false;
        return eng::loadPng(std::vector<unsigned char>(bytes.begin(), bytes.end())).has_value();
    }

    support::ScratchDir scratch{"cards-journey"};
    fs::path home, kept;
    std::string oldHome;
};

}  // namespace

TEST_F(CardsJourney, ChosenFolderPrintedSavedTwiceThenAReadOnlyFolderLosesNothing) {
    launch(
        [] {
            eng::Records::instance().setBoolForKey("panelAwal", false);
            return SceneMenu::scene();
        },
        1024, 768);
    h().advance(2);

    // The parents' page: the next folder offered is Kelvara in the documents folder.
    tapButton("SceneMenu/ButtonSetting.png");
    h().advance(1.5);
    ASSERT_EQ(scenes().back(), "SceneKhususOrangTua");
    tapButton("ButtonFolder.png");
    h().advance(0.2);
    const fs::path folder = home / "Documents" / "Kelvara";
    EXPECT_EQ(card_store::folder(), folder.string());
    auto* shownFolder = dynamic_cast<eng::Label*>(h().find("cardFolder"));
    ASSERT_NE(shownFolder, nullptr);
    EXPECT_NE(shownFolder->getString().find("~/Documents/Kelvara"), std::string::npos);
    tapButton("ButtonClose.png");
    h().advance(1.5);

    // The child makes a card: the first greeting.
    tapButton("ButtonKartuLebaran.png");
    h().advance(1.5);
    ASSERT_EQ(scenes().back(), "ScenePilihKartuLebaran");
    auto* chooser = dynamic_cast<ScenePilihKartuLebaran*>(h().runningScene()->getChildByTag(1));
    ASSERT_NE(chooser, nullptr);
    const eng::Rect first = chooser->cards[0].panel->getWorldBoundingBox();
    h().tap(first.midX(), first.midY());
    h().advance(1.5);
    ASSERT_EQ(scenes().back(), "SceneEditKartuLebaran");
    auto* editor = dynamic_cast<SceneEditKartuLebaran*>(h().runningScene()->getChildByTag(1));
    ASSERT_NE(editor, nullptr);

    // Printed, after the adult's answer, to the stand-in.
    tapButton("ButtonPrint.png");
    h().advance(0.3);
    answerTheAdultCheck();
    until([&] { return editor->printsEnded == 1; });
    EXPECT_EQ(notice(), word("cards.printed"));
    EXPECT_TRUE(isWholePng(readAll(kept / "printed")));

    // Saved twice: two cards, named for what they are, neither replacing the other.
    for (int n : {1, 2}) {
        tapButton("ButtonDownload.png");
        until([&] { return fs::exists(folder / cardName(n)); });
        ASSERT_TRUE(fs::exists(folder / cardName(n))) << n;
        EXPECT_TRUE(isWholePng(readAll(folder / cardName(n))));
        EXPECT_NE(notice().find(cardName(n)), std::string::npos) << notice();
        h().advance(SceneEditKartuLebaran::kNoticeSeconds + 1);
    }
    const std::string firstCard = readAll(folder / cardName(1)), secondCard = readAll(folder / cardName(2));

    // The folder turns read-only: the next card is told as not saved, naming the folder, and
    // nothing already there, nor the card kept in the game's own folder, is lost.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    {
        PermissionsHold hold;
        ASSERT_FALSE(std::ofstream(folder / "probe")) << "the folder must refuse this test";
        tapButton("ButtonDownload.png");
        until([&] { return !notice().empty() && notice().find(cardName(3)) == std::string::npos; });
        EXPECT_TRUE(notice().starts_with(word("cards.not_saved"))) << notice();
        EXPECT_NE(notice().find("~/Documents/Kelvara"), std::string::npos) << notice();
        h().advance(0.3);
        h().shot(support::shotPath("journey-card-folder-read-only"));
    }
    ::chmod(folder.c_str(), 0755);
    EXPECT_FALSE(fs::exists(folder / cardName(3)));
    EXPECT_EQ(readAll(folder / cardName(1)), firstCard);
    EXPECT_EQ(readAll(folder / cardName(2)), secondCard);
    const fs::path data = eng::Files::writablePath();
    EXPECT_TRUE(isWholePng(readAll(data / cardName(3)))) << "the card itself is kept in the game's folder";
    EXPECT_EQ(eng::Records::instance().getIntegerForKey("cardsSaved", -1), 2);
}
