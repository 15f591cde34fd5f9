/*
 * Drives TouchControls through whole frames of a test world and checks what game code gets from
 * its buttons and axes. Touches, mouse, keys and gamepad are fed into the static Input; during
 * Step the two systems added by the fixture turn them into button states, which a ButtonWatcher
 * can record from its Update. Button states therefore change with the next Step, not when the
 * input is set. Input and TouchControls are global, so both are reset around each test.
 */
#include "engine/input/touch_controls.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/screen.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/touch_controls_system.hpp"
#include "engine/render/null_renderer.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;
using engine::TouchControls;
using engine::Vector2;

// What game code sees of one button during one frame's Update.
struct Seen {
    bool held = false;
    bool down = false;
    bool up = false;
};

class ButtonWatcher : public engine::Behaviour {
public:
    std::string button = "Throttle";
    std::vector<Seen> frames;
    // Samples during Update because down and up last one frame and are already cleared once Step
    // returns.
    void Update() override {
        frames.push_back({TouchControls::GetButton(button), TouchControls::GetButtonDown(button),
                          TouchControls::GetButtonUp(button)});
    }
};

class TouchControlsTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Input::Reset();
        TouchControls::Reset();
        // The runtime is handed the addresses of these two members, so TearDown takes them out
        // again before the fixture goes away.
        runtime().AddSystem(&input_);
        runtime().AddSystem(&controls_);
    }
    void TearDown() override {
        runtime().RemoveSystem(&controls_);
        runtime().RemoveSystem(&input_);
        TestWorld::TearDown();
        Input::Reset();
        TouchControls::Reset();
    }

    // Looks the rectangle up at call time, so the tests press the right spot whatever the layout
    // or screen size.
    static Vector2 Centre(const char* name) {
        const engine::Rect r = TouchControls::ButtonRect(name);
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }

    ButtonWatcher* Watch(const char* name) {
        auto* w = MakeObject("Watcher")->AddComponent<ButtonWatcher>();
        w->button = name;
        return w;
    }

    engine::InputSystem input_;
    engine::TouchControlsSystem controls_;
};

TEST_F(TouchControlsTest, DefaultLayoutKeepsEveryButtonOnScreenAndApart) {
    const std::vector<std::string> names = TouchControls::ButtonNames();
    ASSERT_EQ(names.size(), 7u);
    for (const std::string& a : names) {
        const engine::Rect r = TouchControls::ButtonRect(a);
        EXPECT_GT(r.width, 0.0f) << a;
        EXPECT_GE(r.x, 0.0f) << a;
        EXPECT_LE(r.xMax(), static_cast<float>(engine::Screen::width)) << a;
        EXPECT_LE(r.yMax(), static_cast<float>(engine::Screen::height)) << a;
        for (const std::string& b : names) {
            if (a != b) {
                EXPECT_FALSE(r.Overlaps(TouchControls::ButtonRect(b))) << a << " overlaps " << b;
            }
        }
    }
}

TEST_F(TouchControlsTest, TouchPressHoldAndReleaseEdges) {
    ButtonWatcher* w = Watch("Throttle");
    Input::TouchBegan(1, Centre("Throttle"));
    Step(2);
    Input::TouchEnded(1, Centre("Throttle"));
    Step(2);
    ASSERT_EQ(w->frames.size(), 4u);
    // Frame 0 is the press, 1 the hold, 2 the release and 3 rest; down and up each show in a
    // single frame.
    EXPECT_TRUE(w->frames[0].held && w->frames[0].down && !w->frames[0].up);
    EXPECT_TRUE(w->frames[1].held && !w->frames[1].down);
    EXPECT_TRUE(!w->frames[2].held && w->frames[2].up);
    EXPECT_TRUE(!w->frames[3].held && !w->frames[3].up && !w->frames[3].down);
    // After the frame the edges are gone for code that runs between frames too.
    EXPECT_FALSE(TouchControls::GetButtonUp("Throttle"));
}

TEST_F(TouchControlsTest, HiddenButtonsReportNothing) {
    ButtonWatcher* w = Watch("Left");
    TouchControls::ShowButton("Left", false);
    Input::TouchBegan(1, Centre("Left"));
    // The arrow key is bound to the same button, so hiding is shown to silence keys as well as
    // touches.
    Input::SetKey(KeyCode::LeftArrow, true);
    Step();
    EXPECT_FALSE(w->frames.back().held || w->frames.back().down);
    EXPECT_FALSE(TouchControls::IsVisible("Left"));

    // Hiding a held button raises no release; showing it again presses it.
    TouchControls::ShowButton("Left", true);
    // Finger and key are still down from before, so the button counts as freshly pressed though no
    // new touch began.
    Step();
    EXPECT_TRUE(w->frames.back().held && w->frames.back().down);
    TouchControls::ShowAll(false);
    Step();
    EXPECT_FALSE(w->frames.back().held || w->frames.back().up);
    EXPECT_FALSE(TouchControls::IsVisible("Throttle"));
}

TEST_F(TouchControlsTest, MouseHoldsAndSlidingOutReleases) {
    ButtonWatcher* w = Watch("Brake");
    Input::SetMousePosition(Centre("Brake"));
    Step();
    EXPECT_FALSE(w->frames.back().held);  // hovering is not pressing
    Input::SetMouseButton(0, true);
    Step();
    EXPECT_TRUE(w->frames.back().down);
    // One pixel inside a screen corner, clear of the Brake button, with the mouse button still
    // down.
    Input::SetMousePosition({1.0f, static_cast<float>(engine::Screen::height) - 1.0f});
    Step();
    EXPECT_TRUE(!w->frames.back().held && w->frames.back().up);
    // Sliding back in with the mouse button held counts as a new press.
    Input::SetMousePosition(Centre("Brake"));
    Step();
    EXPECT_TRUE(w->frames.back().held && w->frames.back().down);
}

TEST_F(TouchControlsTest, MultiTouchHoldsSeveralButtons) {
    Input::TouchBegan(1, Centre("Left"));
    Input::TouchBegan(2, Centre("Throttle"));
    Input::TouchBegan(3, Centre("Handbrake"));
    Step();
    EXPECT_TRUE(TouchControls::GetButton("Left"));
    EXPECT_TRUE(TouchControls::GetButton("Throttle"));
    EXPECT_TRUE(TouchControls::GetButton("Handbrake"));
    EXPECT_FALSE(TouchControls::GetButton("Right"));
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Horizontal"), -1.0f);

    // Sliding the steering thumb over to Right swaps the held button.
    Input::TouchMoved(1, Centre("Right"));
    Input::TouchEnded(3, Centre("Handbrake"));
    Step();
    EXPECT_TRUE(TouchControls::GetButton("Right"));
    EXPECT_FALSE(TouchControls::GetButton("Left"));
    EXPECT_FALSE(TouchControls::GetButton("Handbrake"));
    EXPECT_TRUE(TouchControls::GetButton("Throttle"));
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Horizontal"), 1.0f);
}

TEST_F(TouchControlsTest, KeyboardBindings) {
    struct Case {
        KeyCode key;
        const char* button;
        // Expected axis values; Handbrake, Reset and RearView move neither axis.
        float horizontal;
        float vertical;
    };
    const Case cases[] = {
        {KeyCode::LeftArrow, "Left", -1, 0}, {KeyCode::A, "Left", -1, 0},   {KeyCode::RightArrow, "Right", 1, 0},
        {KeyCode::D, "Right", 1, 0},         {KeyCode::UpArrow, "Throttle", 0, 1}, {KeyCode::W, "Throttle", 0, 1},
        {KeyCode::DownArrow, "Brake", 0, -1}, {KeyCode::S, "Brake", 0, -1}, {KeyCode::Space, "Handbrake", 0, 0},
        {KeyCode::R, "Reset", 0, 0},          {KeyCode::B, "RearView", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Input::SetKey(c.key, true);
        Step();
        EXPECT_TRUE(TouchControls::GetButton(c.button));
        EXPECT_FLOAT_EQ(TouchControls::GetAxis("Horizontal"), c.horizontal);
        EXPECT_FLOAT_EQ(TouchControls::GetAxis("Vertical"), c.vertical);
        // Released before the next case, or the keys would add up on the axes.
        Input::SetKey(c.key, false);
        Step();
        EXPECT_FALSE(TouchControls::GetButton(c.button));
    }
}

TEST_F(TouchControlsTest, KeysStillSteerTheAxisWhenTheButtonsAreHidden) {
    TouchControls::ShowButton("Left", false);
    TouchControls::ShowButton("Right", false);
    Input::SetKey(KeyCode::D, true);
    Step();
    // The button reports nothing while hidden, but the axis still answers to the key.
    EXPECT_FALSE(TouchControls::GetButton("Right"));
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Horizontal"), 1.0f);
}

TEST_F(TouchControlsTest, GamepadBindings) {
    Input::SetGamepadConnected(true);
    // A stick pushed this far also holds the digital Left button, while the axis keeps the exact
    // -0.8.
    Input::SetGamepadAxis(GamepadAxis::LeftX, -0.8f);
    Input::SetGamepadAxis(GamepadAxis::RightTrigger, 0.6f);
    Input::SetGamepadButton(GamepadButton::A, true);
    Step();
    EXPECT_TRUE(TouchControls::GetButton("Left"));
    EXPECT_TRUE(TouchControls::GetButton("Throttle"));
    EXPECT_TRUE(TouchControls::GetButton("Handbrake"));
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Horizontal"), -0.8f);
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Vertical"), 0.6f);  // analogue, not the digital button

    Input::SetGamepadAxis(GamepadAxis::LeftX, 0.1f);  // inside the dead zone
    Input::SetGamepadAxis(GamepadAxis::RightTrigger, 0.0f);
    Input::SetGamepadAxis(GamepadAxis::LeftTrigger, 0.2f);  // below the hold threshold
    Input::SetGamepadButton(GamepadButton::A, false);
    Input::SetGamepadButton(GamepadButton::Y, true);
    Input::SetGamepadButton(GamepadButton::B, true);
    Step();
    // The stick at 0.1 is cut to zero. The trigger at 0.2 is treated differently: too weak to hold
    // Brake, it still gives -0.2 on the vertical axis.
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(TouchControls::GetButton("Brake"));
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Vertical"), -0.2f);
    EXPECT_TRUE(TouchControls::GetButton("Reset"));
    EXPECT_TRUE(TouchControls::GetButton("RearView"));
}

TEST_F(TouchControlsTest, BackFromEscapeOrStartForOneFrame) {
    Input::SetKey(KeyCode::Escape, true);
    // Read with no Step since the key went down, so the answer follows the current input and does
    // not wait for the controls to update.
    EXPECT_TRUE(TouchControls::BackPressed());
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Step();
    // The key is still held; what ended with the frame is its edge.
    EXPECT_FALSE(TouchControls::BackPressed());
    Input::SetGamepadButton(GamepadButton::Start, true);
    EXPECT_TRUE(TouchControls::BackPressed());
    Step();
    EXPECT_FALSE(TouchControls::BackPressed());
}

TEST_F(TouchControlsTest, PinnedRectAndUnknownNames) {
    TouchControls::SetButtonRect("Reset", {10, 10, 20, 20});
    // The pinned rectangle spans 10 to 30 on both axes, so the point 15, 15 falls inside.
    Input::TouchBegan(1, {15, 15});
    Step();
    EXPECT_TRUE(TouchControls::GetButton("Reset"));
    EXPECT_FALSE(TouchControls::GetButton("Nitro"));
    EXPECT_FALSE(TouchControls::HasButton("Nitro"));
    // Unknown names are no error: a button reads as not held and an axis as zero.
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Sideways"), 0.0f);
}

TEST_F(TouchControlsTest, VisibleButtonsAreDrawnIntoTheOverlay) {
    engine::NullRenderer renderer;
    // The renderer is local, so it has to be unset again before the test returns, or the current
    // pointer would dangle.
    engine::Renderer::SetCurrent(&renderer);
    Step();
    const std::size_t allShown = renderer.Overlay().Vertices().size();
    // Seven buttons with four vertices each make 28 for the plates; more than that means icons
    // were drawn too.
    EXPECT_GT(allShown, 7u * 4u);
    // Cleared by hand between frames, so that each count comes from one Step.
    renderer.Overlay().Clear();
    TouchControls::ShowButton("Reset", false);
    Step();
    EXPECT_LT(renderer.Overlay().Vertices().size(), allShown);
    renderer.Overlay().Clear();
    TouchControls::ShowButton("Reset", true);
    TouchControls::SetIconsDrawn(false);
    Step();
    EXPECT_EQ(renderer.Overlay().Vertices().size(), 7u * 4u) << "plates only, for the content's own faces";
    renderer.Overlay().Clear();
    TouchControls::SetDrawn(false);
    Step();
    EXPECT_TRUE(renderer.Overlay().Vertices().empty());
    engine::Renderer::SetCurrent(nullptr);
}

}  // namespace
