#include "engine/prefs/prefs_store.hpp"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {

// A store file in a fresh folder below $SIRENLINE_TEST_TMP (or /tmp), removed afterwards.
class BenchStore {
public:
    BenchStore() {
        const char* root = std::getenv("SIRENLINE_TEST_TMP");
        const std::filesystem::path base = root != nullptr && *root != '\0' ? root : "/tmp";
        std::error_code ec;
        std::filesystem::create_directories(base, ec);
        std::string pattern = (base / "prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            folder = pattern;
            store = engine::PrefsStore::Open(folder / engine::PrefsStore::kFileName);
        }
    }
    ~BenchStore() {
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    std::filesystem::path folder;
    std::unique_ptr<engine::PrefsStore> store;
};

// One committed write (its own transaction, WAL, synchronous=NORMAL) to a file store.
void PrefsSetIntCommitted(benchmark::State& state) {
    BenchStore bench;
    if (!bench.store) {
        state.SkipWithError("cannot open a store in the temp folder");
        return;
    }
    std::int32_t value = 0;
    for (auto _ : state) {
        if (!bench.store->SetInt("garage.coins", ++value)) {
            state.SkipWithError("write failed");
            break;
        }
    }
}
BENCHMARK(PrefsSetIntCommitted);

// One lookup among a few hundred entries, as the game reads settings.
void PrefsGetInt(benchmark::State& state) {
    BenchStore bench;
    if (!bench.store) {
        state.SkipWithError("cannot open a store in the temp folder");
        return;
    }
    for (int i = 0; i < 300; ++i) {
        bench.store->SetInt("key." + std::to_string(i), i);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.store->GetInt("key.150", -1));
    }
}
BENCHMARK(PrefsGetInt);

}  // namespace
