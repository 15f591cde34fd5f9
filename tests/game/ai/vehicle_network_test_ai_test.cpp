/*
 * Checks a driver that hunts another car until it hits it hard and then switches to following a
 * spline. The hit rules are tested by passing made-up collisions straight to OnCollisionEnter, the
 * spline rules by setting the state by hand and calling UpdateDestination, and both together in
 * one long drive. After a hard hit a timed pause begins, which blocks further hits and also the
 * choice of travel direction. The last tests put the driver on the player's car, where it must not
 * touch the inputs until FollowSpline hands the car over.
 */
#include "game/ai/vehicle_network_test_ai.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/collision.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/ai/vehicle_nav_mesh_agent.hpp"
#include "game/ai/vehicle_traffic_ai.hpp"
#include "game/util/random_helper.hpp"
#include "game/vehicle/car.hpp"
#include "tests/game/ai/spline_driver_fixture.hpp"
#include "tests/game/vehicle/car_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::testing {
namespace {

using engine::Vector3;
using TestState = VehicleNetworkTestAI::State;

// Since 0.6² + 0.8² = 1, the velocity's magnitude equals relativeSpeed while neither axis reaches
// it: 10.5 becomes (6.3, 0, 8.4). A handler that looked at one axis would miss the hard hits near
// the threshold. The object passed in must not be null.
engine::Collision Hit(engine::GameObject* other, float relativeSpeed) {
    engine::Collision collision;
    collision.relativeVelocity = {relativeSpeed * 0.6f, 0.0f, relativeSpeed * 0.8f};
    collision.gameObject = other;
    collision.transform = other->transform();
    return collision;
}

enum class Struck { OtherCar, OtherCarsChild, Stranger };
// Running means the flag is set and its timeout lies ahead; Over means the timeout has passed but
// the flag is still set, because the next hit is what clears it here.
enum class Pause { None, Running, Over };

// The last two fields differ: expectPause is the flag after the hit, whether old or new, while
// expectNewPause says that this hit restarted the timeout.
struct HitCase {
    const char* name;
    Struck struck;
    float relativeSpeed;
    Pause pause;
    TestState expectedState;
    bool expectPause;
    bool expectNewPause;
};

class NetworkTestAIHitTest : public SplineDriverTest, public ::testing::WithParamInterface<HitCase> {};

// The 9.5 and 10.5 cases bracket the speed that counts as hard. A hit during a running pause is
// ignored even at 30, and once the pause is over a soft hit ends it without changing state.
TEST_P(NetworkTestAIHitTest, OnlyAHardHitOnTheOtherCarSwitchesToTheSpline) {
    const HitCase& c = GetParam();
    auto* driver = MakeDriver<VehicleNetworkTestAI>({10, 0, 20}, 0.0f);
    const TestCar other = MakeCar(engine::VehicleSetup::ClassC(), {10, 0, 40}, 0.0f);
    driver->otherCar = other.object->AddComponent<Car>();
    engine::GameObject* otherChild = MakeObject("Bumper", other.object->transform());
    const TestCar stranger = MakeCar(engine::VehicleSetup::ClassC(), {40, 0, 40}, 0.0f);
    // The stranger gets a Car as well, so a handler that accepted any Car instead of comparing
    // with otherCar would fail.
    stranger.object->AddComponent<Car>();
    Step(10);
    // Read after the steps and in the same frame as the hit, so a new timeout must equal this time
    // plus changingDirectionTime.
    const float now = engine::Time::time;
    if (c.pause != Pause::None) {
        driver->changingDirection = true;
        driver->changingDirectionTimeout = c.pause == Pause::Running ? now + 1.0f : now - 0.5f;
    }
    const float timeoutBefore = driver->changingDirectionTimeout;
    engine::GameObject* struck = c.struck == Struck::OtherCar         ? other.object
                                 : c.struck == Struck::OtherCarsChild ? otherChild
                                                                      : stranger.object;
    engine::Collision collision = Hit(struck, c.relativeSpeed);
    driver->OnCollisionEnter(collision);

    EXPECT_EQ(driver->ntTestState, c.expectedState);
    EXPECT_EQ(driver->changingDirection, c.expectPause);
    // Three outcomes for the timeout: restarted by an accepted hard hit, untouched when there was
    // no pause or it is still running, and reset to 0 when the hit merely ended an expired pause.
    if (c.expectNewPause) {
        EXPECT_FLOAT_EQ(driver->changingDirectionTimeout, now + driver->changingDirectionTime);
    } else if (c.expectPause || c.pause == Pause::None) {
        EXPECT_EQ(driver->changingDirectionTimeout, timeoutBefore);
    } else {
        EXPECT_EQ(driver->changingDirectionTimeout, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Hits, NetworkTestAIHitTest,
                         ::testing::Values(HitCase{"SoftHit", Struck::OtherCar, 9.5f, Pause::None,
                                                   TestState::FindOther, false, false},
                                           HitCase{"HardHit", Struck::OtherCar, 10.5f, Pause::None,
                                                   TestState::FollowSpline, true, true},
                                           HitCase{"HardHitOnAPartOfTheOtherCar", Struck::OtherCarsChild,
                                                   12.0f, Pause::None, TestState::FollowSpline, true, true},
                                           HitCase{"HardHitOnAStranger", Struck::Stranger, 30.0f, Pause::None,
                                                   TestState::FindOther, false, false},
                                           HitCase{"HardHitDuringThePause", Struck::OtherCar, 30.0f,
                                                   Pause::Running, TestState::FindOther, true, false},
                                           HitCase{"SoftHitAfterThePauseEndsIt", Struck::OtherCar, 5.0f,
                                                   Pause::Over, TestState::FindOther, false, false},
                                           HitCase{"HardHitAfterThePauseStartsANewOne", Struck::OtherCar,
                                                   15.0f, Pause::Over, TestState::FollowSpline, true, true}),
                         [](const ::testing::TestParamInfo<HitCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SplineDriverTest, NetworkTestAIRamsTheOtherCarThenFollowsTheSpline) {
    // The other car drives down the west road's east half; the spline runs up its west half,
    // along the north road and down the east road.
    engine::Spline* route = MakeLine({{5, 0, 5}, {5, 0, 155}, {160, 0, 155}, {160, 0, 10}}, false, "Route");
    const TestCar other = MakeCar(engine::VehicleSetup::ClassC(), {14, 0, 90}, 180.0f);
    other.object->SetLayer(kVehicleLayer);
    other.object->AddComponent<Car>();
    auto* driver = MakeDriver<VehicleNetworkTestAI>({14, 0, 10}, 0.0f, 16.0f);
    // Only the transform is given. The driver has to find the Car on it and fill otherCar itself,
    // which is checked after the hit.
    driver->target = other.object->transform();
    driver->spline = route;
    driver->StartAI();

    ASSERT_TRUE(UpdateUntil(60 * 20,
                            [&] {
                                other.controller->throttleInput = 0.5f;
                                return driver->ntTestState == TestState::FollowSpline;
                            }))
        << "no hard hit; the car stands at " << driver->transform()->Position().z;
    EXPECT_EQ(driver->otherCar.Get(), other.object->GetComponent<Car>());
    EXPECT_TRUE(driver->changingDirection);

    bool offRoad = false;
    ASSERT_TRUE(UpdateUntil(60 * 90,
                            [&] {
                                const Vector3 p = driver->transform()->Position();
                                // At the 16 m/s that makes the hit hard the car clips the inner corner of the
                                // turn.
                                offRoad = offRoad || !OnRoad(p, 1.5f);
                                // Being east of x 150 and already below z 100 means that both
                                // turns of the route are behind the car.
                                return p.x > 150.0f && p.z < 100.0f;
                            }))
        << "stopped at " << driver->transform()->Position().x << ", " << driver->transform()->Position().z;
    EXPECT_FALSE(offRoad);
    EXPECT_EQ(driver->ntTestState, TestState::FollowSpline);
    EXPECT_LT(DistanceToSegment(driver->destination, {160, 0, 155}, {160, 0, 10}), 1e-3f);
    EXPECT_EQ(driver->direction, 1);
}

enum class Branch { Ahead, Back };

// The pick is the number the driver is made to draw from Range(-1, 1): 0 takes the branch and -1
// passes it. The Back case also draws 0, so there the refusal comes from the branch's direction
// alone.
struct JunctionCase {
    const char* name;
    Branch branch;
    int pick;
    bool expectBranch;
};

class NetworkTestAIJunctionTest : public SplineDriverTest,
                                  public ::testing::WithParamInterface<JunctionCase> {};

// The car stands at z 30 on the main line; the first corner, 15 m on, lies in the segment of
// the control point at z 40, a junction with a branch heading north-west (ahead) or
// south-west (back).
TEST_P(NetworkTestAIJunctionTest, TakesAJunctionBranchAtRandomUnlessItTurnsBack) {
    const JunctionCase& c = GetParam();
    engine::Spline* main = MakeLine({{10, 0, 0}, {10, 0, 40}, {10, 0, 160}}, false, "Main");
    // Seen from the junction at (10, 40), the first end lies 45 degrees left of the car's heading
    // and the second 135 degrees left, which is behind it.
    const Vector3 branchEnd = c.branch == Branch::Ahead ? Vector3(-30, 0, 80) : Vector3(-30, 0, 0);
    engine::Spline* branch = MakeLine({{10, 0, 40}, branchEnd}, false, "Branch");
    Connect(*main, 1, *branch, 0);
    auto* driver = MakeDriver<VehicleNetworkTestAI>({10, 0, 30}, 0.0f);
    driver->ntTestState = TestState::FollowSpline;
    driver->spline = main;
    Step(1);
    // Finds a seed that yields the wanted pick. It has to come after the Step and directly before
    // UpdateDestination, since another draw in between would use up the pick, and it relies on the
    // driver drawing from the same range.
    SeedWhere([&] { return RandomHelper::Range(-1, 1) == c.pick; });
    driver->UpdateDestination();

    engine::Spline* expected = c.expectBranch ? branch : main;
    EXPECT_EQ(driver->spline.Get(), expected);
    // Both indices name the junction at z 40, but as separate control points: 0 is the branch's
    // own and 1 the main line's. Taking the branch must therefore move lastReached and currentCP
    // over to the new spline along with the spline itself.
    EXPECT_EQ(driver->lastReached.Get(), expected->ControlPointAt(c.expectBranch ? 0 : 1));
    EXPECT_EQ(driver->currentCP.Get(), driver->lastReached.Get());
    const Vector3 from = expected->ControlPointAt(c.expectBranch ? 0 : 1)->transform()->Position();
    const Vector3 to = c.expectBranch ? branchEnd : Vector3(10, 0, 160);
    EXPECT_LT(DistanceToSegment(driver->destination, from, to), 1e-3f)
        << "the corners lie on the spline taken";
    const std::vector<Vector3>& corners = driver->agent->path.corners;
    ASSERT_GE(corners.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Junctions, NetworkTestAIJunctionTest,
                         ::testing::Values(JunctionCase{"BranchAheadTaken", Branch::Ahead, 0, true},
                                           JunctionCase{"BranchAheadPassed", Branch::Ahead, -1, false},
                                           JunctionCase{"BranchBackDropped", Branch::Back, 0, false}),
                         [](const ::testing::TestParamInfo<JunctionCase>& info) {
                             return std::string(info.param.name);
                         });

// The spline runs north and the car faces south from z 80. Left free, the driver picks direction
// -1 and a destination below z 80; during the pause it keeps 1 and lays its corners northwards,
// behind the car.
TEST_F(SplineDriverTest, NetworkTestAITurnsRoundAgainstTheSplineExceptDuringThePause) {
    engine::Spline* main = MakeLine({{10, 0, 0}, {10, 0, 160}}, false, "Main");
    for (const bool pause : {false, true}) {
        SCOPED_TRACE(pause ? "paused" : "free");
        auto* driver = MakeDriver<VehicleNetworkTestAI>({10, 0, 80}, 180.0f);
        driver->ntTestState = TestState::FollowSpline;
        driver->spline = main;
        driver->changingDirection = pause;
        Step(1);
        driver->UpdateDestination();
        EXPECT_EQ(driver->direction, pause ? 1 : -1);
        EXPECT_EQ(driver->destination.z < 80.0f, !pause) << "the corners are laid the way it travels";
        // Both cases use the same spot, so the first car has to be gone before the second is made;
        // the Step lets the removal go through.
        engine::Destroy(driver->gameObject());
        Step(1);
    }
}

// The player's car: the network test driver rides on it and must leave the player's inputs alone
// until it is handed the car on purpose.
class PlayerCarTest : public CarTest {
protected:
    // Three different non-zero values, so that a driver zeroing or swapping the inputs is noticed.
    static constexpr float kThrottle = 0.6f;
    static constexpr float kBrake = 0.2f;
    static constexpr float kSteer = -0.3f;

    static void PlayerInputs(engine::VehicleController& vehicle) {
        vehicle.throttleInput = kThrottle;
        vehicle.brakeInput = kBrake;
        vehicle.steerInput = kSteer;
        vehicle.handbrakeInput = 0.0f;
    }
};

enum class Rider { Untouched, StartedThenStopped, WithTrafficMarker };

// Merely being on the car, having been started and stopped, or sharing it with a traffic AI must
// not make the driver write inputs.
TEST_F(PlayerCarTest, NetworkTestAIKeepsThePlayersInputsUntilHandedTheCar) {
    const struct {
        const char* name;
        Rider rider;
    } cases[] = {{"Untouched", Rider::Untouched},
                 {"StartedThenStopped", Rider::StartedThenStopped},
                 {"WithTrafficMarker", Rider::WithTrafficMarker}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Car* car = MakeCarInMode(Car::Mode::Player);
        auto* ai = car->GetComponent<VehicleNetworkTestAI>();
        ASSERT_NE(ai, nullptr) << "the player's car keeps the test driver until the session removes it";
        ASSERT_TRUE(ai->ready());
        engine::VehicleController& vehicle = *car->controller;
        if (c.rider == Rider::StartedThenStopped) {
            ai->StartAI();
            Step(3);
            ai->StopAI();
        } else if (c.rider == Rider::WithTrafficMarker) {
            car->gameObject()->AddComponent<VehicleTrafficAI>();
        }
        // The inputs are set before each Step and compared after it, so a write by the driver
        // shows in the frame in which it happens.
        for (int frame = 0; frame < 30; ++frame) {
            PlayerInputs(vehicle);
            Step(1);
            ASSERT_FLOAT_EQ(vehicle.throttleInput, kThrottle) << "frame " << frame;
            ASSERT_FLOAT_EQ(vehicle.brakeInput, kBrake);
            ASSERT_FLOAT_EQ(vehicle.steerInput, kSteer);
        }
        engine::Destroy(car->gameObject());
        Step(1);
    }
}

TEST_F(PlayerCarTest, FollowSplineHandsThePlayersCarToTheNetworkTestAI) {
    Car* car = MakeCarInMode(Car::Mode::Player);
    auto* ai = car->GetComponent<VehicleNetworkTestAI>();
    ASSERT_NE(ai, nullptr);
    // The true argument includes inactive objects; without it the deactivated agent would not be
    // found.
    ASSERT_FALSE(car->GetComponentInChildren<VehicleNavMeshAgent>(true)->gameObject()->activeSelf())
        << "the player's car has its agent deactivated";
    engine::GameObject* root = MakeObject("Route");
    auto* route = root->AddComponent<engine::Spline>();
    route->interpolation = engine::Spline::Interpolation::Linear;
    for (const Vector3 point : {Vector3(0, 0, 0), Vector3(0, 0, 100), Vector3(0, 0, 200)}) {
        MakeObject("CP", root->transform())->transform()->SetLocalPosition(point);
    }
    for (int i = 0; i < root->transform()->childCount(); ++i) {
        root->transform()->GetChild(i)->gameObject()->AddComponent<engine::SplineControlPoint>();
    }
    // Refresh comes last, once the points stand in place and carry their components, so the spline
    // is built from the full set.
    route->Refresh();
    // Disabled on purpose: FollowSpline has to enable the driver, start it and reactivate the
    // agent in one call. With a null spline it must refuse and leave start false.
    ai->SetEnabled(false);

    EXPECT_FALSE(ai->FollowSpline(nullptr));
    EXPECT_FALSE(ai->start);
    ASSERT_TRUE(ai->FollowSpline(route, -1));
    EXPECT_TRUE(ai->IsEnabled());
    EXPECT_TRUE(ai->start);
    EXPECT_EQ(ai->ntTestState, VehicleNetworkTestAI::State::FollowSpline);
    EXPECT_EQ(ai->spline.Get(), route);
    EXPECT_TRUE(car->GetComponentInChildren<VehicleNavMeshAgent>(true)->gameObject()->activeSelf());

    engine::VehicleController& vehicle = *car->controller;
    bool driven = false;
    for (int frame = 0; frame < 30 && !driven; ++frame) {
        PlayerInputs(vehicle);
        Step(1);
        // Exact comparison is right here, because inputs that nobody writes keep the very values
        // set before the Step.
        driven = vehicle.throttleInput != kThrottle || vehicle.brakeInput != kBrake ||
                 vehicle.steerInput != kSteer;
    }
    EXPECT_TRUE(driven) << "the driver writes the inputs once handed the car";
    EXPECT_EQ(ai->direction, 1) << "the car points along the route";
}

}  // namespace
}  // namespace game::testing
