#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

#include <cstddef>
#include <vector>

namespace engine {

class ParticleSystem;
class VehicleController;
class VehicleTireEffects;

/// Raises tyre smoke: one ParticleSystem per wheel, on a child object kept at the wheel's
/// contact point, whose emission rate follows the wheel's VehicleTireEffects smoke strength
/// (so surfaces without smoke never raise any). Puffs live in world space and drift off where
/// they were emitted. The emitters are made on the first frame with wheels.
class VehicleTireSmoke : public Behaviour {
public:
    /// Emission at full smoke strength, particles per second (>= 0).
    float maxEmissionRate = 40.0f;
    /// Smoke strength below which a wheel emits nothing, 0..1.
    float minSmoke = 0.05f;
    /// Emitter height above the contact point, metres.
    float heightOffset = 0.15f;
    /// Most live puffs per wheel (>= 0).
    int maxParticlesPerWheel = 120;

    /// The smoke emitter of wheel `wheel`, or nullptr outside the wheel range.
    [[nodiscard]] ParticleSystem* emitter(std::size_t wheel) const;
    /// Current emission rate of wheel `wheel`, particles per second (0 outside the range).
    [[nodiscard]] float emissionRate(std::size_t wheel) const;
    /// Number of wheels with an emitter.
    [[nodiscard]] std::size_t emitterCount() const noexcept { return systems_.size(); }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void MakeEmitters(std::size_t wheels);
    void DestroyEmitters();

    Ref<VehicleController> controller_;
    Ref<VehicleTireEffects> effects_;
    std::vector<Ref<ParticleSystem>> systems_;
};

}  // namespace engine
