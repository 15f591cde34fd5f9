/*
 * Checks that dragging a finger, or the left mouse button, over free screen becomes per-frame
 * values on the pad's two axes. The fixture feeds raw events into Input and steps the runtime
 * after each one; the input and touch control systems process them, and a watcher component
 * records what game code reads in that frame. Input, TouchControls and Screen hold static state,
 * so the fixture sets it up before a test and puts it back afterwards.
 */
#include "engine/input/touch_pad.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/screen.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/touch_controls.hpp"
#include "engine/input/touch_controls_system.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::Input;
using engine::TouchControls;
using engine::TouchPad;
using engine::Vector2;

// The pad's axes as game code reads them in Update.
class AxisWatcher : public engine::Behaviour {
public:
    // Gets one entry per Update, zeros included, so its size also counts the frames stepped since
    // the last clear.
    std::vector<Vector2> frames;
    void Update() override {
        frames.push_back(
            {TouchControls::GetAxis(TouchPad::kHorizontalAxis), TouchControls::GetAxis(TouchPad::kVerticalAxis)});
    }
};

class TouchPadTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Screen::width = 1440;
        engine::Screen::height = 1080;  // axis units: 720 / 1080 of a pixel
        Input::Reset();
        TouchControls::Reset();
        runtime().AddSystem(&input_);
        runtime().AddSystem(&controls_);
        watcher = MakeObject("Watcher")->AddComponent<AxisWatcher>();
    }
    void TearDown() override {
        // Both systems are members of the fixture, so the runtime must let go of them before the
        // fixture is destroyed.
        runtime().RemoveSystem(&controls_);
        runtime().RemoveSystem(&input_);
        TestWorld::TearDown();
        Input::Reset();
        TouchControls::Reset();
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
    }

    // A finger down at `from`, moved by `step` pixels on each of `moves` frames, then lifted.
    void Drag(Vector2 from, Vector2 step, int moves) {
        Input::TouchBegan(1, from);
        Step();
        for (int m = 1; m <= moves; ++m) {
            Input::TouchMoved(1, from + step * static_cast<float>(m));
            Step();
        }
        // Lifting at the last moved position means the final frame adds no motion of its own.
        Input::TouchEnded(1, from + step * static_cast<float>(moves));
        Step();
    }

    Vector2 Sum() const {
        Vector2 sum;
        for (const Vector2 v : watcher->frames) {
            sum += v;
        }
        return sum;
    }

    AxisWatcher* watcher = nullptr;

private:
    engine::InputSystem input_;
    engine::TouchControlsSystem controls_;
};

TEST_F(TouchPadTest, AFingerDraggedOnFreeScreenFeedsTheAxesInReferencePixels) {
    Drag({700.0f, 600.0f}, {30.0f, -15.0f}, 4);
    // One press, four moves and one lift make six frames. A move of 30 pixels gives 30 * 720 /
    // 1080 = 20 units, so four give 80.
    ASSERT_EQ(watcher->frames.size(), 6u);
    EXPECT_EQ(watcher->frames[0], Vector2::zero) << "the press itself moves nothing";
    EXPECT_NEAR(watcher->frames[1].x, 20.0f, 1e-3f);
    EXPECT_NEAR(watcher->frames[1].y, -10.0f, 1e-3f);
    EXPECT_NEAR(Sum().x, 80.0f, 1e-3f);
    EXPECT_FALSE(TouchPad::IsDragging()) << "lifted";
    EXPECT_EQ(watcher->frames.back(), Vector2::zero);

    // The left mouse button drags it too.
    watcher->frames.clear();
    Input::SetMousePosition({500.0f, 500.0f});
    Input::SetMouseButton(0, true);
    Step();
    Input::SetMousePosition({530.0f, 500.0f});
    Step();
    EXPECT_TRUE(TouchPad::IsDragging());
    Input::SetMouseButton(0, false);
    Step();
    EXPECT_NEAR(Sum().x, 20.0f, 1e-3f);
    EXPECT_FALSE(TouchPad::IsDragging());
}

TEST_F(TouchPadTest, PressesOnButtonsOutsideTheAreaOrWhereBlockedDragNothing) {
    const engine::Rect throttle = TouchControls::ButtonRect("Throttle");
    Drag(throttle.center(), {-40.0f, 0.0f}, 3);
    EXPECT_EQ(Sum(), Vector2::zero) << "the throttle's finger";
    // A hidden button leaves its place to the pad.
    TouchControls::ShowButton("Throttle", false);
    Drag(throttle.center(), {-40.0f, 0.0f}, 3);
    // Three moves of -40 pixels come to -80 units. The first drag's frames are still in the sum,
    // but they were zero.
    EXPECT_LT(Sum().x, -70.0f);
    TouchControls::ShowButton("Throttle", true);

    watcher->frames.clear();
    TouchPad::SetArea({0.0f, 540.0f, 1440.0f, 540.0f});
    Drag({700.0f, 300.0f}, {40.0f, 0.0f}, 3);
    EXPECT_EQ(Sum(), Vector2::zero) << "below the area";
    // An empty area lifts the limit: the last drag below starts at y = 300 and has to count.
    TouchPad::SetArea({});
    TouchPad::SetBlocked([](Vector2 p) { return p.x < 720.0f; });
    // Ends at x = 820, outside the blocked half, yet must still give nothing.
    Drag({700.0f, 300.0f}, {40.0f, 0.0f}, 3);
    EXPECT_EQ(Sum(), Vector2::zero) << "blocked where it went down, wherever it moves";
    // The reverse case: it ends at x = 680, inside the blocked half, and keeps feeding the axis.
    Drag({800.0f, 300.0f}, {-40.0f, 0.0f}, 3);
    EXPECT_LT(Sum().x, -70.0f) << "going down beside the blocked part";
}

}  // namespace
