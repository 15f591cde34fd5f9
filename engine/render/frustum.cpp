/*
 * Turns a matrix into six inward-facing planes and tests boxes and points by their signed distance
 * to each. MakePlane scales every plane to unit normal length, so those distances are in the units
 * of the tested points.
 */
#include "engine/render/frustum.hpp"

#include <cmath>

namespace engine {
namespace {

// A zero-length normal keeps the default Plane instead of dividing by zero.
Plane MakePlane(const Vector4& v) {
    const Vector3 n{v.x, v.y, v.z};
    const float len = n.Magnitude();
    Plane p;
    if (len > 0.0f) {
        p.normal = n / len;
        p.distance = v.w / len;
    }
    return p;
}

}  // namespace

Frustum Frustum::FromMatrix(const Matrix4x4& m) {
    const Vector4 r0 = m.GetRow(0);
    const Vector4 r1 = m.GetRow(1);
    const Vector4 r2 = m.GetRow(2);
    const Vector4 r3 = m.GetRow(3);
    Frustum f;
    // Being inside needs x >= -w, or x + w >= 0. As x and w are rows 0 and 3 times the point,
    // their sum is itself a plane equation.
    f.planes[0] = MakePlane(r3 + r0);
    f.planes[1] = MakePlane(r3 - r0);
    f.planes[2] = MakePlane(r3 + r1);
    f.planes[3] = MakePlane(r3 - r1);
    f.planes[4] = MakePlane(r3 + r2);
    f.planes[5] = MakePlane(r3 - r2);
    return f;
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Plane& p : planes) {
        // The box corner furthest along the plane normal decides.
        const float reach = std::fabs(p.normal.x) * box.extents.x + std::fabs(p.normal.y) * box.extents.y +
                            std::fabs(p.normal.z) * box.extents.z;
        if (p.GetDistanceToPoint(box.center) + reach < 0.0f) {
            return false;
        }
    }
    return true;
}

bool Frustum::Contains(Vector3 point) const {
    for (const Plane& p : planes) {
        if (p.GetDistanceToPoint(point) < 0.0f) {
            return false;
        }
    }
    return true;
}

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    Bounds out;
    out.center = m.MultiplyPoint3x4(local.center);
    for (int row = 0; row < 3; ++row) {
        // Absolute values keep turned axes from cancelling: a 45 degree turn about Y makes extents
        // (1,1,1) about (1.41,1,1.41).
        out.extents[row] = std::fabs(m.Get(row, 0)) * local.extents.x + std::fabs(m.Get(row, 1)) * local.extents.y +
                           std::fabs(m.Get(row, 2)) * local.extents.z;
    }
    return out;
}

}  // namespace engine
