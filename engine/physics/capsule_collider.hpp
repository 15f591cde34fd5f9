#pragma once

#include "engine/physics/collider.hpp"

namespace engine {

/// A capsule collider: total `height` (metres, caps included) along local axis `direction`
/// (0 = X, 1 = Y, 2 = Z) and `radius` metres, around `center`.
class CapsuleCollider final : public Collider {
public:
    /// Radius in metres (default 0.5, at least 1e-4).
    [[nodiscard]] float radius() const noexcept { return radius_; }
    /// Sets the radius.
    void SetRadius(float radius);
    /// Total height in metres including both caps (default 2; never below 2 · radius).
    [[nodiscard]] float height() const noexcept { return height_; }
    /// Sets the total height.
    void SetHeight(float height);
    /// Axis of the capsule: 0 = X, 1 = Y (default), 2 = Z.
    [[nodiscard]] int direction() const noexcept { return direction_; }
    /// Sets the axis; values outside 0..2 are refused with a warning.
    void SetDirection(int direction);

protected:
    [[nodiscard]] Bounds LocalShapeBounds() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
