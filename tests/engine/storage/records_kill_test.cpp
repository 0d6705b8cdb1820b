// Durability under sudden death: a child writes numbered values and reports each write through a
// pipe, and now and then waits for the store's own word that everything so far is committed
// (flush) and reports that too; it is killed at random moments. The store must open, hold the
// writes up to some point and none after it (never a later write without an earlier one), and
// hold every write the store had said was committed, however slowly the machine ran the writer.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "TempDir.h"
#include "eng/storage/Records.h"

using namespace eng;

namespace {

constexpr int kKeys = 8;

struct Ack {
    int n;
    bool committed;  // false: the three writes of n had returned; true: flush after them had
};

bool report(int fd, Ack a) {
    return write(fd, &a, sizeof a) == sizeof a;
}

[[noreturn]] void writer(const std::string& dir, int ackFd, int from) {
    Records r;
    if (!r.open(dir)) _exit(3);
    for (int n = from;; ++n) {
        r.setIntegerForKey("counter", n);
        r.setIntegerForKey("slot" + std::to_string(n % kKeys), n);
        r.setBoolForKey("even", n % 2 == 0);
        if (!report(ackFd, {n, false})) _exit(4);
        if (n % 16 == 0) {  // a game writes now and then, not in a tight loop
            r.flush();
            if (!report(ackFd, {n, true})) _exit(4);
            usleep(200);
        }
    }
}

// Reads reports for about `ms` milliseconds (or until the pipe closes), keeping in `acks`.
void readAcks(int fd, int ms, std::vector<Ack>& acks) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
                .count());
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, std::max(left, 0)) <= 0) return;
        Ack a;
        if (read(fd, &a, sizeof a) != sizeof a) return;
        acks.push_back(a);
    }
}

}  // namespace

TEST(RecordsDurability, SigkillLosesOnlyTheLastMomentsAndNeverAnEarlierWrite) {
    TempDir dir;
    std::mt19937 rng(20260323);
    int stored = 0;  // counter found in the store after the last round
    const int rounds = 30;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            writer(dir.path, fds[1], stored + 1);
        }
        close(fds[1]);
        std::vector<Ack> acks;
        readAcks(fds[0], std::uniform_int_distribution<int>(20, 250)(rng), acks);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself, status " << status;
        readAcks(fds[0], 0, acks);  // reports already in the pipe were made before the kill
        close(fds[0]);

        Records r;
        ASSERT_TRUE(r.open(dir.path));
        const int counter = r.getIntegerForKey("counter", 0);
        // Everything the store had called committed before the kill is there.
        int due = stored;
        for (const Ack& a : acks)
            if (a.committed) due = std::max(due, a.n);
        EXPECT_GE(counter, due) << "a write acknowledged as committed was lost";
        EXPECT_GE(counter, stored) << "a committed write never goes away";
        if (!acks.empty()) {
            EXPECT_LE(counter, acks.back().n + 1) << "nothing that was never written";
        }
        // The store is the state after some prefix of the writes: the counter's own slot may still
        // hold the number before, every other slot its latest number up to the counter.
        for (int k = 0; k < kKeys; ++k) {
            const int latest = counter - ((counter - k) % kKeys + kKeys) % kKeys;
            const int slot = r.getIntegerForKey("slot" + std::to_string(k), 0);
            if (latest <= 0) continue;
            if (k == counter % kKeys) {
                EXPECT_TRUE(slot == latest || slot == latest - kKeys || (slot == 0 && latest - kKeys <= 0))
                    << "slot" << k << " " << slot << " with counter " << counter;
            } else if (latest > stored) {
                EXPECT_EQ(slot, latest) << "slot" << k << " with counter " << counter;
            }
        }
        stored = counter;
    }
    EXPECT_GT(stored, rounds) << "the writer should have got some writes through";
}

// The main thread hands a write over and goes on; flush() is the one wait for the disk.
TEST(RecordsDurability, FlushPutsEveryWriteOnDisk) {
    TempDir dir;
    Records r;
    ASSERT_TRUE(r.open(dir.path));
    for (int n = 1; n <= 500; ++n) r.setIntegerForKey("n", n);
    EXPECT_EQ(r.getIntegerForKey("n", 0), 500) << "reads see a write at once";
    r.flush();
    Records other;
    ASSERT_TRUE(other.open(dir.path));
    EXPECT_EQ(other.getIntegerForKey("n", 0), 500);
}
