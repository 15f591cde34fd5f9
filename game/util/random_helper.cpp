/*
 * Seeds the engine's shared random generator and forwards the draws to it. A reseed takes its
 * source value from the clock, the date or zero, mixes in the run seed if one is set, then lets
 * the installed filter replace the result before it becomes the generator's state. The draws keep
 * no state here, so the order of calls decides which values come out.
 */
#include "game/util/random_helper.hpp"

#include "engine/core/time.hpp"
#include "engine/math/random.hpp"
#include "engine/text/date_time.hpp"

#include <cmath>
#include <cstdint>

namespace game {

namespace {

int SourceValue(RandomHelper::SeedType seedType) {
    using SeedType = RandomHelper::SeedType;
    switch (seedType) {
        case SeedType::Realtime: {
            // Wraps like the runtime's unchecked int arithmetic after about 24 days.
            const double whole = std::trunc(static_cast<double>(engine::Time::realtimeSinceStartup));
            // Holds the product below within int64, as 1e15 x 1000 is 1e18. A reading of 2.7 s
            // gives 2000, so reseeds within the same second share one source value.
            const double bounded = std::fmin(std::fmax(whole, 0.0), 1e15);
            const auto millis = static_cast<uint64_t>(static_cast<int64_t>(bounded) * 1000);
            return static_cast<int32_t>(static_cast<uint32_t>(millis));
        }
        case SeedType::Ticks: {
            const auto ticks = static_cast<uint64_t>(engine::DateTime::Now().Ticks());
            return static_cast<int32_t>(static_cast<uint32_t>(ticks));
        }
        case SeedType::None:
            break;
    }
    return 0;
}

}  // namespace

int RandomHelper::SeedValue(SeedType seedType) {
    const int value = SourceValue(seedType);
    if (!runSeed_) {
        return value;
    }
    // Golden-ratio spread, so that neighbouring run seeds give unrelated states.
    const uint32_t mixed = static_cast<uint32_t>(value) ^ (static_cast<uint32_t>(*runSeed_) * 0x9E3779B9u);
    return static_cast<int32_t>(mixed);
}

void RandomHelper::Seed(SeedType seedType) {
    const int drawn = SeedValue(seedType);
    // The filter receives the value after the run seed has been mixed in.
    engine::Random::InitState(seedFilter_ ? seedFilter_(drawn) : drawn);
}

float RandomHelper::Range(float min, float max) {
    return engine::Random::Range(min, max);
}

int RandomHelper::Range(int min, int max) {
    return engine::Random::Range(min, max);
}

float RandomHelper::Range01() {
    return engine::Random::Range(0.0f, 1.0f);
}

engine::Vector3 RandomHelper::RangeVector(float x, float y, float z) {
    const float rx = engine::Random::Range(-x, x);
    const float ry = engine::Random::Range(-y, y);
    const float rz = engine::Random::Range(-z, z);
    return {rx, ry, rz};
}

}  // namespace game
