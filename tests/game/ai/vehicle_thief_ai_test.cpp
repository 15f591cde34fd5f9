/*
 * Checks a driver with two modes: escaping along a closed circuit spline and heading for the
 * predicted position of the player's car. Escape tests build the circuit, give it to a thief,
 * start it and then watch both the corners it lays and the drive itself. Chase tests set the
 * player moving and compare the destination with the prediction. Further tests cover contact
 * reports, which depend on who is touched and on the mode, and a plain target driver that must
 * stop once its target is gone.
 */
#include "game/ai/vehicle_thief_ai.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/ai/vehicle_nav_mesh_agent.hpp"
#include "game/ai/vehicle_target_ai.hpp"
#include "game/vehicle/car.hpp"
#include "tests/game/ai/vehicle_ai_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace game::testing {
namespace {

using engine::Vector3;

engine::AnimationCurve TownCurve() {
    return engine::AnimationCurve({{0.0f, 1.0f}, {0.25f, 0.45f}, {0.5f, 0.2f}, {1.0f, 0.0f}});
}

// Signed shortest TF step from `from` to `to` on a closed spline.
float WrappedDelta(float from, float to) {
    // Going from 0.95 to 0.05 gives -0.9, which becomes 0.1: a short step forward over the seam.
    // One correction is enough for inputs within 0 to 1, but the true step must stay below half
    // the circuit, or its sign comes out reversed.
    float delta = to - from;
    if (delta > 0.5f) {
        delta -= 1.0f;
    } else if (delta < -0.5f) {
        delta += 1.0f;
    }
    return delta;
}

constexpr Road kSouthRoad{0.0f, -20.0f, 170.0f, 0.0f};

// OnRoad knows the town's roads but not the extra south road, so a point passes if either accepts
// it.
bool OnCircuitRoad(Vector3 p, float margin) {
    return OnRoad(p, margin) || kSouthRoad.Contains(p, margin);
}

class VehicleThiefAITest : public VehicleAITest {
protected:
    // The escape circuit round the town's centre block, closed by a south road (x [0,170],
    // z [-20,0]) that only the circuit uses: north at x 12, east at z 158, south at x 158, west
    // at z -8, 5 m from the block's side of each road, with 10 m chamfers at the corners. TF
    // grows in that order.
    static engine::Spline* MakeCircuit() {
        // Two legs of 146 m, two of 126 m and four chamfers of about 14.1 m make a circuit of
        // roughly 600.6 m. Point i becomes control point i, so this order fixes the direction in
        // which TF grows.
        const std::vector<Vector3> points{{12, 0, 2},    {12, 0, 148}, {22, 0, 158}, {148, 0, 158},
                                          {158, 0, 148}, {158, 0, 2},  {148, 0, -8}, {22, 0, -8}};
        auto* spline = MakeObject("Circuit")->AddComponent<engine::Spline>();
        spline->closed = true;
        spline->interpolation = engine::Spline::Interpolation::Linear;
        for (std::size_t i = 0; i < points.size(); ++i) {
            engine::GameObject* point = MakeObject("CP" + std::to_string(i), spline->transform());
            point->transform()->SetLocalPosition(points[i]);
            point->AddComponent<engine::SplineControlPoint>();
        }
        // Needed after the loop, so that the spline is built from the finished set of points and
        // the mode set above.
        spline->Refresh();
        return spline;
    }

    // A class C thief at `position` facing `yaw` degrees, its navigation child as in MakeAICar,
    // limited to `topSpeed` m/s: the town's 90 degree corners are tighter than a city circuit's.
    static VehicleThiefAI* MakeThief(Vector3 position, float yaw, float topSpeed = 10.0f) {
        // The navigation child is in place before the AI component is added, and the curve is set
        // before a test calls StartAI. A failed EXPECT here reports the speed limit but still
        // returns the thief.
        const TestCar car = MakeCar(engine::VehicleSetup::ClassC(), position, yaw);
        EXPECT_TRUE(car.controller->SetMaxSpeedForward(topSpeed));
        engine::GameObject* navigation = MakeObject("Navigation", car.object->transform());
        navigation->AddComponent<engine::NavMeshAgent>()->radius = 1.5f;
        navigation->AddComponent<VehicleNavMeshAgent>();
        auto* thief = car.object->AddComponent<VehicleThiefAI>();
        thief->speedAngleCurve = TownCurve();
        return thief;
    }

    // The nearest-point search works in the spline's local space, so the world position is
    // converted first; the TF found is then turned into metres along the curve.
    static float CircuitDistance(const engine::Spline& spline, Vector3 world) {
        return spline.TFToDistance(spline.GetNearestPointTF(spline.ToLocalPosition(world)));
    }
};

struct EscapeCase {
    const char* name;
    Vector3 position;
    float yaw;
    int expectedDirection;
};

class ThiefEscapeTest : public VehicleThiefAITest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(ThiefEscapeTest, FleesAlongTheCircuitTheWayTheCarPointsWithoutLeavingTheRoad) {
    const EscapeCase& c = GetParam();
    {
        engine::Spline* circuit = MakeCircuit();
        VehicleThiefAI* thief = MakeThief(c.position, c.yaw);
        thief->spline = circuit;
        thief->SetThiefState(VehicleThiefAI::State::Escaping);
        thief->StartAI();
        Step(1);
        ASSERT_TRUE(thief->ready());
        // On the east road the circuit runs south, so a car facing north there goes against it,
        // although the same heading on the west road gives 1.
        EXPECT_EQ(thief->direction, c.expectedDirection);

        // Five corners after the car's own position, 10 m apart along the circuit the chosen way.
        const std::vector<Vector3>& corners = thief->agent->path.corners;
        ASSERT_EQ(corners.size(), 6u);
        // The destination is the first point ahead, not the end of the path; corners[0] is the car
        // itself, which is also why the spacing loop starts at 1.
        EXPECT_LT((thief->destination - corners[1]).Magnitude(), 1e-3f);
        const float length = circuit->Length();
        for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
            // Distances are turned into shares of the length so that WrappedDelta can cross the
            // seam. On 600.6 m, going from 595 to 4.4 is -0.983 of a lap, wraps to about 0.017 and
            // comes back as 10 m.
            const float step = WrappedDelta(CircuitDistance(*circuit, corners[i]) / length,
                                            CircuitDistance(*circuit, corners[i + 1]) / length) *
                               length;
            EXPECT_NEAR(step, 10.0f * static_cast<float>(c.expectedDirection), 0.05f) << "corner " << i;
        }

        // Far enough to take at least one corner or U-turn of the circuit.
        float lastTF = thief->tf;
        float travelled = 0.0f;
        bool offRoad = false;
        bool flipped = false;
        const bool done = UpdateUntil(60 * 60, [&] {
            offRoad = offRoad || !OnCircuitRoad(thief->transform()->Position(), 0.5f);
            flipped = flipped || thief->direction != c.expectedDirection;
            // Adds up signed progress frame by frame, so rolling backwards subtracts. Comparing
            // just start and end would lose distance at the seam and beyond half a lap.
            travelled += WrappedDelta(lastTF, thief->tf) * length * static_cast<float>(c.expectedDirection);
            lastTF = thief->tf;
            return travelled > 250.0f;
        });
        EXPECT_TRUE(done) << "travelled " << travelled << " m, stopped at "
                          << thief->transform()->Position().x << ", " << thief->transform()->Position().z;
        EXPECT_FALSE(offRoad);
        EXPECT_FALSE(flipped);
    }
}

INSTANTIATE_TEST_SUITE_P(Circuit, ThiefEscapeTest,
                         ::testing::Values(EscapeCase{"NorthAlongTheCircuit", {12, 0, 30}, 0.0f, 1},
                                           EscapeCase{"SouthAgainstIt", {12, 0, 40}, 180.0f, -1},
                                           EscapeCase{"NorthAgainstItOnTheEastRoad", {158, 0, 80}, 0.0f, -1}),
                         [](const ::testing::TestParamInfo<EscapeCase>& info) {
                             return std::string(info.param.name);
                         });

// Too far away to lay corners on the circuit at once, the thief first drives a mesh path whose
// last corner is the destination, and changes to circuit corners when it gets there.
TEST_F(VehicleThiefAITest, FarFromTheCircuitTheEscapeIsPlannedOverTheMeshBackToIt) {
    engine::Spline* circuit = MakeCircuit();
    // Deep in the dead end, 42 m from the circuit's west leg at x 12.
    VehicleThiefAI* thief = MakeThief({-30, 0, 70}, 90.0f);
    thief->spline = circuit;
    thief->SetThiefState(VehicleThiefAI::State::Escaping);
    thief->StartAI();
    Step(1);
    ASSERT_TRUE(thief->ready());
    const std::vector<Vector3>& corners = thief->agent->path.corners;
    ASSERT_GE(corners.size(), 2u);
    // A navigation path to the first point laid along the circuit, 10 m past its nearest point.
    EXPECT_LT((corners.back() - thief->destination).Magnitude(), 0.5f);
    EXPECT_NEAR(thief->destination.x, 12.0f, 0.5f);
    // The car faces east, square to the west leg, so either way round is accepted: the first point
    // may lie at z 60 or z 80.
    EXPECT_NEAR(std::fabs(thief->destination.z - 70.0f), 10.0f, 0.5f);
    bool offRoad = false;
    const bool onCircuit = UpdateUntil(60 * 20, [&] {
        const Vector3 p = thief->transform()->Position();
        offRoad = offRoad || !OnCircuitRoad(p, 0.5f);
        // Six corners, the car plus five points, mark the change to the circuit; being near x 12
        // alone could still be the mesh path.
        return std::fabs(p.x - 12.0f) < 4.0f && thief->agent->path.corners.size() == 6;
    });
    EXPECT_TRUE(onCircuit) << "stopped at " << thief->transform()->Position().x << ", "
                           << thief->transform()->Position().z;
    EXPECT_FALSE(offRoad);
}

struct PredictionCase {
    const char* name;
    bool withCar;
    float speed;
    // Expected destination minus the target's position, along the target's forward axis, as a
    // share of the 50 m look-ahead at top speed.
    float aheadShare;
};

class ThiefFindPoliceTest : public VehicleThiefAITest,
                            public ::testing::WithParamInterface<PredictionCase> {};

TEST_P(ThiefFindPoliceTest, AimsAtThePredictedPositionOfThePlayer) {
    const PredictionCase& c = GetParam();
    const TestCar player = MakeCar(engine::VehicleSetup::ClassC(), {10, 0, 80}, 0.0f);
    if (c.withCar) {
        player.object->AddComponent<Car>();
    }
    VehicleThiefAI* thief = MakeThief({10, 0, 20}, 0.0f);
    thief->target = player.object->transform();
    thief->SetThiefState(VehicleThiefAI::State::FindPolice);
    thief->StartAI();
    Step(1);
    player.body->SetVelocity(player.forward() * c.speed);
    // Lets the controller's measured speed catch up with the velocity just set. UpdateDestination
    // is then called directly, so the prediction and the position compared with it belong to the
    // same moment.
    Step(3);

    ASSERT_TRUE(thief->UpdateDestination());
    EXPECT_EQ(thief->targetCar.Get() != nullptr, c.withCar);
    const float top = player.controller->maxSpeedForward();
    const float signedSpeed = player.controller->speed();
    // One check for both sign and size: at -8 the product must exceed 32, so the measured speed
    // has to be below -4. A car that had stopped or rolled the other way would make the comparison
    // meaningless.
    ASSERT_GT(signedSpeed * c.speed, 0.5f * c.speed * c.speed)
        << "the player's car does not run at " << c.speed;
    const Vector3 offset = thief->destination - player.object->transform()->Position();
    // The look-ahead grows with speed up to 50 m at top speed: with a top speed of 25, driving at
    // 10 aims 20 m ahead and reversing at 8 aims 16 m behind. Of aheadShare only the sign is used.
    // Without a Car there is no prediction and the aim is the target itself.
    const float expected =
        c.withCar ? std::copysign(std::fabs(signedSpeed) * 50.0f / top, c.aheadShare) : 0.0f;
    EXPECT_NEAR(Vector3::Dot(offset, player.forward()), expected, 0.1f);
    // The flat distance equalling the forward part rules out a sideways error, which the dot
    // product alone would not show.
    EXPECT_NEAR(std::hypot(offset.x, offset.z), std::fabs(expected), 0.1f);
    EXPECT_TRUE(thief->agent->hasPath());
}

INSTANTIATE_TEST_SUITE_P(Prediction, ThiefFindPoliceTest,
                         ::testing::Values(PredictionCase{"ForwardAimsAhead", true, 10.0f, 1.0f},
                                           PredictionCase{"ReversingAimsBehind", true, -8.0f, -1.0f},
                                           PredictionCase{"WithoutACarAimsAtIt", false, 10.0f, 0.0f}),
                         [](const ::testing::TestParamInfo<PredictionCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(VehicleThiefAITest, ReportsTouchesOfThePlayerOnlyAndLastingContactOnlyWhileEscaping) {
    const TestCar player = MakeCar(engine::VehicleSetup::ClassC(), {10, 0, 60}, 180.0f);
    auto* playerCar = player.object->AddComponent<Car>();
    const TestCar other = MakeCar(engine::VehicleSetup::ClassC(), {10, 0, 20}, 0.0f);
    other.object->AddComponent<Car>();
    VehicleThiefAI* thief = MakeThief({10, 0, 40}, 0.0f);
    thief->targetCar = playerCar;
    int touches = 0;
    int lasting = 0;
    float impact = 0.0f;
    // The flag tells the two reports apart: true for a new touch, with its impact speed, and false
    // for contact that goes on, with speed 0.
    thief->onCollision.Subscribe([&](float relativeSpeed, bool enter) {
        if (enter) {
            ++touches;
            impact = relativeSpeed;
        } else {
            ++lasting;
            EXPECT_EQ(relativeSpeed, 0.0f);
        }
    });
    Step(1);
    // The other car rams the thief from behind: no report. Then the player drives into its nose.
    other.body->SetVelocity(other.forward() * 6.0f);
    StepSeconds(3.0f);
    EXPECT_EQ(touches, 0);
    player.body->SetVelocity(player.forward() * 8.0f);
    ASSERT_TRUE(UpdateUntil(240, [&] { return touches > 0; }));
    EXPECT_EQ(touches, 1);
    EXPECT_GT(impact, 4.0f);
    // The thief is not escaping yet, so contact that goes on after the touch is not reported.
    EXPECT_EQ(lasting, 0);

    // Pushed into a lasting contact while escaping.
    thief->SetThiefState(VehicleThiefAI::State::Escaping);
    bool pushedLong = false;
    for (int frame = 0; frame < 120 && !pushedLong; ++frame) {
        // Set again in each frame, or the player's car would lose its speed against the thief and
        // the contact could break.
        player.body->SetVelocity(player.forward() * 2.0f);
        Step(1);
        pushedLong = lasting >= 5;
    }
    EXPECT_TRUE(pushedLong);
}

TEST_F(VehicleThiefAITest, SettingFindPoliceClearsTheControlPoint) {
    engine::Spline* circuit = MakeCircuit();
    VehicleThiefAI* thief = MakeThief({12, 0, 30}, 0.0f);
    // Any control point would do; it only has to be set, so that Escaping can be seen to keep it
    // and FindPolice to clear it.
    thief->currentCP = circuit->ControlPointAt(2);
    thief->SetThiefState(VehicleThiefAI::State::Escaping);
    EXPECT_TRUE(thief->currentCP);
    thief->SetThiefState(VehicleThiefAI::State::FindPolice);
    EXPECT_FALSE(thief->currentCP);
    EXPECT_EQ(thief->thiefState, VehicleThiefAI::State::FindPolice);
}

TEST_F(VehicleThiefAITest, TargetDriverChasesItsTargetAndWithoutOneStopsAndHolds) {
    const TestCar car = MakeCar(engine::VehicleSetup::ClassC(), {10, 0, 20}, 0.0f);
    engine::GameObject* navigation = MakeObject("Navigation", car.object->transform());
    navigation->AddComponent<engine::NavMeshAgent>()->radius = 1.5f;
    navigation->AddComponent<VehicleNavMeshAgent>();
    auto* driver = car.object->AddComponent<VehicleTargetAI>();
    driver->smoothInputs = false;
    engine::GameObject* goal = MakeObject("Goal");
    goal->transform()->SetPosition({10, 0, 120});
    driver->target = goal->transform();
    ASSERT_TRUE(UpdateUntil(60 * 40, [&] { return car.position().z > 60.0f; }));
    // The test did not call StartAI: this driver starts by itself.
    EXPECT_TRUE(driver->start);
    EXPECT_GT(car.controller->speed(), 5.0f);

    // Losing the target must brake the car to a halt, set the destination to zero, which the
    // navigation agent takes as no destination, and then hold the car to within 1 m for two
    // seconds.
    driver->target = nullptr;
    ASSERT_TRUE(UpdateUntil(60 * 30, [&] { return std::fabs(car.controller->speed()) < 0.3f; }));
    EXPECT_EQ(driver->destination, Vector3::zero);
    const Vector3 stoppedAt = car.position();
    StepSeconds(2.0f);
    EXPECT_LT((car.position() - stoppedAt).Magnitude(), 1.0f);
    EXPECT_FALSE(driver->agent->hasPath());
}

}  // namespace
}  // namespace game::testing
