#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

#include <vector>

namespace engine {

class Transform;
class VehicleController;

/// Moves the car's wheel models and steering wheel to follow the simulation: every frame each
/// wheel model (a child of the car) is placed at its suspension position, turned by its steer
/// angle and spun by its rotation angle. Empty entries are skipped.
class VehicleVisuals : public Behaviour {
public:
    /// Wheel model per controller wheel, in the same order.
    std::vector<Ref<Transform>> wheelModels;
    /// Steering wheel model, turned about its local z; may be empty.
    Ref<Transform> steeringWheel;
    /// Steering wheel turns per degree of wheel steer (e.g. 15 for a 15:1 rack).
    float steeringWheelRatio = 12.0f;

    void Awake() override;
    void LateUpdate() override;

private:
    Ref<VehicleController> controller_;
};

}  // namespace engine
