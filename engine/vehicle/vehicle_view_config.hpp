#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

/// How cameras frame this car: the point they look at, the follow distance and height, and
/// the driver's eye point for the in-car view. Read by the vehicle camera controller.
class VehicleViewConfig : public Behaviour {
public:
    /// Point cameras aim at, in the car's local frame (metres).
    Vector3 lookAtPoint{0.0f, 0.6f, 0.0f};
    /// Driver's eye point for the attached (in-car) view, local metres.
    Vector3 driverView{-0.35f, 0.75f, 0.1f};
    /// Follow camera distance behind the look-at point, metres (> 0).
    float viewDistance = 6.0f;
    /// Follow camera height above the look-at point, metres.
    float viewHeight = 1.6f;

    /// The look-at point in world space.
    [[nodiscard]] Vector3 WorldLookAtPoint() const;
    /// The driver's eye point in world space.
    [[nodiscard]] Vector3 WorldDriverView() const;
};

}  // namespace engine
