// Files several writers share: names claimed so that no two writers (threads or processes) ever
// get the same one and no file is ever replaced, and the lock that keeps one program per folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "eng/core/Files.h"
#include "eng/core/FolderLock.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

std::string cardName(int n) {
    return "Sorelda-" + std::to_string(n) + ".png";
}

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// Many threads in each of several processes save cards into one folder at once, every writer
// starting from the same number as two copies of the game would: every card is kept, under a name
// of its own, whole.
TEST(Files, CardsSavedAtOnceByManyWritersAreAllKeptNoneReplaced) {
    support::ScratchDir dir("claim");
    constexpr int kProcesses = 4, kThreads = 4, kCards = 5;  // 80 cards
    const auto saveCards = [&](int process) {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int c = 0; c < kCards; ++c) {
                    const std::string card = "card " + std::to_string(process) + "." + std::to_string(t) +
                                             "." + std::to_string(c) + std::string(4096, 'x');
                    if (eng::Files::writeNewFileDurably(dir.path, cardName, 1, card).empty()) std::abort();
                }
            });
        for (auto& th : threads) th.join();
    };
    std::vector<pid_t> children;
    for (int p = 1; p < kProcesses; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            saveCards(p);
            _exit(0);
        }
        children.push_back(pid);
    }
    saveCards(0);
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::set<std::string> cards;
    for (int n = 1; n <= kProcesses * kThreads * kCards; ++n) {
        const std::string text = contents(fs::path(dir.path) / cardName(n));
        ASSERT_EQ(text.size(), 4096 + text.find('x')) << cardName(n) << " is cut or empty";
        cards.insert(text);
    }
    EXPECT_EQ(cards.size(), size_t(kProcesses * kThreads * kCards)) << "a card replaced another";
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir.path)) files += e.is_regular_file();
    EXPECT_EQ(files, cards.size()) << "temporary files left behind";
}

TEST(Files, AClaimSkipsTakenNamesAndAFolderThatRefusesGivesNone) {
    support::ScratchDir dir("claim");
    std::ofstream(fs::path(dir.path) / cardName(3)) << "an earlier card";
    EXPECT_EQ(eng::Files::claimNewFile(dir.path, cardName, 3), 4);
    EXPECT_EQ(eng::Files::claimNewFile(dir.path, cardName, 1), 1);
    EXPECT_EQ(contents(fs::path(dir.path) / cardName(3)), "an earlier card");
    std::ofstream(fs::path(dir.path) / "plain") << "x";
    EXPECT_FALSE(eng::Files::claimNewFile(dir / "plain", cardName, 1));
    EXPECT_EQ(eng::Files::writeNewFileDurably(dir / "plain", cardName, 1, "card"), "");
}

TEST(Files, ADurableWriteReplacesWholeAndLeavesNoTemporaryFile) {
    support::ScratchDir dir("durable");
    const std::string path = dir / "options";
    ASSERT_TRUE(eng::Files::writeFileDurably(path, "old"));
    ASSERT_TRUE(eng::Files::writeFileDurably(path, "new"));
    EXPECT_EQ(contents(path), "new");
    EXPECT_FALSE(eng::Files::writeFileDurably(dir / "missing/options", "x"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

// One holder at a time, whoever asks (this process or another); the next one learns who holds it,
// and the lock is free again once the holder lets go or dies.
TEST(FolderLock, OneHolderAtATimeAndFreeAgainWhenItGoes) {
    support::ScratchDir dir("lock");
    {
        eng::FolderLock first(dir.path, "running.lock");
        ASSERT_EQ(first.state(), eng::FolderLock::State::Held);
        eng::FolderLock second(dir.path, "running.lock");
        EXPECT_EQ(second.state(), eng::FolderLock::State::Taken);
        EXPECT_EQ(second.holder(), long(getpid()));
    }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        eng::FolderLock mine(dir.path, "running.lock");
        char held = mine.state() == eng::FolderLock::State::Held;
        if (write(fds[1], &held, 1) != 1) _exit(1);
        pause();  // killed below
        _exit(0);
    }
    char held = 0;
    ASSERT_EQ(read(fds[0], &held, 1), 1);
    ASSERT_TRUE(held);
    {
        eng::FolderLock other(dir.path, "running.lock");
        EXPECT_EQ(other.state(), eng::FolderLock::State::Taken);
        EXPECT_EQ(other.holder(), long(child));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(fds[0]);
    close(fds[1]);
    eng::FolderLock after(dir.path, "running.lock");
    EXPECT_EQ(after.state(), eng::FolderLock::State::Held) << "a dead holder leaves no lock behind";
    std::ofstream(dir / "plain") << "x";
    EXPECT_EQ(eng::FolderLock(dir / "plain", "running.lock").state(), eng::FolderLock::State::Unusable);
}
