/*
 * Runs VehicleTouchInput in a physics world and checks what it writes to the vehicle controller.
 * Simulated keys feed the touch controls; the component smooths them into its own input values,
 * then maps those to throttle, brake, handbrake and steering using the car's signed speed. Tests
 * therefore look at two stages, the smoothed values on the component and the final values on the
 * controller. Because of the smoothing, a key must be held over several frames before a result is
 * read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/input/key_code.hpp"
#include "engine/input/touch_controls.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/touch_controls_system.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "engine/vehicle/vehicle_setup.hpp"
#include "game/vehicle/vehicle_touch_input.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::KeyCode;
using engine::Vector3;
using game::VehicleTouchInput;

// A running physics world with a flat static ground top at y = 0 and a class B car on it,
// driven by a VehicleTouchInput on the same object; the touch controls read the keyboard.
class TouchInputWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Input::Reset();
        engine::TouchControls::Reset();
        physics_ = std::make_unique<engine::PhysicsSystem>();
        runtime().AddSystem(physics_.get());
        runtime().AddSystem(&inputSystem_);
        runtime().AddSystem(&touchControls_);
        auto* ground = MakeObject("Ground")->AddComponent<engine::BoxCollider>();
        ground->SetSize({400.0f, 2.0f, 400.0f});
        // The box is 2 m high and centred at -1, which puts its top face at y = 0.
        ground->SetCenter({0.0f, -1.0f, 0.0f});
    }

    void TearDown() override {
        TestWorld::TearDown();
        // The physics system is freed only after the world has been torn down, since the runtime
        // was given a plain pointer to it.
        physics_.reset();
        engine::Input::Reset();
        engine::TouchControls::Reset();
    }

    // A car at `position` (its origin at wheel attachment height when on the ground).
    void MakeCar(Vector3 position = {0.0f, 0.5f, 0.0f}, bool kinematic = false) {
        // The body, controller and input members refer to the latest car made, so a test that
        // needs several cars uses them one at a time.
        engine::GameObject* object = MakeObject("Car");
        object->transform()->SetPosition(position);
        body = object->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(kinematic);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize({1.7f, 0.6f, 4.2f});
        // The box spans 0.06 to 0.66 m above the origin. With the origin at 0.5 its underside is
        // 0.56 m above the ground, leaving the wheels to carry the car.
        box->SetCenter({0.0f, 0.36f, 0.0f});
        controller = object->AddComponent<engine::VehicleController>();
        controller->ApplySetup(engine::VehicleSetup::ClassB());
        input = object->AddComponent<VehicleTouchInput>();
    }

    // Holds or releases a key for the frames that follow.
    static void Key(KeyCode key, bool down) { engine::Input::SetKey(key, down); }

    // Press and release over two frames: the release edge comes in the second.
    void Tap(KeyCode key) {
        Key(key, true);
        Step();
        Key(key, false);
        Step();
    }

    std::unique_ptr<engine::PhysicsSystem> physics_;
    engine::InputSystem inputSystem_;
    engine::TouchControlsSystem touchControls_;
    engine::Rigidbody* body = nullptr;
    engine::VehicleController* controller = nullptr;
    VehicleTouchInput* input = nullptr;
};

TEST_F(TouchInputWorld, ThrottleEasesToOneAndSnapsThenEasesBackToZero) {
    MakeCar();
    Step(2);
    ASSERT_EQ(input->target.Get(), controller) << "the controller on the same object is found";
    Key(KeyCode::UpArrow, true);
    std::vector<float> values;
    // The frame cap ends the loop if the value gets stuck below 1; the assertion after it then
    // fails instead of the test hanging.
    for (int frame = 0; frame < 120 && input->forwardInput < 1.0f; ++frame) {
        Step();
        values.push_back(input->forwardInput);
    }
    ASSERT_EQ(input->forwardInput, 1.0f);
    ASSERT_GE(values.size(), 3u);
    EXPECT_LT(values.size(), 60u) << "a fraction of a second at 60 frames per second";
    for (std::size_t i = 1; i < values.size(); ++i) {
        EXPECT_GT(values[i], values[i - 1]) << "frame " << i;
    }
    // The second to last value is the one before the snap. If it were lower, the jump to 1 would
    // be a visible step in the throttle.
    EXPECT_GE(values[values.size() - 2], 0.999f) << "the snap only closes the last 0.001";
    EXPECT_LT(values.front(), 0.5f) << "smoothed, not jumped";

    Key(KeyCode::UpArrow, false);
    Step();
    EXPECT_GT(input->forwardInput, 0.0f);
    // One frame after release the value must lie strictly between the ends: already falling, but
    // not dropped to 0 at once.
    EXPECT_LT(input->forwardInput, 1.0f);
    EXPECT_EQ(input->throttleCurrVel, 0.0f) << "the towards-pressed velocity is cleared on release";
    EXPECT_TRUE(UpdateUntil(120, [&] { return input->forwardInput == 0.0f; }));
}

// Pedal mapping by the car's signed speed: the brake pedal reverses at standstill and the
// throttle brakes while rolling backwards.
struct PedalCase {
    const char* name;
    float startSpeed;  // m/s along the car's forward axis
    KeyCode pedal;
    bool untilFull;    // wait for the pedal to reach 1, else just past 0.1
    // Factor from pedal value to expected throttle: 1 drives forward, -1 reverses and 0 means that
    // the pedal gives no throttle.
    float throttleSign;
    bool braking;
};

class PedalMapping : public TouchInputWorld, public ::testing::WithParamInterface<PedalCase> {};

TEST_P(PedalMapping, MapsPedalsBySignedSpeed) {
    const PedalCase& c = GetParam();
    MakeCar();
    // Half a second lets the car settle on its wheels before the test sets its speed.
    Step(30);
    body->SetVelocity({0.0f, 0.0f, c.startSpeed});
    Step();
    Key(c.pedal, true);
    // The rolling cases stop as soon as the pedal passes 0.1, while the car still moves the way it
    // started; waiting for a full pedal could brake it to a standstill and change the mapping. The
    // lambda reads whichever smoothed value belongs to the pedal under test.
    const bool reached = UpdateUntil(120, [&] {
        const float pedal = c.pedal == KeyCode::UpArrow ? input->forwardInput : input->reverseInput;
        return c.untilFull ? pedal == 1.0f : pedal > 0.1f;
    });
    ASSERT_TRUE(reached);
    const float pedal = c.pedal == KeyCode::UpArrow ? input->forwardInput : input->reverseInput;
    // The controller must receive the pedal value of the same frame. For a full brake pedal at
    // standstill that is -1 * 1 = -1 on the throttle and 0 on the brake.
    EXPECT_FLOAT_EQ(controller->throttleInput, c.throttleSign * pedal);
    EXPECT_FLOAT_EQ(controller->brakeInput, c.braking ? pedal : 0.0f);
    EXPECT_EQ(controller->handbrakeInput, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PedalMapping,
    ::testing::Values(PedalCase{"BrakeWhileMovingForward", 10.0f, KeyCode::DownArrow, false, 0.0f, true},
                      PedalCase{"BrakeAtStandstillReverses", 0.0f, KeyCode::DownArrow, true, -1.0f, false},
                      PedalCase{"ThrottleWhileRollingBackBrakes", -6.0f, KeyCode::UpArrow, false, 0.0f, true},
                      PedalCase{"ThrottleAtStandstillDrives", 0.0f, KeyCode::UpArrow, false, 1.0f, false}),
    [](const ::testing::TestParamInfo<PedalCase>& info) { return info.param.name; });

TEST_F(TouchInputWorld, LeftAfterRightSwingsThroughZeroWithoutStopping) {
    MakeCar();
    Key(KeyCode::RightArrow, true);
    ASSERT_TRUE(UpdateUntil(120, [&] { return input->steerInput == 1.0f; }));
    EXPECT_EQ(controller->steerInput, 1.0f);
    // Both keys change between the same two frames, so the steering goes from full right to full
    // left with no frame in which neither is held.
    Key(KeyCode::RightArrow, false);
    Key(KeyCode::LeftArrow, true);
    // The list begins with the full right value, so the first frame's change is compared as well.
    std::vector<float> values{input->steerInput};
    for (int frame = 0; frame < 240 && input->steerInput > -1.0f; ++frame) {
        Step();
        values.push_back(input->steerInput);
    }
    ASSERT_EQ(values.back(), -1.0f);
    for (std::size_t i = 1; i < values.size(); ++i) {
        EXPECT_LE(values[i], values[i - 1]) << "frame " << i;
        // A single 0 is allowed while crossing; two in a row would mean that the steering paused
        // in the middle.
        EXPECT_FALSE(values[i] == 0.0f && values[i - 1] == 0.0f) << "stalled at 0 in frame " << i;
    }

    // Left is still held here, so any move away from -1 shows which button takes priority.
    Key(KeyCode::RightArrow, true);
    Step(3);
    EXPECT_GT(input->steerInput, -1.0f) << "Right wins over Left";
    Key(KeyCode::RightArrow, false);
    Key(KeyCode::LeftArrow, false);
    EXPECT_TRUE(UpdateUntil(240, [&] { return input->steerInput == 0.0f; }));
}

TEST_F(TouchInputWorld, DisabledControlsWriteZerosAndIgnoreReset) {
    // The car is kinematic and 1 m up, a height at which the reset works when the controls are
    // enabled; its failure below is therefore due to the disabled flag alone.
    MakeCar({0.0f, 1.0f, 0.0f}, true);
    body->SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, 90.0f));
    input->disabledCarControls = true;
    for (KeyCode key : {KeyCode::UpArrow, KeyCode::LeftArrow, KeyCode::Space}) {
        Key(key, true);
    }
    Step(30);
    EXPECT_GT(input->forwardInput, 0.9f) << "the smoothed values still follow the buttons";
    EXPECT_EQ(controller->throttleInput, 0.0f);
    EXPECT_EQ(controller->brakeInput, 0.0f);
    EXPECT_EQ(controller->handbrakeInput, 0.0f);
    EXPECT_EQ(controller->steerInput, 0.0f);
    Tap(KeyCode::R);
    EXPECT_FALSE(input->doReset);
    EXPECT_LT((body->rotation() * Vector3::up).y, 0.1f) << "still on its side";

    input->disabledCarControls = false;
    // One frame is enough because the smoothed values kept running while disabled. Re-enabling
    // passes on nearly full inputs at once, with Left giving negative steering.
    Step();
    EXPECT_GT(controller->throttleInput, 0.9f);
    EXPECT_LT(controller->steerInput, 0.0f);
    EXPECT_GT(controller->handbrakeInput, 0.9f);
}

// A car on its side (kinematic, so it stays put) is righted by a "Reset" tap only with ground
// within the reset ray's reach.
TEST_F(TouchInputWorld, ResetRightsTheCarOnlyWithGroundWithinReach) {
    struct Case {
        float height;
        bool righted;
    };
    // 1 m and 19 m are within reach and 25 m is not, so the reach lies somewhere between the last
    // two.
    for (const Case c : {Case{1.0f, true}, Case{19.0f, true}, Case{25.0f, false}}) {
        MakeCar({0.0f, c.height, 0.0f}, true);
        // A roll of 90 degrees brings the car's up axis level, so its y starts near 0 and exceeds
        // 0.99 only once the car is righted. The 30 degree yaw means that the car does not start
        // lined up with the world axes.
        body->SetRotation(engine::Quaternion::Euler(0.0f, 30.0f, 90.0f));
        Step();
        Tap(KeyCode::R);
        // The request is used up even when no ground is found, so it cannot right the car later.
        EXPECT_FALSE(input->doReset);
        const bool upright = (body->rotation() * Vector3::up).y > 0.99f;
        EXPECT_EQ(upright, c.righted) << "at " << c.height << " m";
        // Destroyed at once so that the next round starts without this car and its input
        // component.
        engine::Object::DestroyImmediate(body->gameObject());
    }
}

TEST_F(TouchInputWorld, TiltSteersUnsmoothedAndHidesTheSteeringButtons) {
    MakeCar();
    Step();
    input->SetSteeringMode(VehicleTouchInput::SteeringMode::Accelerometer);
    EXPECT_FALSE(engine::TouchControls::IsVisible("Left"));
    EXPECT_FALSE(engine::TouchControls::IsVisible("Right"));
    engine::Input::SetAccelerometerPresent(true);
    engine::Input::SetAcceleration({0.7f, 0.0f, -0.7f});
    // Right is held as a decoy: the buttons reach at most 1, so the 1.4 below can only come from
    // the tilt. It is there after a single frame, which shows that no smoothing applies.
    Key(KeyCode::RightArrow, true);
    Step();
    EXPECT_FLOAT_EQ(input->steerInput, 1.4f);
    EXPECT_FLOAT_EQ(controller->steerInput, 1.4f) << "not clamped";

    input->SetSteeringMode(VehicleTouchInput::SteeringMode::Buttons);
    EXPECT_TRUE(engine::TouchControls::IsVisible("Left"));
    EXPECT_TRUE(engine::TouchControls::IsVisible("Right"));
}

TEST_F(TouchInputWorld, RearViewRaisesPressWhileHeldAndUpOnRelease) {
    MakeCar();
    int presses = 0;
    int ups = 0;
    input->onRearViewPress.Subscribe([&] { ++presses; });
    input->onRearViewUp.Subscribe([&] { ++ups; });
    Key(KeyCode::B, true);
    Step(5);
    // The press event repeats on all five held frames, while the release event comes once,
    // although three frames follow the release.
    EXPECT_EQ(presses, 5);
    EXPECT_EQ(ups, 0);
    Key(KeyCode::B, false);
    Step(3);
    EXPECT_EQ(presses, 5);
    EXPECT_EQ(ups, 1);
}

TEST_F(TouchInputWorld, WithoutAControllerNothingIsDrivenUntilATargetIsSet) {
    auto* lone = MakeObject("Input")->AddComponent<VehicleTouchInput>();
    // Up stays held for the whole test, so the only thing that changes between the two halves is
    // the target.
    Key(KeyCode::UpArrow, true);
    Step(10);
    EXPECT_FALSE(lone->target);
    EXPECT_EQ(lone->forwardInput, 0.0f) << "no target: the frame stops before the inputs";
    MakeCar();
    lone->SetTarget(controller);
    // The car's own input component would write to the same controller; with it disabled, the
    // throttle can only come from the separate one.
    input->SetEnabled(false);
    Step(10);
    EXPECT_GT(controller->throttleInput, 0.5f);
}

}  // namespace
