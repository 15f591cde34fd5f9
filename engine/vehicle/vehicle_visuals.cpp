/*
 * Copies the simulated wheel state onto the models in LateUpdate, reading the controller that
 * Awake looked up.
 */
#include "engine/vehicle/vehicle_visuals.hpp"

#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/vehicle/vehicle_controller.hpp"

namespace engine {

void VehicleVisuals::Awake() {
    controller_ = GetComponent<VehicleController>();
}

void VehicleVisuals::LateUpdate() {
    const VehicleController* controller = controller_.Get();
    if (controller == nullptr) {
        return;
    }
    const std::vector<Wheel>& wheels = controller->wheels();
    const std::size_t count = wheelModels.size() < wheels.size() ? wheelModels.size() : wheels.size();
    for (std::size_t i = 0; i < count; ++i) {
        Transform* model = wheelModels[i].Get();
        if (model == nullptr) {
            continue;
        }
        const Wheel& wheel = wheels[i];
        // The wheel hangs by the travel it has left: with suspensionDistance 0.2 and compression
        // 0.05 the model sits 0.15 m below the attachment point.
        const float drop = wheel.suspensionDistance - wheel.compression;
        model->SetLocalPosition(wheel.position + Vector3::down * drop);
        // Spin is applied first, about the wheel's own axle, and steer then turns the result;
        // swapped, a steered wheel would wobble.
        model->SetLocalRotation(Quaternion::Euler(0.0f, wheel.steerAngle, 0.0f) *
                                Quaternion::Euler(wheel.rotationAngle, 0.0f, 0.0f));
    }
    if (Transform* wheel = steeringWheel.Get()) {
        wheel->SetLocalRotation(
            Quaternion::Euler(0.0f, 0.0f, -controller->steerAngle() * steeringWheelRatio));
    }
}

}  // namespace engine
