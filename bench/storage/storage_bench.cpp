// A record write is on disk when it returns (WAL, synchronous FULL): its cost is one fsync.
// Reads come from memory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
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

void BM_RecordRead(benchmark::State& state) {
    Store s;
    s.records.setIntegerForKey("userXp", 12);
    for (auto _ : state) benchmark::DoNotOptimize(s.records.getIntegerForKey("userXp", 0));
}
BENCHMARK(BM_RecordRead);

}  // namespace

BENCHMARK_MAIN();
