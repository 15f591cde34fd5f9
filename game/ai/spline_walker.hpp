#pragma once

#include "game/ai/spline_walker_base.hpp"

namespace game {

/// Carries its object along a spline at a constant speed, keeping its place as a normalized
/// position TF (0..1). Positions and rotations taken from the spline are converted to world
/// space, so the object need not be a child of the spline.
///
/// The first frame waits (frame by frame) for the spline's tables and then places the object
/// at `InitialF`; from then on the object moves in the one frame-loop phase named by
/// `UpdateIn`. Moves raise the spline's `onControlPointReached` for every point passed.
class SplineWalker : public SplineWalkerBase {
public:
    /// `Speed` is in metres per second instead of TF per second.
    bool MoveByWorldUnits = false;
    /// Starting normalized position, 0..1.
    float InitialF = 0.0f;

    /// Current normalized position, 0..1.
    [[nodiscard]] float TF() const noexcept { return tf_; }
    /// Sets the current normalized position (taken by the next move).
    void SetTF(float tf) noexcept { tf_ = tf; }

protected:
    void ResetPlace() override { tf_ = InitialF; }
    [[nodiscard]] float StartTF(const engine::Spline&) const override { return InitialF; }
    engine::Vector3 MovePlace(engine::Spline& spline, int& dir, float amount, float& tf) override;

private:
    float tf_ = 0.0f;
};

}  // namespace game
