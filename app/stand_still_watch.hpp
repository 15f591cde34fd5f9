#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"

namespace game {
class Car;
}  // namespace game

namespace app {

/// Watches the cars of a run for standing still: a car stands still while it stays within
/// `kStillRadius` metres (ground plane) of where its spell began, so a car rocking back and
/// forth against a wall stands still too. Time under a result screen does not count: every
/// spell ends there and begins anew after it. Spells that reach `kLongSpell` seconds are
/// logged with the car's name and place, and so is their end. Main thread only.
class StandStillWatch {
public:
    /// Ground-plane distance a car must leave its spell's start by to count as moving, m.
    static constexpr double kStillRadius = 3.0;
    /// Length from which a spell counts as long, s.
    static constexpr double kLongSpell = 10.0;

    /// Takes one sample of `cars` (those of the run, live ones) at game time `now`, after a
    /// frame of `frameSeconds` (s); `resultShown` says whether a result screen is up.
    void Sample(const std::vector<engine::Ref<game::Car>>& cars, double now, double frameSeconds, bool resultShown);

    /// The longest spell of any car so far, s.
    [[nodiscard]] double longestSeconds() const noexcept { return longest_; }
    /// Game time in which at least one car had stood still for more than `kLongSpell`, s.
    [[nodiscard]] double longSpellSeconds() const noexcept { return longSpellTime_; }
    /// Game time sampled outside result screens, s.
    [[nodiscard]] double watchedSeconds() const noexcept { return watched_; }
    /// `longSpellSeconds` / `watchedSeconds` (0 before anything was watched).
    [[nodiscard]] double longSpellShare() const noexcept;

private:
    struct Spell {
        engine::Ref<game::Car> car;
        engine::Vector3 start;
        double since = 0.0;
        bool logged = false;
        bool seen = false;
    };

    void EndSpell(const Spell& spell, double now) const;

    std::vector<Spell> spells_;
    double longest_ = 0.0;
    double longSpellTime_ = 0.0;
    double watched_ = 0.0;
};

}  // namespace app
