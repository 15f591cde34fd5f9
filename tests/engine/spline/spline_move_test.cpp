// Moves along splines: clamping at the ends, uniform speed by length, and the control points
// reported on the way.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/spline/spline.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "tests/engine/spline/spline_world.hpp"

using engine::Spline;
using engine::Vector3;
using Clamping = engine::Spline::Clamping;

namespace {

// Records every control point reached, as (index, direction).
struct ReachedLog {
    explicit ReachedLog(Spline* spline) {
        spline->onControlPointReached.Subscribe([this](const Spline::ControlPointReachedArgs& args) {
            EXPECT_NEAR(args.tf, args.controlPoint->TF(), 1e-6f);
            EXPECT_EQ(args.spline, args.controlPoint->GetSpline());
            entries.emplace_back(args.controlPoint->ControlPointIndex(), args.direction);
        });
    }
    std::vector<std::pair<int, int>> Take() { return std::exchange(entries, {}); }
    std::vector<std::pair<int, int>> entries;
};

using Passes = std::vector<std::pair<int, int>>;

// Curve length between two TFs (to may exceed 1 on a loop) by fine chords of the exact curve,
// independent of the spline's own tables.
float ArcBetween(const Spline& spline, float from, float to) {
    constexpr int kChords = 64;
    float sum = 0.0f;
    for (int k = 0; k < kChords; ++k) {
        const float a = from + (to - from) * static_cast<float>(k) / kChords;
        const float b = from + (to - from) * static_cast<float>(k + 1) / kChords;
        sum += Vector3::Distance(spline.Interpolate(a), spline.Interpolate(b));
    }
    return sum;
}

// Five evenly spaced points on a line (open): TF of CP i is i / 4.
const std::vector<Vector3> kLine{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}};
// A 10 m square (closed): TF of CP i is i / 4, 10 m apart.
const std::vector<Vector3> kSquare{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};

}  // namespace

using SplineMoveTest = SplineWorld;

TEST_F(SplineMoveTest, ClampingAtTheEnds) {
    Spline* open = MakeSpline(kLine, false, Spline::Interpolation::Linear, "Open");
    Spline* loop = MakeSpline(kSquare, true, Spline::Interpolation::Linear, "Loop");
    struct Case {
        Spline* spline;
        float tf;
        int direction;
        float delta;
        Clamping clamping;
        float expectTF;
        int expectDirection;
    };
    const Case cases[] = {
        {open, 0.9f, 1, 0.3f, Clamping::Clamp, 1.0f, 1},
        {open, 0.1f, -1, 0.3f, Clamping::Clamp, 0.0f, -1},
        {open, 0.9f, 1, 0.3f, Clamping::Loop, 0.2f, 1},
        {open, 0.1f, -1, 0.3f, Clamping::Loop, 0.8f, -1},
        {open, 0.9f, 1, 0.3f, Clamping::PingPong, 0.8f, -1},
        {open, 0.1f, -1, 0.3f, Clamping::PingPong, 0.2f, 1},
        {open, 0.9f, 1, 2.3f, Clamping::PingPong, 0.8f, -1},
        {open, 0.9f, 1, 0.1f, Clamping::PingPong, 1.0f, -1},
        {open, 0.5f, 1, -0.7f, Clamping::PingPong, 0.2f, -1},
        {loop, 0.9f, 1, 0.3f, Clamping::Loop, 0.2f, 1},
        {loop, 0.9f, 1, 0.1f, Clamping::Loop, 0.0f, 1},
        {loop, 0.9f, 1, 7.3f, Clamping::Loop, 0.2f, 1},
        {loop, 0.9f, 1, 0.3f, Clamping::PingPong, 0.8f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.spline->Name() << " tf " << c.tf << " delta " << c.delta
                                          << " clamping " << static_cast<int>(c.clamping));
        float tf = c.tf;
        int direction = c.direction;
        const Vector3 at = c.spline->MoveBy(tf, direction, c.delta, c.clamping);
        EXPECT_NEAR(tf, c.expectTF, 1e-5f);
        EXPECT_EQ(direction, c.expectDirection);
        EXPECT_TRUE(Vector3::Approximately(at, c.spline->Interpolate(tf), 1e-4f));
    }
}

TEST_F(SplineMoveTest, MoveByLengthKeepsAUniformSpeed) {
    // Uneven control point spacing makes TF speed vary; distance moves must not. (The
    // centripetal form keeps this curve free of the small loops plain Catmull-Rom makes here.)
    Spline* spline = MakeSpline({{0, 0, 0}, {1, 0, 0}, {15, 0, 4}, {18, 0, 20}, {2, 0, 24}}, true,
                                Spline::Interpolation::CentripetalCatmullRom);
    const float step = spline->Length() / 250.0f;
    float tf = 0.0f;
    int direction = 1;
    float travelled = 0.0f;
    for (int i = 0; i < 250; ++i) {
        const float before = tf;
        spline->Move(tf, direction, step, Clamping::Loop);
        const float arc = ArcBetween(*spline, before, tf < before ? tf + 1.0f : tf);
        EXPECT_NEAR(arc, step, 1e-3f * step) << "step " << i;
        travelled += arc;
    }
    EXPECT_LT(std::min(tf, 1.0f - tf), 1e-4f);
    EXPECT_NEAR(travelled, spline->Length(), 1e-3f * spline->Length());

    // The fast form lands on the same TF and near the same point.
    float fastTF = 0.2f;
    float exactTF = 0.2f;
    int fastDirection = 1;
    int exactDirection = 1;
    const Vector3 fast = spline->MoveByLengthFast(fastTF, fastDirection, 7.5f, Clamping::Loop);
    const Vector3 exact = spline->Move(exactTF, exactDirection, 7.5f, Clamping::Loop);
    EXPECT_NEAR(fastTF, exactTF, 1e-6f);
    EXPECT_TRUE(Vector3::Approximately(fast, exact, 0.05f));
    EXPECT_NEAR(spline->TFToDistance(exactTF) - spline->TFToDistance(0.2f), 7.5f, 1e-3f);
}

TEST_F(SplineMoveTest, ReportsEachControlPointPassedInTravelOrder) {
    Spline* open = MakeSpline(kLine, false, Spline::Interpolation::Linear, "Open");
    Spline* loop = MakeSpline(kSquare, true, Spline::Interpolation::Linear, "Loop");
    ReachedLog openLog(open);
    ReachedLog loopLog(loop);
    float tf = 0.7f;
    int direction = 1;

    // Loop wrap-around on a closed spline: CP0 is reported once at the seam.
    loop->MoveBy(tf, direction, 0.55f, Clamping::Loop);
    EXPECT_EQ(loopLog.Take(), (Passes{{3, 1}, {0, 1}, {1, 1}}));
    // Landing exactly on a control point reports it; leaving it does not report it again.
    tf = 0.375f;
    loop->Move(tf, direction, 5.0f, Clamping::Loop);
    EXPECT_EQ(loopLog.Take(), (Passes{{2, 1}}));
    loop->Move(tf, direction, 5.0f, Clamping::Loop);
    EXPECT_TRUE(loopLog.Take().empty());
    // Backwards across the seam.
    tf = 0.1f;
    direction = -1;
    loop->MoveBy(tf, direction, 0.4f, Clamping::Loop);
    EXPECT_EQ(loopLog.Take(), (Passes{{0, -1}, {3, -1}}));
    // A full lap and a bit passes every point once, then the first ones again.
    tf = 0.1f;
    direction = 1;
    loop->MoveBy(tf, direction, 1.25f, Clamping::Loop);
    EXPECT_EQ(loopLog.Take(), (Passes{{1, 1}, {2, 1}, {3, 1}, {0, 1}, {1, 1}}));

    // Ping-pong bounces at the open end: the end point once, then back in the new direction.
    tf = 0.6f;
    direction = 1;
    open->MoveBy(tf, direction, 0.7f, Clamping::PingPong);
    EXPECT_EQ(openLog.Take(), (Passes{{3, 1}, {4, 1}, {3, -1}}));
    EXPECT_EQ(direction, -1);
    // Looping an open spline jumps from the end to the start, reaching both.
    tf = 0.8f;
    direction = 1;
    open->MoveBy(tf, direction, 0.3f, Clamping::Loop);
    EXPECT_EQ(openLog.Take(), (Passes{{4, 1}, {0, 1}}));
    // Clamped moves report the end once and nothing while pinned there.
    tf = 0.9f;
    open->Move(tf, direction, 100.0f, Clamping::Clamp);
    open->Move(tf, direction, 100.0f, Clamping::Clamp);
    EXPECT_EQ(openLog.Take(), (Passes{{4, 1}}));
}

TEST_F(SplineMoveTest, ListenersMayUnsubscribeDuringAMove) {
    Spline* loop = MakeSpline(kSquare, true, Spline::Interpolation::Linear);
    int calls = 0;
    engine::Event<const Spline::ControlPointReachedArgs&>::Token token = 0;
    token = loop->onControlPointReached.Subscribe([&](const Spline::ControlPointReachedArgs&) {
        ++calls;
        loop->onControlPointReached.Unsubscribe(token);
    });
    float tf = 0.0f;
    int direction = 1;
    loop->MoveBy(tf, direction, 0.9f, Clamping::Loop);
    EXPECT_EQ(calls, 1);
}
