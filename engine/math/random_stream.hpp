#pragma once

#include <cstdint>

namespace engine {

/// A random generator of its own, apart from the process-wide Random: for draws that must not
/// shift the game's sequence (the city's background life), so adding or removing them leaves
/// every seeded game outcome as it was. SplitMix64; the same seed gives the same sequence.
/// Not thread-safe.
class RandomStream {
public:
    /// A stream seeded with `seed`.
    explicit RandomStream(std::uint64_t seed = 0) noexcept : state_(seed) {}

    /// Next raw 64-bit draw.
    std::uint64_t NextULong() noexcept;
    /// Uniform in [0, 1) (24-bit resolution).
    float Value() noexcept;
    /// Uniform between min and max (min > max allowed).
    float Range(float min, float max) noexcept;
    /// Uniform integer in [min, max); max <= min returns min.
    int Range(int min, int max) noexcept;

private:
    std::uint64_t state_;
};

}  // namespace engine
