#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AnimationCurve;
}  // namespace engine

namespace game {
class VehicleAI;
}  // namespace game

namespace content {

/// How the AI drivers of one car take the city: the values of `game::VehicleAI` that a car
/// template sets, read from the "ai" blocks of content/data/cars.json (one per class under the
/// top-level "ai" object, optionally refined by an "ai" object in a car's row). A value left
/// out keeps the VehicleAI construction default.
struct CarAiTuning {
    /// Keys (normalised turn angle 0..1, share of top speed 0..1) of `speedAngleCurve`, times
    /// strictly rising; the curve runs straight between them. Empty keeps the default line.
    std::vector<std::array<float, 2>> speedAngleCurve;
    /// Look-ahead distance added at top speed, metres (>= 0).
    std::optional<float> maxBrakeDistance;
    /// Distance ahead of the car at which the agent is held at top speed, metres (>= 0).
    std::optional<float> agentMaxOffset;
    /// Lowest target speed a turn imposes, m/s (>= 0).
    std::optional<float> minCurveSpeed;
    /// Overspeed coasted off without braking, m/s (>= 0).
    std::optional<float> speedFreeGas;
    /// Growth of the brake input per second while a tyre slips (>= 0).
    std::optional<float> brakingSpeedAccum;
    /// Sideways tyre slip (m/s, > 0) above which the car brakes.
    std::optional<float> brakingTireSleepThreshold;
    /// Whether the role drivers copy their handling into the controller at start, so that the
    /// modes' opponent levels (tyre friction, force-curve shape) reach the car.
    std::optional<bool> overrideControllerSetup;
    /// Speed cap of a patrolling police car, m/s (> 0).
    std::optional<float> patrolMaxSpeed;
    /// Length of the escape path a thief lays along its spline, metres (> 0). A bend shows in
    /// the speed rule once it lies within three of the path's five legs, so this sets how far
    /// ahead an escaping thief starts braking for it.
    std::optional<float> patrolCircuitPathDistance;

    /// Reads an "ai" block. A block that is not an object, or holds a value of the wrong type
    /// or out of range, is rejected whole: std::nullopt, with the reason in `error`.
    static std::optional<CarAiTuning> FromJson(const nlohmann::json& block, std::string& error);
    /// The values set in `refinement` replace these.
    void Merge(const CarAiTuning& refinement);
    /// The curve of `speedAngleCurve` (needs two keys or more).
    [[nodiscard]] engine::AnimationCurve Curve() const;
    /// Writes the set values into `ai`. A role driver (police, thief, race) also gets
    /// `overrideControllerSetup` with the controller's own handling values (tyre friction,
    /// anti-roll, force-curve shape, driving aids), so that the copy at start changes nothing
    /// until a mode sets an opponent level; other drivers never override the controller.
    void ApplyTo(game::VehicleAI& ai, bool roleDriver) const;
};

}  // namespace content
