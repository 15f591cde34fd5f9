#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/spline/spline.hpp"

namespace game {

/// What both spline walkers share: the route and its settings, the first-frame wait for the
/// spline's tables and placement at the start, the move in one frame-loop phase, and the
/// world-space facing. Subclasses keep their own notion of place (TF or metres) and move it.
class SplineWalkerBase : public engine::Behaviour {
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
    /// Travel speed (units of the subclass); made non-negative on the first frame (`Forward` sets the way).
    float Speed = 0.0f;
    /// Travel direction: true along the spline, false against it.
    bool Forward = true;
    /// When the object is moved.
    UpdateMethod UpdateIn = UpdateMethod::Update;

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

protected:
    /// Puts the current place back to the configured start (first frame).
    virtual void ResetPlace() = 0;
    /// TF of the configured start on `spline`.
    [[nodiscard]] virtual float StartTF(const engine::Spline& spline) const = 0;
    /// Moves the current place by `amount` (Speed × seconds); returns the local point and sets
    /// `tf` to the new place's TF. `dir` is updated as the spline's moves do.
    virtual engine::Vector3 MovePlace(engine::Spline& spline, int& dir, float amount, float& tf) = 0;

private:
    engine::Routine StartSequence();
    void Advance(float deltaTime);
    void PlaceAtStart();
    // World rotation of the spline at `tf`.
    [[nodiscard]] engine::Quaternion Facing(const engine::Spline& spline, float tf) const;
};

}  // namespace game
