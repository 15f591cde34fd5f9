/*
 * Checks how RandomHelper chooses seeds and draws values, mostly by comparing its output with the
 * engine generator started from a known seed. The generator, the clock and the run seed are shared
 * static state, so the fixture resets the clock and run seed before each test and all three after
 * it. A sequence of eight draws serves as the fingerprint of a seed.
 */
#include "game/util/random_helper.hpp"

#include "engine/core/time.hpp"
#include "engine/math/random.hpp"
#include "engine/text/date_time.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace game {
namespace {

// Drawing advances the shared generator, so two calls in a row give different parts of one
// sequence.
std::vector<float> Draws(int count) {
    std::vector<float> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(RandomHelper::Range01());
    }
    return values;
}

// Seeds the engine directly, bypassing RandomHelper::Seed, to give an independent reference.
std::vector<float> DrawsAfterSeed(int seed) {
    engine::Random::InitState(seed);
    return Draws(8);
}

class RandomHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        RandomHelper::SetRunSeed(std::nullopt);
    }
    void TearDown() override {
        engine::Time::Reset();
        RandomHelper::SetRunSeed(std::nullopt);
        engine::Random::InitState(0);
    }
};

// Realtime is cut to whole seconds before it is multiplied by 1000: 2.9 gives 2 and then 2000, not
// 2900. None and an unknown seed type give 0.
TEST_F(RandomHelperTest, SeedValues) {
    struct Case {
        float realtime;
        int seed;
    };
    for (const Case& c : {Case{2.9f, 2000}, Case{0.0f, 0}, Case{0.999f, 0}, Case{61.5f, 61000}}) {
        engine::Time::realtimeSinceStartup = c.realtime;
        EXPECT_EQ(RandomHelper::SeedValue(RandomHelper::SeedType::Realtime), c.seed) << c.realtime;
    }
    EXPECT_EQ(RandomHelper::SeedValue(RandomHelper::SeedType::None), 0);
    EXPECT_EQ(RandomHelper::SeedValue(static_cast<RandomHelper::SeedType>(9)), 0);
}

TEST_F(RandomHelperTest, RealtimeSeedAtTwoPointNineSecondsUsesTwoThousand) {
    engine::Time::realtimeSinceStartup = 2.9f;
    RandomHelper::Seed(RandomHelper::SeedType::Realtime);
    const std::vector<float> seeded = Draws(8);
    EXPECT_EQ(seeded, DrawsAfterSeed(2000));
}

// A headless run reseeds from the virtual clock at the same moment whatever its seed: the run
// seed keeps such reseeds reproducible per run seed and different between run seeds.
TEST_F(RandomHelperTest, ReseedsMixInTheRunSeed) {
    // Half a second gives the clock seed 0, so differences between the sequences below can come
    // only from the run seed.
    engine::Time::realtimeSinceStartup = 0.5f;
    const auto reseeded = [](std::optional<int> runSeed) {
        RandomHelper::SetRunSeed(runSeed);
        RandomHelper::Seed(RandomHelper::SeedType::Realtime);
        return Draws(8);
    };
    EXPECT_EQ(reseeded(std::nullopt), DrawsAfterSeed(0));
    EXPECT_EQ(reseeded(7), reseeded(7));
    EXPECT_NE(reseeded(7), reseeded(8));
    // A run seed with just one high bit set must still change the sequence, so the mixing may not
    // lose the upper bits.
    EXPECT_NE(reseeded(0x40000000), reseeded(std::nullopt));
}

TEST_F(RandomHelperTest, NoneSeedIsReproducible) {
    RandomHelper::Seed(RandomHelper::SeedType::None);
    const std::vector<float> first = Draws(8);
    // The extra draws move the generator on, which proves that the second seeding really restarts
    // it.
    Draws(3);
    RandomHelper::Seed(RandomHelper::SeedType::None);
    const std::vector<float> second = Draws(8);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first, DrawsAfterSeed(0));
}

TEST_F(RandomHelperTest, TicksSeedIsTheLowWordOfTheLocalClock) {
    const int64_t before = engine::DateTime::Now().Ticks();
    const int seed = RandomHelper::SeedValue(RandomHelper::SeedType::Ticks);
    const int64_t after = engine::DateTime::Now().Ticks();
    const auto low = static_cast<uint32_t>(seed);
    // The seed must fall between the two clock readings. Unsigned subtraction keeps this true if
    // the low word wraps: from 0xFFFFFFF0 to 0x10 the difference is 0x20.
    EXPECT_LE(low - static_cast<uint32_t>(before), static_cast<uint32_t>(after - before));
}

// The integer range excludes its upper bound, while the float range may reach it. RangeVector
// spreads each component evenly around zero, so an extent of 0 pins y to 0.
TEST_F(RandomHelperTest, RangesStayInsideTheirBounds) {
    RandomHelper::Seed(RandomHelper::SeedType::None);
    for (int i = 0; i < 500; ++i) {
        const int n = RandomHelper::Range(2, 5);
        EXPECT_GE(n, 2);
        EXPECT_LT(n, 5);
        const float f = RandomHelper::Range(-1.5f, 1.5f);
        EXPECT_GE(f, -1.5f);
        EXPECT_LE(f, 1.5f);
        const engine::Vector3 v = RandomHelper::RangeVector(1.0f, 0.0f, 3.0f);
        EXPECT_LE(std::abs(v.x), 1.0f);
        EXPECT_EQ(v.y, 0.0f);
        EXPECT_LE(std::abs(v.z), 3.0f);
    }
    // Equal bounds leave an empty integer range, and the bound itself is returned.
    EXPECT_EQ(RandomHelper::Range(4, 4), 4);
}

TEST_F(RandomHelperTest, RangeVectorDrawsXThenYThenZ) {
    RandomHelper::Seed(RandomHelper::SeedType::None);
    const engine::Vector3 v = RandomHelper::RangeVector(1.0f, 2.0f, 3.0f);
    engine::Random::InitState(0);
    // Separate variables fix the order of the draws, since C++ does not fix the order in which
    // function arguments are evaluated.
    const float x = engine::Random::Range(-1.0f, 1.0f);
    const float y = engine::Random::Range(-2.0f, 2.0f);
    const float z = engine::Random::Range(-3.0f, 3.0f);
    EXPECT_EQ(v, engine::Vector3(x, y, z));
}

}  // namespace
}  // namespace game
