// SplineWalker: constant-speed travel by TF or by metres with the three clampings, the start
// placement, the update moment, direction flips and the control points reported on the way.

#include "game/ai/spline_walker.hpp"

#include "engine/core/behaviour.hpp"
#include "engine/core/time.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "tests/game/ai/spline_walker_fixture.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace game::test {
namespace {

using engine::Quaternion;
using engine::Spline;
using engine::Vector3;
using Clamping = engine::Spline::Clamping;

// The spline objects sit away from the origin and turned, so local and world points differ.
const Vector3 kSplinePosition{100, 0, 50};
// A yaw of 90 degrees turns local +X into world -Z, so local (20, 0, 0) lies at world (100, 0,
// 30).
const Quaternion kSplineRotation = Quaternion::Euler(0, 90, 0);

class SplineWalkerTest : public SplineWalkerWorld {
protected:
    static SplineWalker* MakeWalker(Spline* spline) { return MakeWalkerOn<SplineWalker>(spline); }
};

TEST_F(SplineWalkerTest, MovesBySpeedWithEachClamping) {
    Spline* line = MakeSpline(Line(), false, "Line", kSplinePosition, kSplineRotation);
    Spline* square = MakeSpline(Square(), true, "Square", kSplinePosition, kSplineRotation);
    struct Case {
        const char* label;
        Spline* spline;
        Clamping clamping;
        // True makes Speed metres per second, false TF per second; on these 40 m splines 10 m/s
        // equals 0.25 TF/s.
        bool byWorldUnits;
        bool fast;
        float initialF;
        float speed;
        bool forward;
        float seconds;
        float expectTF;
        bool expectForward;
    };
    // Travel is worked out in TF, where 1 is the full 40 m. By metres, 30 m/s for 2 s is 60 m or
    // 1.5: clamp holds it at 1, ping-pong mirrors it to 0.5. By TF, 0.1 - 0.2 = -0.1 is mirrored
    // to 0.1 and turns the walker forward, while loop takes 0.75 + 0.5 = 1.25 to 0.25 and 0.25 -
    // 0.5 = -0.25 to 0.75, on an open line as well. The last case covers 55 m, one lap of the
    // square plus 15 m, hence 15 / 40 = 0.375.
    const Case cases[] = {
        {"negative template speed still goes forward", line, Clamping::Clamp, true, false, 0.0f, -10.0f, true,
         1.0f, 0.25f, true},
        {"clamp stops at the open end", line, Clamping::Clamp, true, false, 0.0f, 30.0f, true, 2.0f, 1.0f,
         true},
        {"clamp stops at the start going back", line, Clamping::Clamp, false, false, 0.5f, 0.5f, false, 2.0f,
         0.0f, false},
        {"ping-pong comes back from the end", line, Clamping::PingPong, true, false, 0.0f, 30.0f, true, 2.0f,
         0.5f, false},
        {"ping-pong comes back from the start", line, Clamping::PingPong, false, false, 0.1f, 0.2f, false,
         1.0f, 0.1f, true},
        {"loop wraps an open spline", line, Clamping::Loop, false, false, 0.75f, 0.5f, true, 1.0f, 0.25f,
         true},
        {"loop wraps backwards", line, Clamping::Loop, false, true, 0.25f, 0.5f, false, 1.0f, 0.75f, false},
        {"loop round a closed spline by metres, fast", square, Clamping::Loop, true, true, 0.0f, 10.0f, true,
         5.5f, 0.375f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SplineWalker* walker = MakeWalker(c.spline);
        walker->Clamping = c.clamping;
        walker->MoveByWorldUnits = c.byWorldUnits;
        walker->FastInterpolation = c.fast;
        walker->InitialF = c.initialF;
        walker->Speed = c.speed;
        walker->Forward = c.forward;
        RunSeconds(c.seconds);
        EXPECT_NEAR(walker->TF(), c.expectTF, 2e-3f);
        EXPECT_EQ(walker->Forward, c.expectForward);
        // The sign of Speed is dropped and the starting direction comes from Forward, so -10 with
        // Forward true ends at +10 m.
        EXPECT_EQ(walker->Speed, std::abs(c.speed));
        ExpectNear(walker->transform()->Position(),
                   c.spline->ToWorldPosition(c.spline->Interpolate(c.expectTF)), 0.05f);
        ExpectNear(walker->transform()->Forward(), c.spline->GetTangentWorld(walker->TF()), 1e-3f);
        walker->gameObject()->SetActive(false);
    }
}

TEST_F(SplineWalkerTest, WaitsForTheSplineThenPlacesAtTheStart) {
    engine::GameObject* root = MakeObject("Late");
    root->transform()->SetPositionAndRotation(kSplinePosition, kSplineRotation);
    auto* spline = root->AddComponent<Spline>();
    spline->interpolation = Spline::Interpolation::Linear;
    SplineWalker* walker = MakeWalker(spline);
    walker->InitialF = 0.5f;
    const Vector3 parked{-3, 2, 1};
    walker->transform()->SetPosition(parked);

    // With no control points the spline stays uninitialized, and the walker must wait where it was
    // parked while TF() already reports InitialF.
    Step(5);
    ASSERT_FALSE(spline->initialized());
    ExpectNear(walker->transform()->Position(), parked, 1e-6f);
    EXPECT_EQ(walker->TF(), 0.5f);

    for (const Vector3& point : Line()) {
        AddControlPoint(spline, point);
    }
    // AddControlPoint does not call Refresh, so the spline builds itself in a later update and the
    // test has to wait for it.
    ASSERT_TRUE(UpdateUntil(5, [&] { return spline->initialized(); }));
    // Extra frames let the walker see the built spline whichever of the two updates first in a
    // frame.
    Step(2);
    ExpectNear(walker->transform()->Position(), spline->ToWorldPosition({20, 0, 0}), 1e-4f);
    ExpectNear(walker->transform()->Forward(), kSplineRotation * Vector3::right, 1e-4f);
}

TEST_F(SplineWalkerTest, WithoutASplineNothingMoves) {
    SplineWalker* walker = MakeObject("Walker")->AddComponent<SplineWalker>();
    walker->InitialF = 0.3f;
    walker->Speed = -4.0f;
    const Vector3 parked{1, 2, 3};
    walker->transform()->SetPosition(parked);
    Step(10);
    ExpectNear(walker->transform()->Position(), parked, 0.0f);
    EXPECT_EQ(walker->TF(), 0.3f);
    // Speed loses its sign even with no spline to walk, while position and TF are compared
    // exactly, since nothing may move them.
    EXPECT_EQ(walker->Speed, 4.0f);
}

TEST_F(SplineWalkerTest, OrientationOnlyWhenAsked) {
    Spline* line = MakeSpline(Line(), false, "Line", kSplinePosition, kSplineRotation);
    SplineWalker* walker = MakeWalker(line);
    walker->SetOrientation = false;
    walker->InitialF = 0.25f;
    const Quaternion tilted = Quaternion::Euler(10, 20, 30);
    walker->transform()->SetRotation(tilted);
    walker->Speed = 5.0f;
    walker->MoveByWorldUnits = true;
    RunSeconds(1.0f);
    // Travel goes on with orientation off: 0.25 of 40 m is 10 m, plus 5 m gives 15 m.
    EXPECT_NEAR(walker->TF(), 15.0f / 40.0f, 1e-3f);
    EXPECT_GT(Quaternion::Dot(walker->transform()->Rotation(), tilted), 0.99999f);
}

// Moves in exactly one phase: two phases would double the distance.
TEST_F(SplineWalkerTest, MovesOnlyAtItsUpdateMoment) {
    Spline* line = MakeSpline(Line(), false, "Line");
    const SplineWalker::UpdateMethod methods[] = {SplineWalker::UpdateMethod::Update,
                                                  SplineWalker::UpdateMethod::LateUpdate,
                                                  SplineWalker::UpdateMethod::FixedUpdate};
    std::vector<SplineWalker*> walkers;
    for (SplineWalker::UpdateMethod method : methods) {
        SplineWalker* walker = MakeWalker(line);
        walker->UpdateIn = method;
        walker->MoveByWorldUnits = true;
        walker->Speed = 10.0f;
        walkers.push_back(walker);
    }
    RunSeconds(2.0f);
    // RunSeconds stops close to 2 s, not exactly on it, so the expected distance is taken from the
    // clock: about 20 m of the 40 m line.
    const float elapsed = engine::Time::time;
    for (std::size_t i = 0; i < walkers.size(); ++i) {
        SCOPED_TRACE(static_cast<int>(i));
        // Fixed steps lag the frame clock by less than one step.
        EXPECT_NEAR(line->TFToDistance(walkers[i]->TF()), 10.0f * elapsed,
                    10.0f * engine::Time::fixedDeltaTime);
    }
    // Update and LateUpdate use the same frame delta, so these two agree far more closely than the
    // fixed-step walker has to.
    EXPECT_NEAR(line->TFToDistance(walkers[0]->TF()), line->TFToDistance(walkers[1]->TF()), 1e-3f);
}

TEST_F(SplineWalkerTest, DirectionFlips) {
    Spline* line = MakeSpline(Line(), false, "Line");
    SplineWalker* walker = MakeWalker(line);
    walker->InitialF = 0.5f;
    // MoveByWorldUnits is left at its default, under which Speed counts TF: 0.1 per second is 4 m
    // per second here.
    walker->Speed = 0.1f;
    RunSeconds(1.0f);
    EXPECT_NEAR(walker->TF(), 0.6f, 1e-3f);
    EXPECT_EQ(walker->Dir(), 1);

    walker->SetDir(-1);
    EXPECT_FALSE(walker->Forward);
    EXPECT_EQ(walker->Dir(), -1);
    Step(60);
    EXPECT_NEAR(walker->TF(), 0.5f, 1e-3f);
    EXPECT_FALSE(walker->Forward);

    // Zero counts as forward, like 1.
    walker->SetDir(0);
    EXPECT_TRUE(walker->Forward);
    walker->SetTF(0.2f);
    Step(60);
    EXPECT_NEAR(walker->TF(), 0.3f, 1e-3f);
    // 0.2 + 0.1 = 0.3 of the 40 m line is x = 12.
    ExpectNear(walker->transform()->Position(), {12, 0, 0}, 0.05f);
}

TEST_F(SplineWalkerTest, ReportsTheControlPointsItPasses) {
    Spline* line = MakeSpline(Line(), false, "Line");
    std::vector<std::pair<int, int>> reached;
    line->onControlPointReached.Subscribe([&](const Spline::ControlPointReachedArgs& args) {
        reached.emplace_back(args.controlPoint->ControlPointIndex(), args.direction);
    });
    SplineWalker* walker = MakeWalker(line);
    walker->Clamping = Clamping::PingPong;
    walker->MoveByWorldUnits = true;
    // 0.05 of 40 m is 2 m, past point 0, which is therefore missing from the expected reports.
    walker->InitialF = 0.05f;
    walker->Speed = 9.0f;
    RunSeconds(7.0f);
    // 63 m from 2 m: out to the end at 40 m and back to 15 m.
    EXPECT_NEAR(line->TFToDistance(walker->TF()), 15.0f, 0.05f);
    EXPECT_FALSE(walker->Forward);
    // Point 4, where the walk turns, is reported once with the direction it was reached in. The
    // way back ends at 15 m, short of point 1 at 10 m.
    const std::vector<std::pair<int, int>> expected{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {3, -1}, {2, -1}};
    EXPECT_EQ(reached, expected);
}

}  // namespace
}  // namespace game::test
