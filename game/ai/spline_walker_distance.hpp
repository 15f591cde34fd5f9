#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/spline/spline.hpp"
#include "game/ai/spline_walker.hpp"

namespace game {

/// Carries its object along a spline at a constant speed in metres per second, keeping its
/// place as a distance in metres from the spline's start. Otherwise as `SplineWalker`: waits
/// for the spline's tables on its first frame, places the object at `InitialDistance`, then
/// moves in the phase named by `UpdateIn`; positions and rotations are in world space.
class SplineWalkerDistance : public engine::Behaviour {
public:
    /// Route; nothing moves without one.
    engine::Ref<engine::Spline> Spline;
    /// What happens at the ends of the route.
    engine::Spline::Clamping Clamping = engine::Spline::Clamping::Clamp;
    /// Also turn the object to the spline's orientation.
    bool SetOrientation = true;
    /// Use the spline's table-based (approximated) moves and orientations.
    bool FastInterpolation = false;
    /// Starting distance from the spline's start, metres (0..length).
    float InitialDistance = 0.0f;
    /// Travel speed in m/s; made non-negative on the first frame (`Forward` sets the way).
    float Speed = 0.0f;
    /// Travel direction: true along the spline, false against it.
    bool Forward = true;
    /// When the object is moved.
    SplineWalker::UpdateMethod UpdateIn = SplineWalker::UpdateMethod::Update;

    /// Current distance from the spline's start, metres.
    [[nodiscard]] float Distance() const noexcept { return distance_; }
    /// Sets the current distance (taken by the next move).
    void SetDistance(float distance) noexcept { distance_ = distance; }
    /// +1 when `Forward`, -1 otherwise.
    [[nodiscard]] int Dir() const noexcept { return Forward ? 1 : -1; }
    /// Sets `Forward` to (dir >= 0).
    void SetDir(int dir) noexcept { Forward = dir >= 0; }

    /// Starts the first-frame sequence.
    void Start() override;
    /// Moves when `UpdateIn` is Update.
    void Update() override;
    /// Moves when `UpdateIn` is LateUpdate.
    void LateUpdate() override;
    /// Moves when `UpdateIn` is FixedUpdate.
    void FixedUpdate() override;

private:
    engine::Routine StartSequence();
    void Advance(float deltaTime);
    void PlaceAtStart();
    // World rotation of the spline at `tf`.
    [[nodiscard]] engine::Quaternion Facing(const engine::Spline& spline, float tf) const;

    float distance_ = 0.0f;
};

}  // namespace game
