#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

/// Emits short-lived camera-facing puffs (engine smoke, dust) from its object's position.
///
/// Particles leave along the object's local +Y inside a cone, accelerate by `acceleration`,
/// and blend their size and colour linearly from start to end over their lifetime. Simulated in
/// Update with scaled time; a private generator keeps the game's seeded random untouched.
class ParticleSystem final : public Behaviour {
public:
    /// Where particles live once emitted.
    enum class SimulationSpace { World, Local };

    /// One live particle.
    struct Particle {
        Vector3 position;     ///< World (or local for SimulationSpace::Local) metres.
        Vector3 velocity;     ///< Metres per second.
        float age = 0.0f;     ///< Seconds since emission.
        float lifetime = 1.0f;///< Seconds it lives, > 0.
    };

    /// Every enabled particle system on an active object.
    static const std::vector<ParticleSystem*>& All();

    /// Starts emitting.
    void Play() noexcept { playing_ = true; }
    /// Stops emitting; live particles finish their lives.
    void Stop() noexcept { playing_ = false; }
    /// Removes every live particle.
    void Clear() noexcept { particles_.clear(); }
    /// True while emitting.
    [[nodiscard]] bool isPlaying() const noexcept { return playing_; }
    /// Emits `count` particles now (bounded by maxParticles).
    void Emit(int count);
    /// Advances by `dt` seconds: ages, moves, removes expired particles and emits.
    void Simulate(float dt);
    /// Live particles.
    [[nodiscard]] const std::vector<Particle>& Particles() const noexcept { return particles_; }
    /// Number of live particles.
    [[nodiscard]] std::size_t particleCount() const noexcept { return particles_.size(); }
    /// Size in metres at normalised age t (0..1).
    [[nodiscard]] float SizeAt(float t) const;
    /// Colour at normalised age t (0..1).
    [[nodiscard]] Color ColorAt(float t) const;
    /// World position of a particle (converts local-space particles).
    [[nodiscard]] Vector3 WorldPosition(const Particle& particle) const;

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Particles per second while playing, ≥ 0.
    float emissionRate = 12.0f;
    /// Seconds each particle lives, > 0.
    float startLifetime = 1.5f;
    /// Metres per second at emission.
    float startSpeed = 1.2f;
    /// Cone half-angle in degrees around local +Y, 0..90.
    float coneAngle = 20.0f;
    /// Size over life: metres at birth.
    float startSize = 0.3f;
    /// Size over life: metres at death (linear in between).
    float endSize = 1.2f;
    /// Colour over life: at birth.
    Color startColor{0.45f, 0.45f, 0.45f, 0.6f};
    /// Colour over life: at death (alpha fades linearly to it).
    Color endColor{0.6f, 0.6f, 0.6f, 0.0f};
    /// World acceleration in m/s² (smoke rises gently).
    Vector3 acceleration{0.0f, 0.4f, 0.0f};
    /// Most live particles, ≥ 0.
    int maxParticles = 200;
    /// World: particles stay where emitted; Local: they move with the object.
    SimulationSpace simulationSpace = SimulationSpace::World;
    /// Emits from the first enabled frame.
    bool playOnAwake = true;

private:
    float NextFloat();

    std::vector<Particle> particles_;
    float emitCarry_ = 0.0f;
    bool playing_ = false;
    bool started_ = false;
    std::uint32_t rng_ = 0x9E3779B9u;
};

}  // namespace engine
