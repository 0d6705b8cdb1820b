// The store under a hostile world: another program holding its write lock, a disk that is full
// for a while, the end of the program while the store still refuses, and store files this program
// did not write. Whatever happens, a write is either on disk in the end or named as lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "TempDir.h"
#include "eng/storage/Records.h"
#include "support/FullDisk.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Another program on the same store: a child process that takes the write lock (BEGIN
// IMMEDIATE), says so through a pipe, keeps it for `seconds`, then lets it go and ends.
class LockHolder {
public:
    LockHolder(const std::string& store, double seconds) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            sqlite3* db = nullptr;
            char ok = sqlite3_open(store.c_str(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
            if (write(fds[1], &ok, 1) != 1) _exit(2);
            usleep(static_cast<useconds_t>(seconds * 1e6));
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            _exit(0);
        }
        close(fds[1]);
        char ok = 0;
        locked_ = read(fds[0], &ok, 1) == 1 && ok;
        close(fds[0]);
    }
    ~LockHolder() { release(); }
    bool locked() const { return locked_; }
    // Waits until the holder has let go and ended; kill: at once.
    void release(bool kill = false) {
        if (pid_ <= 0) return;
        if (kill) ::kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool locked_ = false;
};

// The values on disk, read by a fresh store as the next run would.
struct OnDisk {
    int photoCounter, cardsSaved;
    bool operator==(const OnDisk&) const = default;
};
std::ostream& operator<<(std::ostream& o, const OnDisk& d) {
    return o << "photoCounter " << d.photoCounter << ", cardsSaved " << d.cardsSaved;
}
OnDisk reopen(const TempDir& dir) {
    Records r;
    r.open(dir.path);
    return {r.getIntegerForKey("photoCounter", -1), r.getIntegerForKey("cardsSaved", -1)};
}

// A store on which a first card was saved: photoCounter 2, cardsSaved 1, on disk.
class RecordsFaults : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(r.open(dir.path));
        r.setIntegerForKey("photoCounter", 2);
        r.setIntegerForKey("cardsSaved", 1);
        r.flush();
    }
    // flush returns after a failed attempt too: waits (bounded) until the disk holds `expected`.
    OnDisk landed(OnDisk expected) {
        OnDisk now = reopen(dir);
        for (int i = 0; i < 20 && !(now == expected); ++i) {
            r.flush();
            now = reopen(dir);
        }
        return now;
    }
    TempDir dir;
    Records r;
};

}  // namespace

// Two cards saved, the second while another program holds the store's lock for 4 s (longer than
// SQLite's own wait): the store keeps the writes and lands them once the lock is let go, and the
// log names the step that failed.
TEST_F(RecordsFaults, WritesMadeWhileAnotherProgramHoldsTheLockLandOnceItLetsGo) {
    testing::internal::CaptureStderr();
    LockHolder holder(r.path(), 4.0);
    ASSERT_TRUE(holder.locked());
    r.setIntegerForKey("photoCounter", 3);
    r.flush();  // the first attempt fails after SQLite's own wait
    r.setIntegerForKey("photoCounter", 4);
    r.setIntegerForKey("cardsSaved", 2);
    EXPECT_TRUE(r.isPersistent());
    holder.release();
    EXPECT_EQ(landed({4, 2}), (OnDisk{4, 2})) << "while the first copy still runs";
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("begin failed (database is locked)"), std::string::npos) << log;
    r.setIntegerForKey("cardsSaved", 3);  // and the store goes on as before
    r.close();
    EXPECT_EQ(reopen(dir), (OnDisk{4, 3}));
    Records next;
    next.open(dir.path);
    EXPECT_FALSE(next.unsavedAtLastExit()) << "nothing was lost";
}

// A disk with no room for a while (every write of the process fails, as on a full disk): the
// writes wait and reach the disk once there is room again, without a restart.
TEST_F(RecordsFaults, WritesMadeWhileTheDiskIsFullLandWhenThereIsRoomAgain) {
    {
        support::FullDisk full(0);
        r.setIntegerForKey("photoCounter", 3);
        r.flush();
        r.setIntegerForKey("photoCounter", 4);
        r.setIntegerForKey("cardsSaved", 2);
        r.flush();
        EXPECT_EQ(r.getIntegerForKey("photoCounter", 0), 4) << "the run has its values meanwhile";
    }
    EXPECT_EQ(landed({4, 2}), (OnDisk{4, 2}));
    r.setIntegerForKey("userXp", 5);
    r.close();
    EXPECT_EQ(reopen(dir), (OnDisk{4, 2}));
    Records again;
    again.open(dir.path);
    EXPECT_EQ(again.getIntegerForKey("userXp", 0), 5);
}

// The program ends while the store still refuses: close waits a little, then names every value
// it could not write in the log and in a note the next run finds (once: forgetting removes it).
TEST_F(RecordsFaults, WhatTheEndCouldNotWriteIsNamedForTheNextRun) {
    {
        LockHolder holder(r.path(), 60.0);
        ASSERT_TRUE(holder.locked());
        r.setIntegerForKey("photoCounter", 3);
        r.setBoolForKey("MUSIC", false);
        testing::internal::CaptureStderr();
        r.close();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(
            log.find("not written before the end (begin failed (database is locked)): photoCounter = 3"),
            std::string::npos)
            << log;
        EXPECT_NE(log.find("MUSIC = 0"), std::string::npos) << log;
        holder.release(true);
    }
    Records next;
    ASSERT_TRUE(next.open(dir.path));
    EXPECT_EQ(next.getIntegerForKey("photoCounter", 0), 2);
    ASSERT_TRUE(next.unsavedAtLastExit());
    EXPECT_EQ(*next.unsavedAtLastExit(), "photoCounter=3\nMUSIC=0\n");
    next.forgetUnsavedAtLastExit();
    EXPECT_FALSE(next.unsavedAtLastExit());
    next.close();
    Records after;
    after.open(dir.path);
    EXPECT_FALSE(after.unsavedAtLastExit()) << "told once";
}

// Store files another program made: the records table without its primary key, NULL keys, an
// extra column, "records" that is a view. Each is kept aside like a damaged store and the game
// starts from defaults on a store that saves again.
TEST(RecordsForeign, StoresThisProgramDidNotWriteAreMovedAside) {
    struct Case {
        const char* what;
        const char* sql;
    };
    const Case cases[] = {
        {"no primary key",
         "CREATE TABLE records(key TEXT NOT NULL, value INTEGER NOT NULL);"
         "INSERT INTO records VALUES('userXp', 9);"},
        {"a NULL key",
         "CREATE TABLE records(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
         "INSERT INTO records VALUES('userXp', 9); INSERT INTO records VALUES(NULL, 1);"},
        {"another column",
         "CREATE TABLE records(key TEXT PRIMARY KEY, value INTEGER, note TEXT);"
         "INSERT INTO records VALUES('userXp', 9, 'x');"},
        {"a view", "CREATE TABLE t(key TEXT, value INTEGER); CREATE VIEW records AS SELECT * FROM t;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open((dir / Records::kFileName).c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        Records r;
        EXPECT_TRUE(r.open(dir.path));
        EXPECT_TRUE(r.isPersistent());
        EXPECT_EQ(r.getIntegerForKey("userXp", 0), 0);
        r.setIntegerForKey("userXp", 1);
        r.close();
        bool aside = false;
        for (const auto& e : fs::directory_iterator(dir.path))
            aside = aside || e.path().filename().string().starts_with("records.sqlite.corrupt-");
        EXPECT_TRUE(aside);
        Records again;
        ASSERT_TRUE(again.open(dir.path));
        EXPECT_EQ(again.getIntegerForKey("userXp", 0), 1);
    }
}

// A program killed at any moment while it changes two records together, one batch after another:
// the next run finds both from the same batch (or the first values, untouched), never one of a
// batch without the other.
TEST_F(RecordsFaults, ABatchKilledAtAnyMomentLandsWholeOrNotAtAll) {
    r.close();
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const pid_t pid = fork();
        if (pid == 0) {
            Records child;
            child.open(dir.path);
            for (int i = 3;; ++i) {
                Records::Batch together(child);
                child.setIntegerForKey("photoCounter", i);
                child.setIntegerForKey("cardsSaved", i);
            }
        }
        ASSERT_GT(pid, 0);
        usleep(static_cast<useconds_t>(20000 + 15000 * round));
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        const OnDisk found = reopen(dir);
        if (!(found == OnDisk{2, 1})) {
            EXPECT_EQ(found.photoCounter, found.cardsSaved) << found;
        }
    }
}
