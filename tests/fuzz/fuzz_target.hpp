#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Fuzz targets for the decoders that read outside data (stored entries, data files).
// Each target is a function over arbitrary bytes that must neither crash nor break an
// invariant (it aborts through FUZZ_CHECK). The same targets run two ways:
//  - in every test run, replayed by tests/fuzz/fuzz_replay_test.cpp over seeds and a fixed
//    number of deterministic mutations;
//  - as libFuzzer programs when configured with clang and -DSIRENLINE_FUZZ=ON
//    (<build folder>/tests/fuzz/sirenline_fuzz_<name>; docs/FUZZING.md has the commands).
//    `sirenline_fuzz_<name> --write-seeds=DIR` writes the target's seeds there as a corpus.

namespace fuzz {

using TargetFunction = void (*)(const std::uint8_t* data, std::size_t size);
using SeedFunction = std::vector<std::string> (*)();

struct Target {
    std::string name;
    TargetFunction run;
    std::vector<std::string> seeds;
    /// Seeds made when first asked for (binary ones: databases, baked meshes); may be null.
    SeedFunction makeSeeds = nullptr;

    /// `seeds`, then those `makeSeeds` makes.
    [[nodiscard]] std::vector<std::string> AllSeeds() const;
};

/// Every target linked into this program.
std::vector<Target>& Targets();

/// Adds a target at static-initialisation time.
struct Registrar {
    Registrar(const char* name, TargetFunction run, std::vector<std::string> seeds);
    Registrar(const char* name, TargetFunction run, SeedFunction makeSeeds);
};

/// Aborts with a message when an invariant of the decoder breaks.
void Check(bool condition, const char* what, const char* file, int line);

}  // namespace fuzz

#define FUZZ_CHECK(condition) ::fuzz::Check((condition), #condition, __FILE__, __LINE__)

#define SIRENLINE_FUZZ_TARGET(name, ...)                                                             \
    static void FuzzTarget_##name(const std::uint8_t* data, std::size_t size);                     \
    static const ::fuzz::Registrar fuzzRegistrar_##name(#name, &FuzzTarget_##name, {__VA_ARGS__}); \
    static void FuzzTarget_##name(const std::uint8_t* data, std::size_t size)

// A target whose seeds `makeSeeds` (a function returning std::vector<std::string>) makes.
#define SIRENLINE_FUZZ_TARGET_SEEDED(name, makeSeeds)                                             \
    static void FuzzTarget_##name(const std::uint8_t* data, std::size_t size);                  \
    static const ::fuzz::Registrar fuzzRegistrar_##name(#name, &FuzzTarget_##name, &makeSeeds); \
    static void FuzzTarget_##name(const std::uint8_t* data, std::size_t size)
