/*
 * Answers distance and facing questions from the offset between a position and a target. The YZero
 * tests flatten their inputs and then call the 3D test, so both share one boundary rule.
 */
#include "game/util/vector_helper.hpp"

#include <algorithm>
#include <cmath>

namespace game {

engine::Vector3 VectorHelper::YZero(engine::Vector3 v) {
    return {v.x, 0.0f, v.z};
}

bool VectorHelper::CheckFront(engine::Vector3 position, engine::Vector3 direction,
                              engine::Vector3 targetPosition) {
    // Only the sign counts, so `direction` need not have unit length; a target at the position
    // gives 0 and counts as ahead.
    return engine::Vector3::Dot(targetPosition - position, direction) >= 0.0f;
}

bool VectorHelper::CheckFrontYZero(engine::Vector3 position, engine::Vector3 direction,
                                   engine::Vector3 targetPosition) {
    return CheckFront(YZero(position), YZero(direction), YZero(targetPosition));
}

bool VectorHelper::CheckRadius(engine::Vector3 position, engine::Vector3 targetPosition, float radius) {
    return (targetPosition - position).SqrMagnitude() < radius * radius;
}

bool VectorHelper::CheckRadiusYZero(engine::Vector3 position, engine::Vector3 targetPosition, float radius) {
    return CheckRadius(YZero(position), YZero(targetPosition), radius);
}

bool VectorHelper::CheckFieldOfView(engine::Vector3 position, engine::Vector3 direction,
                                    engine::Vector3 targetPosition, float fov) {
    const engine::Vector3 toTarget = targetPosition - position;
    const float product = direction.Magnitude() * toTarget.Magnitude();
    float angle = 0.0f;
    if (product >= 1e-15f) {
        // Rounding can push the quotient just past 1, where acos gives NaN and the test below
        // would fail.
        const float cosine = std::clamp(engine::Vector3::Dot(direction, toTarget) / product, -1.0f, 1.0f);
        angle = std::acos(cosine) * 57.29578f;
    }
    // `fov` is measured from the axis to one side: 45 accepts a cone 90 degrees wide.
    return angle < fov;
}

}  // namespace game
