/*
 * Keeps a pool of short-lived particles, stepped by Simulate and filled by Emit. Update feeds
 * Simulate the frame's delta time while the registry lists the enabled systems for the render
 * queue. Positions and velocities are stored in the space chosen by simulationSpace, and
 * WorldPosition converts them when read.
 */
#include "engine/render/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/component_registry.hpp"

namespace engine {
namespace {

ComponentRegistry<ParticleSystem>& Systems() {
    static ComponentRegistry<ParticleSystem> registry;
    return registry;
}

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Systems().Items(); }

// The shift drops 8 of 32 bits, and a float holds the remaining 24 exactly, so the result lies in
// [0, 1) and never rounds up to 1. The state must stay non-zero, since zero would only produce
// zeros.
float ParticleSystem::NextFloat() {
    // xorshift32: cheap, private, deterministic per system.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count) {
    const Transform* t = transform();
    const float cone = std::clamp(coneAngle, 0.0f, 90.0f) * kDegToRad;
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        const float azimuth = NextFloat() * 2.0f * 3.14159265358979f;
        // Picking the cosine evenly, not the angle, spreads directions evenly over the cone's cap;
        // an even angle would crowd them around the axis.
        const float tilt = std::acos(1.0f - NextFloat() * (1.0f - std::cos(cone)));
        const Vector3 local{std::sin(tilt) * std::cos(azimuth), std::cos(tilt), std::sin(tilt) * std::sin(azimuth)};
        Particle p;
        p.lifetime = std::max(1e-3f, startLifetime);
        if (simulationSpace == SimulationSpace::World) {
            p.position = t->Position();
            p.velocity = t->TransformDirection(local) * startSpeed;
        } else {
            p.velocity = local * startSpeed;
        }
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) {
        return;
    }
    // Acceleration is given in world axes, so local particles need it turned into the object's
    // axes to match their velocity.
    const Vector3 accel = simulationSpace == SimulationSpace::World
                              ? acceleration
                              : transform()->InverseTransformDirection(acceleration);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += accel * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, so their slots under maxParticles are free for this
    // step's new ones.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (playing_) {
        // The fraction is carried between steps so low rates still emit: at 12 per second and
        // steps of 0.05 s, the carry reaches 0.6 and emits none, then 1.2 and emits one, keeping
        // 0.2.
        emitCarry_ += std::max(0.0f, emissionRate) * dt;
        const int whole = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(whole);
        Emit(whole);
    }
}

float ParticleSystem::SizeAt(float t) const {
    const float c = std::clamp(t, 0.0f, 1.0f);
    return startSize + (endSize - startSize) * c;
}

Color ParticleSystem::ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    return simulationSpace == SimulationSpace::World ? particle.position : transform()->TransformPoint(particle.position);
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

void ParticleSystem::OnEnable() {
    Systems().Add(this);
    // playOnAwake counts on the first enable only; later enables keep the state left by Play or
    // Stop.
    if (!started_) {
        started_ = true;
        playing_ = playOnAwake;
    }
}

void ParticleSystem::OnDisable() { Systems().Remove(this); }

}  // namespace engine
