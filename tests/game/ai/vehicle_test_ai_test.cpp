/*
 * Puts a spline-following driver just short of a junction and checks whether it changes to the
 * connected branch, then lets one drive a whole route over two joined splines. SplineDriverTest
 * supplies the lines, the connections, the driver and the stepping. A junction is decided by a
 * random roll, so each test hands SeedWhere a predicate naming the outcome it needs, after the
 * scene is built and before the first step. The results are read from the driver's spline,
 * currentCP and lastReached.
 */
#include "game/ai/vehicle_test_ai.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/vector3.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "game/ai/vehicle_nav_mesh_agent.hpp"
#include "game/util/random_helper.hpp"
#include "tests/game/ai/spline_driver_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::testing {
namespace {

using engine::Vector3;

// Each call uses up one draw from the generator, so this is a condition on the next roll and not a
// repeatable query. A draw equal to the chance counts as taken.
bool JunctionTaken() {
    return RandomHelper::Range01() <= VehicleTestAI::kConnectionChance;
}
bool JunctionPassed() {
    return !JunctionTaken();
}

struct JunctionCase {
    const char* name;
    bool connected;
    bool useConnections;
    // Outcome the next roll must have, passed to SeedWhere as a predicate.
    bool (*draws)();
    bool alreadyReached;
    // The driver then starts at z 0 and the test itself moves along the main line past the control
    // point.
    bool passedByAnotherMover;
    bool expectBranch;
};

class TestAIJunctionTest : public SplineDriverTest, public ::testing::WithParamInterface<JunctionCase> {};

// The driver stands on the west road at z 30; its look-ahead (agent radius + 15 m) passes the
// main line's control point at z 40, which may join a branch starting there.
TEST_P(TestAIJunctionTest, LookAheadPassingAControlPointMayTakeItsBranch) {
    const JunctionCase& c = GetParam();
    engine::Spline* main = MakeLine({{10, 0, 0}, {10, 0, 40}, {10, 0, 160}}, false, "Main");
    engine::Spline* branch = MakeLine({{10, 0, 40}, {-30, 0, 70}}, false, "Branch");
    if (c.connected) {
        Connect(*main, 1, *branch, 0);
    }
    // From z 30 the 15 m alone reach z 45, beyond the control point at z 40. From z 0 the driver's
    // own step must end before it, so that the later Move is what passes it.
    auto* driver = MakeDriver<VehicleTestAI>({10, 0, c.passedByAnotherMover ? 0.0f : 30.0f}, 0.0f);
    driver->spline = main;
    driver->useConnections = c.useConnections;
    if (c.alreadyReached) {
        driver->lastReached = main->ControlPointAt(1);
    }
    // Seeding follows the set-up so that building the scene cannot use up the chosen draw.
    SeedWhere(c.draws);
    if (c.passedByAnotherMover) {
        Step(1);
        float tf = 0.0f;
        int direction = 1;
        // From TF 0 the 60 m end at z 60 of 160, past the control point but well before the line's
        // end, so the clamping does not come into play.
        main->Move(tf, direction, 60.0f, engine::Spline::Clamping::Loop);
    } else {
        Step(1);
    }

    if (c.expectBranch) {
        EXPECT_EQ(driver->spline.Get(), branch);
        EXPECT_EQ(driver->currentCP.Get(), branch->ControlPointAt(0));
        EXPECT_EQ(driver->lastReached.Get(), branch->ControlPointAt(0));
        // The counts must move with the driver: none left on the line it quit, one on the line it
        // follows.
        EXPECT_EQ(main->onControlPointReached.Count(), 0u);
        EXPECT_EQ(branch->onControlPointReached.Count(), 1u);
    } else {
        EXPECT_EQ(driver->spline.Get(), main);
        EXPECT_FALSE(driver->currentCP);
        EXPECT_EQ(main->onControlPointReached.Count(), 1u);
        if (!c.passedByAnotherMover) {
            // A control point the driver passes is remembered even when its branch is refused; one
            // passed by another mover is not.
            EXPECT_EQ(driver->lastReached.Get(), main->ControlPointAt(1));
        } else {
            EXPECT_FALSE(driver->lastReached);
        }
    }
}

// Every case after the first changes exactly one condition of BranchTaken, so each condition is
// shown to block the branch by itself.
INSTANTIATE_TEST_SUITE_P(
    Junctions, TestAIJunctionTest,
    ::testing::Values(JunctionCase{"BranchTaken", true, true, JunctionTaken, false, false, true},
                      JunctionCase{"ChanceMissed", true, true, JunctionPassed, false, false, false},
                      JunctionCase{"ConnectionsOff", true, false, JunctionTaken, false, false, false},
                      JunctionCase{"PlainControlPoint", false, true, JunctionTaken, false, false, false},
                      JunctionCase{"AlreadyReached", true, true, JunctionTaken, true, false, false},
                      JunctionCase{"PassedByAnotherMover", true, true, JunctionTaken, false, true, false}),
    [](const ::testing::TestParamInfo<JunctionCase>& info) { return std::string(info.param.name); });

TEST_F(SplineDriverTest, TestAIFollowsItsSplineAndCarriesOnAlongAConnection) {
    // North along the west road to the junction at its end, then the branch: east along the
    // north road and south down the east road.
    engine::Spline* west = MakeLine({{10, 0, 0}, {10, 0, 80}, {10, 0, 160}}, false, "West");
    engine::Spline* round = MakeLine({{10, 0, 160}, {160, 0, 160}, {160, 0, 10}}, false, "Round");
    Connect(*west, 2, *round, 0);
    auto* driver = MakeDriver<VehicleTestAI>({10, 0, 10}, 0.0f);
    driver->spline = west;
    driver->StartAI();
    SeedWhere(JunctionTaken);

    bool offRoad = false;
    ASSERT_TRUE(UpdateUntil(60 * 90,
                            [&] {
                                const Vector3 p = driver->transform()->Position();
                                // Once set the flag stays set, so a short excursion still fails
                                // the test after the car has returned.
                                offRoad = offRoad || !OnRoad(p, 0.5f);
                                // True on the east road after the corner at (160, 160), which
                                // means both turns are behind the car.
                                return p.x > 150.0f && p.z < 100.0f;
                            }))
        << "stopped at " << driver->transform()->Position().x << ", " << driver->transform()->Position().z;
    EXPECT_FALSE(offRoad);
    EXPECT_EQ(driver->spline.Get(), round);
    // The corner at index 1 has been passed by now, but it has no connection, so currentCP still
    // names the point where the branch was entered.
    EXPECT_EQ(driver->currentCP.Get(), round->ControlPointAt(0));
    EXPECT_LT(DistanceToSegment(driver->nearest, {160, 0, 160}, {160, 0, 10}), 1e-3f);
    EXPECT_LT((driver->destination - driver->nextPosition).Magnitude(), 1e-4f);
    EXPECT_LT(DistanceToSegment(driver->nextPosition, {160, 0, 160}, {160, 0, 10}), 1e-3f);
}

}  // namespace
}  // namespace game::testing
