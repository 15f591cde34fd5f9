/*
 * Evaluates, measures and searches one cubic curve piece. Build turns end points and end
 * derivatives into polynomial coefficients, then fills three parallel tables at evenly spaced t,
 * so it must run before any query that reads them. Position, Derivative and Tangent need the
 * coefficients alone, while the distance conversions and the nearest-point search start from the
 * tables and finish on the exact curve.
 */
#include "engine/spline/spline_segment.hpp"

#include "engine/core/assert.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// Five-point Gauss-Legendre nodes and weights on [-1, 1]: exact for polynomials up to degree 9,
// so |P'| of a cubic over one table interval is integrated far below a millimetre.
constexpr std::array<float, 5> kNodes{0.0f, -0.5384693101f, 0.5384693101f, -0.9061798459f, 0.9061798459f};
// Each weight belongs to the node at the same index. They sum to 2, the width of [-1, 1], which is
// why ArcLength multiplies by half the interval's width.
constexpr std::array<float, 5> kWeights{0.5688888889f, 0.4786286705f, 0.4786286705f, 0.2369268851f,
                                        0.2369268851f};

// Newton steps that polish a table estimate; each roughly squares the error.
constexpr int kNewtonSteps = 3;

}  // namespace

void SplineSegment::Build(Vector3 p1, Vector3 p2, Vector3 m1, Vector3 m2, Vector3 upStart, Vector3 upEnd,
                          float samplesPerMetre) {
    SIRENLINE_ASSERT(samplesPerMetre > 0.0f, "samples per metre must be positive");
    // Solves for P(0) = p1, P(1) = a + b + c + d = p2, P'(0) = m1 and P'(1) = 3a + 2b + c = m2.
    a_ = p1 * 2.0f - p2 * 2.0f + m1 + m2;
    b_ = p2 * 3.0f - p1 * 3.0f - m1 * 2.0f - m2;
    c_ = m1;
    d_ = p1;
    upStart_ = upStart.Normalized().SqrMagnitude() > 0.0f ? upStart.Normalized() : Vector3::up;
    upEnd_ = upEnd.Normalized().SqrMagnitude() > 0.0f ? upEnd.Normalized() : Vector3::up;

    float estimate = 0.0f;
    for (int i = 0; i < kMinSamples; ++i) {
        estimate += ArcLength(static_cast<float>(i) / kMinSamples, static_cast<float>(i + 1) / kMinSamples);
    }
    // The rough length sets the table size: 10.3 m at 2 samples per metre gives ceil(20.6) = 21
    // intervals, hence 22 entries per table.
    const int samples = std::clamp(static_cast<int>(std::ceil(estimate * samplesPerMetre)), kMinSamples, kMaxSamples);
    points_.resize(samples + 1);
    tangents_.resize(samples + 1);
    cumulative_.resize(samples + 1);
    cumulative_[0] = 0.0f;
    for (int i = 0; i <= samples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(samples);
        points_[i] = Position(t);
        tangents_[i] = Tangent(t);
        if (i > 0) {
            // Adding non-negative pieces keeps the table from ever decreasing, which the binary
            // search in LocalFAtDistance relies on.
            cumulative_[i] = cumulative_[i - 1] + ArcLength(static_cast<float>(i - 1) / static_cast<float>(samples), t);
        }
    }
    Vector3 lo = points_[0];
    Vector3 hi = points_[0];
    float longestChord = 0.0f;
    for (int i = 0; i <= samples; ++i) {
        lo = Vector3::Min(lo, points_[i]);
        hi = Vector3::Max(hi, points_[i]);
        if (i > 0) {
            longestChord = std::max(longestChord, Vector3::Distance(points_[i - 1], points_[i]));
        }
    }
    boundsCenter_ = (lo + hi) * 0.5f;
    boundsRadius_ = 0.0f;
    for (const Vector3& p : points_) {
        boundsRadius_ = std::max(boundsRadius_, Vector3::Distance(p, boundsCenter_));
    }
    // A larger radius only lowers DistanceBound, so the margin errs on the low side.
    boundsRadius_ += longestChord;
}

Vector3 SplineSegment::Position(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    return ((a_ * t + b_) * t + c_) * t + d_;
}

// Unlike Position this does not clamp t, so outside 0..1 it extrapolates.
Vector3 SplineSegment::Derivative(float t) const { return (a_ * (3.0f * t) + b_ * 2.0f) * t + c_; }

Vector3 SplineSegment::SecondDerivative(float t) const { return a_ * (6.0f * t) + b_ * 2.0f; }

Vector3 SplineSegment::Tangent(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    const Vector3 derivative = Derivative(t);
    if (derivative.SqrMagnitude() > 1e-12f) {
        return derivative.Normalized();
    }
    // A vanishing derivative has no direction, so a short chord replaces it. Position clamps its
    // argument, which makes that chord one-sided at t = 0 and t = 1.
    constexpr float kProbe = 1e-3f;
    const Vector3 chord = Position(t + kProbe) - Position(t - kProbe);
    if (chord.SqrMagnitude() > 1e-14f) {
        return chord.Normalized();
    }
    const Vector3 whole = Position(1.0f) - Position(0.0f);
    return whole.SqrMagnitude() > 1e-14f ? whole.Normalized() : Vector3::forward;
}

Vector3 SplineSegment::Up(float t) const {
    const Vector3 up = Vector3::Lerp(upStart_, upEnd_, t);
    // Opposite ups cancel halfway, leaving nothing to normalize.
    return up.SqrMagnitude() > 1e-10f ? up.Normalized() : upStart_;
}

int SplineSegment::IntervalAt(float t, float& fraction) const {
    const int samples = SampleCount();
    SIRENLINE_ASSERT(samples > 0, "segment used before Build");
    const float scaled = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(samples);
    // At t = 1 with 8 intervals, scaled is 8 and the cap gives index 7 with fraction 1, so callers
    // can read entry index + 1. At t = 0.3 the result is index 2, fraction 0.4.
    const int index = std::min(static_cast<int>(scaled), samples - 1);
    fraction = scaled - static_cast<float>(index);
    return index;
}

Vector3 SplineSegment::PositionFast(float t) const {
    float fraction = 0.0f;
    const int i = IntervalAt(t, fraction);
    return Vector3::LerpUnclamped(points_[i], points_[i + 1], fraction);
}

Vector3 SplineSegment::TangentFast(float t) const {
    float fraction = 0.0f;
    const int i = IntervalAt(t, fraction);
    const Vector3 blended = Vector3::LerpUnclamped(tangents_[i], tangents_[i + 1], fraction);
    return blended.SqrMagnitude() > 1e-10f ? blended.Normalized() : tangents_[i];
}

float SplineSegment::ArcLength(float t0, float t1) const {
    const float half = 0.5f * (t1 - t0);
    const float mid = 0.5f * (t1 + t0);
    float sum = 0.0f;
    for (std::size_t i = 0; i < kNodes.size(); ++i) {
        sum += kWeights[i] * Derivative(mid + half * kNodes[i]).Magnitude();
    }
    return sum * half;
}

// Takes the table's length up to the interval's start and integrates only the remainder, so no
// error from linear interpolation enters.
float SplineSegment::DistanceAt(float t) const {
    float fraction = 0.0f;
    const int i = IntervalAt(t, fraction);
    const float start = static_cast<float>(i) / static_cast<float>(SampleCount());
    return cumulative_[i] + ArcLength(start, std::clamp(t, 0.0f, 1.0f));
}

float SplineSegment::LocalFAtDistance(float distance) const {
    const int samples = SampleCount();
    SIRENLINE_ASSERT(samples > 0, "segment used before Build");
    distance = std::clamp(distance, 0.0f, Length());
    // Leaving out the first and last entries keeps i within 0..samples - 1, even at distance 0 or
    // Length(). With entries 0, 2, 5, 9, a distance of 4 stops at the 5, so i = 1.
    const auto upper = std::upper_bound(cumulative_.begin() + 1, cumulative_.end() - 1, distance);
    const int i = static_cast<int>(upper - cumulative_.begin()) - 1;
    const float span = cumulative_[i + 1] - cumulative_[i];
    const float step = 1.0f / static_cast<float>(samples);
    const float t0 = static_cast<float>(i) * step;
    const float t1 = static_cast<float>(i + 1) * step;
    // Assumes constant speed inside the interval; a zero span would divide by zero, so it yields
    // t0.
    float t = span > 0.0f ? t0 + step * (distance - cumulative_[i]) / span : t0;
    for (int k = 0; k < kNewtonSteps; ++k) {
        const float speed = Derivative(t).Magnitude();
        if (speed < 1e-6f) {
            break;
        }
        // Newton's step: the length error divided by its rate of change, the speed. The clamp
        // keeps t in the interval that holds the distance.
        t = std::clamp(t - (cumulative_[i] + ArcLength(t0, t) - distance) / speed, t0, t1);
    }
    return t;
}

float SplineSegment::NearestLocalF(Vector3 point, float& sqrDistance) const {
    const int samples = SampleCount();
    SIRENLINE_ASSERT(samples > 0, "segment used before Build");
    const float step = 1.0f / static_cast<float>(samples);
    float bestT = 0.0f;
    float best = (points_[0] - point).SqrMagnitude();
    for (int i = 0; i < samples; ++i) {
        const Vector3 chord = points_[i + 1] - points_[i];
        const float chordSqr = chord.SqrMagnitude();
        const float u =
            chordSqr > 0.0f ? std::clamp(Vector3::Dot(point - points_[i], chord) / chordSqr, 0.0f, 1.0f) : 0.0f;
        const float distance = (points_[i] + chord * u - point).SqrMagnitude();
        if (distance < best) {
            best = distance;
            bestT = (static_cast<float>(i) + u) * step;
        }
    }
    // Newton on d/dt |P(t) - point|^2 = 0, kept within one interval of the table's answer.
    const float lo = std::max(0.0f, bestT - step);
    const float hi = std::min(1.0f, bestT + step);
    float t = bestT;
    // The table search measured to chords, so the distance is taken again on the curve before
    // steps are compared with it.
    best = (Position(t) - point).SqrMagnitude();
    for (int k = 0; k < kNewtonSteps; ++k) {
        const Vector3 offset = Position(t) - point;
        const Vector3 d1 = Derivative(t);
        const float slope = Vector3::Dot(offset, d1);
        const float curvature = Vector3::Dot(d1, d1) + Vector3::Dot(offset, SecondDerivative(t));
        // Without positive curvature a Newton step could head for a maximum or divide by zero.
        if (curvature <= 1e-9f) {
            break;
        }
        const float next = std::clamp(t - slope / curvature, lo, hi);
        const float distance = (Position(next) - point).SqrMagnitude();
        // A step that moves away from the point is dropped, so t and best stay a matching pair.
        if (distance > best) {
            break;
        }
        t = next;
        best = distance;
    }
    sqrDistance = best;
    return t;
}

}  // namespace engine
