#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

/// How cameras frame this car: the point they look at, the follow distance and height, and
/// the driver's eye point for the in-car view. Read by the vehicle camera controller.
class VehicleViewConfig : public Behaviour {
public:
    /// Framing of a car without a view configuration: the defaults of the fields below.
    static constexpr Vector3 kDefaultLookAtPoint{0.0f, 0.6f, 0.0f};
    /// See kDefaultLookAtPoint.
    static constexpr Vector3 kDefaultDriverView{-0.35f, 0.75f, 0.1f};
    /// See kDefaultLookAtPoint.
    static constexpr float kDefaultViewDistance = 6.0f;
    /// See kDefaultLookAtPoint.
    static constexpr float kDefaultViewHeight = 1.6f;

    /// Point cameras aim at, in the car's local frame (metres).
    Vector3 lookAtPoint = kDefaultLookAtPoint;
    /// Driver's eye point for the attached (in-car) view, local metres.
    Vector3 driverView = kDefaultDriverView;
    /// Follow camera distance behind the look-at point, metres (> 0).
    float viewDistance = kDefaultViewDistance;
    /// Follow camera height above the look-at point, metres.
    float viewHeight = kDefaultViewHeight;

    /// The look-at point in world space.
    [[nodiscard]] Vector3 WorldLookAtPoint() const;
    /// The driver's eye point in world space.
    [[nodiscard]] Vector3 WorldDriverView() const;
};

}  // namespace engine
