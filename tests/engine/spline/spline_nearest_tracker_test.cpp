// The nearest point of a follower moving along a spline: kept to the branch being driven where
// the spline crosses itself, and found again over the whole spline after a jump.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/spline/spline.hpp"
#include "engine/spline/spline_nearest_tracker.hpp"
#include "tests/engine/spline/spline_world.hpp"

using namespace engine;

namespace {

class SplineNearestTrackerTest : public SplineWorld {};

// A closed figure-eight 120 m by 60 m crossing itself at the origin.
std::vector<Vector3> FigureEight() {
    std::vector<Vector3> points;
    constexpr int kPoints = 32;
    for (int i = 0; i < kPoints; ++i) {
        const float t = static_cast<float>(i) * 6.2831853f / kPoints;
        points.push_back({60.0f * std::cos(t), 0.0f, 30.0f * std::sin(2.0f * t)});
    }
    return points;
}

// Distance between two TFs of a loop, in TF.
float LoopGap(float a, float b) {
    const float gap = std::fabs(a - b);
    return std::min(gap, 1.0f - gap);
}

}  // namespace

TEST_F(SplineNearestTrackerTest, KeepsToTheDrivenBranchThroughTheCrossing) {
    Spline* eight = MakeSpline(FigureEight(), true, Spline::Interpolation::CatmullRom);
    ASSERT_TRUE(eight->initialized());
    SplineNearestTracker tracker;
    constexpr int kSteps = 2000;
    int branchSwaps = 0;
    for (int k = 0; k <= kSteps; ++k) {
        const float tf = static_cast<float>(k) / kSteps;
        const Vector3 on = eight->Interpolate(tf) + Vector3(0.0f, 0.5f, 0.0f);
        EXPECT_LT(LoopGap(tracker.Nearest(*eight, on), tf), 0.01f) << "step " << k;
        branchSwaps += LoopGap(eight->GetNearestPointTF(on), tf) > 0.01f ? 1 : 0;
    }
    EXPECT_GT(branchSwaps, 0) << "the whole-spline search does jump branches at the crossing";
}

TEST_F(SplineNearestTrackerTest, AFollowerPutElsewhereIsFoundOverTheWholeSpline) {
    Spline* eight = MakeSpline(FigureEight(), true, Spline::Interpolation::CatmullRom);
    SplineNearestTracker tracker;
    const Vector3 start = eight->Interpolate(0.1f);
    ASSERT_LT(LoopGap(tracker.Nearest(*eight, start), 0.1f), 0.01f);
    const Vector3 far = eight->Interpolate(0.6f) + Vector3(0.0f, 0.0f, 3.0f);
    EXPECT_FLOAT_EQ(tracker.Nearest(*eight, far), eight->GetNearestPointTF(far));
    tracker.Reset();
    EXPECT_FLOAT_EQ(tracker.Nearest(*eight, start), eight->GetNearestPointTF(start));
}
