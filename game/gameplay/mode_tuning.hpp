#pragma once

#include "game/settings/game_settings.hpp"

#include <optional>

namespace game {

/// The opponents' difficulty scale of one chase mode: a level 0..1 in `levels` steps, and the
/// tyre values of the opponents' cars at level 0 and at level 1 (linear in between).
struct LevelCurve {
    /// Opponent level and the physics values derived from it.
    struct Point {
        /// 0..1.
        float level = 0.0f;
        /// Tyre friction multiplier.
        float tireFriction = 0.0f;
        /// Drive force curve shape, 0..1.
        float forceCurveShape = 0.0f;
    };

    /// Steps of the scale (>= 1).
    int levels = 20;
    /// Level of a player without a record, in steps (0..levels).
    float startingLevel = 5.0f;
    /// Tyre friction at level 0 and at level 1.
    float minTireFriction = 1.0f;
    float maxTireFriction = 2.5f;
    /// Force curve shape at level 0 and at level 1 (0..1).
    float minForceCurveShape = 0.5f;
    float maxForceCurveShape = 0.99999f;

    /// The level after `record` (one step up when it was won, down when lost; the starting
    /// level without one), through GameSettings::GetLevel.
    [[nodiscard]] Point At(const std::optional<GameSettings::GameLevel>& record) const;
    /// `level` (0..1) in whole steps of the scale, as the level panel shows it.
    [[nodiscard]] int Steps(float level) const;
};

/// The tuning of the two chase modes, read from content/data/mode_tuning.json; the defaults
/// are the values the game plays with when the file gives none.
struct ModeTuning {
    /// Thief mode: police cars on patrol.
    int policeCarsNum = 5;
    /// Thief mode: wait after an escape before the police react again, s.
    float restorePoliceTime = 20.0f;
    /// Thief mode: speeding grace in sight of the police before a chase starts, s.
    float timeToReachAllowedMaxSpeed = 2.0f;
    /// Thief mode: chase time before the player can escape, s.
    float minChaseDuration = 10.0f;
    /// Thief mode: time out of every police car's sight that ends a chase with an escape, s.
    float timeToEscape = 10.0f;
    /// Thief mode: the police level.
    LevelCurve policeLevel{};
    /// Police mode: within this ground distance of the player the thief cannot escape, m.
    float thiefCatchingRadius = 30.0f;
    /// Police mode: time the thief must stay far and unseen to escape, s.
    float thiefTimeToEscape = 5.0f;
    /// Police mode: fraction of the thief's health lost per m/s of ramming speed.
    float ramDamagePerSpeed = 0.0085f;
    /// Police mode: fraction of the thief's health lost per second of pushing against it.
    float pushDamagePerSecond = 0.15f;
    /// Police mode: the thief level.
    LevelCurve thiefLevel{.startingLevel = 3.0f};
};

}  // namespace game
