// Durability under sudden death: a child writes numbered values and acknowledges each write
// through a pipe only after the call returned; it is killed at random moments. Every acknowledged
// write must be in the store afterwards, and the store must open.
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

[[noreturn]] void writer(const std::string& dir, int ackFd, int from) {
    Records r;
    if (!r.open(dir)) _exit(3);
    for (int n = from;; ++n) {
        r.setIntegerForKey("counter", n);
        r.setIntegerForKey("slot" + std::to_string(n % kKeys), n);
        r.setBoolForKey("even", n % 2 == 0);
        if (write(ackFd, &n, sizeof n) != sizeof n) _exit(4);
    }
}

// Reads acknowledgements for about `ms` milliseconds (or until the pipe closes); returns the last.
int readAcks(int fd, int ms, int last) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
                .count());
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, std::max(left, 0)) <= 0) return last;
        int n;
        ssize_t got = read(fd, &n, sizeof n);
        if (got != sizeof n) return last;
        last = n;
    }
}

}  // namespace

TEST(RecordsDurability, AcknowledgedWritesSurviveSigkill) {
    TempDir dir;
    std::mt19937 rng(20260323);
    int acknowledged = 0;  // highest number acknowledged in any round
    int stored = 0;        // counter found in the store after the last round
    const int rounds = 40;
    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            writer(dir.path, fds[1], stored + 1);
        }
        close(fds[1]);
        int last = readAcks(fds[0], std::uniform_int_distribution<int>(0, 40)(rng), 0);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself, status " << status;
        // Acknowledgements already in the pipe were given before the kill.
        last = readAcks(fds[0], 0, last);
        close(fds[0]);

        Records r;
        ASSERT_TRUE(r.open(dir.path)) << "round " << round;
        int counter = r.getIntegerForKey("counter", 0);
        EXPECT_GE(counter, std::max(last, acknowledged)) << "round " << round;
        // Writes land in order: the three keys of the last acknowledged number are all there.
        if (last > 0) {
            EXPECT_GE(r.getIntegerForKey("slot" + std::to_string(last % kKeys), 0), last);
        }
        for (int k = 0; k < kKeys; ++k) EXPECT_LE(r.getIntegerForKey("slot" + std::to_string(k), 0), counter);
        if (counter == last && last > 0) {
            EXPECT_EQ(r.getBoolForKey("even", false), last % 2 == 0);
        }
        acknowledged = std::max(acknowledged, last);
        stored = counter;
    }
    EXPECT_GT(acknowledged, rounds) << "the writer should have got some writes through";
}
