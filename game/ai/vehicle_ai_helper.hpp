#pragma once

#include "engine/math/vector3.hpp"

namespace engine {
class Spline;
class Transform;
}  // namespace engine

namespace game {

class Car;

/// Aiming and spline-direction chores shared by the drivers that chase a car and then follow
/// a spline (the thief and the network test driver). Distances are metres, angles degrees.
class VehicleAIHelper {
public:
    /// Look-ahead of the prediction when the target runs at its top speed, metres.
    static constexpr float kPredictionDistance = 50.0f;

    /// Where to aim at `target`: its position moved along its steered heading (its forward
    /// axis turned by its current steer angle) by |speed| x 50 m / top speed, ahead when it
    /// runs forwards and behind when it stands or reverses. Without a `targetCar` (or one
    /// without a controller or top speed) the target's position itself.
    static engine::Vector3 PredictAhead(const engine::Transform& target, const Car* targetCar);

    /// True when travelling `direction` (+1 along, -1 against) at `tf` on `spline` points
    /// more than 90 degrees away from `forward`; `direction` is then reversed. A missing
    /// spline or a (near) zero tangent or forward axis changes nothing.
    static bool ChangeDirection(const engine::Spline* spline, float tf, int& direction,
                                engine::Vector3 forward);
};

}  // namespace game
