/*
 * Runs the Records store on real folders, through defaults, reopening, tracing, damaged files and
 * places that cannot be written. Each test declares its TempDir before its stores, so the folder
 * outlives them. What reached the disk is checked by opening a second Records on the same folder,
 * after the first was destroyed or flushed. Damage is done to the files directly while no store is
 * open. The read-only case does its checks in a child process, since root would ignore the
 * permissions.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "eng/core/Trace.h"
#include "eng/storage/Records.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
// Directory iteration has no fixed order, so the names are sorted.
std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

TEST(Records, AbsentKeysReadTheirDefaultAndWritesSurviveReopening) {
    TempDir dir;
    {
        // The block destroys this store before the next one opens. There is no flush() call, so
        // the writes have to survive by the destructor alone.
        Records r;
        ASSERT_TRUE(r.open(dir.path));
        EXPECT_TRUE(r.isPersistent());
        EXPECT_EQ(r.getIntegerForKey("photoCounter", 1), 1);
        EXPECT_TRUE(r.getBoolForKey("MUSIC", true));
        EXPECT_FALSE(r.hasKey("userXp"));
        r.setIntegerForKey("userXp", 7);
        r.setIntegerForKey("userXp", -3);
        // The largest 32-bit signed value, which must come back without wrapping.
        r.setIntegerForKey("state16", 2147483647);
        r.setBoolForKey("panelAwal", false);
        r.setBoolForKey("EFFECT", true);
    }
    Records again;
    ASSERT_TRUE(again.open(dir.path));
    EXPECT_EQ(again.getIntegerForKey("userXp", 0), -3);
    EXPECT_EQ(again.getIntegerForKey("state16", 0), 2147483647);
    EXPECT_FALSE(again.getBoolForKey("panelAwal", true));
    EXPECT_TRUE(again.getBoolForKey("EFFECT", false));
    // A stored value wins over any default, and keys are case-sensitive.
    EXPECT_EQ(again.getIntegerForKey("userxp", 42), 42);
    EXPECT_EQ(again.path(), dir / Records::kFileName);
}

TEST(Records, EveryWriteIsTracedWithItsType) {
    TempDir dir;
    Records r;
    r.open(dir.path);
    TraceRecorder rec;
    r.setIntegerForKey("LANGUAGE", 1);
    r.setBoolForKey("MUSIC", false);
    r.setIntegerForKey("LANGUAGE", 1);  // unchanged values are still writes
    // A read leaves no event: three writes and this read give three events.
    r.getIntegerForKey("LANGUAGE", 0);
    auto ev = rec.events("store");
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_NE(ev[0].find(R"("key":"LANGUAGE","value":1)"), std::string::npos) << ev[0];
    EXPECT_NE(ev[1].find(R"("key":"MUSIC","value":false)"), std::string::npos) << ev[1];
}

TEST(Records, DamagedStoreIsKeptAsideAndTheGameStartsFromDefaults) {
    TempDir dir;
    const std::string garbage(8192, 'x');
    { std::ofstream(dir / Records::kFileName, std::ios::binary) << garbage; }
    Records r;
    EXPECT_TRUE(r.open(dir.path));
    EXPECT_EQ(r.getIntegerForKey("userXp", 0), 0);
    // Written after the damaged file was moved away, so it belongs to the new store and is looked
    // for there below.
    r.setIntegerForKey("userXp", 5);

    auto names = filesIn(dir.path);
    // Only the start of the kept file's name is known here, so it is searched for by prefix.
    auto aside = std::find_if(names.begin(), names.end(), [](const std::string& n) {
        return n.rfind("records.sqlite.corrupt-", 0) == 0;
    });
    ASSERT_NE(aside, names.end());
    std::ifstream in(dir / *aside, std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, garbage);

    // The first store is still open when the second one reads, so the write has to be on disk by
    // then.
    r.flush();
    Records again;
    EXPECT_TRUE(again.open(dir.path));
    EXPECT_EQ(again.getIntegerForKey("userXp", 0), 5);
}

TEST(Records, StoreWithDamagedPagesIsKeptAside) {
    TempDir dir;
    {
        Records r;
        r.open(dir.path);
        for (int i = 0; i < 400; ++i) r.setIntegerForKey("key" + std::to_string(i), i);
        r.close();
    }
    // Fold the WAL into the main file, then scribble over the pages after the header.
    {
        Records r;
        r.open(dir.path);
    }
    {
        // Opening for both reading and writing changes the file in place; writing alone would
        // empty it first.
        std::fstream f(dir / Records::kFileName, std::ios::in | std::ios::out | std::ios::binary);
        // The first 4096 bytes stay intact and the next 8192 are overwritten, so the damage does
        // not show in the header.
        f.seekp(4096);
        std::string junk(8192, '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    Records r;
    EXPECT_TRUE(r.open(dir.path));
    EXPECT_TRUE(r.isPersistent());
    // The store is set aside as a whole: no old key is carried over into the new one.
    EXPECT_FALSE(r.hasKey("key10"));
    auto names = filesIn(dir.path);
    EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                            [](const std::string& n) { return n.find(".corrupt-") != std::string::npos; }));
}

TEST(Records, UnusableDirectoryKeepsValuesInMemory) {
    TempDir dir;
    // A directory cannot be created under a regular file, whoever runs the test.
    { std::ofstream(dir / "plain") << "x"; }
    Records r;
    // A false result means only that nothing will be saved. The store still takes and returns
    // values, as the checks below show.
    EXPECT_FALSE(r.open(dir / "plain/data"));
    EXPECT_FALSE(r.isPersistent());
    EXPECT_EQ(r.getIntegerForKey("userXp", 9), 9);
    r.setIntegerForKey("userXp", 3);
    r.setBoolForKey("MUSIC", false);
    EXPECT_EQ(r.getIntegerForKey("userXp", 9), 3);
    EXPECT_FALSE(r.getBoolForKey("MUSIC", true));
}

// Runs the body in a child process without root rights (so permissions hold); the child's exit
// status is the number of failed checks.
static int runUnprivileged(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        // The group is changed first, because a process that has given up root can no longer
        // change it. The codes 100 here and 200 below are not zero, so a failed setup or a killed
        // child also fails the caller's check.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        // _exit() skips the destructors of the copied test, so the child does not delete the
        // parent's folder. Failed EXPECTs would stay in the child, which is why the body counts
        // its own.
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

TEST(Records, ReadOnlyDirectoryLoadsTheStoredValuesAndKeepsNewOnesInMemory) {
    TempDir dir;
    {
        Records r;
        ASSERT_TRUE(r.open(dir.path));
        r.setIntegerForKey("userXp", 12);
        r.setBoolForKey("panelAwal", false);
    }
    chmod((dir / Records::kFileName).c_str(), 0644);
    // The file stays readable for the other user, but nothing can be created beside it.
    chmod(dir.path.c_str(), 0555);
    int failures = runUnprivileged([&] {
        Records r;
        int bad = 0;
        // open() returns false here although the stored values were loaded.
        bad += r.open(dir.path) ? 1 : 0;
        bad += r.isPersistent() ? 1 : 0;
        bad += r.getIntegerForKey("userXp", 0) == 12 ? 0 : 1;
        bad += r.getBoolForKey("panelAwal", true) ? 1 : 0;
        r.setIntegerForKey("userXp", 13);
        bad += r.getIntegerForKey("userXp", 0) == 13 ? 0 : 1;
        return bad;
    });
    EXPECT_EQ(failures, 0);
    // Write permission comes back before the reopening below, which must find 12: the child's 13
    // stayed in its memory.
    chmod(dir.path.c_str(), 0755);
    Records r;
    ASSERT_TRUE(r.open(dir.path));
    EXPECT_EQ(r.getIntegerForKey("userXp", 0), 12);
}

TEST(Records, StoreThatIsNotAReadableFileIsMovedAside) {
    TempDir dir;
    std::filesystem::create_directories(dir / Records::kFileName);  // a directory in its place
    Records r;
    EXPECT_TRUE(r.open(dir.path));
    r.setIntegerForKey("userXp", 2);
    EXPECT_EQ(r.getIntegerForKey("userXp", 0), 2);
    r.flush();
    Records again;
    again.open(dir.path);
    EXPECT_EQ(again.getIntegerForKey("userXp", 0), 2);
}
