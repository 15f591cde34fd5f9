/*
 * Finds the nearest TF by searching around the segment the previous call ended on, and the whole
 * spline when that window is unusable or misses.
 */
#include "engine/spline/spline_nearest_tracker.hpp"

#include "engine/spline/spline.hpp"

namespace engine {

float SplineNearestTracker::Nearest(const Spline& spline, Vector3 localPoint) {
    const int segments = spline.SegmentCount();
    float tf = 0.0f;
    if (segment_ >= 0 && segment_ < segments && segments > 2 * kWindowSegments + 1) {
        // A loop's window wraps over its seam; an open spline's stops at its ends.
        const int first = segment_ - kWindowSegments;
        const int last = segment_ + kWindowSegments;
        // Adding segments keeps a negative first in range: with a window of 2, segment 0 of 10
        // searches 8 to 2.
        tf = spline.closed ? spline.GetNearestPointTF(localPoint, (first + segments) % segments, last % segments)
                           : spline.GetNearestPointTF(localPoint, first, last);
        if ((spline.Interpolate(tf) - localPoint).SqrMagnitude() > kLostDistance * kLostDistance) {
            tf = spline.GetNearestPointTF(localPoint);
        }
    } else {
        tf = spline.GetNearestPointTF(localPoint);
    }
    float localF = 0.0f;
    // Without segments this stores -1, so the next call searches everything.
    segment_ = spline.TFToSegmentIndex(tf, localF);
    return tf;
}

}  // namespace engine
