#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/spline/spline.hpp"

namespace game {

/// Carries its object along a spline at a constant speed, keeping its place as a normalized
/// position TF (0..1). Positions and rotations taken from the spline are converted to world
/// space, so the object need not be a child of the spline.
///
/// The first frame waits (frame by frame) for the spline's tables and then places the object
/// at `InitialF`; from then on the object moves in the one frame-loop phase named by
/// `UpdateIn`. Moves raise the spline's `onControlPointReached` for every point passed.
class SplineWalker : public engine::Behaviour {
public:
    /// Frame-loop phase in which the object is moved.
    enum class UpdateMethod { Update = 0, LateUpdate = 1, FixedUpdate = 2 };

    /// Route; nothing moves without one.
    engine::Ref<engine::Spline> Spline;
    /// What happens at the ends of the route.
    engine::Spline::Clamping Clamping = engine::Spline::Clamping::Clamp;
    /// Also turn the object to the spline's orientation.
    bool SetOrientation = true;
    /// Use the spline's table-based (approximated) moves and orientations.
    bool FastInterpolation = false;
    /// `Speed` is in metres per second instead of TF per second.
    bool MoveByWorldUnits = false;
    /// Starting normalized position, 0..1.
    float InitialF = 0.0f;
    /// Travel speed in TF/s or m/s; made non-negative on the first frame (`Forward` sets the way).
    float Speed = 0.0f;
    /// Travel direction: true along the spline, false against it.
    bool Forward = true;
    /// When the object is moved.
    UpdateMethod UpdateIn = UpdateMethod::Update;

    /// Current normalized position, 0..1.
    [[nodiscard]] float TF() const noexcept { return tf_; }
    /// Sets the current normalized position (taken by the next move).
    void SetTF(float tf) noexcept { tf_ = tf; }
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

    float tf_ = 0.0f;
};

}  // namespace game
