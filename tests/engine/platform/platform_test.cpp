/*
 * Checks how links are handed to an outside opener program and how temporary files of ended
 * writers are cleared away. For links, a small shell script takes the opener's place and records
 * its arguments in a file that the tests wait for, while a trace recorder shows which events were
 * logged. For temporary files, the tests either plant names in a scratch directory or kill a real
 * forked writer, then compare what the clean-up leaves. The opener program and the headless flag
 * are settings shared by the whole process, so they are put back after each link test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <vector>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "eng/core/Files.h"
#include "eng/core/Trace.h"
#include "eng/platform/Platform.h"
#include "eng/render/Png.h"
#include "support/ScratchDir.h"

using namespace eng;

namespace {

// Replaces the desktop opener by a script that writes each argument it gets on its own line,
// so a test can see exactly what reached the program.
class OpenerFixture : public ::testing::Test {
protected:
    // Must stay declared before dir, which is initialised from its path.
    support::ScratchDir scratch{"opener"};
    std::string dir = scratch.path, script, out;
    void SetUp() override {
        script = dir + "/opener";
        out = dir + "/args";
        // The script writes to a .tmp name and then renames it, so once the final file exists it
        // is complete and received() cannot read half a list. The stream is a temporary that
        // closes at the end of this statement, before the script is made executable or run.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out
                              << ".tmp'\nmv '" << out << ".tmp' '" << out << "'\n";
        chmod(script.c_str(), 0755);
        // With headless on, openUrl would only trace the link and the script would not be started.
        Platform::setHeadless(false);
        Platform::setOpenerProgram(script);
    }
    void TearDown() override {
        Platform::setOpenerProgram("xdg-open");
        Platform::setHeadless(false);
    }
    // The lines the opener wrote, or nullopt if it was not started within a few seconds.
    std::optional<std::vector<std::string>> received() const {
        // 500 tries of 10 ms give the opener, which runs as a process of its own, about 5 s to
        // deliver.
        for (int i = 0; i < 500; ++i) {
            if (std::filesystem::exists(out)) {
                std::ifstream in(out);
                std::vector<std::string> lines;
                // One line stands for one argument, so a link split at a space would show up as
                // more than one entry.
                for (std::string l; std::getline(in, l);) lines.push_back(l);
                return lines;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }
};

}  // namespace

TEST_F(OpenerFixture, LinkWithShellMetacharactersArrivesAsOneArgument) {
    // If a shell ever read this text, the part after the semicolon would create the file pwned,
    // and the $(id) and backtick parts would be replaced by output. The link has to arrive
    // unchanged, as a single argument, and the file must not exist.
    const std::string url = "https://example.org/a?q=1;touch " + dir + "/pwned&x=$(id)`id`|cat>'\"";
    TraceRecorder rec;
    EXPECT_TRUE(Platform::openUrl(url));
    auto args = received();
    ASSERT_TRUE(args.has_value());
    ASSERT_EQ(args->size(), 1u);
    EXPECT_EQ((*args)[0], url);
    EXPECT_FALSE(std::filesystem::exists(dir + "/pwned"));
    auto ev = rec.events("url");
    ASSERT_EQ(ev.size(), 1u);
}

TEST_F(OpenerFixture, MailLinkIsOpened) {
    EXPECT_TRUE(Platform::openUrl("mailto:parents@example.org?subject=Hi"));
    auto args = received();
    ASSERT_TRUE(args.has_value());
    EXPECT_EQ(args->at(0), "mailto:parents@example.org?subject=Hi");
}

// Besides foreign schemes, the list holds a leading dash, which a program could take for an
// option, a leading space, addresses with no host or recipient, and a valid start followed by a
// newline.
TEST_F(OpenerFixture, RefusedLinksStartNothingAndLeaveNoTrace) {
    const char* refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "JAVASCRIPT:alert(1)",
        "data:text/html,hi",
        "intent://x",
        "ftp://example.org/",
        "-https://example.org",
        " https://example.org",
        "https://",
        "https:///path",
        "mailto:",
        "https://example.org/\nrm -rf /",
        "",
        "example.org",
    };
    TraceRecorder rec;
    for (const char* url : refused) {
        EXPECT_FALSE(Platform::isOpenableUrl(url)) << url;
        EXPECT_FALSE(Platform::openUrl(url)) << url;
    }
    // An opener started by mistake would write its file a little later, so its absence means
    // something only after a pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_TRUE(rec.events("url").empty());
}

TEST(PlatformUrl, SchemesAreCaseInsensitive) {
    for (const char* url : {"HTTP://example.org", "Https://example.org/x", "MailTo:a@b.c"})
        EXPECT_TRUE(Platform::isOpenableUrl(url)) << url;
}

TEST_F(OpenerFixture, HeadlessOnlyTraces) {
    // Overrides the false set in SetUp; TearDown switches it back.
    Platform::setHeadless(true);
    TraceRecorder rec;
    // A headless open still counts as success, so callers act as they would with a real opener.
    EXPECT_TRUE(Platform::openUrl("https://example.org/shop"));
    Platform::messageBox("Connection Failed", "Could not connect to server.\nCheck your internet connection");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(out));
    auto url = rec.events("url");
    ASSERT_EQ(url.size(), 1u);
    EXPECT_NE(url[0].find(R"("url":"https://example.org/shop")"), std::string::npos);
    auto box = rec.events("message_box");
    ASSERT_EQ(box.size(), 1u);
    // In a raw string \n is a backslash and an n, so this expects the message's line break to be
    // escaped in the trace.
    EXPECT_NE(
        box[0].find(
            R"("title":"Connection Failed","text":"Could not connect to server.\nCheck your internet connection")"),
        std::string::npos)
        << box[0];
}

// The failure to start comes back through the return value, so a caller can tell that nothing was
// opened.
TEST_F(OpenerFixture, MissingOpenerIsReportedNotFatal) {
    Platform::setOpenerProgram(dir + "/no-such-opener");
    EXPECT_FALSE(Platform::openUrl("https://example.org"));
}

namespace {

namespace fs = std::filesystem;

class StaleTempFiles : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir / "internal"); }
    void touch(const fs::path& p) { std::ofstream(p) << "x"; }
    // Paths are relative to the scratch directory and sorted, because directory iteration has no
    // fixed order.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file()) out.push_back(fs::relative(e.path(), dir).string());
        std::sort(out.begin(), out.end());
        return out;
    }
    support::ScratchDir scratch{"stale"};
    const fs::path dir = scratch.path;
};

}  // namespace

TEST_F(StaleTempFiles, AWriteKilledHalfWayLeavesNothingAfterTheNextStart) {
    // A finished card, then a second one whose writer is killed while its temporary file grows.
    ASSERT_TRUE(eng::Files::writeFileDurably((dir / "Sorelda-1.png").string(), "card one"));
    // 256 MiB makes the write last long enough to be caught half done. The string is built before
    // the fork, so the child has nothing to do but write.
    const std::string big(256u * 1024 * 1024, 7);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        eng::Files::writeFileDurably((dir / "Sorelda-2.png").string(), big);
        // _exit leaves without running the test program's exit handlers or flushing its copied
        // buffers a second time in the child.
        _exit(0);
    }
    bool sawTemp = false;
    // Looks about every millisecond, for some 5 s at least, until a name containing .tmp shows
    // that the write has begun.
    for (int i = 0; i < 5000 && !sawTemp; ++i) {
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".tmp") != std::string::npos) sawTemp = true;
        if (!sawTemp) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // SIGKILL cannot be caught, so the writer gets no chance to remove its own temporary file.
    kill(child, SIGKILL);
    int status = 0;
    // Reaps the child: until then its process id stays taken, though it has ended. The assertions
    // come after this, so a failed one leaves no child behind.
    waitpid(child, &status, 0);
    ASSERT_TRUE(sawTemp);
    // A child that finished its write before the signal would have exited normally, and the test
    // would then prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was killed mid-write";

    EXPECT_EQ(eng::Platform::removeStaleTempFiles(dir.string()), 1u);
    // The second card is missing under its final name too, so a write cut short does not show up
    // as a finished file.
    EXPECT_EQ(names(), std::vector<std::string>{"Sorelda-1.png"}) << "the finished card is intact";
    std::ifstream in(dir / "Sorelda-1.png");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "card one");
}

TEST_F(StaleTempFiles, OnlyLeftoversOfEndedProcessesGo) {
    // The number after .tmp or .part- is the id of the process that made the file, and another
    // number follows the dash. Both parts must be there: a.tmp12-x has no second number and is
    // kept, as is notes.tmp with none at all.
    touch(dir / "Sorelda-3.png.tmp999999-0");               // no such process
    touch(dir / "internal" / "ORVAds.json.part-999999-2");  // a download cut short
    touch(dir / "Sorelda-4.png.tmp1-0");                    // a running process's (pid 1)
    touch(dir / "notes.tmp");                               // not one of ours
    touch(dir / "a.tmp12-x");
    touch(dir / "Sorelda-5.png");
    // The two removed are the 999999 files, one of them inside internal, so the clean-up goes into
    // subdirectories.
    EXPECT_EQ(eng::Platform::removeStaleTempFiles(dir.string()), 2u);
    EXPECT_EQ(names(),
              (std::vector<std::string>{"Sorelda-4.png.tmp1-0", "Sorelda-5.png", "a.tmp12-x", "notes.tmp"}));
    // A directory that does not exist counts as nothing to remove, not as an error.
    EXPECT_EQ(eng::Platform::removeStaleTempFiles((dir / "missing").string()), 0u);
}
