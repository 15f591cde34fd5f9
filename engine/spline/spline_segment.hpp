#pragma once

#include <vector>

#include "engine/math/vector3.hpp"

namespace engine {

/// One cubic piece of a spline between two control points, in the spline's local space.
///
/// The curve is P(t) = a t^3 + b t^2 + c t + d for the segment parameter t (localF) in 0..1,
/// built from the Hermite form (end points and end derivatives), so every interpolation mode
/// of the spline reduces to it. Alongside the exact curve it keeps a table of samples at
/// evenly spaced t: positions and unit tangents for the fast evaluation, and the cumulative
/// arc length (metres) that converts between t and distance along the segment.
class SplineSegment {
public:
    /// Builds the cubic from its end points p1, p2 and end derivatives m1, m2 (per unit t),
    /// the up vectors at both ends, and the table density in samples per metre (> 0).
    void Build(Vector3 p1, Vector3 p2, Vector3 m1, Vector3 m2, Vector3 upStart, Vector3 upEnd,
               float samplesPerMetre);

    /// Exact point at t (clamped to 0..1).
    [[nodiscard]] Vector3 Position(float t) const;
    /// Exact derivative dP/dt at t (not normalized).
    [[nodiscard]] Vector3 Derivative(float t) const;
    /// Exact unit tangent at t; where the derivative vanishes, the direction of the chord
    /// around t, and forward for a segment of zero length.
    [[nodiscard]] Vector3 Tangent(float t) const;
    /// Unit up vector at t, blended between the two control points' ups.
    [[nodiscard]] Vector3 Up(float t) const;
    /// Point at t from the sample table (linear between samples).
    [[nodiscard]] Vector3 PositionFast(float t) const;
    /// Unit tangent at t from the sample table.
    [[nodiscard]] Vector3 TangentFast(float t) const;

    /// Arc length in metres from the segment start to t (exact up to the quadrature).
    [[nodiscard]] float DistanceAt(float t) const;
    /// Parameter t at `distance` metres from the segment start (clamped to 0..Length()).
    [[nodiscard]] float LocalFAtDistance(float distance) const;
    /// Parameter t of the curve point nearest to `point`; `sqrDistance` gets its squared distance.
    [[nodiscard]] float NearestLocalF(Vector3 point, float& sqrDistance) const;

    /// Lower bound in metres on the distance from `point` to any point of the segment.
    [[nodiscard]] float DistanceBound(Vector3 point) const {
        return Vector3::Distance(point, boundsCenter_) - boundsRadius_;
    }
    /// Arc length of the whole segment in metres.
    [[nodiscard]] float Length() const noexcept { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
    /// Number of sample intervals in the table (at least kMinSamples).
    [[nodiscard]] int SampleCount() const noexcept { return static_cast<int>(points_.size()) - 1; }

    /// Fewest table intervals per segment, whatever its length.
    static constexpr int kMinSamples = 8;
    /// Most table intervals per segment, bounding memory on very long segments.
    static constexpr int kMaxSamples = 2048;

private:
    [[nodiscard]] Vector3 SecondDerivative(float t) const;
    // Gauss-Legendre quadrature of |P'| over [t0, t1].
    [[nodiscard]] float ArcLength(float t0, float t1) const;
    // Sample interval holding t, and t's fraction inside it.
    [[nodiscard]] int IntervalAt(float t, float& fraction) const;

    Vector3 a_;
    Vector3 b_;
    Vector3 c_;
    Vector3 d_;
    Vector3 upStart_ = Vector3::up;
    Vector3 upEnd_ = Vector3::up;
    // Sphere holding the whole curve: the samples' box centre, radius to the farthest
    // sample plus the largest chord (a cubic strays less than a chord from its samples).
    Vector3 boundsCenter_;
    float boundsRadius_ = 0.0f;
    std::vector<Vector3> points_;
    std::vector<Vector3> tangents_;
    std::vector<float> cumulative_;
};

}  // namespace engine
