/*
 * Every Update converts each wheel's slip into a 0..1 strength, lets the ground material decide
 * whether it counts as skid marks, smoke or both, and stores the result under the wheel's index
 * for the visuals to read.
 */
#include "engine/vehicle/vehicle_tire_effects.hpp"

#include "engine/math/mathf.hpp"
#include "engine/physics/collider.hpp"
#include "engine/vehicle/vehicle_controller.hpp"

namespace engine {

void VehicleTireEffects::Awake() {
    controller_ = GetComponent<VehicleController>();
}

void VehicleTireEffects::Update() {
    const VehicleController* controller = controller_.Get();
    if (controller == nullptr) {
        emitters_.clear();
        return;
    }
    const std::vector<Wheel>& wheels = controller->wheels();
    emitters_.resize(wheels.size());
    const GroundMaterialManager* surfaces = controller->groundMaterialManager.Get();
    // The floor keeps the division below valid when fullSlip is not above minSlip.
    const float span = Mathf::Max(fullSlip - minSlip, 1e-3f);
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const Wheel& wheel = wheels[i];
        Emitter& emitter = emitters_[i];
        if (surfaces == nullptr || !wheel.grounded) {
            // A full reset, so no strength or surface name lingers from the last grounded frame.
            emitter = Emitter{};
            continue;
        }
        const GroundMaterial& surface = surfaces->GetGroundMaterial(wheel.groundCollider.Get());
        // With the defaults, a slip of 3.75 m/s gives (3.75 - 1.5) / 4.5 = 0.5.
        const float strength = Mathf::Clamp01((wheel.slip.Magnitude() - minSlip) / span);
        emitter.surface = surface.name;
        emitter.skid = surface.skidMarks ? strength : 0.0f;
        emitter.smoke = surface.smoke ? strength : 0.0f;
    }
}

}  // namespace engine
