#pragma once

#include "engine/physics/collider.hpp"

namespace engine {

/// A box collider: full edge lengths `size` (metres, local frame) around `center`.
class BoxCollider final : public Collider {
public:
    /// Full edge lengths in metres (default 1, 1, 1; components below 1e-4 are raised to it).
    [[nodiscard]] Vector3 size() const noexcept { return size_; }
    /// Sets the edge lengths.
    void SetSize(Vector3 size);

protected:
    [[nodiscard]] Bounds LocalShapeBounds() const override;

private:
    Vector3 size_ = Vector3::one;
};

}  // namespace engine
