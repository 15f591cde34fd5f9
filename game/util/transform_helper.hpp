#pragma once

#include "engine/math/vector3.hpp"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

/// The VectorHelper tests taken from an object's transform: its world position and forward axis.
class TransformHelper {
public:
    /// True when the target lies ahead of the transform's forward axis (dot product >= 0).
    static bool CheckFront(const engine::Transform& transform, engine::Vector3 targetPosition);
    /// `CheckFront` in the ground plane.
    static bool CheckFrontYZero(const engine::Transform& transform, engine::Vector3 targetPosition);
    /// True when the target is strictly closer than `radius` metres to the transform's position.
    static bool CheckRadius(const engine::Transform& transform, engine::Vector3 targetPosition, float radius);
    /// `CheckRadius` in the ground plane.
    static bool CheckRadiusYZero(const engine::Transform& transform, engine::Vector3 targetPosition,
                                 float radius);
};

}  // namespace game
