#pragma once

#include "engine/math/vector3.hpp"

namespace game {

/// Distance and facing tests of a position against a target, in full 3D or in the ground
/// plane (Y left out). Metres and degrees; all tests are pure.
class VectorHelper {
public:
    /// (v.x, 0, v.z).
    static engine::Vector3 YZero(engine::Vector3 v);
    /// True when the target lies in the half-space ahead of `direction` (dot product >= 0).
    static bool CheckFront(engine::Vector3 position, engine::Vector3 direction,
                           engine::Vector3 targetPosition);
    /// `CheckFront` with the Y terms left out.
    static bool CheckFrontYZero(engine::Vector3 position, engine::Vector3 direction,
                                engine::Vector3 targetPosition);
    /// True when the target is strictly closer than `radius` metres (exactly at the radius is outside).
    static bool CheckRadius(engine::Vector3 position, engine::Vector3 targetPosition, float radius);
    /// `CheckRadius` in the ground plane.
    static bool CheckRadiusYZero(engine::Vector3 position, engine::Vector3 targetPosition, float radius);
    /// True when the angle between `direction` and the way to the target is below `fov` degrees;
    /// a degenerate direction or a target at the position counts as angle 0.
    static bool CheckFieldOfView(engine::Vector3 position, engine::Vector3 direction,
                                 engine::Vector3 targetPosition, float fov);
};

}  // namespace game
