#pragma once

#include <cstdint>

namespace content {

/// The city's own random stream (SplitMix64): the same seed gives the same numbers on every
/// platform and run, whatever else draws from the engine's shared generator.
class CityRandom {
public:
    /// A stream started from `seed`.
    explicit CityRandom(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL) {}

    /// The next 64 raw bits.
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31U);
    }
    /// Uniform in [0, 1).
    float Value() { return static_cast<float>(Next() >> 40U) * (1.0f / 16777216.0f); }
    /// Uniform in [min, max).
    float Range(float min, float max) { return min + (max - min) * Value(); }
    /// Uniform integer in [min, max) (min when the range is empty).
    int Range(int min, int max) {
        if (max <= min) {
            return min;
        }
        return min + static_cast<int>(Next() % static_cast<std::uint64_t>(max - min));
    }
    /// True with probability `chance` (0..1).
    bool Chance(float chance) { return Value() < chance; }

private:
    std::uint64_t state_;
};

}  // namespace content
