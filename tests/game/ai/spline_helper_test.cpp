// SplineHelper: the junction angle with its end-of-spline reversal.

#include "game/ai/spline_helper.hpp"

#include "engine/core/game_object.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "tests/game/ai/spline_walker_fixture.hpp"

#include <gtest/gtest.h>

namespace game::test {
namespace {

using engine::Quaternion;
using engine::Spline;
using engine::SplineControlPoint;

using SplineHelperTest = SplineWalkerWorld;

// AngleTo compares the route's tangent, +X over its whole length, with the tangent at the given
// control point. The result carries no sign: the branch along +Z and the turned spline along -Z
// both give 90.
TEST_F(SplineHelperTest, AngleToTheStartOfAConnectedSpline) {
    // The route runs along world +X through a junction at (20, 0, 0).
    Spline* route = MakeSpline({{0, 0, 0}, {20, 0, 0}, {40, 0, 0}}, false, "Route");
    Spline* ahead = MakeSpline({{20, 0, 0}, {40, 0, 0}}, false, "Ahead");
    Spline* left = MakeSpline({{20, 0, 0}, {20, 0, 20}}, false, "Left");
    Spline* back = MakeSpline({{20, 0, 0}, {0, 0, 0}}, false, "Back");
    Spline* arriving = MakeSpline({{0, 0, 0}, {20, 0, 0}}, false, "Arriving");
    // The closing segment leads from (0, 0, 0) back to (20, 0, 0), so the last point's tangent is
    // +X. The expected 0 would become 180 if a closed spline were reversed at its end like an open
    // one.
    Spline* ring = MakeSpline({{20, 0, 0}, {20, 0, 20}, {0, 0, 20}, {0, 0, 0}}, true, "Ring");
    // Built along local +X but turned a quarter round: its world start runs along -Z.
    Spline* turned =
        MakeSpline({{0, 0, 0}, {20, 0, 0}}, false, "Turned", {20, 0, 0}, Quaternion::Euler(0, 90, 0));
    const int lastOfRing = ring->ControlPointCount() - 1;
    struct Case {
        const char* label;
        const Spline* spline;
        const SplineControlPoint* point;
        int direction;
        float expect;
    };
    // On an open spline the tangent is flipped where the direction would run off the end: the
    // first point with -1, the last with 1. Back starts along -X, 180 degrees from the route; with
    // -1 that turns into +X, hence 0.
    const Case cases[] = {
        {"straight on", route, ahead->ControlPointAt(0), 1, 0.0f},
        {"side branch", route, left->ControlPointAt(0), 1, 90.0f},
        {"branch back", route, back->ControlPointAt(0), 1, 180.0f},
        {"first point travelled against", route, back->ControlPointAt(0), -1, 0.0f},
        {"last point travelled along", route, arriving->ControlPointAt(1), 1, 180.0f},
        {"last point travelled against", route, arriving->ControlPointAt(1), -1, 0.0f},
        {"closed spline's first point is never reversed", route, ring->ControlPointAt(0), -1, 90.0f},
        {"closed spline's last point is never reversed", route, ring->ControlPointAt(lastOfRing), 1, 0.0f},
        {"tangents compared in world space", route, turned->ControlPointAt(0), 1, 90.0f},
        {"no spline", nullptr, ahead->ControlPointAt(0), 1, 0.0f},
        {"no control point", route, nullptr, 1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_NEAR(SplineHelper::AngleTo(c.spline, c.point, 0.5f, c.direction), c.expect, 0.01f);
    }
}

// The loose object has no spline as parent, so there is no tangent to compare and the result must
// be exactly 0.
TEST_F(SplineHelperTest, AngleToAControlPointOffItsSplineIsZero) {
    Spline* route = MakeSpline({{0, 0, 0}, {20, 0, 0}}, false, "Route");
    engine::GameObject* loose = MakeObject("Loose");
    const SplineControlPoint* point = loose->AddComponent<SplineControlPoint>();
    EXPECT_EQ(SplineHelper::AngleTo(route, point, 0.5f, 1), 0.0f);
}

}  // namespace
}  // namespace game::test
