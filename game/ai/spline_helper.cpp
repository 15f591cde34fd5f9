/*
 * Measures how sharply a branch turns away from a route by comparing world-space tangents at the
 * junction. The branch's tangent is flipped where an open spline can only be followed backwards.
 */
#include "game/ai/spline_helper.hpp"

#include "engine/core/transform.hpp"
#include "engine/math/vector3.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_control_point.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Below this product of the two tangents' lengths the angle is taken as 0.
constexpr double kMinLengthProduct = 1e-15;
constexpr float kRadToDeg = 57.29578f;

}  // namespace

float SplineHelper::AngleTo(const engine::Spline* spline, const engine::SplineControlPoint* controlPoint,
                            float tf, int direction) {
    if (spline == nullptr || controlPoint == nullptr) {
        return 0.0f;
    }
    const engine::Spline* other = controlPoint->GetSpline();
    if (other == nullptr) {
        return 0.0f;
    }
    // Tangents are local to their splines, so both are turned into world space; otherwise two
    // differently rotated splines could not be compared.
    const engine::Vector3 a = spline->transform()->TransformDirection(spline->GetTangentFast(tf));
    engine::Vector3 b = other->transform()->TransformDirection(other->GetTangent(controlPoint->TF()));
    if (!other->closed) {
        const int index = controlPoint->ControlPointIndex();
        const bool first = index == 0;
        const bool last = index == other->ControlPointCount() - 1;
        if ((first && direction == -1) || (last && direction == 1)) {
            // At the last point of an open branch with direction 1, a tangent parallel to the
            // route gives 180 degrees instead of 0.
            b = -b;
        }
    }
    const double lengths =
        std::sqrt(static_cast<double>(a.SqrMagnitude()) * static_cast<double>(b.SqrMagnitude()));
    if (lengths < kMinLengthProduct) {
        return 0.0f;
    }
    // Rounding can push the ratio just past 1, where acos returns NaN.
    const double cosine = std::clamp(static_cast<double>(engine::Vector3::Dot(a, b)) / lengths, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine)) * kRadToDeg;
}

}  // namespace game
