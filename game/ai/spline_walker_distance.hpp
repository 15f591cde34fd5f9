#pragma once

#include "game/ai/spline_walker_base.hpp"

namespace game {

/// Carries its object along a spline at a constant speed in metres per second, keeping its
/// place as a distance in metres from the spline's start. Otherwise as `SplineWalker`: waits
/// for the spline's tables on its first frame, places the object at `InitialDistance`, then
/// moves in the phase named by `UpdateIn`; positions and rotations are in world space.
class SplineWalkerDistance : public SplineWalkerBase {
public:
    /// Starting distance from the spline's start, metres (0..length).
    float InitialDistance = 0.0f;

    /// Current distance from the spline's start, metres.
    [[nodiscard]] float Distance() const noexcept { return distance_; }
    /// Sets the current distance (taken by the next move).
    void SetDistance(float distance) noexcept { distance_ = distance; }

protected:
    void ResetPlace() override { distance_ = InitialDistance; }
    [[nodiscard]] float StartTF(const engine::Spline& spline) const override {
        return spline.DistanceToTF(InitialDistance);
    }
    engine::Vector3 MovePlace(engine::Spline& spline, int& dir, float amount, float& tf) override;

private:
    float distance_ = 0.0f;
};

}  // namespace game
