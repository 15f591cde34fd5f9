#pragma once

#include <array>

#include "engine/math/bounds.hpp"
#include "engine/math/matrix4x4.hpp"
#include "engine/math/plane.hpp"

namespace engine {

/// The six planes bounding a view volume, normals pointing inwards.
struct Frustum {
    /// Left, right, bottom, top, near, far.
    std::array<Plane, 6> planes;

    /// The volume of a view-projection matrix (GL clip space, depth -w..w).
    static Frustum FromMatrix(const Matrix4x4& viewProjection);
    /// True when the box is at least partly inside (conservative: may keep boxes just outside a corner).
    [[nodiscard]] bool Intersects(const Bounds& box) const;
    /// True when the point is inside or on the boundary.
    [[nodiscard]] bool Contains(Vector3 point) const;
};

/// The world-axis box around `local` transformed by an affine matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& matrix);

}  // namespace engine
