// Preference store costs: one in-memory write (goal: under 2 us) and one save of 1,000 changed
// keys in one transaction (goal: under 5 ms median).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace {

constexpr int kKeys = 1000;  ///< keys in the store, a third of each type

std::vector<std::string> makeKeys() {
    std::vector<std::string> keys;
    keys.reserve(kKeys);
    for (int i = 0; i < kKeys; ++i)
        keys.push_back("Weapon" + std::to_string(i) + "_Upgrade");
    return keys;
}

/// Writes key `i` under its own type (int, float, string by turns).
void write(engine::Prefs& prefs, const std::vector<std::string>& keys, int i, int value) {
    const std::string& key = keys[size_t(i % kKeys)];
    switch (i % 3) {
        case 0:
            prefs.setInt(key, value);
            break;
        case 1:
            prefs.setFloat(key, float(value) * 0.5f);
            break;
        default:
            prefs.setString(key, value % 2 ? "muzzle-brake" : "extended-clip");
            break;
    }
}

/// A store file in the temp directory, removed with its log when the benchmark ends.
class TempStore {
public:
    TempStore()
        : file_(std::filesystem::temp_directory_path() /
                ("kestrel-prefs-bench-" + std::to_string(::getpid()) + ".db")) {
        remove();
    }
    ~TempStore() { remove(); }
    const std::filesystem::path& file() const { return file_; }

private:
    void remove() {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::path p = file_;
            std::filesystem::remove(p += suffix, ec);
        }
    }
    std::filesystem::path file_;
};

// Steady play: keys that exist are written again with new values; the disk is not touched.
void BM_PrefsWriteInMemory(benchmark::State& state) {
    engine::Log log;
    engine::Prefs prefs(log);
    const std::vector<std::string> keys = makeKeys();
    for (int i = 0; i < kKeys; ++i)
        write(prefs, keys, i, 0);
    int i = 0;
    for (auto _ : state) {
        write(prefs, keys, i, i / kKeys + 1);
        ++i;
    }
    benchmark::DoNotOptimize(prefs.getInt(keys[0]));
}
BENCHMARK(BM_PrefsWriteInMemory)->Repetitions(5)->ReportAggregatesOnly(true);

// A save after every key changed: one transaction of 1,000 upserts, WAL, synchronous=FULL
// (the log synced at the commit).
void BM_PrefsSave1000Keys(benchmark::State& state) {
    engine::Log log;
    TempStore store;
    engine::Prefs prefs(log);
    if (!prefs.open(store.file())) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const std::vector<std::string> keys = makeKeys();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int i = 0; i < kKeys; ++i)
            write(prefs, keys, i, round);
        state.ResumeTiming();
        if (!prefs.save()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_PrefsSave1000Keys)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
