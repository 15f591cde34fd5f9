/*
 * Aims a pursuing driver at a moving car and keeps its direction of travel along a spline in
 * agreement with where it faces. Both functions are stateless: the prediction reads the target's
 * current speed and steering, while the direction check writes only to the caller's `direction`,
 * so the caller keeps that value between calls.
 */
#include "game/ai/vehicle_ai_helper.hpp"

#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/spline/spline.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/vehicle/car.hpp"

#include <cmath>

namespace game {

namespace {

// Below this product of the two vector lengths the direction check has no direction to compare.
constexpr double kDegenerateLengthProduct = 1e-15;
constexpr float kReverseAngle = 90.0f;

}  // namespace

engine::Vector3 VehicleAIHelper::PredictAhead(const engine::Transform& target, const Car* targetCar) {
    const engine::Vector3 position = target.Position();
    const engine::VehicleController* vehicle = targetCar != nullptr ? targetCar->controller.Get() : nullptr;
    // A top speed of zero would divide by zero below, so such a target is aimed at directly.
    if (vehicle == nullptr || vehicle->maxSpeedForward() <= 0.0f) {
        return position;
    }
    const float speed = vehicle->speed();
    const engine::Vector3 heading =
        engine::Quaternion::AngleAxis(vehicle->steerAngle(), engine::Vector3::up) * target.Forward();
    // At 20 m/s with a top speed of 40 m/s the aim point lies 20 x 50 / 40 = 25 m away.
    const float distance = std::fabs(speed) * kPredictionDistance / vehicle->maxSpeedForward();
    return speed > 0.0f ? position + heading * distance : position - heading * distance;
}

bool VehicleAIHelper::ChangeDirection(const engine::Spline* spline, float tf, int& direction,
                                      engine::Vector3 forward) {
    if (spline == nullptr) {
        return false;
    }
    const engine::Vector3 along = spline->GetTangentWorld(tf) * static_cast<float>(direction);
    const double lengths = static_cast<double>(along.Magnitude()) * static_cast<double>(forward.Magnitude());
    if (lengths < kDegenerateLengthProduct) {
        return false;
    }
    // Exactly 90 degrees keeps the direction; a flip needs more.
    if (engine::Vector3::Angle(along, forward) <= kReverseAngle) {
        return false;
    }
    direction = -direction;
    return true;
}

}  // namespace game
