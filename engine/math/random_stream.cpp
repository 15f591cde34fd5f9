/*
 * Steps a 64-bit counter and scrambles a copy of it; the float and integer draws are built on that
 * output.
 */
#include "engine/math/random_stream.hpp"

namespace engine {

std::uint64_t RandomStream::NextULong() noexcept {
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

float RandomStream::Value() noexcept {
    // 24 bits fit a float exactly, so the result never rounds up to 1.
    return static_cast<float>(NextULong() >> 40) * (1.0f / 16777216.0f);
}

float RandomStream::Range(float min, float max) noexcept { return min + (max - min) * Value(); }

int RandomStream::Range(int min, int max) noexcept {
    // Returns without advancing the state, and keeps span nonzero for the modulo.
    if (max <= min) {
        return min;
    }
    // Widened first because max - min can overflow int: -2000000000 to 2000000000 spans
    // 4000000000.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(NextULong() % span));
}

}  // namespace engine
