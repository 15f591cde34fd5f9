/*
 * Passes a transform's position, and for the facing tests its forward axis, to the VectorHelper
 * test of the same name and returns the answer unchanged, so every boundary rule is decided there.
 */
#include "game/util/transform_helper.hpp"

#include "engine/core/transform.hpp"
#include "game/util/vector_helper.hpp"

namespace game {

bool TransformHelper::CheckFront(const engine::Transform& transform, engine::Vector3 targetPosition) {
    return VectorHelper::CheckFront(transform.Position(), transform.Forward(), targetPosition);
}

bool TransformHelper::CheckFrontYZero(const engine::Transform& transform, engine::Vector3 targetPosition) {
    return VectorHelper::CheckFrontYZero(transform.Position(), transform.Forward(), targetPosition);
}

// Only the position is used, so turning the object cannot change the result of either radius test.
bool TransformHelper::CheckRadius(const engine::Transform& transform, engine::Vector3 targetPosition,
                                  float radius) {
    return VectorHelper::CheckRadius(transform.Position(), targetPosition, radius);
}

bool TransformHelper::CheckRadiusYZero(const engine::Transform& transform, engine::Vector3 targetPosition,
                                       float radius) {
    return VectorHelper::CheckRadiusYZero(transform.Position(), targetPosition, radius);
}

}  // namespace game
