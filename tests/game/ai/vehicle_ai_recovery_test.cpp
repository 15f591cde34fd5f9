#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/vector3.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/ai/vehicle_ai.hpp"
#include "game/ai/vehicle_nav_mesh_agent.hpp"
#include "tests/game/ai/vehicle_ai_fixture.hpp"

namespace game::testing {
namespace {

using engine::Vector3;
using State = VehicleAI::BaseState;

float GroundDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The dead end's wall stands at x -40; a car facing west at x -36.5 touches it with its nose,
// one facing east there with its tail.
constexpr Vector3 kAtTheWall{-36.5f, 0.0f, 70.0f};

struct BlockedCase {
    const char* name;
    float yaw;
    // Corner of the laid path, degrees off the car's forward axis: 0 leads into the wall ahead,
    // 180 into the wall behind.
    float corner;
    // Length of the laid path: 40 m leaves the destination beyond the wall, 6 m puts the car
    // where it means to be.
    float pathLength;
    float backOffTime;
    bool backsOff;
};

class BlockedCarTest : public VehicleAITest, public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(BlockedCarTest, BacksOffFromWhatBlocksItUnlessItIsWhereItMeansToBe) {
    const BlockedCase& c = GetParam();
    ProbeAI* ai = MakeAICar(kAtTheWall, c.yaw);
    ai->startOnAwake = true;
    ai->blockedBackOffTime = c.backOffTime;
    ai->stuckResetTimeout = 0.0f;
    Step();
    // Against the wall after a second held there by the laid path; then, for 3 s, the frames
    // spent driving away from it and how far that took the car.
    for (int f = 0; f < 60; ++f) {
        LayPath(*ai, c.corner, c.pathLength);
        Step();
    }
    const float away = c.corner == 0.0f ? -1.0f : 1.0f;
    int awayFrames = 0;
    float farthest = 0.0f;
    const Vector3 start = ai->transform()->Position();
    for (int f = 0; f < 60 * 3; ++f) {
        LayPath(*ai, c.corner, c.pathLength);
        Step();
        awayFrames += ai->controller->throttleInput * away > 0.5f ? 1 : 0;
        farthest = std::max(farthest, GroundDistance(ai->transform()->Position(), start));
    }
    if (c.backsOff) {
        EXPECT_GE(awayFrames, 55);
        EXPECT_GT(farthest, 0.1f);
    } else {
        EXPECT_EQ(awayFrames, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Wall, BlockedCarTest,
    ::testing::Values(BlockedCase{"NoseToTheWallReversesAway", -90.0f, 0.0f, 40.0f, 1.0f, true},
                      BlockedCase{"WithoutTheBackOffItPushesOn", -90.0f, 0.0f, 40.0f, 0.0f, false},
                      BlockedCase{"AtItsDestinationItPushesOn", -90.0f, 0.0f, 6.0f, 1.0f, false},
                      BlockedCase{"TailToTheWallDrivesAway", 90.0f, 180.0f, 40.0f, 1.0f, true},
                      BlockedCase{"WithoutTheBackOffItKeepsReversing", 90.0f, 180.0f, 40.0f, 0.0f, false}),
    [](const ::testing::TestParamInfo<BlockedCase>& info) { return std::string(info.param.name); });

// A car boxed in off the road, beside the west road: walls on its right, ahead and behind, a
// building on its left.
class StuckCarTest : public VehicleAITest {
protected:
    void SetUp() override {
        VehicleAITest::SetUp();
        Building({-2.5f, 0.0f, 114.0f}, {-2.0f, 3.0f, 126.0f});
        Building({-8.0f, 0.0f, 123.5f}, {-2.0f, 3.0f, 124.0f});
        Building({-8.0f, 0.0f, 116.0f}, {-2.0f, 3.0f, 116.5f});
    }
};

TEST_F(StuckCarTest, BoxedInOffTheRoadItIsSetBackOnTheMeshAndDrivesOn) {
    ProbeAI* ai = MakeAICar({-5, 0, 120}, 0.0f, true);
    const Vector3 target{10, 0, 160};
    ai->destination = target;
    ai->startOnAwake = true;
    Step();
    // It cannot get out: nine seconds later it is still in its box.
    StepSeconds(9.0f);
    EXPECT_LT(GroundDistance(ai->transform()->Position(), {-5, 0, 120}), VehicleAI::stuckRadius);
    bool setBack = false;
    ASSERT_TRUE(UpdateUntil(60 * 3, [&] {
        setBack = OnRoad(ai->transform()->Position(), 0.0f);
        return setBack;
    })) << "still at " << ai->transform()->Position().x << ", " << ai->transform()->Position().z;
    // Set down on the mesh next to the box, at rest and facing its way north.
    EXPECT_LT(GroundDistance(ai->transform()->Position(), {1.5f, 0, 120}), 2.5f);
    EXPECT_GT(ai->transform()->Forward().z, 0.9f);
    EXPECT_EQ(ai->baseState, State::Forward);
    EXPECT_TRUE(UpdateUntil(60 * 30, [&] { return GroundDistance(ai->transform()->Position(), target) < 6.0f; }))
        << "stopped at " << ai->transform()->Position().x << ", " << ai->transform()->Position().z;
}

TEST_F(StuckCarTest, ACarAtItsDestinationOrWithTheResetOffStaysPut) {
    for (const bool atDestination : {true, false}) {
        SCOPED_TRACE(atDestination ? "at its destination" : "reset off");
        ProbeAI* ai = MakeAICar({-5, 0, 120}, 0.0f);
        ai->destination = atDestination ? Vector3{-5, 0, 125} : Vector3{10, 0, 160};
        ai->stuckResetTimeout = atDestination ? 10.0f : 0.0f;
        ai->startOnAwake = true;
        StepSeconds(13.0f);
        EXPECT_LT(GroundDistance(ai->transform()->Position(), {-5, 0, 120}), VehicleAI::stuckRadius);
        engine::Object::Destroy(ai->gameObject());
        Step();
    }
}

}  // namespace
}  // namespace game::testing
