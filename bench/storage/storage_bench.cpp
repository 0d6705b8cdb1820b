// Record writes as the main thread sees them (the writer thread commits them; flush() is the one
// wait for the disk), also while another writer keeps the disk busy with fsyncs; how long a write
// takes to reach the disk, beside a plain SQLite program's durable write; reads come from memory.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "eng/storage/Records.h"

using namespace eng;

namespace {

struct Store {
    std::string dir;
    Records records;
    Store() {
        char tmpl[] = "/tmp/kelvara-records-bench-XXXXXX";
        dir = mkdtemp(tmpl);
        records.open(dir);
    }
    ~Store() {
        records.close();
        std::filesystem::remove_all(dir);
    }
};

// Another writer in the same directory: 256 KiB written and fsynced over and over until it ends.
class BusyDisk {
public:
    explicit BusyDisk(const std::string& dir)
        : thread_([this, path = dir + "/busy.bin"] {
              const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
              std::vector<char> block(256 << 10, 'x');
              while (fd >= 0 && !stop_) {
                  if (::pwrite(fd, block.data(), block.size(), 0) < 0) break;
                  ::fsync(fd);
              }
              if (fd >= 0) ::close(fd);
          }) {}
    ~BusyDisk() {
        stop_ = true;
        thread_.join();
    }
    BusyDisk(const BusyDisk&) = delete;
    BusyDisk& operator=(const BusyDisk&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Microsecond times in, p50 / p99 / longest out as the benchmark's counters.
void reportSpread(benchmark::State& state, std::vector<double> us) {
    std::sort(us.begin(), us.end());
    auto at = [&](double p) { return us[std::min(us.size() - 1, size_t(p * double(us.size())))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = us.back();
}

double microsecondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

void BM_RecordWrite(benchmark::State& state) {
    Store s;
    std::vector<std::string> keys;
    for (int i = 1; i <= 16; ++i) keys.push_back("state" + std::to_string(i));
    int n = 0;
    for (auto _ : state) {
        s.records.setIntegerForKey(keys[size_t(n % 16)], n);
        ++n;
    }
}
BENCHMARK(BM_RecordWrite)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Each write timed alone, while a thread in the same directory writes 256 KiB and fsyncs it over
// and over: p50, p99 and the longest write in microseconds, as the frame that made it pays.
void BM_RecordWriteBusyDisk(benchmark::State& state) {
    Store s;
    std::vector<double> us;
    {
        BusyDisk busy(s.dir);
        int n = 0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            s.records.setIntegerForKey("state" + std::to_string(n % 16 + 1), n);
            us.push_back(microsecondsSince(t0));
            ++n;
            // A game writes a record now and then, not in a loop: leave the disk time between writes.
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            state.ResumeTiming();
        }
        s.records.flush();
    }
    reportSpread(state, std::move(us));
}
BENCHMARK(BM_RecordWriteBusyDisk)->Iterations(500)->Unit(benchmark::kMicrosecond);

// From a write until it is on the disk (flush() returns once it is committed), with the disk idle
// (argument 0) or busy (1). The writer thread's hand-over and wake-up are what it adds to the raw
// side's durable write below.
void BM_RecordCommitDelay(benchmark::State& state) {
    Store s;
    std::vector<double> us;
    {
        std::unique_ptr<BusyDisk> busy;
        if (state.range(0)) busy = std::make_unique<BusyDisk>(s.dir);
        int n = 0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            s.records.setIntegerForKey("state" + std::to_string(n % 16 + 1), n);
            s.records.flush();
            us.push_back(microsecondsSince(t0));
            ++n;
        }
    }
    reportSpread(state, std::move(us));
}
BENCHMARK(BM_RecordCommitDelay)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMicrosecond);

// The raw side: a hand-written program's durable write of one value, on the calling thread, with
// SQLite's defaults (rollback journal, full sync) and one prepared statement.
void BM_RawSqliteCommit(benchmark::State& state) {
    char tmpl[] = "/tmp/kelvara-sqlite-bench-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    if (sqlite3_open((dir + "/raw.sqlite").c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER)", nullptr, nullptr, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv VALUES(?1, ?2)", -1, &put, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        std::filesystem::remove_all(dir);
        return;
    }
    std::vector<double> us;
    {
        std::unique_ptr<BusyDisk> busy;
        if (state.range(0)) busy = std::make_unique<BusyDisk>(dir);
        int n = 0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            const std::string key = "state" + std::to_string(n % 16 + 1);
            sqlite3_bind_text(put, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(put, 2, n);
            if (sqlite3_step(put) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_reset(put);
            us.push_back(microsecondsSince(t0));
            ++n;
        }
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
    std::filesystem::remove_all(dir);
    reportSpread(state, std::move(us));
}
BENCHMARK(BM_RawSqliteCommit)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_RecordRead(benchmark::State& state) {
    Store s;
    s.records.setIntegerForKey("userXp", 12);
    for (auto _ : state) benchmark::DoNotOptimize(s.records.getIntegerForKey("userXp", 0));
}
BENCHMARK(BM_RecordRead);

}  // namespace

BENCHMARK_MAIN();
