/*
 * Feeds raw events into the static Input state and checks what queries return before and after a
 * frame. Events take effect at once, and Step then runs the frame that ends edges, scroll, text
 * and finished touches while held state carries on. InputSystem is registered with the runtime for
 * this, and it also drives the tilt that keys emulate. Because Input is shared by the whole
 * process, the fixture resets it on both sides of a test.
 */
#include "engine/input/input.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/input/input_system.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

class InputTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Input::Reset();
        runtime().AddSystem(&system_);
    }
    void TearDown() override {
        // The runtime was given the address of a fixture member, so the system is removed before
        // the base teardown and before the member is destroyed.
        runtime().RemoveSystem(&system_);
        TestWorld::TearDown();
        Input::Reset();
    }

    engine::InputSystem system_;
};

// One kind of button: how to press it and how to read its held state and edges.
struct ButtonKind {
    const char* name;
    // True presses the button and false releases it, as an event arriving between frames would.
    std::function<void(bool)> set;
    std::function<bool()> held;
    std::function<bool()> down;
    std::function<bool()> up;
};

std::vector<ButtonKind> Kinds() {
    return {
        {"key", [](bool d) { Input::SetKey(KeyCode::F5, d); }, [] { return Input::GetKey(KeyCode::F5); },
         [] { return Input::GetKeyDown(KeyCode::F5); }, [] { return Input::GetKeyUp(KeyCode::F5); }},
        {"mouse", [](bool d) { Input::SetMouseButton(1, d); }, [] { return Input::GetMouseButton(1); },
         [] { return Input::GetMouseButtonDown(1); }, [] { return Input::GetMouseButtonUp(1); }},
        {"gamepad", [](bool d) { Input::SetGamepadButton(GamepadButton::X, d); },
         [] { return Input::GetGamepadButton(GamepadButton::X); },
         [] { return Input::GetGamepadButtonDown(GamepadButton::X); },
         [] { return Input::GetGamepadButtonUp(GamepadButton::X); }},
    };
}

TEST_F(InputTest, ButtonEdgesLastOneFrameAndHeldPersists) {
    for (const ButtonKind& k : Kinds()) {
        SCOPED_TRACE(k.name);
        k.set(true);
        k.set(true);  // a repeat while held is no new press
        EXPECT_TRUE(k.held());
        EXPECT_TRUE(k.down());
        EXPECT_FALSE(k.up());
        // The frame clears the down edge but not the held state, which lasts until a release
        // arrives.
        Step();
        EXPECT_TRUE(k.held());
        EXPECT_FALSE(k.down());
        k.set(false);
        EXPECT_FALSE(k.held());
        EXPECT_TRUE(k.up());
        Step();
        EXPECT_FALSE(k.up());

        // Pressed and released between two frames: both edges, not held.
        k.set(true);
        k.set(false);
        EXPECT_TRUE(k.down());
        EXPECT_TRUE(k.up());
        EXPECT_FALSE(k.held());
        Step();
        EXPECT_FALSE(k.down());
        EXPECT_FALSE(k.up());
    }
}

TEST_F(InputTest, OutOfRangeQueriesReadNothing) {
    Input::SetMouseButton(7, true);
    Input::SetKey(KeyCode::None, true);
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::GetMouseButton(-1));
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    // Covers the two writes above as a whole: neither the out-of-range mouse button nor
    // KeyCode::None may count as a pressed key.
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, TouchPhasesFollowTheFinger) {
    Input::TouchBegan(3, {100, 200});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    Input::TouchMoved(3, {110, 190});
    Input::TouchMoved(3, {120, 195});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta adds up over the frame instead of holding the last move: from (100, 200) through
    // (110, 190) to (120, 195) gives (20, -5).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{20, -5}));
    Step();
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{0, 0}));

    Input::TouchBegan(4, {500, 50});
    Input::TouchEnded(3, {130, 195});
    // An ended touch stays in the list for the rest of the frame, with its final position, so its
    // release can be seen. After Step it is dropped and finger 4 moves down to index 0, which is
    // why an index must not be used as a finger id.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{130, 195}));
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);

    Input::TouchCanceled(4);
    Input::TouchMoved(99, {1, 1});  // unknown finger
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ScrollAndTextLastOneFrame) {
    Input::AddScroll({0, 1});
    Input::AddScroll({0, 2});
    Input::AddInputText("ab");
    EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0, 3}));
    EXPECT_EQ(Input::inputString(), "ab");
    Step();
    EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0, 0}));
    EXPECT_TRUE(Input::inputString().empty());
}

TEST_F(InputTest, GamepadAxesAreClampedAndDisconnectReleases) {
    Input::SetGamepadConnected(true);
    Input::SetGamepadAxis(GamepadAxis::LeftX, -3.0f);
    Input::SetGamepadAxis(GamepadAxis::LeftTrigger, -0.5f);
    // NaN fails every ordered comparison, so a plain clamp could let it through; it has to read as
    // 0.
    Input::SetGamepadAxis(GamepadAxis::RightY, std::numeric_limits<float>::quiet_NaN());
    Input::SetGamepadButton(GamepadButton::A, true);
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), -1.0f);
    // Triggers bottom out at 0, unlike sticks, which reach -1.
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftTrigger), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::RightY), 0.0f);

    Input::SetGamepadConnected(false);
    EXPECT_FALSE(Input::gamepadConnected());
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::A));
    // Disconnecting counts as a release, so code waiting for the up edge of a held button still
    // gets it.
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A));
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.0f);
}

TEST_F(InputTest, KeysEmulateTiltWithoutASensor) {
    EXPECT_FLOAT_EQ(Input::acceleration().z, -1.0f);
    Input::SetKey(KeyCode::Q, true);
    Step(2);  // the first frame has no elapsed time
    // Of the two frames stepped, one carries elapsed time, so the tilt has moved by a sixtieth of
    // the rate per second.
    const float perFrame = engine::InputSystem::kTiltRate / 60.0f;
    EXPECT_NEAR(Input::acceleration().x, -perFrame, 1e-4f);
    Step(60);
    EXPECT_FLOAT_EQ(Input::acceleration().x, -engine::InputSystem::kTiltAmount);

    Input::SetKey(KeyCode::Q, false);
    Input::SetKey(KeyCode::E, true);
    Step(60);
    // Within these 60 frames the tilt crosses from one limit to the other, twice kTiltAmount, and
    // stops exactly there. Lowering kTiltRate too far, or raising kTiltAmount alone, would break
    // this check.
    EXPECT_FLOAT_EQ(Input::acceleration().x, engine::InputSystem::kTiltAmount);
    Input::SetKey(KeyCode::E, false);
    Step(60);
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.0f);
}

TEST_F(InputTest, RealSensorIsNotOverriddenByKeys) {
    Input::SetAccelerometerPresent(true);
    Input::SetAcceleration({0.7f, 0.0f, -0.7f});
    Input::SetKey(KeyCode::Q, true);
    // Several frames with Q held give the emulation time to act, yet the sensor's reading must
    // remain.
    Step(10);
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.7f);
}

}  // namespace
