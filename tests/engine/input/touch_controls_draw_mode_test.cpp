/*
 * Checks when the on-screen buttons are drawn under each TouchControls draw mode, and that hiding
 * them from view leaves their input working. Input and TouchControls hold static state, so the
 * fixture resets both before and after each test, and Frame plays the part of the engine's loop.
 */
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/input/touch_controls.hpp"

namespace {

using engine::Input;
using engine::TouchControls;
using Mode = TouchControls::DrawMode;

class TouchControlsDrawModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        TouchControls::Reset();
    }
    void TearDown() override {
        Input::Reset();
        TouchControls::Reset();
    }
    // One frame as the frame loop runs it: controls update, then the end of the frame.
    static void Frame() {
        TouchControls::Update();
        TouchControls::ClearEdges();
        Input::EndFrame();
    }
};

TEST_F(TouchControlsDrawModeTest, OnceTouchedHidesTheButtonsUntilTheFirstTouchThenKeepsThem) {
    TouchControls::SetDrawMode(Mode::OnceTouched);
    Input::SetKey(engine::KeyCode::UpArrow, true);
    Frame();
    EXPECT_FALSE(TouchControls::IsDrawn()) << "keys alone never show them";
    EXPECT_TRUE(TouchControls::GetButton("Throttle")) << "hidden from view, the buttons still drive";
    Input::SetKey(engine::KeyCode::UpArrow, false);
    Input::TouchBegan(1, {10.0f, 10.0f});
    Frame();
    EXPECT_TRUE(TouchControls::IsDrawn());
    Input::TouchEnded(1, {10.0f, 10.0f});
    // Two frames after the finger lifts: the first carries the release, the second has no touch
    // left at all, and the buttons still show.
    Frame();
    Frame();
    EXPECT_TRUE(TouchControls::IsDrawn()) << "once seen, they stay";
    EXPECT_TRUE(TouchControls::TouchSeen());
}

struct ForcedCase {
    Mode mode;
    bool touched;
    bool drawn;
};

TEST_F(TouchControlsDrawModeTest, TheOptionForcesThemOnOrOffWhateverTheTouches) {
    for (const ForcedCase& c : {ForcedCase{Mode::Always, false, true}, ForcedCase{Mode::Always, true, true},
                                ForcedCase{Mode::Never, false, false}, ForcedCase{Mode::Never, true, false},
                                ForcedCase{Mode::OnceTouched, false, false}, ForcedCase{Mode::OnceTouched, true, true}}) {
        // Forgets the touch of the case before; otherwise a OnceTouched case without a touch would
        // inherit it. The mode is set after this, because Reset also puts it back to Always.
        TouchControls::Reset();
        Input::Reset();
        TouchControls::SetDrawMode(c.mode);
        if (c.touched) {
            Input::TouchBegan(1, {10.0f, 10.0f});
        }
        Frame();
        EXPECT_EQ(TouchControls::IsDrawn(), c.drawn) << static_cast<int>(c.mode) << ' ' << c.touched;
    }
    TouchControls::Reset();
    EXPECT_EQ(TouchControls::drawMode(), Mode::Always);
    EXPECT_FALSE(TouchControls::TouchSeen());
}

}  // namespace
