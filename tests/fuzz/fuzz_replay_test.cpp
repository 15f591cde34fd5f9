/*
 * Replays the registered fuzz targets inside an ordinary test run, with no fuzzing engine. Each
 * target first gets its seeds as they are, then 3000 mutated copies of randomly picked ones. The
 * targets' own checks do the judging; the test adds no expectation on their results.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_target.hpp"

namespace {

// Byte-level mutations of the kind coverage-guided fuzzers start with: flips, inserts,
// deletions, duplicated runs and interesting bytes.
std::string Mutate(const std::string& seed, std::mt19937& random) {
    std::string out = seed;
    static const char interesting[] = {'\0', '\xff', '\x80', '\xc0', '\xed', '\xf4', '=', '{', '}', ',', '"', ':', '\n'};
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
        // May equal the size: inserting there appends, while a flip or erase needs an existing
        // byte and is skipped, so an edit can change nothing.
        const std::size_t at = out.empty() ? 0 : random() % (out.size() + 1);
        switch (random() % 5) {
            case 0:
                if (at < out.size()) {
                    out[at] = static_cast<char>(out[at] ^ (1 << (random() % 8)));
                }
                break;
            case 1: out.insert(at, 1, interesting[random() % sizeof(interesting)]); break;
            case 2:
                if (at < out.size()) {
                    // erase stops at the end of the string, so asking for 3 bytes at the last one
                    // removes one.
                    out.erase(at, 1 + random() % 3);
                }
                break;
            case 3: out.insert(at, out.substr(at, random() % 6)); break;
            default: out.insert(at, 1, static_cast<char>(random() % 256)); break;
        }
    }
    return out;
}

TEST(FuzzReplayTest, EveryTargetSurvivesSeedsAndMutations) {
    constexpr int kMutationsPerTarget = 3000;
    // Without this, a build that registered no targets would pass on an empty loop.
    ASSERT_FALSE(fuzz::Targets().empty());
    for (const fuzz::Target& target : fuzz::Targets()) {
        SCOPED_TRACE(target.name);
        // Restarted for each target, so its inputs do not depend on which targets ran before it.
        std::mt19937 random(12345);
        const std::vector<std::string> seeds = target.AllSeeds();
        ASSERT_FALSE(seeds.empty());
        for (const std::string& seed : seeds) {
            target.run(reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size());
        }
        for (int i = 0; i < kMutationsPerTarget; ++i) {
            const std::string& seed = seeds[random() % seeds.size()];
            const std::string input = Mutate(seed, random);
            target.run(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        }
    }
}

}  // namespace
