/*
 * Checks the nearest-point search on a closed star-shaped spline by comparing it with a plain
 * scan. For a grid of probe points it asks for the closest point over a range of segments, then
 * searches each segment of that range separately and keeps the smallest distance. The two
 * distances must agree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/engine/spline/spline_world.hpp"

using namespace engine;

namespace {

class NearestSearchTest : public SplineWorld {};

// A closed star of `points` control points, alternately 30 m and 12 m from the centre.
std::vector<Vector3> Star(int points) {
    std::vector<Vector3> star;
    for (int i = 0; i < points; ++i) {
        const float angle = static_cast<float>(i) * 6.2831853f / static_cast<float>(points);
        const float radius = i % 2 == 0 ? 30.0f : 12.0f;
        star.push_back({radius * std::cos(angle), 0.0f, radius * std::sin(angle)});
    }
    return star;
}

}  // namespace

TEST_F(NearestSearchTest, WholeAndRangedSearchesFindTheClosestSegmentsPoint) {
    Spline* star = MakeSpline(Star(24), true, Spline::Interpolation::CentripetalCatmullRom);
    const int segments = star->SegmentCount();
    ASSERT_EQ(segments, 24);
    struct Range {
        int start;
        int end;
    };
    // The whole loop, a part of it, and a range that wraps: 20 to 3 covers 20, 21, 22, 23, 0, 1, 2
    // and 3.
    const Range ranges[] = {{0, segments - 1}, {5, 9}, {20, 3}};
    for (int x = -40; x <= 40; x += 7) {
        for (int z = -40; z <= 40; z += 9) {
            // The star lies in the plane y = 0, so a probe at 1.5 is never on the curve itself.
            const Vector3 probe(static_cast<float>(x), 1.5f, static_cast<float>(z));
            for (const Range& range : ranges) {
                // The closest of the per-segment answers over the range, segment by segment.
                float best = INFINITY;
                // The modulo carries s across the seam, and n ends the loop after one full turn at
                // the latest.
                for (int s = range.start, n = 0; n < segments; s = (s + 1) % segments, ++n) {
                    best = std::fmin(best, (star->Interpolate(star->GetNearestPointTF(probe, s, s)) - probe).Magnitude());
                    if (s == range.end) {
                        break;
                    }
                }
                const float found = (star->Interpolate(star->GetNearestPointTF(probe, range.start, range.end)) - probe)
                                        .Magnitude();
                // Distances are compared rather than positions on the spline, because two separate
                // points can be equally close.
                EXPECT_NEAR(found, best, 1e-3f) << x << ", " << z << " in " << range.start << ".." << range.end;
            }
        }
    }
}
