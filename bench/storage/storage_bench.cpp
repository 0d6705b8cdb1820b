// Record writes as the main thread sees them (the writer thread commits them; flush() is the one
// wait for the disk), also while another writer keeps the disk busy with fsyncs; reads come from
// memory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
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
    std::atomic<bool> stop{false};
    std::thread busy([&] {
        const std::string path = s.dir + "/busy.bin";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char> block(256 << 10, 'x');
        while (fd >= 0 && !stop) {
            if (::pwrite(fd, block.data(), block.size(), 0) < 0) break;
            ::fsync(fd);
        }
        if (fd >= 0) ::close(fd);
    });
    std::vector<double> us;
    int n = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        s.records.setIntegerForKey("state" + std::to_string(n % 16 + 1), n);
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        ++n;
        // A game writes a record now and then, not in a loop: leave the disk time between writes.
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        state.ResumeTiming();
    }
    s.records.flush();
    stop = true;
    busy.join();
    std::sort(us.begin(), us.end());
    auto at = [&](double p) { return us[std::min(us.size() - 1, size_t(p * double(us.size())))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = us.back();
}
BENCHMARK(BM_RecordWriteBusyDisk)->Iterations(500)->Unit(benchmark::kMicrosecond);

void BM_RecordRead(benchmark::State& state) {
    Store s;
    s.records.setIntegerForKey("userXp", 12);
    for (auto _ : state) benchmark::DoNotOptimize(s.records.getIntegerForKey("userXp", 0));
}
BENCHMARK(BM_RecordRead);

}  // namespace

BENCHMARK_MAIN();
