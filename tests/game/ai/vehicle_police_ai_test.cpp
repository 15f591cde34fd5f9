/*
 * Drives the police AI through its sensor, chase, crash, health and patrol behaviour on a baked
 * navigation mesh, then through a whole lap of a closed circuit. The tests build cars with the
 * fixture's factories, write the AI's public state directly, advance the simulation with Step or
 * UpdateUntil, and compare the AI's fields with values worked out by hand. State changes are
 * requested first and take effect in a later frame, so a Step normally stands between a StartChase
 * or EndChase and the checks on its result. Patrol tests must load the ring mesh before placing
 * cars, because the circuit also uses the south road. Layer names and the loaded mesh are global
 * state shared between tests.
 */
#include "game/ai/vehicle_police_ai.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/navigation/nav_area.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/navigation/nav_mesh_build_settings.hpp"
#include "engine/navigation/nav_mesh_builder.hpp"
#include "engine/navigation/nav_mesh_source.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/ai/vehicle_nav_mesh_agent.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/vehicle_health.hpp"
#include "tests/game/ai/vehicle_ai_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace game::testing {
namespace {

using engine::Vector3;
using PoliceState = VehiclePoliceAI::State;
using Aim = VehiclePoliceAI::Behaviour;

// The index is arbitrary to these tests as long as the cars and the name defined in SetUp agree on
// it. A patrolling car tells a vehicle from a wall by this layer, as the crash cases show.
constexpr int kVehicleLayer = 9;

// The test town closed into a ring by a south road, x [0,170], z [-20,0], clear of buildings.
constexpr Road kSouthRoad{0.0f, -20.0f, 170.0f, 0.0f};

// Centre line of the ring, closed: west road north, north road east, east road south, south road west.
const std::vector<Vector3> kRingCircuit{{10, 0, -10}, {10, 0, 160}, {160, 0, 160}, {160, 0, -10}};

// Extends the town fixture with police cars, target cars, circuits and the ring mesh. Most helpers
// are static and hand back raw pointers to scene objects, which the tests use without freeing
// them.
class VehiclePoliceAITest : public VehicleAITest {
protected:
    // The base fixture is set up first, then the layer is named. A failed ASSERT here is fatal in
    // SetUp, so the test body does not run with cars on an unnamed layer.
    void SetUp() override {
        VehicleAITest::SetUp();
        ASSERT_TRUE(engine::LayerMask::DefineLayer(kVehicleLayer, "Vehicle"));
    }
    // Undoes SetUp in reverse order. Layer names are static, so without the reset the definition
    // would leak into the next test, whose SetUp defines the same layer again.
    void TearDown() override {
        engine::LayerMask::ResetLayers();
        VehicleAITest::TearDown();
    }

    // A class C police car with a navigation child (agent radius 1.5 m), health and the police AI.
    static VehiclePoliceAI* MakePoliceCar(Vector3 position, float yaw, float maxHealth = 100.0f) {
        // The AI is added last, when the navigation child and the health it works with are already
        // on the car. maxHealth is set before the first frame, which lets a test choose how many
        // crashes a car survives.
        const TestCar car = MakeCar(engine::VehicleSetup::ClassC(), position, yaw);
        car.object->SetLayer(kVehicleLayer);
        engine::GameObject* navigation = MakeObject("Navigation", car.object->transform());
        navigation->AddComponent<engine::NavMeshAgent>()->radius = 1.5f;
        navigation->AddComponent<VehicleNavMeshAgent>();
        car.object->AddComponent<VehicleHealth>()->maxHealth = maxHealth;
        return car.object->AddComponent<VehiclePoliceAI>();
    }

    // A class C car with a Car component, as the player's car the police chase.
    static TestCar MakeTargetCar(Vector3 position, float yaw) {
        // No AI goes on this car: a test moves it by writing its steer input and its body's
        // velocity. The Car component is what the chase is expected to find and keep in targetCar.
        TestCar car = MakeCar(engine::VehicleSetup::ClassC(), position, yaw);
        car.object->SetLayer(kVehicleLayer);
        car.object->AddComponent<Car>();
        return car;
    }

    // A linear spline through the world points `points` (its object at the origin).
    static engine::Spline* MakeCircuit(const std::vector<Vector3>& points, bool closed = true) {
        // The points become child objects in list order, and that order gives the direction of
        // travel: direction 1 runs from CP0 towards CP1. With the root at the origin, local
        // positions equal world positions.
        engine::GameObject* root = MakeObject("Circuit");
        auto* spline = root->AddComponent<engine::Spline>();
        spline->closed = closed;
        spline->interpolation = engine::Spline::Interpolation::Linear;
        for (std::size_t i = 0; i < points.size(); ++i) {
            engine::GameObject* child = MakeObject("CP" + std::to_string(i), root->transform());
            child->transform()->SetLocalPosition(points[i]);
            child->AddComponent<engine::SplineControlPoint>();
        }
        // Refresh comes after the loop so that the spline is built from the full set of control
        // points.
        spline->Refresh();
        return spline;
    }

    // Replaces the town's navigation mesh with the ring (the town's roads plus the south road).
    static void LoadRingMesh() {
        // The mesh is baked once, on first use, and kept for later tests in the same process; each
        // caller still loads it anew.
        if (!ringMesh_.has_value()) {
            engine::NavMeshSource source;
            for (const Road& road : kRoads) {
                source.AddRectangle(road.minX, road.minZ, road.maxX, road.maxZ, 0.0f, engine::NavArea::kRoad);
            }
            source.AddRectangle(kSouthRoad.minX, kSouthRoad.minZ, kSouthRoad.maxX, kSouthRoad.maxZ, 0.0f,
                                engine::NavArea::kRoad);
            engine::NavMeshBuildSettings settings = engine::NavMeshBuildSettings::Car();
            settings.tileSize = 0;
            settings.threadCount = 1;
            ringMesh_ = engine::NavMeshBuilder::Bake(source, settings);
        }
        // An ASSERT in a helper returns from the helper alone. If the bake or the load fails, the
        // failure is recorded but the calling test carries on.
        ASSERT_TRUE(ringMesh_.has_value());
        // The town's mesh is cleared before the ring is loaded, since the ring repeats the town's
        // roads and is meant to replace that mesh, not to lie on top of it.
        engine::NavMesh::Clear();
        ASSERT_TRUE(engine::NavMesh::Load(*ringMesh_));
    }

    // Builds a collision by hand so that a test can pass an exact impact to OnCollisionEnter
    // without a physics contact. Just these three fields are filled in. `other` is dereferenced
    // and must not be null.
    static engine::Collision Crash(Vector3 relativeVelocity, engine::GameObject* other) {
        engine::Collision collision;
        collision.relativeVelocity = relativeVelocity;
        collision.gameObject = other;
        collision.transform = other->transform();
        return collision;
    }

    // Leaves out height, so the level of a car's origin above the road does not count towards
    // reaching a checkpoint.
    static float GroundDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

private:
    // Empty until the first LoadRingMesh. It is static because gtest makes a new fixture object
    // for each test, and a plain member would force a bake every time.
    static inline std::optional<engine::NavMeshData> ringMesh_;
};

TEST_F(VehiclePoliceAITest, SensorSeesByRangeAheadAndBehindOnly) {
    // Facing north from the west road; targets are bare transforms.
    VehiclePoliceAI* police = MakePoliceCar({10, 0, 30}, 0.0f);
    EXPECT_FALSE(police->HasTarget());
    EXPECT_FALSE(police->CanSeeTarget());
    engine::GameObject* target = MakeObject("Target");
    police->target = target->transform();
    ASSERT_TRUE(police->HasTarget());

    // Offsets are added to the car's actual position. It faces north, so positive z is ahead and
    // positive x is abeam.
    const Vector3 origin = police->transform()->Position();
    struct Case {
        Vector3 offset;
        bool seen;
    };
    // The sign along the car's forward axis picks the range, and the ground distance is then
    // compared with it. At {-120, 0, -1} the target is 1 m behind the axis, so the limit is 100 m
    // and about 120 m is too far; at {150, 0, 0} it is level with the axis, so the limit is 200 m
    // and 150 m is seen.
    const Case cases[] = {
        {{0, 0, 150}, true},                           // ahead, within 200 m
        {{0, 0, -150}, false},                         // behind, beyond 100 m
        {{0, 0, -99}, true},                           // behind, within 100 m
        {{0, 0, -100}, false},                         // the back range is strict
        {{0, 0, 199.5f}, true},                        // ahead near the front range
        {{0, 0, 200.5f}, false}, {{150, 0, 0}, true},  // abeam counts as ahead
        {{0, 80, 150}, true},                          // height does not count
        {{-120, 0, -1}, false},                        // just behind the axis takes the back range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.offset.x << ", " << c.offset.z);
        target->transform()->SetPosition(origin + c.offset);
        EXPECT_EQ(police->CanSeeTarget(), c.seen);
    }
}

TEST_F(VehiclePoliceAITest, SensorRangeIsNotBlockedByBuildings) {
    // Facing east across the town's block: the 10 m building lies between the two roads.
    VehiclePoliceAI* police = MakePoliceCar({10, 0, 80}, 90.0f);
    engine::GameObject* target = MakeObject("Target");
    target->transform()->SetPosition({160, 0, 80});
    police->target = target->transform();
    EXPECT_TRUE(police->CanSeeTarget());
    // The target stays 150 m away while the car turns its back to it. The same distance that
    // passed under the 200 m front range now fails under the 100 m rear range.
    police->transform()->SetRotation(engine::Quaternion::Euler(0, -90, 0));
    EXPECT_FALSE(police->CanSeeTarget());
}

TEST_F(VehiclePoliceAITest, ChaseAimsAtAStandingTargetAndAheadOfAMovingOne) {
    VehiclePoliceAI* police = MakePoliceCar({10, 0, 20}, 0.0f);
    const TestCar thief = MakeTargetCar({10, 0, 60}, 0.0f);
    police->target = thief.object->transform();
    police->StartChase();
    // StartChase only requests the chase; this frame carries it to Executing, where the target's
    // Car has been looked up and the speed chosen.
    Step();
    ASSERT_EQ(police->chaseState, VehiclePoliceAI::ChaseSubState::Executing);
    ASSERT_EQ(police->currentBehaviour, Aim::Fastest);
    ASSERT_EQ(police->targetCar.Get(), thief.object->GetComponent<Car>());
    EXPECT_FLOAT_EQ(police->keepSpeed, police->controller->maxSpeedForward());

    ASSERT_TRUE(police->UpdateDestination());
    // The lead grows with the target's speed, so for a standing car it shrinks to nothing and the
    // aim is the car itself. The 2 cm tolerance leaves room for small settling movements.
    EXPECT_TRUE(Vector3::Approximately(police->destination, thief.object->transform()->Position(), 0.02f));

    // Northbound at 20 m/s, wheel turned right: the aim leads ahead and to the right.
    thief.controller->steerInput = 1.0f;
    thief.body->SetVelocity({0, 0, 20});
    // A few frames let the wheels turn towards the steer input, which the steer angle may follow
    // gradually. Speed and angle are read back afterwards because both may have drifted from what
    // was set.
    Step(3);
    const float speed = thief.controller->speed();
    const float steer = thief.controller->steerAngle();
    // These guards keep the later comparison meaningful: with no speed or no steer angle, the
    // expected aim would collapse to the target's position or to a straight line ahead.
    ASSERT_GT(speed, 15.0f);
    ASSERT_GT(steer, 1.0f);
    ASSERT_TRUE(police->UpdateDestination());
    const engine::Transform& t = *thief.object->transform();
    const Vector3 heading = engine::Quaternion::AngleAxis(steer, Vector3::up) * t.Forward();
    // The lead is 40 m at the target's top speed and scales linearly below it, so a target at half
    // its top speed is led by 20 m. It is laid along the nose direction turned by the steer angle.
    const float lead = 40.0f * speed / thief.controller->maxSpeedForward();
    EXPECT_TRUE(Vector3::Approximately(police->destination, t.Position() + heading * lead, 1e-3f));
    const Vector3 offset = police->destination - t.Position();
    // Checks the direction independently of the formula above: both dot products must be positive
    // for the aim to lie ahead of the thief and on its right.
    EXPECT_GT(Vector3::Dot(offset, t.Forward()), 0.0f);
    EXPECT_GT(Vector3::Dot(offset, t.Right()), 0.0f);

    // Holding behaviours give up the destination.
    for (const Aim aim : {Aim::Idle, Aim::FollowFromBehind}) {
        police->currentBehaviour = aim;
        // UpdateDestination still returns true for these behaviours, but it zeroes the destination
        // and drops the path left over from the moving target.
        ASSERT_TRUE(police->UpdateDestination());
        EXPECT_EQ(police->destination, Vector3::zero);
        EXPECT_FALSE(police->agent->hasPath());
    }
}

TEST_F(VehiclePoliceAITest, ReversingTargetMirrorsTheSteeredLead) {
    VehiclePoliceAI* police = MakePoliceCar({10, 0, 20}, 0.0f);
    const TestCar thief = MakeTargetCar({10, 0, 100}, 0.0f);
    police->target = thief.object->transform();
    police->StartChase();
    Step();
    thief.controller->steerInput = 1.0f;
    thief.body->SetVelocity({0, 0, -10});
    Step(3);
    const float speed = thief.controller->speed();
    const float steer = thief.controller->steerAngle();
    ASSERT_LT(speed, -5.0f);
    ASSERT_GT(steer, 1.0f);
    ASSERT_TRUE(police->UpdateDestination());
    const engine::Transform& t = *thief.object->transform();
    // For a negative speed both signs flip: the angle is negated, and so is the speed in the lead
    // length. At -10 m/s the length is therefore 40 * 10 / top speed, a positive number.
    const Vector3 heading = engine::Quaternion::AngleAxis(-steer, Vector3::up) * t.Forward();
    const float lead = 40.0f * -speed / thief.controller->maxSpeedForward();
    EXPECT_TRUE(Vector3::Approximately(police->destination, t.Position() + heading * lead, 1e-3f));
}

TEST_F(VehiclePoliceAITest, CrashesCostHealthByStateLayerAndImpact) {
    engine::GameObject* wall = MakeObject("Wall");
    engine::GameObject* car = MakeObject("OtherCar");
    car->SetLayer(kVehicleLayer);
    struct Case {
        PoliceState state;
        engine::GameObject* other;
        float impact;
        float health;
    };
    // A hard impact costs 3 health, taking 100 to 97. In a chase a wall is enough, on patrol the
    // other object must be on the vehicle layer, and when idle even 40 m/s costs nothing.
    const Case cases[] = {
        {PoliceState::Chase, wall, 10.0f, 100.0f},  // an impact of 10 m/s is not hard
        {PoliceState::Chase, wall, 20.0f, 97.0f},
        {PoliceState::Patrol, wall, 20.0f, 100.0f},  // patrolling, only vehicles count
        {PoliceState::Patrol, car, 20.0f, 97.0f},
        {PoliceState::Idle, car, 40.0f, 100.0f},
    };
    VehiclePoliceAI* police = MakePoliceCar({10, 0, 20}, 0.0f);
    Step();
    VehicleHealth& health = *police->health;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(c.state) << " " << c.other->name << " " << c.impact);
        // Health is refilled for every case so that each expected value stands alone and losses do
        // not add up across the table.
        health.Reset();
        police->policeState = c.state;
        engine::Collision crash = Crash({c.impact, 0, 0}, c.other);
        police->OnCollisionEnter(crash);
        EXPECT_FLOAT_EQ(health.currentHealth(), c.health);
        // The behaviour stays Fastest because no single crash here uses up the health; letting the
        // target go needs it to reach zero.
        EXPECT_EQ(police->currentBehaviour, Aim::Fastest);
    }

    // The impact is taken net of the car's own velocity.
    health.Reset();
    police->policeState = PoliceState::Chase;
    // The car's own 15 m/s cancels the collision's 15 m/s along the same axis, leaving no net
    // impact, so the wall costs nothing even in a chase.
    police->rb->SetVelocity({0, 0, 15});
    engine::Collision glancing = Crash({0, 0, 15}, wall);
    police->OnCollisionEnter(glancing);
    EXPECT_FLOAT_EQ(health.currentHealth(), 100.0f);
}

TEST_F(VehiclePoliceAITest, UsedUpHealthLetsTheTargetGoAtARedrawnReducedSpeed) {
    // With a maximum of 6 and 3 lost per hard crash, the first crash leaves 3 and the second
    // leaves exactly 0, which is what turns the behaviour to LetItGo.
    VehiclePoliceAI* police = MakePoliceCar({10, 0, 20}, 0.0f, 6.0f);
    const TestCar thief = MakeTargetCar({10, 0, 80}, 0.0f);
    engine::GameObject* wall = MakeObject("Wall");
    police->target = thief.object->transform();
    police->StartChase();
    Step();
    const float topSpeed = police->controller->maxSpeedForward();
    engine::Collision crash = Crash({20, 0, 0}, wall);
    police->OnCollisionEnter(crash);
    EXPECT_EQ(police->currentBehaviour, Aim::Fastest);
    police->OnCollisionEnter(crash);
    ASSERT_EQ(police->health->currentHealth(), 0.0f);
    ASSERT_EQ(police->currentBehaviour, Aim::LetItGo);

    // The crash changes the behaviour at once, but the reduced speed is drawn in the following
    // frame. Its timeout is that frame's time plus 5 s, and the car still heads for the target.
    Step();
    const float drawnAt = engine::Time::time;
    EXPECT_NEAR(police->randomMaxSpeedForwardTimeout, drawnAt + 5.0f, 1e-3f);
    EXPECT_TRUE(Vector3::Approximately(police->destination, thief.object->transform()->Position(), 0.02f));
    // Five redraws, each 5 s after the last, always within 50..66 % of the top speed.
    float timeout = police->randomMaxSpeedForwardTimeout;
    for (int draw = 0; draw < 5; ++draw) {
        SCOPED_TRACE(draw);
        EXPECT_GE(police->keepSpeed, 0.5f * topSpeed - 1e-3f);
        EXPECT_LE(police->keepSpeed, 0.66f * topSpeed + 1e-3f);
        const float drawn = police->keepSpeed;
        // Waits until 0.1 s before the timeout to show that speed and timeout hold still in
        // between. The frame count is only an upper limit; the wait ends as soon as the condition
        // is met.
        ASSERT_TRUE(UpdateUntil(400, [&] { return engine::Time::time > timeout - 0.1f; }));
        EXPECT_FLOAT_EQ(police->keepSpeed, drawn);
        EXPECT_FLOAT_EQ(police->randomMaxSpeedForwardTimeout, timeout);
        ASSERT_TRUE(UpdateUntil(30, [&] { return police->randomMaxSpeedForwardTimeout != timeout; }));
        // A redraw happens in the first frame past the timeout and counts its 5 s from there, so
        // each one may land slightly late. The 0.05 s tolerance covers that.
        EXPECT_NEAR(police->randomMaxSpeedForwardTimeout, timeout + 5.0f, 0.05f);
        timeout = police->randomMaxSpeedForwardTimeout;
    }

    // The next chase starts over at full speed with the health restored by EndChase.
    police->EndChase();
    EXPECT_EQ(police->policeState, PoliceState::Patrol);
    EXPECT_EQ(police->patrolState, VehiclePoliceAI::PatrolSubState::Init);
    EXPECT_FLOAT_EQ(police->health->currentHealth(), 6.0f);
    police->StartChase();
    Step();
    EXPECT_EQ(police->currentBehaviour, Aim::Fastest);
    EXPECT_FLOAT_EQ(police->keepSpeed, topSpeed);
}

TEST_F(VehiclePoliceAITest, EndChaseOutsideAChaseChangesNothing) {
    VehiclePoliceAI* police = MakePoliceCar({10, 0, 20}, 0.0f);
    Step();
    // The health is lowered to 70 so that an unwanted refill would show up as 100. The patrol
    // state is set to Patroling below for the same reason: a reset to Init would be visible.
    police->health->Decrease(30.0f);
    for (const PoliceState state : {PoliceState::Idle, PoliceState::Patrol}) {
        police->policeState = state;
        police->patrolState = VehiclePoliceAI::PatrolSubState::Patroling;
        police->EndChase();
        EXPECT_EQ(police->policeState, state);
        EXPECT_EQ(police->patrolState, VehiclePoliceAI::PatrolSubState::Patroling);
        EXPECT_FLOAT_EQ(police->health->currentHealth(), 70.0f);
    }
    // A second StartChase does not restart the chase.
    police->target = MakeObject("Target")->transform();
    police->StartChase();
    Step();
    ASSERT_EQ(police->chaseState, VehiclePoliceAI::ChaseSubState::Executing);
    // No frame runs between this call and the check, so a chase state set back to its start would
    // be caught before the AI could reach Executing again.
    police->StartChase();
    EXPECT_EQ(police->chaseState, VehiclePoliceAI::ChaseSubState::Executing);
}

TEST_F(VehiclePoliceAITest, PatrolDestinationLoopsPastTheCircuitEnds) {
    LoadRingMesh();
    engine::Spline* circuit = MakeCircuit(kRingCircuit);
    struct Case {
        Vector3 position;
        float yaw;
        int direction;
        // The radius is 1.5 m, so movingLength makes up the other 15 m. In the first case 5 m are
        // used up to reach CP0 at z -10, and the remaining 11.5 m lead north to z 1.5. In the
        // second the same 11.5 m run east from CP0 to x 21.5. In the third x simply grows from 80
        // to 96.5.
        Vector3 expected;  // 16.5 m (agent radius + movingLength) along the circuit
        int passedPoint;
    };
    const Case cases[] = {
        // On the closing leg 5 m before the end: wraps past CP0 up the west road.
        {{15, 0, -10}, -90.0f, 1, {10, 0, 1.5f}, 0},
        // Against the circuit 5 m after the start: wraps back onto the closing leg.
        {{10, 0, -5}, 180.0f, -1, {21.5f, 0, -10}, 0},
        // Mid-leg on the north road: stays on its segment.
        {{80, 0, 160}, 90.0f, 1, {96.5f, 0, 160}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.position.x << ", " << c.position.z << " dir " << c.direction);
        VehiclePoliceAI* police = MakePoliceCar(c.position, c.yaw);
        police->patrolCircuit = circuit;
        police->patrolCircuitDirection = c.direction;
        police->policeState = PoliceState::Patrol;
        // The first frame takes the patrol from Init to Patroling and sets the patrol speed.
        // UpdateDestination is called after it, once that setup is done.
        Step();
        EXPECT_EQ(police->patrolState, VehiclePoliceAI::PatrolSubState::Patroling);
        EXPECT_FLOAT_EQ(police->keepSpeed, police->patrolMaxSpeed);
        ASSERT_TRUE(police->UpdateDestination());
        EXPECT_TRUE(Vector3::Approximately(police->nextPosition, c.expected, 0.05f))
            << police->nextPosition.x << ", " << police->nextPosition.z;
        EXPECT_EQ(police->destination, police->nextPosition);
        EXPECT_EQ(police->patrolCircuitDirection, c.direction);
        EXPECT_TRUE(police->agent->hasPath());
        EXPECT_EQ(police->currentCP.Get(), circuit->ControlPointAt(c.passedPoint));
        // Each case uses its own car. The Step afterwards lets the destruction finish, so the old
        // car is gone before the next one is placed.
        engine::Object::Destroy(police->gameObject());
        Step();
    }
}

TEST_F(VehiclePoliceAITest, ChaseSwitchesTheCircuitOffAndPatrolBackOn) {
    LoadRingMesh();
    engine::Spline* circuit = MakeCircuit(kRingCircuit);
    VehiclePoliceAI* police = MakePoliceCar({10, 0, 30}, 0.0f);
    police->patrolCircuit = circuit;
    police->target = MakeObject("Target")->transform();
    police->policeState = PoliceState::Patrol;
    Step(3);
    ASSERT_NE(police->currentCP.Get(), nullptr);
    police->StartChase();
    Step();
    EXPECT_FALSE(circuit->IsEnabled());
    // Moves along the circuit no longer reach the chasing car.
    float tf = 0.0f;
    int direction = 1;
    // The first leg is 170 m long, so a move of 200 from the start goes past CP1. If the chasing
    // car still followed the circuit's events, its control point would change from CP0.
    circuit->Move(tf, direction, 200.0f, engine::Spline::Clamping::Loop);
    EXPECT_EQ(police->currentCP.Get(), circuit->ControlPointAt(0));
    police->EndChase();
    Step(2);
    EXPECT_TRUE(circuit->IsEnabled());
    EXPECT_EQ(police->currentCP.Get(), circuit->ControlPointAt(0));
    EXPECT_FLOAT_EQ(police->keepSpeed, police->patrolMaxSpeed);
    // Back on patrol, another mover's move along the circuit (a thief, a walker) leaves its place.
    circuit->Move(tf, direction, 200.0f, engine::Spline::Clamping::Loop);
    EXPECT_EQ(police->currentCP.Get(), circuit->ControlPointAt(0));
}

TEST_F(VehiclePoliceAITest, PatrolDrivesRoundTheRingAndBackToTheStart) {
    LoadRingMesh();
    engine::Spline* circuit = MakeCircuit(kRingCircuit);
    // A second car on the same circuit must not disturb the first one's place on it.
    VehiclePoliceAI* other = MakePoliceCar({160, 0, 100}, 180.0f);
    other->patrolCircuit = circuit;
    other->policeState = PoliceState::Patrol;
    VehiclePoliceAI* police = MakePoliceCar({10, 0, 30}, 0.0f);
    police->patrolCircuit = circuit;
    police->policeState = PoliceState::Patrol;
    for (VehiclePoliceAI* car : {police, other}) {
        car->smoothInputs = true;
        // The curve falls from 1 to 0 as its input goes from 0 to 1, steeply at first: it is
        // already down to 0.45 at a quarter.
        car->speedAngleCurve =
            engine::AnimationCurve({{0.0f, 1.0f}, {0.25f, 0.45f}, {0.5f, 0.2f}, {1.0f, 0.0f}});
        car->StartAI();
    }
    // The corners in travel order, then the start again.
    const Vector3 checkpoints[] = {{10, 0, 160}, {160, 0, 160}, {160, 0, -10}, {10, 0, -10}, {10, 0, 30}};
    std::size_t reached = 0;
    bool offRoad = false;
    float topSpeed = 0.0f;
    // The condition runs every frame and also gathers the statistics. Checkpoints count strictly
    // in order, so the starting point, listed last, cannot count until all four corners have been
    // reached.
    const bool lapped = UpdateUntil(60 * 80, [&] {
        const Vector3 p = police->transform()->Position();
        // Once set, this stays set, so one frame off both the town's roads and the south road is
        // enough to fail the test, even if the car returns.
        offRoad = offRoad || !(OnRoad(p, 0.5f) || kSouthRoad.Contains(p, 0.5f));
        topSpeed = std::max(topSpeed, police->controller->speed());
        if (GroundDistance(p, checkpoints[reached]) < 12.0f) {
            ++reached;
        }
        return reached == std::size(checkpoints);
    });
    EXPECT_TRUE(lapped) << "checkpoints reached " << reached << ", stopped at "
                        << police->transform()->Position().x << ", " << police->transform()->Position().z;
    EXPECT_FALSE(offRoad);
    // The lower bound shows that the car really drove at speed and did not creep round; the upper
    // one allows 1.5 m/s of overshoot above the patrol speed.
    EXPECT_GT(topSpeed, 10.0f);
    EXPECT_LT(topSpeed, police->patrolMaxSpeed + 1.5f);
}

}  // namespace
}  // namespace game::testing
