#pragma once

#include "engine/physics/collider.hpp"

namespace engine {

/// A sphere collider of `radius` metres around `center`; the largest scale axis scales it.
class SphereCollider final : public Collider {
public:
    /// Radius in metres (default 0.5; values below 1e-4 are raised to it).
    [[nodiscard]] float radius() const noexcept { return radius_; }
    /// Sets the radius.
    void SetRadius(float radius);

protected:
    [[nodiscard]] Bounds LocalShapeBounds() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
