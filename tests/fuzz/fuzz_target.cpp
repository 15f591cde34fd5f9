/*
 * Keeps the list of fuzz targets and, when SIRENLINE_FUZZ_ENTRY is defined, provides the libFuzzer
 * entry points for one of them. Registrar objects add targets to the list as they are constructed,
 * and whoever runs them reads it afterwards through Targets(). The entry build can also write its
 * target's seeds to a folder and exit instead of fuzzing.
 */
#include "tests/fuzz/fuzz_target.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace fuzz {

std::vector<Target>& Targets() {
    // Built on the first call, so a Registrar that is a static object in another source file can
    // add to it whatever the initialisation order.
    static std::vector<Target> targets;
    return targets;
}

std::vector<std::string> Target::AllSeeds() const {
    std::vector<std::string> all = seeds;
    // Called here and not at registration, so seed files are read only when seeds are asked for.
    if (makeSeeds != nullptr) {
        for (std::string& seed : makeSeeds()) {
            all.push_back(std::move(seed));
        }
    }
    return all;
}

Registrar::Registrar(const char* name, TargetFunction run, std::vector<std::string> seeds) {
    Targets().push_back(Target{name, run, std::move(seeds)});
}

Registrar::Registrar(const char* name, TargetFunction run, SeedFunction makeSeeds) {
    Targets().push_back(Target{name, run, {}, makeSeeds});
}

void Check(bool condition, const char* what, const char* file, int line) {
    if (!condition) {
        std::fprintf(stderr, "fuzz invariant broken: %s (%s:%d)\n", what, file, line);
        std::abort();
    }
}

}  // namespace fuzz

#ifdef SIRENLINE_FUZZ_ENTRY
#define SIRENLINE_STR2(x) #x
// The extra step expands the argument before # quotes it: with the entry defined as RssFeedParse
// this gives "RssFeedParse", while SIRENLINE_STR2 alone would give "SIRENLINE_FUZZ_ENTRY".
#define SIRENLINE_STR(x) SIRENLINE_STR2(x)
namespace {

const fuzz::Target& EntryTarget() {
    for (const fuzz::Target& t : fuzz::Targets()) {
        if (t.name == SIRENLINE_STR(SIRENLINE_FUZZ_ENTRY)) {
            return t;
        }
    }
    std::abort();
}

}  // namespace

// libFuzzer passes flags that start with "--" on untouched: --write-seeds=DIR writes the seeds.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const std::string flag = "--write-seeds=";
    for (int i = 1; i < *argc; ++i) {
        const std::string arg = (*argv)[i];
        if (arg.rfind(flag, 0) != 0) {
            continue;
        }
        const std::filesystem::path folder = arg.substr(flag.size());
        std::filesystem::create_directories(folder);
        const std::vector<std::string> seeds = EntryTarget().AllSeeds();
        for (std::size_t s = 0; s < seeds.size(); ++s) {
            std::ofstream(folder / ("seed-" + std::to_string(s)), std::ios::binary) << seeds[s];
        }
        std::printf("%zu seeds written to %s\n", seeds.size(), folder.c_str());
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Looked up once and kept, as this function runs for each input.
    static const fuzz::TargetFunction run = EntryTarget().run;
    run(data, size);
    return 0;
}
#endif
