#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"

#include <string>

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

/// Orbits a camera around a fixed point with the touch pad's two axes: horizontal turns about
/// the world up direction, vertical pitches, and the pitch stays strictly between
/// `pitchMinAngle` and `pitchMaxAngle`. The orbit centre is the target's position on the first
/// frame; a moving target is not followed.
class TouchPadRotateCamera : public engine::Behaviour {
public:
    /// Message logged when no camera can be found on the first frame.
    static constexpr const char* kNoCameraMessage = "attachedCamera == null";
    /// Message logged when no target is set on the first frame.
    static constexpr const char* kNoTargetMessage = "target == null";

    /// Camera moved; empty = the main camera, then the first enabled camera.
    engine::Ref<engine::Camera> attachedCamera;
    /// The orbit centre's object.
    engine::Ref<engine::Transform> target;
    /// Degrees of turn per unit of axis per frame.
    float rotationSpeed = 0.35f;
    /// Pitch range of the view direction, degrees (exclusive bounds, 0..360).
    float pitchMinAngle = 10.0f;
    /// See pitchMinAngle.
    float pitchMaxAngle = 50.0f;
    /// Axis names of the touch controls package.
    std::string horizontalAxisName = "Horizontal";
    /// See horizontalAxisName.
    std::string verticalAxisName = "Vertical";
    /// Smoothing time of the look values, seconds.
    float smoothTime = 0.15f;

    /// Smoothed look values: x horizontal, y vertical (degrees per frame).
    engine::Vector2 currLook;
    /// Smoothing velocities of currLook.
    engine::Vector2 currLookVel;
    /// Frame number of the last orbit step; -1 before the first.
    int lastLookFrame = -1;

    /// True once the first frame found a camera and a target.
    [[nodiscard]] bool ready() const noexcept { return ready_; }

    void Start() override;
    void LateUpdate() override;

private:
    void Orbit(float yaw, float pitch);

    engine::Ref<engine::Transform> cameraTransform_;
    engine::Vector3 targetPosition_;
    float distance_ = 0.0f;
    bool ready_ = false;
};

}  // namespace game
