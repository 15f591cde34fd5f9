#pragma once

#include <functional>
#include <optional>

#include "engine/math/vector3.hpp"

namespace game {

/// The game's access to the engine's one random generator (engine::Random): seeding modes and
/// the draws the rules use. Main thread only, like the generator.
class RandomHelper {
public:
    /// Where a seed comes from.
    enum class SeedType { None = 0, Ticks = 1, Realtime = 2 };

    /// Reseeds the generator: `Realtime` with trunc(seconds since start) x 1000, `Ticks` with the
    /// low 32 bits of the local date-time in 100 ns ticks, `None` (and anything else) with 0;
    /// with a run seed set, that value is mixed with it.
    static void Seed(SeedType seedType);
    /// The seed the run was started with, or none. Reseeds mix it in: a headless run reads the
    /// virtual clock, so without it every run would reseed to the same state whatever its seed.
    static void SetRunSeed(std::optional<int> seed) { runSeed_ = seed; }
    /// The seed `Seed(seedType)` would use now.
    static int SeedValue(SeedType seedType);
    /// Uniform float in [min, max], both ends included.
    static float Range(float min, float max);
    /// Uniform integer in [min, max), upper end excluded; max <= min gives min.
    static int Range(int min, int max);
    /// Uniform float in [0, 1].
    static float Range01();
    /// A vector with components drawn from [-x, x], [-y, y], [-z, z], in that order.
    static engine::Vector3 RangeVector(float x, float y, float z);

    /// Sees every reseed: given the seed Seed drew, returns the seed to use. A recorder passes it
    /// on and notes it; a replay answers the recorded one. Empty = the drawn seed.
    using SeedFilter = std::function<int(int drawn)>;
    /// Installs `filter` (empty removes it).
    static void SetSeedFilter(SeedFilter filter) { seedFilter_ = std::move(filter); }

private:
    static inline std::optional<int> runSeed_;
    static inline SeedFilter seedFilter_;
};

}  // namespace game
