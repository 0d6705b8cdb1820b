// Printing a card: only after an adult's answer, through a print command started without a shell
// that gets the card's whole picture as its last argument; a missing, failing or hanging command
// gives the child a clear line and the editor keeps going all the while.

#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include "CornerFixture.h"
#include "app/cards/PrintJob.h"
#include "app/host/HostPolicy.h"
#include "app/launch/AdultCheck.h"
#include "app/words/Words.h"
#include "eng/director/Director.h"
#include "eng/menu/Menu.h"
#include "eng/render/Png.h"
#include "eng/ui/Label.h"
#include "scenes/cards/SceneEditKartuLebaran.h"
#include "scenes/parents/CardFolderRow.h"
#include "scenes/parents/SceneKhususOrangTua.h"

namespace {

using Editor = SceneEditKartuLebaran;
namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class PrintTest : public CornerTest {
protected:
    Editor* editor = nullptr;
    fs::path kept;
    int endedBefore = 0;  // prints ended before the last answer

    void SetUp() override {
        CornerTest::SetUp();
        host_policy::setAdultCheck(&adult_check::ask);
        kept = root / "kept";
        fs::create_directories(kept);
        editor = start<Editor>();
        ASSERT_NE(editor, nullptr);
    }
    void TearDown() override {
        cards::setPrintCommand("lp");
        host_policy::setAdultCheck({});
        CornerTest::TearDown();
    }
    // A stand-in for lp: keeps its arguments, its pid and the bytes of the file named last, then
    // does what `then` says (a shell line: exit 1, sleep 600, ...).
    std::string standIn(const std::string& then = "echo 'request id is class-1 (1 file(s))'") {
        const fs::path script = root / "lp-stand-in";
        std::ofstream(script) << "#!/bin/sh\n"
                              << "echo $$ > '" << (kept / "pid").string() << "'\n"
                              << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                              << (kept / "args").string() << "'\n"
                              << "for a in \"$@\"; do last=$a; done\n"
                              << "cat -- \"$last\" > '" << (kept / "printed").string() << "'\n"
                              << then << "\n";
        fs::permissions(script, fs::perms::owner_all);
        return script.string();
    }
    // Answers the adult's question: right, or one more than right.
    void answer(bool right) {
        ASSERT_NE(h->find("AdultCheck"), nullptr);
        // The card may be written and its print ended while the digits are tapped.
        endedBefore = editor->printsEnded;
        const int value = adult_check::lastQuestion().answer() + (right ? 0 : 1);
        for (int digit : {value / 10, value % 10}) {
            const eng::Rect box = h->find("AdultCheck/digit" + std::to_string(digit))->getWorldBoundingBox();
            h->tap(box.midX(), box.midY());
            h->advance(0.1);
        }
    }
    // Plays frames until the editor says the print has ended: the card is written on a worker
    // thread first (bounded by 60 s of real time: a loaded machine under the thread checker takes
    // that long), then the command has `seconds` of the game's clock.
    void untilPrinted(double seconds) {
        untilStarted();
        for (double t = 0; t < seconds && editor->printing(); t += 0.1) h->advance(0.1);
        h->advance(0.1);
        EXPECT_EQ(editor->printsEnded, endedBefore + 1);
    }
    // Until the command answered for runs, or that print has ended already.
    void untilStarted() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!editor->printing() && editor->printsEnded == endedBefore &&
               std::chrono::steady_clock::now() < until) {
            h->stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::string notice() const { return editor->noticeLabel ? editor->noticeLabel->getString() : ""; }
    static bool alive(const fs::path& pidFile) {
        const int pid = std::atoi(readAll(pidFile).c_str());
        return pid > 0 && (::kill(pid, 0) == 0 || errno != ESRCH);
    }
};

}  // namespace

TEST_F(PrintTest, APrintWaitsForTheAdultAndSendsTheWholeCard) {
    cards::setPrintCommand(standIn() + " -d classroom");
    tapOn(editor->printButton);
    h->advance(0.2);
    answer(false);
    h->advance(1);
    EXPECT_FALSE(fs::exists(kept / "args")) << "a wrong answer prints nothing";
    EXPECT_FALSE(editor->printing());

    tapOn(editor->printButton);
    h->advance(0.2);
    shot("print-adult-check");
    answer(true);
    untilStarted();
    // A quick command may have ended within the frame that started it.
    ASSERT_TRUE(editor->printing() || editor->printsEnded != endedBefore);
    if (editor->printing()) {
        EXPECT_EQ(notice(), word("cards.printing"));
    }
    untilPrinted(10);
    EXPECT_EQ(notice(), word("cards.printed"));
    shot("print-done");

    // Its words as given, the card's path one argument of its own, last.
    std::vector<std::string> args;
    std::istringstream in(readAll(kept / "args"));
    for (std::string a; std::getline(in, a);) args.push_back(a);
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0], "-d");
    EXPECT_EQ(args[1], "classroom");
    EXPECT_EQ(fs::path(args[2]).parent_path(), data);
    // The bytes are one whole PNG: its signature, its end chunk last, and a picture of the card.
    const std::string bytes = readAll(kept / "printed");
    ASSERT_GT(bytes.size(), 1000u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(bytes.substr(bytes.size() - 8, 4), "IEND");
    auto picture = eng::loadPng(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, static_cast<int>(editor->cardBackground->getContentSize().width));
    // The spooler has its copy: the game's own is not left behind.
    EXPECT_FALSE(fs::exists(args[2]));
}

TEST_F(PrintTest, APathIsOneArgumentAndNeverRead) {
    // A data folder whose name a shell would run.
    const fs::path odd = root / "data $(touch pwned) ; touch pwned2";
    fs::create_directories(odd);
    eng::Files::setWritablePath(odd.string());
    cards::setPrintCommand(standIn());
    tapOn(editor->printButton);
    h->advance(0.2);
    answer(true);
    untilPrinted(10);
    EXPECT_EQ(notice(), word("cards.printed"));
    EXPECT_EQ(fs::path(readAll(kept / "args").substr(0, readAll(kept / "args").size() - 1)).parent_path(),
              odd);
    for (const char* f : {"pwned", "pwned2"}) {
        EXPECT_FALSE(fs::exists(root / f)) << f;
        EXPECT_FALSE(fs::exists(fs::current_path() / f)) << f;
    }
}

TEST_F(PrintTest, AMissingFailingOrHangingCommandIsToldAndNothingWaits) {
    struct Case {
        const char* what;
        std::function<std::string()> command;
        std::string said;  // a part of the line the child reads
    };
    const Case cases[] = {
        {"missing", [] { return std::string("/nonexistent/lp"); },
         word("cards.print_missing", "/nonexistent/lp")},
        {"empty", [] { return std::string("   "); }, "no print command"},
        {"failing", [this] { return standIn("echo 'lp: The printer or class does not exist.' >&2; exit 1"); },
         "The printer or class does not exist."},
        {"hanging", [this] { return standIn("exec sleep 600"); }, word("cards.print_hung")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(kept / "pid");
        cards::setPrintCommand(c.command());
        tapOn(editor->printButton);
        h->advance(0.2);
        answer(true);
        untilStarted();
        // The editor goes on while the command runs: a colour can be chosen.
        const int colour = (editor->colourMarker->getTag() + 1) % Editor::kColourCount;
        tapOn(editor->swatches[colour]);
        EXPECT_EQ(editor->colourMarker->getTag(), colour);
        for (double t = 0; t < Editor::kPrintSeconds + 2 && editor->printing(); t += 0.1) h->advance(0.1);
        EXPECT_EQ(editor->printsEnded, endedBefore + 1);
        EXPECT_FALSE(editor->printing());
        EXPECT_NE(notice().find(c.said), std::string::npos) << notice();
        if (fs::exists(kept / "pid")) {
            EXPECT_FALSE(alive(kept / "pid")) << "the command is ended and reaped";
        }
        h->advance(0.3);
        if (std::string(c.what) == "hanging") shot("print-hung");
        h->advance(Editor::kNoticeSeconds + 1);
    }
}

// The child leaves the editor while the printer is still busy: the command is ended with it.
TEST_F(PrintTest, LeavingWhilePrintingEndsTheCommand) {
    cards::setPrintCommand(standIn("exec sleep 600"));
    tapOn(editor->printButton);
    h->advance(0.2);
    answer(true);
    untilStarted();
    for (int i = 0; i < 50 && !fs::exists(kept / "pid"); ++i) h->advance(0.1);
    ASSERT_TRUE(fs::exists(kept / "pid"));
    ASSERT_TRUE(alive(kept / "pid"));
    h->key(eng::KEY_BACK);
    h->advance(1);
    EXPECT_FALSE(alive(kept / "pid"));
}

// What the card screens now say and offer stays inside the visible area at 4:3 and 16:9, in both
// languages: the save and print buttons, the lines under the card, the adult's question over it,
// and the parents' page's card folder row. Each state is left as a screenshot.
TEST_F(PrintTest, TheNewPiecesStayOnScreenAtEveryShapeInBothLanguages) {
    struct Shape {
        int w, h;
        const char* name;
    };
    const auto inside = [this](const eng::Node* n, const std::string& what) {
        ASSERT_NE(n, nullptr) << what;
        const eng::Rect box = n->getWorldBoundingBox();
        const eng::Size visible = eng::Director::instance().getVisibleSize();
        EXPECT_GE(box.minX(), 0) << what;
        EXPECT_LE(box.maxX(), visible.width) << what;
        EXPECT_GE(box.minY(), 0) << what;
        EXPECT_LE(box.maxY(), visible.height) << what;
    };
    for (const Shape& s : {Shape{1024, 768, "4x3"}, Shape{1366, 768, "16x9"}}) {
        for (int language : {0, 1}) {
            const std::string tag = std::string(s.name) + (language ? "-en" : "-id");
            SCOPED_TRACE(tag);
            GlobalVar::language = static_cast<Language>(language);
            open(s.w, s.h);
            editor = start<Editor>();
            inside(editor->saveButton, "save button");
            inside(editor->printButton, "print button");
            shot("editor-" + tag);

            tapOn(editor->saveButton);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!(editor->noticeLabel && editor->noticeLabel->isVisible()) &&
                   std::chrono::steady_clock::now() < until) {
                h->stepFrames(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            h->advance(0.3);
            inside(editor->noticeLabel, "saved line");
            shot("editor-saved-" + tag);
            h->advance(Editor::kNoticeSeconds + 1);

            cards::setPrintCommand("/nonexistent/lp");
            tapOn(editor->printButton);
            h->advance(0.3);
            for (const char* key :
                 {"AdultCheck/en", "AdultCheck/id", "AdultCheck/close", "AdultCheck/digit9"})
                inside(h->find(key), key);
            shot("editor-print-question-" + tag);
            answer(true);
            untilPrinted(2);
            h->advance(0.3);
            inside(editor->noticeLabel, "print line");
            shot("editor-print-failed-" + tag);

            auto* page = start<SceneKhususOrangTua>(1.5);
            ASSERT_NE(page, nullptr);
            inside(page->cardFolder->button, "folder button");
            inside(page->cardFolder->folderLabel, "folder line");
            EXPECT_FALSE(page->cardFolder->folderLabel->getWorldBoundingBox().intersects(
                page->versionLabel->getWorldBoundingBox()));
            shot("parents-card-folder-" + tag);
        }
    }
}
