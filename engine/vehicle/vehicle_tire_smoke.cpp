/*
 * Drives one particle system per wheel from the smoke strengths in VehicleTireEffects. LateUpdate
 * rebuilds the systems when the wheel count changes, then sets each live one's rate and moves
 * those that emit to their tyre's contact point. The systems are children of the car and are
 * switched on and off through emissionRate alone, so puffs already released can fade out.
 */
#include "engine/vehicle/vehicle_tire_smoke.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/color.hpp"
#include "engine/math/mathf.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "engine/vehicle/vehicle_tire_effects.hpp"

#include <string>

namespace engine {

void VehicleTireSmoke::Awake() {
    controller_ = GetComponent<VehicleController>();
    effects_ = GetComponent<VehicleTireEffects>();
}

// Gives null for an index out of range as well as for a system that no longer exists.
ParticleSystem* VehicleTireSmoke::emitter(std::size_t wheel) const {
    return wheel < systems_.size() ? systems_[wheel].Get() : nullptr;
}

float VehicleTireSmoke::emissionRate(std::size_t wheel) const {
    const ParticleSystem* system = emitter(wheel);
    return system != nullptr ? system->emissionRate : 0.0f;
}

void VehicleTireSmoke::OnDestroy() {
    DestroyEmitters();
}

void VehicleTireSmoke::DestroyEmitters() {
    for (const Ref<ParticleSystem>& system : systems_) {
        if (ParticleSystem* live = system.Get()) {
            Object::Destroy(live->gameObject());
        }
    }
    systems_.clear();
}

// Destroys the old systems first, so a count of 0 simply leaves none.
void VehicleTireSmoke::MakeEmitters(std::size_t wheels) {
    DestroyEmitters();
    for (std::size_t i = 0; i < wheels; ++i) {
        GameObject* holder = GameObject::Create("TireSmoke " + std::to_string(i), transform());
        auto* system = holder->AddComponent<ParticleSystem>();
        // Silent until LateUpdate has placed it; otherwise smoke would rise from the car's origin.
        system->emissionRate = 0.0f;
        system->startLifetime = 1.8f;
        system->startSpeed = 0.8f;
        system->coneAngle = 35.0f;
        system->startSize = 0.4f;
        system->endSize = 2.2f;
        system->startColor = Color(0.82f, 0.82f, 0.82f, 0.5f);
        system->endColor = Color(0.9f, 0.9f, 0.9f, 0.0f);
        system->maxParticles = Mathf::Max(maxParticlesPerWheel, 0);
        // World space leaves released puffs behind while their holder moves with the car.
        system->simulationSpace = ParticleSystem::SimulationSpace::World;
        systems_.emplace_back(system);
    }
}

void VehicleTireSmoke::LateUpdate() {
    const VehicleController* controller = controller_.Get();
    const VehicleTireEffects* effects = effects_.Get();
    if (controller == nullptr || effects == nullptr) {
        return;
    }
    const std::vector<Wheel>& wheels = controller->wheels();
    const std::vector<VehicleTireEffects::Emitter>& emitters = effects->emitters();
    const std::size_t count = Mathf::Min(static_cast<int>(wheels.size()), static_cast<int>(emitters.size()));
    if (systems_.size() != count) {
        MakeEmitters(count);
    }
    for (std::size_t i = 0; i < count; ++i) {
        ParticleSystem* system = systems_[i].Get();
        // A system destroyed elsewhere is skipped and not replaced until the wheel count changes.
        if (system == nullptr) {
            continue;
        }
        const float smoke = emitters[i].smoke;
        const bool emitting = wheels[i].grounded && smoke > Mathf::Max(minSmoke, 0.0f);
        // Written even when not emitting, or the system would go on at its last rate. A strength
        // of 0.5 gives half of maxEmissionRate.
        system->emissionRate = emitting ? Mathf::Max(maxEmissionRate, 0.0f) * Mathf::Clamp01(smoke) : 0.0f;
        if (emitting) {
            // Lifted along the ground normal, so the offset also holds on slopes.
            system->transform()->SetPosition(wheels[i].contactPoint + wheels[i].contactNormal * heightOffset);
        }
    }
}

}  // namespace engine
