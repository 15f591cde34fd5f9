#pragma once

#include <memory>

#include "engine/core/runtime_system.hpp"

namespace engine {

class PhysicsWorld;

/// The runtime system that owns the Bullet world and runs it once per fixed step.
///
/// PhysicsStep(dt): syncs colliders and bodies added, changed or moved by code into Bullet,
/// applies queued forces, advances the simulation in `substeps` equal internal steps of dt /
/// substeps (4 by default: 200 Hz for the game's 0.02 s step, which the wheel model needs),
/// writes the new poses back to the Transforms, then scans Bullet's contact manifolds,
/// compares the touching pairs with the previous step's and raises enter/stay/exit collision
/// and trigger callbacks (stay once per fixed step).
///
/// Interpolation: bodies with RigidbodyInterpolation::Interpolate have their Transform set to
/// a pose blended between the last two fixed steps for the current frame time. That happens in
/// PollInput (frames with no fixed step) and right after every PhysicsStep, so Update,
/// LateUpdate (cameras) and rendering all see the smoothed pose; the simulation keeps the true
/// pose (Rigidbody::position()), and a Transform moved by game code still teleports the body.
/// Filtering: a compound body pairs by its own object's layer and takes friction and
/// bounciness from its first collider; triggers carried by a body are synced to its pose at
/// the start of each step. Reparenting a collider under another body is picked up when the
/// collider or body is next re-enabled or changed. One system at a time; main thread only.
class PhysicsSystem final : public RuntimeSystem {
public:
    /// A new, empty physics world that becomes Current(); colliders already enabled join it.
    PhysicsSystem();
    /// Removes every Bullet object; components stay and re-join a later system.
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    /// The system alive now, or nullptr.
    [[nodiscard]] static PhysicsSystem* Current() noexcept { return current_; }

    /// Writes interpolated poses for the new frame time.
    void PollInput() override;
    /// Advances the world by dt seconds (see the class comment); dt <= 0 or non-finite is ignored.
    void PhysicsStep(float dt) override;

    /// Internal substeps per fixed step (1..16, default 4).
    [[nodiscard]] int substeps() const noexcept { return substeps_; }
    /// Sets the internal substeps (clamped to 1..16).
    void SetSubsteps(int substeps);
    /// Number of collision objects in the Bullet world (bodies, static colliders, triggers).
    [[nodiscard]] int ObjectCount() const;
    /// The world implementation (for the physics library itself).
    [[nodiscard]] PhysicsWorld& world() noexcept { return *world_; }

private:
    static inline PhysicsSystem* current_ = nullptr;

    std::unique_ptr<PhysicsWorld> world_;
    int substeps_ = 4;
    // Scaled time of the current frame, read in PollInput (fixed steps report their own time).
    float frameTime_ = 0.0f;
};

}  // namespace engine
