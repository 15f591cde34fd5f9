// SplineWalkerDistance: travel in metres kept as a distance from the start, with the three
// clampings, the start placement and the control points reported on the way.

#include "game/ai/spline_walker_distance.hpp"

#include "engine/spline/spline_control_point.hpp"
#include "tests/game/ai/spline_walker_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace game::test {
namespace {

using engine::Quaternion;
using engine::Spline;
using engine::Vector3;
using Clamping = engine::Spline::Clamping;

// Walks a spline by metres and compares distance, position and facing with the spline's own
// conversions. Each test configures a walker before it has had a frame, lets the fixture step the
// game clock, and then reads the walker back. The open line and the closed square are both 40 m
// long, so expected distances can be worked out by hand. Where the spline object is moved and
// turned by these constants, mixing up local and world points would fail.
const Vector3 kSplinePosition{-20, 3, 7};
const Quaternion kSplineRotation = Quaternion::Euler(0, -45, 0);

class SplineWalkerDistanceTest : public SplineWalkerWorld {
protected:
    static SplineWalkerDistance* MakeWalker(Spline* spline) { return MakeWalkerOn<SplineWalkerDistance>(spline); }
};

TEST_F(SplineWalkerDistanceTest, MovesByMetresWithEachClamping) {
    Spline* line = MakeSpline(Line(), false, "Line", kSplinePosition, kSplineRotation);
    Spline* square = MakeSpline(Square(), true, "Square", kSplinePosition, kSplineRotation);
    struct Case {
        const char* label;
        Spline* spline;
        Clamping clamping;
        bool fast;
        float initialDistance;
        float speed;
        bool forward;
        float seconds;
        float expectDistance;
        bool expectForward;
    };
    // Raw travel is the start plus or minus |speed| times seconds, then folded into 0 to 40 m.
    // Ping-pong: 0 + 30 * 2 = 60 is mirrored at 40 to 20, and 4 - 10 = -6 is mirrored at 0 to 6,
    // each flipping Forward once. Loop: 35 + 10 = 45 wraps to 5 and 5 - 10 = -5 to 35, with
    // Forward unchanged.
    const Case cases[] = {
        {"negative template speed still goes forward", line, Clamping::Clamp, false, 5.0f, -10.0f, true, 1.0f,
         15.0f, true},
        {"clamp stops at the open end", line, Clamping::Clamp, false, 0.0f, 30.0f, true, 2.0f, 40.0f, true},
        {"clamp stops at the start going back", line, Clamping::Clamp, true, 12.0f, 10.0f, false, 2.0f, 0.0f,
         false},
        {"ping-pong comes back from the end", line, Clamping::PingPong, false, 0.0f, 30.0f, true, 2.0f, 20.0f,
         false},
        {"ping-pong comes back from the start", line, Clamping::PingPong, true, 4.0f, 10.0f, false, 1.0f,
         6.0f, true},
        {"loop wraps a closed spline", square, Clamping::Loop, false, 35.0f, 10.0f, true, 1.0f, 5.0f, true},
        {"loop wraps backwards", square, Clamping::Loop, true, 5.0f, 10.0f, false, 1.0f, 35.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SplineWalkerDistance* walker = MakeWalker(c.spline);
        walker->Clamping = c.clamping;
        walker->FastInterpolation = c.fast;
        walker->InitialDistance = c.initialDistance;
        walker->Speed = c.speed;
        walker->Forward = c.forward;
        RunSeconds(c.seconds);
        EXPECT_NEAR(walker->Distance(), c.expectDistance, 0.05f);
        EXPECT_EQ(walker->Forward, c.expectForward);
        EXPECT_EQ(walker->Speed, std::abs(c.speed));
        const float tf = c.spline->DistanceToTF(c.expectDistance);
        ExpectNear(walker->transform()->Position(), c.spline->ToWorldPosition(c.spline->Interpolate(tf)),
                   0.05f);
        // The facing follows the spline's tangent in the backward cases too. It is looked up at
        // the walker's own distance, so timing error in the distance does not enter.
        ExpectNear(walker->transform()->Forward(),
                   c.spline->GetTangentWorld(c.spline->DistanceToTF(walker->Distance())), 1e-3f);
        // The cases share one world, so a finished walker is switched off before the next case
        // steps time.
        walker->gameObject()->SetActive(false);
    }
}

TEST_F(SplineWalkerDistanceTest, PlacesAtTheInitialDistance) {
    Spline* square = MakeSpline(Square(), true, "Square", kSplinePosition, kSplineRotation);
    SplineWalkerDistance* walker = MakeWalker(square);
    walker->InitialDistance = 25.0f;
    walker->transform()->SetPosition({9, 9, 9});
    Step(3);
    EXPECT_EQ(walker->Distance(), 25.0f);
    // 25 m round the 10 m square is two full sides and 5 m of the third, which runs from (10, 0,
    // 10) towards -X.
    ExpectNear(walker->transform()->Position(), square->ToWorldPosition({5, 0, 10}), 1e-4f);
    ExpectNear(walker->transform()->Forward(), kSplineRotation * Vector3::left, 1e-4f);
}

TEST_F(SplineWalkerDistanceTest, DirectionFlipsAndReportsControlPoints) {
    Spline* line = MakeSpline(Line(), false, "Line");
    std::vector<std::pair<int, int>> reached;
    line->onControlPointReached.Subscribe([&](const Spline::ControlPointReachedArgs& args) {
        reached.emplace_back(args.controlPoint->ControlPointIndex(), args.direction);
    });
    SplineWalkerDistance* walker = MakeWalker(line);
    walker->InitialDistance = 15.0f;
    walker->Speed = 8.0f;
    RunSeconds(1.0f);
    EXPECT_NEAR(walker->Distance(), 23.0f, 0.02f);
    walker->SetDir(-1);
    EXPECT_EQ(walker->Dir(), -1);
    Step(120);
    EXPECT_NEAR(walker->Distance(), 7.0f, 0.02f);
    EXPECT_FALSE(walker->Forward);
    // Going from 15 to 23 m passes point 2 at 20 m; going back from 23 to 7 m passes it again and
    // then point 1 at 10 m.
    const std::vector<std::pair<int, int>> expected{{2, 1}, {2, -1}, {1, -1}};
    EXPECT_EQ(reached, expected);

    walker->SetDistance(30.0f);
    walker->SetDir(1);
    Step(60);
    EXPECT_NEAR(walker->Distance(), 38.0f, 0.02f);
    ExpectNear(walker->transform()->Position(), {38, 0, 0}, 0.02f);
}

}  // namespace
}  // namespace game::test
