/*
 * Tests the race driver AI on two parallel lines, a race line at x 5 and an overtaking line at x
 * 15, both running north. The sensor tests place cars or a box in front of the racer's two forward
 * rays and check which line and speed it picks one frame later. The driving tests let it run and
 * check its path corners, the timed stint on the overtaking line, the frozen grid and the pace
 * after the finish. MakeLines has to come before MakeRacer, which hands the racer the overtaking
 * line built there.
 */
#include "game/ai/vehicle_race_driver_ai.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/spline/spline.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/ai/vehicle_nav_mesh_agent.hpp"
#include "game/vehicle/car.hpp"
#include "tests/game/ai/spline_driver_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace game::testing {
namespace {

using engine::Vector3;
using DriverState = VehicleRaceDriverAI::DriverState;

// Holds the four inputs of a controller at full throttle and full right lock after every
// frame's updates, so that the next physics steps see them whatever the AI wrote.
class InputForcer : public engine::Behaviour {
public:
    engine::Ref<engine::VehicleController> target;

    // Late updates run after all normal updates of the frame, so these values overwrite what the
    // AI has just written. Without a target it does nothing.
    void LateUpdate() override {
        if (engine::VehicleController* vehicle = target.Get()) {
            vehicle->throttleInput = 1.0f;
            vehicle->steerInput = 1.0f;
            vehicle->brakeInput = 0.0f;
            vehicle->handbrakeInput = 0.0f;
        }
    }
};

// Where a test car stands across the racer's nose: clear of the right ray only, or of the
// left ray only (the rays start 0.6 m either side of the centre line; a car is 1.7 m wide).
enum class Lane { RightRayOnly, LeftRayOnly };

// The rays see real colliders, so cars and boxes must be in place before the frame in which the
// racer is expected to react.
class VehicleRaceDriverAITest : public SplineDriverTest {
protected:
    // The race line and the overtaking line run north along the west road, x 5 and x 15.
    void MakeLines() {
        track = MakeLine({{5, 0, 0}, {5, 0, 85}, {5, 0, 170}}, false, "Track");
        alternative = MakeLine({{15, 0, 0}, {15, 0, 85}, {15, 0, 170}}, false, "Alternative");
    }

    // A racer on `line` (the alternative line as its overtaking line) with the position sensor
    // at its centre and the two obstacle sensors 0.1 m ahead of its nose, 0.6 m to either side.
    VehicleRaceDriverAI* MakeRacer(Vector3 position, engine::Spline* line, float topSpeed = 10.0f) {
        // The car faces north along the lines. The Car component is added to every racer, so one
        // whose AI is later destroyed still counts as a plain car for another racer's rays.
        auto* racer = MakeDriver<VehicleRaceDriverAI>(position, 0.0f, topSpeed);
        racer->gameObject()->AddComponent<Car>();
        racer->track = line;
        racer->alternativeTrack = alternative;
        engine::Transform* car = racer->transform();
        // Sensors are children of the car and their positions are local, so they move and turn
        // with it.
        const auto sensor = [car](const char* name, Vector3 at) {
            engine::GameObject* object = MakeObject(name, car);
            object->transform()->SetLocalPosition(at);
            return object->transform();
        };
        racer->positionSensorTransform = sensor("PositionSensor", {0.0f, 0.36f, 0.0f});
        racer->rightForwardSensor = sensor("RightSensor", {0.6f, 0.36f, 2.2f});
        racer->leftForwardSensor = sensor("LeftSensor", {-0.6f, 0.36f, 2.2f});
        return racer;
    }

    // Puts `body` 7 m ahead of `racer` in `lane`, rolling at `speed` m/s along +z.
    static void PlaceAhead(engine::Rigidbody& body, const VehicleRaceDriverAI& racer, Lane lane,
                           float speed) {
        // A 1.7 m wide car centred 1 m to the right covers 0.15 m to 1.85 m from the racer's
        // centre line. It blocks the ray at +0.6 m and leaves the one at -0.6 m free; the left
        // lane mirrors this.
        const Vector3 at =
            racer.transform()->Position() + Vector3(lane == Lane::RightRayOnly ? 1.0f : -1.0f, 0.0f, 7.0f);
        // The place is written to the transform as well as to the body, so that neither keeps the
        // far-off parking spot when the next frame runs.
        body.transform()->SetPosition(at);
        body.SetPosition(at);
        body.SetVelocity({0.0f, 0.0f, speed});
    }

    // A box on the "Vehicle" layer 4 m ahead of the racer's nose, for this frame only.
    static void ObstacleAheadForOneFrame(const VehicleRaceDriverAI& racer) {
        engine::GameObject* box = MakeObject("Obstacle");
        box->SetLayer(kVehicleLayer);
        // The box is 1 m deep and centred 6.5 m ahead, so its near face is at 6 m, about 4 m from
        // the nose. Its 3 m width spans both rays, and standing from 0 to 1 m it covers the sensor
        // height of 0.36 m.
        box->transform()->SetPosition(racer.transform()->Position() + racer.transform()->Forward() * 6.5f +
                                      Vector3(0.0f, 0.5f, 0.0f));
        box->AddComponent<engine::BoxCollider>()->SetSize({3.0f, 1.0f, 1.0f});
        // Destruction is requested straight away and takes effect later, so the box is still there
        // for the next frame's rays. Callers must step one frame directly after this.
        engine::Destroy(box);
    }

    // Both lines are null until MakeLines has run.
    engine::Spline* track = nullptr;
    engine::Spline* alternative = nullptr;
};

// What stands in a lane ahead of the racer for one frame.
enum class Ahead { Nothing, RacerOnOtherLine, RacerOnSameLine, PlainCar };
enum class Line { Track, Alternative };
// The speed expected in keepSpeed: the controller's own maximum, the fixed finish speed, or the
// current speed of the car ahead.
enum class Pace { TopSpeed, FinishSpeed, OtherCarsSpeed };

struct SensorCase {
    const char* name;
    DriverState state;
    // When set, an obstacle first pushes the racer onto the overtaking line, and the cars ahead
    // are placed after that.
    bool startOnAlternative;
    Ahead right;
    Ahead left;
    Line expectedLine;
    Pace expectedPace;
    // Set when the racer should have just begun a stint, which means its timeout was written in
    // the frame being checked.
    bool expectStint;
};

class RaceDriverSensorTest : public VehicleRaceDriverAITest,
                             public ::testing::WithParamInterface<SensorCase> {};

// Runs in three phases: bring the racer to its starting line, prepare the other cars out of sight,
// then place them ahead and judge a single frame.
TEST_P(RaceDriverSensorTest, RaysPickThePaceAndTheLine) {
    const SensorCase& c = GetParam();
    MakeLines();
    engine::Spline* otherLine = MakeLine({{40, 0, 0}, {40, 0, 170}}, false, "OtherLine");
    VehicleRaceDriverAI* racer = MakeRacer({5, 0, 20}, track);
    racer->driverState = c.state;
    Step(2);
    ASSERT_EQ(racer->currentTrack(), track);
    if (c.startOnAlternative) {
        ObstacleAheadForOneFrame(*racer);
        Step(1);
        ASSERT_EQ(racer->currentTrack(), alternative);
    }
    // Read after the possible switch, so a racer "on the same line" shares whichever line the
    // racer is on now, not necessarily the race line.
    engine::Spline* ownLine = racer->currentTrack();

    // The cars ahead stand parked far off until they have run a frame and know their line.
    struct Parked {
        Lane lane;
        engine::Rigidbody* body;
        engine::VehicleController* controller;
    };
    std::vector<Parked> parked;
    const auto park = [&](Ahead kind, Lane lane) {
        if (kind == Ahead::Nothing) {
            return;
        }
        // Cars park at x 300 and x 310, far from the racer and on separate spots. They still need
        // a line of their own, since the racer decides by comparing it with the one it is driving.
        VehicleRaceDriverAI* other = MakeRacer({300.0f + 10.0f * static_cast<float>(parked.size()), 0, 20},
                                               kind == Ahead::RacerOnOtherLine ? otherLine : ownLine);
        other->driverState = DriverState::Racing;
        // Removing the AI leaves a car that has a body and a controller but no line to compare.
        // Both pointers are taken from the AI right below, before a frame runs and the destruction
        // completes.
        if (kind == Ahead::PlainCar) {
            engine::Destroy(other);
        }
        parked.push_back({lane, other->rb.Get(), other->controller.Get()});
    };
    park(c.right, Lane::RightRayOnly);
    park(c.left, Lane::LeftRayOnly);
    // These frames initialise the other racers, so that their current line is known before any ray
    // hits them.
    Step(2);
    for (const Parked& p : parked) {
        // The cars roll backwards, which gives them a negative speed. A racer that has copied it
        // can then be told apart from one that kept a positive pace of its own.
        PlaceAhead(*p.body, *racer, p.lane, -3.0f);
    }
    Step(1);

    EXPECT_EQ(racer->currentTrack(), c.expectedLine == Line::Track ? track : alternative);
    switch (c.expectedPace) {
        case Pace::TopSpeed:
            EXPECT_FLOAT_EQ(racer->keepSpeed, racer->controller->maxSpeedForward());
            break;
        case Pace::FinishSpeed:
            EXPECT_FLOAT_EQ(racer->keepSpeed, VehicleRaceDriverAI::finishSpeed);
            break;
        case Pace::OtherCarsSpeed:
            // Cases with this pace place exactly one car, so the first entry is the one ahead. The
            // -1 m/s check confirms that it is still rolling back when its speed is compared.
            ASSERT_FALSE(parked.empty());
            EXPECT_LT(parked.front().controller->speed(), -1.0f) << "the car ahead should be rolling back";
            EXPECT_FLOAT_EQ(racer->keepSpeed, parked.front().controller->speed());
            break;
    }
    if (c.expectStint) {
        EXPECT_FLOAT_EQ(racer->alternativeTrackTimeout,
                        engine::Time::time + VehicleRaceDriverAI::alternativeTrackTime);
    } else if (c.expectedLine == Line::Track) {
        // On the race line no stint is pending, so the timeout must be zero. This includes the
        // case where the racer has just been sent back from the overtaking line.
        EXPECT_EQ(racer->alternativeTrackTimeout, 0.0f);
    }
}

// A racer on another line is followed at its speed, while one on the same line, or a car without a
// driver AI, makes the racer change lines at top speed. With both rays blocked,
// RightRayDecidesBeforeTheLeft tells the order: had the left ray won, the racer would have stayed
// on the track at the other car's speed.
INSTANTIATE_TEST_SUITE_P(
    Sensors, RaceDriverSensorTest,
    ::testing::Values(
        SensorCase{"NothingAhead", DriverState::Grid, false, Ahead::Nothing, Ahead::Nothing, Line::Track,
                   Pace::TopSpeed, false},
        SensorCase{"FinishedNothingAhead", DriverState::Finish, false, Ahead::Nothing, Ahead::Nothing,
                   Line::Track, Pace::FinishSpeed, false},
        SensorCase{"LeftRaySeesACarOnTheOtherLine", DriverState::Grid, false, Ahead::Nothing,
                   Ahead::RacerOnOtherLine, Line::Track, Pace::OtherCarsSpeed, false},
        SensorCase{"RightRaySeesACarOnTheOtherLine", DriverState::Grid, false, Ahead::RacerOnOtherLine,
                   Ahead::Nothing, Line::Track, Pace::OtherCarsSpeed, false},
        SensorCase{"RacerOnOwnLineSendsToTheAlternative", DriverState::Grid, false, Ahead::RacerOnSameLine,
                   Ahead::Nothing, Line::Alternative, Pace::TopSpeed, true},
        SensorCase{"PlainCarSendsToTheAlternative", DriverState::Grid, false, Ahead::Nothing, Ahead::PlainCar,
                   Line::Alternative, Pace::TopSpeed, true},
        SensorCase{"RightRayDecidesBeforeTheLeft", DriverState::Grid, false, Ahead::RacerOnSameLine,
                   Ahead::RacerOnOtherLine, Line::Alternative, Pace::TopSpeed, true},
        SensorCase{"CarAheadOnTheAlternativeSendsBack", DriverState::Grid, true, Ahead::PlainCar,
                   Ahead::Nothing, Line::Track, Pace::TopSpeed, false}),
    [](const ::testing::TestParamInfo<SensorCase>& info) { return std::string(info.param.name); });

TEST_F(VehicleRaceDriverAITest, FollowsTheLineWithFiveCornersTenMetresApart) {
    MakeLines();
    VehicleRaceDriverAI* racer = MakeRacer({5, 0, 10}, track);
    racer->StartRace();
    float lastTF = 0.0f;
    float worstOffLine = 0.0f;
    bool tfGrows = true;
    ASSERT_TRUE(UpdateUntil(60 * 30, [&] {
        const Vector3 p = racer->transform()->Position();
        // The first 15 m are left out of the measurement, giving the car time to settle on the
        // line after the start.
        if (p.z > 25.0f) {
            worstOffLine = std::max(worstOffLine, std::fabs(p.x - 5.0f));
        }
        // The position along the line must not drop from one frame to the next; a single step back
        // leaves this false for good.
        tfGrows = tfGrows && racer->currentTF() >= lastTF;
        lastTF = racer->currentTF();
        return p.z > 100.0f;
    }));
    EXPECT_TRUE(tfGrows);
    EXPECT_LT(worstOffLine, 1.0f);
    EXPECT_EQ(racer->currentTrack(), track);

    const Vector3 sensor = racer->positionSensorTransform->Position();
    // currentPosition is the sensor's place projected onto the line: z agrees with the sensor,
    // while x is exactly 5 even when the car is a little to one side.
    EXPECT_NEAR(racer->currentPosition().z, sensor.z, 0.05f);
    EXPECT_FLOAT_EQ(racer->currentPosition().x, 5.0f);
    const std::vector<Vector3>& corners = racer->agent->path.corners;
    // The path holds the sensor's position followed by five points on the line, and the car steers
    // for the first of those five. From z 100 there is still enough line before its end at 170 for
    // all of them.
    ASSERT_EQ(corners.size(), 6u);
    EXPECT_LT((corners[0] - sensor).Magnitude(), 1e-4f);
    EXPECT_LT((racer->destination - corners[1]).Magnitude(), 1e-4f);
    // Starts at the first point on the line, because the gap from the sensor to it is not held to
    // 10 m, and stops one short of the end since each step also reads the next corner.
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        EXPECT_NEAR(corners[i + 1].z - corners[i].z, 10.0f, 1e-3f) << "corner " << i;
        EXPECT_FLOAT_EQ(corners[i].x, 5.0f);
    }
}

TEST_F(VehicleRaceDriverAITest, AStintOnTheAlternativeLineEndsAfterFiveSeconds) {
    MakeLines();
    // At no more than 8 m/s a five second stint covers about 40 m, from z 25 to roughly 65. That
    // leaves some 100 m of road for the return to the race line.
    VehicleRaceDriverAI* racer = MakeRacer({5, 0, 10}, track, 8.0f);
    racer->StartRace();
    ASSERT_TRUE(UpdateUntil(60 * 10, [&] { return racer->transform()->Position().z > 25.0f; }));
    ObstacleAheadForOneFrame(*racer);
    Step(1);
    ASSERT_EQ(racer->currentTrack(), alternative);
    // Kept in a local because the racer resets its own timeout to zero when the stint ends, and
    // the end time is still needed after that.
    const float stintEnd = racer->alternativeTrackTimeout;
    EXPECT_FLOAT_EQ(stintEnd, engine::Time::time + 5.0f);

    ASSERT_TRUE(UpdateUntil(60 * 6, [&] { return engine::Time::time > stintEnd - 0.1f; }));
    EXPECT_EQ(racer->currentTrack(), alternative);
    EXPECT_NEAR(racer->transform()->Position().x, 15.0f, 1.5f) << "the car drives the overtaking line";
    // The switch back is a change of line in the AI; the car itself needs further time to cross
    // the 10 m between the lines, which the last wait allows for.
    ASSERT_TRUE(UpdateUntil(60, [&] { return racer->currentTrack() == track; }));
    EXPECT_GT(engine::Time::time, stintEnd);
    EXPECT_EQ(racer->alternativeTrackTimeout, 0.0f);
    ASSERT_TRUE(UpdateUntil(60 * 8, [&] {
        return std::fabs(racer->transform()->Position().x - 5.0f) < 1.0f;
    })) << "back on the race line";
    EXPECT_LT(racer->transform()->Position().z, 170.0f);
}

TEST_F(VehicleRaceDriverAITest, GridHoldsTheCarFrozenWhateverItsInputsUntilTheStart) {
    MakeLines();
    VehicleRaceDriverAI* racer = MakeRacer({5, 0, 10}, track);
    // Full throttle and full lock in every frame show that the car is held by its kinematic body
    // and not just by the AI keeping its inputs at zero.
    auto* forcer = racer->gameObject()->AddComponent<InputForcer>();
    forcer->target = racer->controller;
    racer->StartAI();
    Step(2);
    const Vector3 gridPosition = racer->transform()->Position();
    StepSeconds(2.0f);
    EXPECT_TRUE(racer->rb->isKinematic());
    EXPECT_LT((racer->transform()->Position() - gridPosition).Magnitude(), 1e-4f);
    EXPECT_EQ(racer->rb->velocity(), Vector3::zero);

    // The forcer must be off before the start, or its full right lock would override the AI's
    // steering and turn the car off the line.
    forcer->SetEnabled(false);
    racer->StartRace();
    // Checked before any frame runs: StartRace itself releases the body and changes the state.
    EXPECT_FALSE(racer->rb->isKinematic());
    EXPECT_EQ(racer->driverState, DriverState::Racing);
    EXPECT_TRUE(racer->start);
    StepSeconds(3.0f);
    EXPECT_GT(racer->transform()->Position().z, gridPosition.z + 5.0f);
}

TEST_F(VehicleRaceDriverAITest, AfterTheFinishTheDriverHoldsTenMetresPerSecond) {
    MakeLines();
    // The top speed of 16 m/s is well above the 10 m/s expected, so the hold must come from the
    // finish state and not from the car's own limit.
    VehicleRaceDriverAI* racer = MakeRacer({5, 0, 10}, track, 16.0f);
    racer->StartRace();
    racer->EndRace();
    StepSeconds(5.0f);
    // Both start outside the expected band on the far side, so the first sample replaces them.
    // Sampling begins after 5 s, when the car has had time to reach its pace.
    float slowest = 100.0f;
    float fastest = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        Step(1);
        slowest = std::min(slowest, racer->controller->speed());
        fastest = std::max(fastest, racer->controller->speed());
    }
    EXPECT_EQ(racer->driverState, DriverState::Finish);
    EXPECT_FLOAT_EQ(racer->keepSpeed, 10.0f);
    EXPECT_GT(slowest, 9.0f);
    EXPECT_LT(fastest, 11.5f);
}

}  // namespace
}  // namespace game::testing
