/*
 * Checks how the driving AI turns a path, its speed and its surroundings into a state and into
 * throttle, brake and steer inputs. The single-rule tests start a car, run a first frame, then lay
 * a path by hand or set a velocity and read the inputs some frames later. Those cars are mostly
 * unsmoothed, so that an input reaches its target at once and can be compared exactly. The last
 * two tests leave the path to the navigation mesh and judge whole drives by arrival and by staying
 * on the road.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/ai/vehicle_ai.hpp"
#include "game/ai/vehicle_nav_mesh_agent.hpp"
#include "tests/game/ai/vehicle_ai_fixture.hpp"

namespace game::testing {
namespace {

using engine::Vector3;
using State = VehicleAI::BaseState;

// The angle wraps at 360, so a car leaning slightly the other way reads about 359. Callers have to
// test both ends of the range.
float Roll(const VehicleAI& ai) { return ai.transform()->EulerAngles().z; }

// A car template's curve: a quarter of the normalised angle already halves the speed.
engine::AnimationCurve TownCurve() {
    return engine::AnimationCurve({{0.0f, 1.0f}, {0.25f, 0.45f}, {0.5f, 0.2f}, {1.0f, 0.0f}});
}


// The car has no navigation child, so the component warns and disables itself when added. The
// throttle set by hand must survive five frames even after StartAI, which shows that a refused AI
// writes no inputs.
TEST_F(VehicleAITest, WithoutANavigationAgentTheCarIsRefused) {
    const TestCar car = MakeCar(engine::VehicleSetup::ClassC(), {10, 0, 20});
    const int warnings = engine::Log::WarningCount();
    auto* ai = car.object->AddComponent<VehicleAI>();
    EXPECT_GT(engine::Log::WarningCount(), warnings);
    EXPECT_FALSE(ai->ready());
    EXPECT_FALSE(ai->IsEnabled());
    ai->StartAI();
    car.controller->throttleInput = 0.7f;
    Step(5);
    EXPECT_FLOAT_EQ(car.controller->throttleInput, 0.7f);
}

// The first frame takes the speed limit from the controller, which is why other tests run a frame
// before they change keepSpeed. With overrideControllerSetup on, the AI's handling values also
// replace the controller's.
TEST_F(VehicleAITest, FirstFrameTakesTopSpeedAndCopiesTheHandling) {
    ProbeAI* ai = MakeAICar({10, 0, 20}, 0.0f);
    ai->overrideControllerSetup = true;
    ai->startOnAwake = true;
    Step();
    engine::VehicleController& controller = *ai->controller;
    EXPECT_FLOAT_EQ(ai->keepSpeed, controller.maxSpeedForward());
    EXPECT_FLOAT_EQ(ai->inverseMaxSpeed, 1.0f / controller.maxSpeedForward());
    EXPECT_FLOAT_EQ(ai->agent->speed(), controller.maxSpeedForward());
    EXPECT_FLOAT_EQ(controller.tireFriction, 2.0f);
    EXPECT_FLOAT_EQ(controller.antiRoll, 0.2f);
    EXPECT_FLOAT_EQ(controller.aids.steeringLimitRatio, 0.5f);
    EXPECT_FALSE(controller.allowRuntimeSetupChanges);
    EXPECT_TRUE(ai->start);
    EXPECT_FLOAT_EQ(ai->height(), 2.0f);
}

// The car is not started, so it stays Idle although it has a destination. Idle brakes fully while
// the car rolls and lets go of the brake once it has stopped.
TEST_F(VehicleAITest, IdleHoldsBrakingOnlyAboveTwoMetresPerSecond) {
    ProbeAI* ai = MakeAICar({10, 0, 20}, 0.0f);
    Step();
    ai->destination = {10, 0, 120};
    Launch(*ai, {0, 0, 10});
    engine::VehicleController& controller = *ai->controller;
    EXPECT_EQ(ai->baseState, State::Idle);
    EXPECT_FLOAT_EQ(controller.brakeInput, 1.0f);
    EXPECT_FLOAT_EQ(controller.throttleInput, 0.0f);
    EXPECT_FLOAT_EQ(controller.steerInput, 0.0f);
    // The brake is read one frame after the stop, so that the AI has run with the car already
    // stopped.
    ASSERT_TRUE(UpdateUntil(300, [&] { return ai->stopped(); }));
    Step();
    EXPECT_FLOAT_EQ(controller.brakeInput, 0.0f);

    ai->StartAI();
    Step();
    EXPECT_EQ(ai->baseState, State::Forward);
    EXPECT_FLOAT_EQ(controller.throttleInput, 1.0f);
    ai->StopAI();
    Step();
    EXPECT_EQ(ai->baseState, State::Idle);
    EXPECT_FALSE(ai->start);
}

// A zero destination means there is nowhere to go: the throttle drops but the state stays Forward.
// The Stop state ends the drive instead, falling to Idle and clearing start.
TEST_F(VehicleAITest, ZeroDestinationOrStopStateHolds) {
    ProbeAI* ai = MakeAICar({10, 0, 20}, 0.0f);
    ai->startOnAwake = true;
    Step();
    LayPath(*ai, 0.0f);
    // This has to follow LayPath, which sets the destination to the end of the path it lays.
    ai->destination = Vector3::zero;
    Step(2);
    EXPECT_EQ(ai->baseState, State::Forward);
    EXPECT_FLOAT_EQ(ai->controller->throttleInput, 0.0f);

    // Laying the path again restores a destination, so the zero throttle below comes from the Stop
    // state and not from the zero vector.
    LayPath(*ai, 0.0f);
    ai->baseState = State::Stop;
    Step();
    EXPECT_EQ(ai->baseState, State::Idle);
    EXPECT_FALSE(ai->start);
    EXPECT_FLOAT_EQ(ai->controller->throttleInput, 0.0f);
}

TEST_F(VehicleAITest, SteeringSpreadsSmallCornersOverUpToOneHundredEightyDegrees) {
    struct Case {
        float corner;
        float steer;
    };
    // Maximum steer angle 30: baseAngle = 30 + 150 * clamp01(1 - min(|a|, 30) / 30).
    const Case cases[] = {{15.0f, 15.0f / 105.0f}, {-5.0f, -5.0f / 155.0f}, {45.0f, 1.0f}, {0.0f, 0.0f}};
    // Steer is the corner angle divided by baseAngle, limited to 1. For 15 degrees the base is 30
    // + 150 * 0.5 = 105, giving 0.143; for -5 it is 30 + 150 * 0.833 = 155, giving -0.032; for 45
    // it is 30, and 1.5 is cut to 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.corner);
        engine::VehicleSetup setup = engine::VehicleSetup::ClassC();
        setup.maxSteerAngle = 30.0f;
        ProbeAI* ai = MakeAICar({10, 0, 20}, 0.0f, false, setup);
        ai->startOnAwake = true;
        Step();
        LayPath(*ai, c.corner);
        Step();
        EXPECT_NEAR(ai->controller->steerInput, c.steer, 2e-3f);
        EXPECT_FLOAT_EQ(ai->controller->throttleInput, 1.0f);
        // The car is removed and a frame run before the next case puts its own car on the same
        // spot.
        engine::Object::Destroy(ai->gameObject());
        Step();
    }
}

TEST_F(VehicleAITest, OverspeedWithinFreeGasCoastsAndBeyondBrakes) {
    struct Case {
        float overspeed;
        float brake;
    };
    for (const Case& c : {Case{2.5f, 0.0f}, Case{7.0f, 1.0f}}) {
        SCOPED_TRACE(c.overspeed);
        ProbeAI* ai = MakeAICar({10, 0, 20}, 0.0f);
        ai->startOnAwake = true;
        Step();
        LayPath(*ai, 0.0f, 200.0f);
        Launch(*ai, {0, 0, 20});
        // The target is set from the measured speed because the launch frames may have changed it
        // from 20. At exactly 20 m/s the two cases would ask for 17.5 and 13 m/s: the first only
        // lifts the throttle, the second brakes.
        ai->keepSpeed = ai->controller->speed() - c.overspeed;
        Step();
        EXPECT_FLOAT_EQ(ai->controller->throttleInput, 0.0f);
        EXPECT_FLOAT_EQ(ai->controller->brakeInput, c.brake);
        EXPECT_EQ(ai->brake, c.brake > 0.0f);
        engine::Object::Destroy(ai->gameObject());
        Step();
    }
}

TEST_F(VehicleAITest, SlidingTyresBuildTheBrakeUpAndReleaseItOnGrip) {
    ProbeAI* ai = MakeAICar({10, 0, 20}, 0.0f);
    ai->startOnAwake = true;
    Step();
    LayPath(*ai, 0.0f, 200.0f);
    Launch(*ai, {0, 0, 3});
    // Sideways velocity three times the forward speed makes the tyres slide, while the path still
    // leads straight ahead.
    ai->rb->SetVelocity({9, 0, 3});
    const float start = engine::Time::time;
    ASSERT_TRUE(UpdateUntil(10, [&] { return ai->brake; }));
    EXPECT_FLOAT_EQ(ai->controller->throttleInput, 0.0f);
    EXPECT_GT(ai->controller->brakeInput, 0.0f);
    // The brake builds up by no more than 0.5 per second. Ten frames at 60 a second allow about
    // 0.083; the small extra absorbs rounding.
    EXPECT_LE(ai->brakeInputAccum, 0.5f * (engine::Time::time - start) + 1e-4f);
    ASSERT_TRUE(UpdateUntil(300, [&] { return !ai->brake; }));
    EXPECT_FLOAT_EQ(ai->brakeInputAccum, 0.0f);
    EXPECT_FLOAT_EQ(ai->controller->throttleInput, 1.0f);
    EXPECT_FLOAT_EQ(ai->controller->brakeInput, 0.0f);
}

// Two frames in, throttle and steer must lie strictly between 0 and their full value. Dropping to
// zero is not eased: from nearly full throttle, one frame with a zero destination is enough.
TEST_F(VehicleAITest, SmoothedInputsApproachTheirTargetsAndZeroAtOnce) {
    ProbeAI* ai = MakeAICar({10, 0, 20}, 0.0f, true);
    ai->startOnAwake = true;
    Step();
    LayPath(*ai, 60.0f);
    Step(2);
    engine::VehicleController& controller = *ai->controller;
    EXPECT_GT(controller.throttleInput, 0.0f);
    EXPECT_LT(controller.throttleInput, 1.0f);
    EXPECT_GT(controller.steerInput, 0.0f);
    EXPECT_LT(controller.steerInput, 1.0f);
    ASSERT_TRUE(UpdateUntil(120, [&] { return controller.throttleInput > 0.999f; }));
    ai->destination = Vector3::zero;
    Step();
    EXPECT_FLOAT_EQ(controller.throttleInput, 0.0f);
}

TEST_F(VehicleAITest, StuckCarReversesUntilTheCornerComesRound) {
    struct Case {
        float corner;
        State reverse;
        float steer;
    };
    // While reversing the wheels turn away from the corner, so that the nose swings towards it: a
    // corner to the right gives -1, one to the left 1. At 60 degrees the state is SleepReverse, at
    // 100 degrees Reverse.
    const Case cases[] = {{60.0f, State::SleepReverse, -1.0f},
                          {100.0f, State::Reverse, -1.0f},
                          {-100.0f, State::Reverse, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.corner);
        ProbeAI* ai = MakeAICar({10, 0, 20}, 0.0f);
        ai->startOnAwake = true;
        // The plain rule; the frozen car counts as blocked, whose back-off has a test of its own.
        ai->blockedBackOffTime = 0.0f;
        Step();
        ai->Freeze();
        LayPath(*ai, c.corner);
        Step();
        ASSERT_EQ(ai->baseState, State::Forward);
        int frames = 0;
        ASSERT_TRUE(UpdateUntil(120, [&] {
            ++frames;
            return ai->baseState != State::Forward;
        }));
        // The car has to stand still for about a second, 60 frames, before it gives up on Forward.
        EXPECT_GE(frames, 60);
        EXPECT_EQ(ai->baseState, c.reverse);
        EXPECT_FLOAT_EQ(ai->controller->throttleInput, -1.0f);
        EXPECT_FLOAT_EQ(ai->controller->steerInput, c.steer);

        // Back to forward once the corner lies within 45 (sleep) or 90 degrees.
        LayPath(*ai, c.corner > 0 ? 44.0f : -80.0f);
        Step();
        EXPECT_EQ(ai->baseState, State::Forward);
        engine::Object::Destroy(ai->gameObject());
        Step();
    }
}

TEST_F(VehicleAITest, CornerBehindAtSpeedBrakesThenReverses) {
    ProbeAI* ai = MakeAICar({10, 0, 20}, 0.0f);
    ai->startOnAwake = true;
    Step();
    // The straight path keeps the car driving forward during the launch frames; the corner behind
    // it appears only once it is at speed.
    LayPath(*ai, 0.0f, 100.0f);
    Launch(*ai, {0, 0, 15});
    LayPath(*ai, 150.0f);
    Step();
    EXPECT_EQ(ai->baseState, State::BrakeToReverse);
    EXPECT_FLOAT_EQ(ai->controller->brakeInput, 1.0f);
    EXPECT_FLOAT_EQ(ai->controller->throttleInput, 0.0f);
    EXPECT_FLOAT_EQ(ai->controller->steerInput, 1.0f);
    float speedAtReverse = 99.0f;
    // The speed is stored on each check, so the value left over belongs to the frame in which the
    // state changed. The steer then flips from 1 to -1, as the car now moves backwards.
    ASSERT_TRUE(UpdateUntil(300, [&] {
        speedAtReverse = ai->controller->speed();
        return ai->baseState != State::BrakeToReverse;
    }));
    EXPECT_EQ(ai->baseState, State::Reverse);
    EXPECT_LT(std::fabs(speedAtReverse), 2.0f);
    EXPECT_FLOAT_EQ(ai->controller->throttleInput, -1.0f);
    EXPECT_FLOAT_EQ(ai->controller->steerInput, -1.0f);
}

// The wall is not part of the baked mesh, and the path is laid straight through it, so the ray has
// to find it. Without a mask the ray hits nothing and the car keeps full throttle. The reflected
// direction points back south, and the hit lies on the near face at z 55.
TEST_F(VehicleAITest, WallRayBrakesBeforeABuildingOnlyWithAMask) {
    for (const bool masked : {true, false}) {
        SCOPED_TRACE(masked);
        // Northbound on the east road at 12 m/s, 10 m short of a wall across it (the ray reaches 14.5 m).
        engine::BoxCollider* wall = Building({150, 0, 55}, {170, 5, 57});
        ProbeAI* ai = MakeAICar({160, 0, 44}, 0.0f);
        ai->startOnAwake = true;
        if (masked) {
            ai->wallAvoidanceMask = engine::LayerMask::Of(kBuildingLayer);
        }
        Step();
        LayPath(*ai, 0.0f, 100.0f);
        Launch(*ai, {0, 0, 12});
        Step();
        EXPECT_EQ(ai->WallAvoidance(), masked);
        if (masked) {
            EXPECT_TRUE(Vector3::Approximately(ai->wallAvoidanceReflect, Vector3::back, 0.05f));
            EXPECT_NEAR(ai->wallAvoidanceRaycastHit.point.z, 55.0f, 0.05f);
            EXPECT_FLOAT_EQ(ai->controller->brakeInput, 1.0f);
        } else {
            EXPECT_FLOAT_EQ(ai->controller->throttleInput, 1.0f);
        }
        engine::Object::Destroy(ai->gameObject());
        // The wall goes too, or the second pass would build another one in the same place.
        engine::Object::Destroy(wall->gameObject());
        Step();
    }
}

// The car is never started, so righting works without a drive in progress. It is still on its side
// at 4.8 s with the timer above 4, and must be upright within the next 60 frames, with its yaw of
// 30 kept and the timer back at 0.
TEST_F(VehicleAITest, CarOnItsSideIsRightedAfterFiveSecondsKeepingItsHeading) {
    ProbeAI* ai = MakeAICar({10, 0, 20}, 0.0f);
    // A body as tall as it is wide lies still on its side.
    ai->GetComponent<engine::BoxCollider>()->SetSize({1.7f, 1.7f, 4.2f});
    ai->transform()->SetRotation(engine::Quaternion::Euler(0, 30, 90));
    ai->transform()->SetPosition({10, 1.0f, 20});
    StepSeconds(4.8f);
    EXPECT_GT(Roll(*ai), 60.0f);
    EXPECT_LT(Roll(*ai), 300.0f);
    EXPECT_GT(ai->resetTime, 4.0f);
    ASSERT_TRUE(UpdateUntil(60, [&] { return Roll(*ai) < 5.0f || Roll(*ai) > 355.0f; }));
    EXPECT_NEAR(ai->transform()->EulerAngles().y, 30.0f, 2.0f);
    EXPECT_FLOAT_EQ(ai->resetTime, 0.0f);
    StepSeconds(1.0f);
    EXPECT_LT(std::fabs(ai->transform()->Up().y - 1.0f), 0.05f);
}

// Along the road centres the way is 130 m north, 150 m east and 70 m south. The offRoad flag stays
// set once the car's position has been more than 0.5 m outside the roads, so a later return does
// not hide it. The top speed check rules out a car that arrives by crawling.
TEST_F(VehicleAITest, DrivesThreeHundredMetresRoundTwoCornersOnTheRoad) {
    ProbeAI* ai = MakeAICar({10, 0, 30}, 0.0f, true);
    const Vector3 target{160, 0, 90};
    ai->destination = target;
    ai->speedAngleCurve = TownCurve();
    ai->startOnAwake = true;
    bool offRoad = false;
    float topSpeed = 0.0f;
    const bool arrived = UpdateUntil(60 * 90, [&] {
        const Vector3 p = ai->transform()->Position();
        offRoad = offRoad || !OnRoad(p, 0.5f);
        topSpeed = std::max(topSpeed, ai->controller->speed());
        return std::hypot(p.x - target.x, p.z - target.z) < 6.0f;
    });
    EXPECT_TRUE(arrived) << "stopped at " << ai->transform()->Position().x << ", " << ai->transform()->Position().z;
    EXPECT_FALSE(offRoad);
    EXPECT_GT(topSpeed, 15.0f);
}

// The route begins behind the car, so it must back away from the wall before it can turn. Only the
// Reverse state sets the flag; SleepReverse and BrakeToReverse do not count.
TEST_F(VehicleAITest, ReversesOutOfADeadEnd) {
    // Nose 4 m from the dead end's wall; the destination lies back on the west road.
    ProbeAI* ai = MakeAICar({-33, 0, 70}, -90.0f, true);
    const Vector3 target{10, 0, 120};
    ai->destination = target;
    ai->speedAngleCurve = TownCurve();
    ai->startOnAwake = true;
    bool reversed = false;
    bool offRoad = false;
    const bool arrived = UpdateUntil(60 * 60, [&] {
        const Vector3 p = ai->transform()->Position();
        reversed = reversed || ai->baseState == State::Reverse;
        offRoad = offRoad || !OnRoad(p, 0.5f);
        return std::hypot(p.x - target.x, p.z - target.z) < 6.0f;
    });
    EXPECT_TRUE(reversed);
    EXPECT_TRUE(arrived) << "stopped at " << ai->transform()->Position().x << ", " << ai->transform()->Position().z;
    EXPECT_FALSE(offRoad);
}

}  // namespace
}  // namespace game::testing
