#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class Car;
class SessionView;

/// Turns the needle of the engine-speed dial: the needle's Z angle follows the player car's
/// engine speed as a fraction of its maximum, from `fromAngle` (rest) to `toAngle` (full), both
/// shifted by `angleOffset`, easing there by spherical interpolation. Angles in degrees.
class Gauge : public engine::Behaviour {
public:
    /// The session whose player car drives the needle.
    engine::Ref<SessionView> gameplay;
    /// The needle; its local rotation is driven.
    engine::Ref<engine::Transform> arrow;
    /// Added to every needle angle, degrees.
    float angleOffset = -45.0f;
    /// Needle angle at rest, degrees (before the offset).
    float fromAngle = 210.0f;
    /// Needle angle at full engine speed, degrees (before the offset).
    float toAngle = -30.0f;
    /// Easing rate, per second (the interpolation factor is slerpSpeed × frame time).
    float slerpSpeed = 10.0f;

    void Start() override;
    void Update() override;

private:
    engine::Ref<Car> car_;
    engine::Vector3 eulerOffset;
    engine::Vector3 targetEulerAngles;
    float t = 0.0f;
    float a = 0.0f;
    engine::Quaternion r;
};

}  // namespace game
