#pragma once

#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"

#include <string>

namespace engine {

class Collider;

/// One ray-cast wheel of a VehicleController: its setup (attachment, size, suspension, which
/// controls act on it) and the state the controller writes every fixed step.
///
/// The suspension ray starts at `position` (the attachment point, vehicle-local metres) and
/// runs along the vehicle's -up for `suspensionDistance + radius`. At full extension the wheel
/// centre hangs `suspensionDistance` below the attachment point.
struct Wheel {
    /// Display name ("FrontLeft"...), for logs and visuals.
    std::string name;
    /// Attachment point in the vehicle's local frame, metres.
    Vector3 position;
    /// Tyre radius, metres (> 0).
    float radius = 0.33f;
    /// Suspension spring rate, N/m (> 0).
    float spring = 35000.0f;
    /// Suspension damper rate, N·s/m (>= 0).
    float damper = 3500.0f;
    /// Suspension travel from full extension to the bump stop, metres (> 0).
    float suspensionDistance = 0.2f;
    /// Turned by the steering.
    bool steer = false;
    /// Driven by the engine.
    bool drive = false;
    /// Takes part in the foot brake.
    bool brake = true;
    /// Takes part in the handbrake (normally the rear wheels).
    bool handbrake = false;

    /// True when the suspension ray found ground this step.
    bool grounded = false;
    /// World contact point (valid while grounded), metres.
    Vector3 contactPoint;
    /// World ground normal at the contact (valid while grounded), unit length.
    Vector3 contactNormal;
    /// The ground collider under the wheel (empty in the air or once that collider is gone).
    Ref<Collider> groundCollider;
    /// Suspension compression, metres: 0 = fully extended .. suspensionDistance = bump stop.
    float compression = 0.0f;
    /// Normal load carried by the tyre this step, newtons (>= 0).
    float load = 0.0f;
    /// Wheel spin rate, rad/s (positive rolls forwards).
    float angularVelocity = 0.0f;
    /// Accumulated spin angle for visuals, degrees in [0, 360).
    float rotationAngle = 0.0f;
    /// Current steer angle of this wheel, degrees (positive right).
    float steerAngle = 0.0f;
    /// Contact slip velocities, m/s: x = sideways (positive right), y = forward (tread speed
    /// minus ground speed: positive while spinning, negative while locked or dragging).
    Vector2 slip;
    /// True when the tyre force hit the friction limit this step (sliding, spinning or locked).
    bool sliding = false;
    /// True while the wheel is locked by the brakes.
    bool locked = false;
};

}  // namespace engine
