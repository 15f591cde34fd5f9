#pragma once

#include "engine/math/vector3.hpp"

namespace engine {

class Spline;

/// The nearest point on one spline of a point that moves along it frame by frame (a car on a
/// race line): searched over a few segments around the last answer, which costs a handful of
/// segments instead of the whole spline and, where the spline crosses itself, keeps to the
/// branch being followed. A point found farther than `lostDistance` from that stretch (the
/// follower was put elsewhere) is searched over the whole spline. One tracker per follower and
/// spline; main thread only.
class SplineNearestTracker {
public:
    /// Segments searched either side of the last answer's segment.
    static constexpr int kWindowSegments = 2;
    /// Distance in metres (local units) beyond which the whole spline is searched again.
    static constexpr float kLostDistance = 20.0f;

    /// TF (0..1) of the point of `spline` nearest to `localPoint` (in the spline's local space).
    [[nodiscard]] float Nearest(const Spline& spline, Vector3 localPoint);
    /// Forgets the last answer: the next search covers the whole spline.
    void Reset() noexcept { segment_ = -1; }

private:
    int segment_ = -1;
};

}  // namespace engine
