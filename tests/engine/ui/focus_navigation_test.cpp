/*
 * Checks how keys and gamepad move the focus between UI controls, first as plain geometry on
 * rectangles, then through a live event system. The UI fixture builds one screen with three
 * stacked buttons and a cancel counter; Press feeds the input and steps frames, and the tests read
 * the focused object, the clicks and the cancels. Later tests change who holds the focus through
 * the event system's navigation root, its switches and its stack of focus scopes, and check that
 * closing a scope restores what was there before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/input/gamepad_axis.hpp"
#include "engine/input/gamepad_button.hpp"
#include "engine/input/input.hpp"
#include "engine/input/key_code.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/button_shortcut.hpp"
#include "engine/ui/cancel_shortcut.hpp"
#include "engine/ui/event_handlers.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/focus_navigation.hpp"
#include "engine/ui/focus_scope.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/toggle.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

namespace {

using engine::MoveDirection;
using engine::Rect;

// A 3 × 2 grid of 100 × 40 controls, 150 px apart across and 80 px apart down:
//   0 1 2      (top row, y = 200)
//   3 4 5      (bottom row, y = 120)
std::vector<Rect> Grid() {
    // Rows are filled top first, so an index is row * 3 + column. Larger y is higher up, so Down
    // goes from 200 to 120.
    std::vector<Rect> rects;
    for (float y : {200.0f, 120.0f}) {
        for (float x : {0.0f, 150.0f, 300.0f}) {
            rects.emplace_back(x, y, 100.0f, 40.0f);
        }
    }
    return rects;
}

// Both from and expected are indices into the whole grid; an expected -1 means there is nowhere to
// go.
struct NavCase {
    int from;
    MoveDirection direction;
    bool wrap;
    int expected;
};

// Without wrap, a move off the grid gives -1. With it, the move comes in at the far end of the
// same row or column: 2 Right gives 0, and 0 Up gives 3.
TEST(FocusNavigationTest, ArrowsPickTheNearestControlThatWayAndWrapOrStopAtTheEdges) {
    const std::vector<Rect> grid = Grid();
    const std::vector<NavCase> cases{
        {0, MoveDirection::Right, false, 1}, {1, MoveDirection::Right, false, 2},
        {4, MoveDirection::Left, false, 3},  {0, MoveDirection::Down, false, 3},
        {5, MoveDirection::Up, false, 2},    {4, MoveDirection::Up, false, 1},
        {2, MoveDirection::Right, false, -1}, {2, MoveDirection::Right, true, 0},
        {3, MoveDirection::Down, false, -1}, {3, MoveDirection::Down, true, 0},
        {0, MoveDirection::Up, true, 3},     {0, MoveDirection::Left, true, 2},
    };
    for (const NavCase& c : cases) {
        std::vector<Rect> others = grid;
        const Rect from = others[static_cast<std::size_t>(c.from)];
        // Next is given the other controls without the starting one, so the ones after it move
        // down by one place.
        others.erase(others.begin() + c.from);
        int got = engine::FocusNavigation::Next(from, others, c.direction, c.wrap);
        // Undo that shift: from 1 going Right, control 2 sits at index 1 of the shortened list,
        // and 1 >= 1 makes it 2 again. A result of -1 is below any start index and stays as it is.
        if (got >= c.from) {
            ++got;
        }
        EXPECT_EQ(got, c.expected) << "from " << c.from << " dir " << static_cast<int>(c.direction) << " wrap "
                                   << c.wrap;
    }
}

// By straight distance the first candidate is nearer, about 117 px against 200, so an offset to
// the side has to weigh more than the distance ahead.
TEST(FocusNavigationTest, AControlStraightAheadBeatsANearerOneOffToTheSide) {
    const Rect from(0, 0, 100, 40);
    // 60 px right but 100 px up, or 200 px right on the same row.
    const std::vector<Rect> candidates{Rect(60, 100, 100, 40), Rect(200, 0, 100, 40)};
    EXPECT_EQ(engine::FocusNavigation::Next(from, candidates, MoveDirection::Right, false), 1);
    // With no control to start from, First picks the top left one of the grid, and an empty list
    // gives -1.
    EXPECT_EQ(engine::FocusNavigation::First(Grid()), 0);
    EXPECT_EQ(engine::FocusNavigation::First({}), -1);
}

// Counts the cancels that reach the screen. It sits on the parent of the buttons, so a cancel gets
// here by passing up from the focused control.
class Backable : public engine::Behaviour, public engine::ICancelHandler {
public:
    int cancels = 0;
    void OnCancel() override { ++cancels; }
};

class FocusNavigationUiTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        events = engine::UiFactory::CreateEventSystem();
        canvas = engine::UiFactory::CreateCanvas();
        screen = MakeObject("Screen", canvas->transform());
        screen->AddComponent<engine::RectTransform>();
        back = screen->AddComponent<Backable>();
        for (int i = 0; i < 3; ++i) {
            engine::Button* b = engine::UiFactory::CreateButton(screen->transform(), "Button" + std::to_string(i));
            // The buttons stand at y 100, 0 and -100, so Down steps through their indices in
            // order.
            b->GetComponent<engine::RectTransform>()->anchoredPosition = {0.0f, 100.0f - 100.0f * static_cast<float>(i)};
            // Recording the index lets a test check both which button was pressed and how many
            // times.
            b->onClick.Subscribe([this, i] { clicks.push_back(i); });
            buttons.push_back(b);
        }
        Step();
    }

    // Holds the key for one step and releases it for another, so that two calls in a row count as
    // two presses and not as one long hold.
    void Press(engine::KeyCode key) {
        engine::Input::SetKey(key, true);
        Step();
        engine::Input::SetKey(key, false);
        Step();
    }
    void Press(engine::GamepadButton button) {
        engine::Input::SetGamepadButton(button, true);
        Step();
        engine::Input::SetGamepadButton(button, false);
        Step();
    }
    [[nodiscard]] engine::GameObject* Focused() const { return events->currentSelectedGameObject(); }

    // A test that destroys the event system has to store the new one here before it calls Focused.
    engine::EventSystem* events = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::GameObject* screen = nullptr;
    Backable* back = nullptr;
    std::vector<engine::Button*> buttons;
    std::vector<int> clicks;
};

// Wrapping is off at first, so Down at the last button leaves the focus there; once it is on, the
// same key goes from button 2 to button 0.
TEST_F(FocusNavigationUiTest, KeysMoveTheFocusSkipDisabledControlsSubmitAndGoBack) {
    EXPECT_EQ(Focused(), nullptr);
    Press(engine::KeyCode::DownArrow);
    EXPECT_EQ(Focused(), buttons[0]->gameObject()) << "the first press focuses the top control";
    EXPECT_TRUE(buttons[0]->IsSelected());
    buttons[1]->interactable = false;
    Press(engine::KeyCode::DownArrow);
    EXPECT_EQ(Focused(), buttons[2]->gameObject()) << "the disabled one is skipped";
    EXPECT_FALSE(buttons[0]->IsSelected());
    Press(engine::KeyCode::DownArrow);
    EXPECT_EQ(Focused(), buttons[2]->gameObject()) << "stops at the edge";
    Press(engine::KeyCode::Return);
    EXPECT_EQ(clicks, std::vector<int>{2});
    // The button does not take the cancel, so it reaches the Backable on the screen above it.
    Press(engine::KeyCode::Escape);
    EXPECT_EQ(back->cancels, 1);
    events->wrapNavigation = true;
    Press(engine::KeyCode::DownArrow);
    EXPECT_EQ(Focused(), buttons[0]->gameObject()) << "wraps to the top";
}

TEST_F(FocusNavigationUiTest, TheGamepadAloneMovesSubmitsAndGoesBack) {
    // The first press focuses the top button and the second moves on, so two presses end on button
    // 1.
    Press(engine::GamepadButton::DpadDown);
    Press(engine::GamepadButton::DpadDown);
    EXPECT_EQ(Focused(), buttons[1]->gameObject());
    Press(engine::GamepadButton::A);
    EXPECT_EQ(clicks, std::vector<int>{1});
    Press(engine::GamepadButton::B);
    EXPECT_EQ(back->cancels, 1);
    Press(engine::GamepadButton::DpadUp);
    EXPECT_EQ(Focused(), buttons[0]->gameObject());
    // The stick moves once per push, however long it is held.
    engine::Input::SetGamepadConnected(true);
    engine::Input::SetGamepadAxis(engine::GamepadAxis::LeftY, -0.9f);
    // A repeat during the five held frames would carry the focus past button 1 to button 2.
    Step(5);
    EXPECT_EQ(Focused(), buttons[1]->gameObject());
    // The stick has to come back to the centre before a second push counts.
    engine::Input::SetGamepadAxis(engine::GamepadAxis::LeftY, 0.0f);
    Step();
    engine::Input::SetGamepadAxis(engine::GamepadAxis::LeftY, -0.9f);
    Step();
    EXPECT_EQ(Focused(), buttons[2]->gameObject());
    engine::Input::SetGamepadAxis(engine::GamepadAxis::LeftY, 0.0f);
}

// Left and right change the slider's value and leave the focus on it, while Down still moves on to
// the toggle, which lies 60 px lower.
TEST_F(FocusNavigationUiTest, AFocusedSliderTakesLeftAndRightAndAToggleFlipsOnEnter) {
    engine::Slider* slider = engine::UiFactory::CreateSlider(screen->transform(), "Slider");
    slider->GetComponent<engine::RectTransform>()->anchoredPosition = {0.0f, -200.0f};
    engine::Toggle* toggle = engine::UiFactory::CreateToggle(screen->transform(), "Toggle");
    toggle->GetComponent<engine::RectTransform>()->anchoredPosition = {0.0f, -260.0f};
    slider->SetValue(0.5f);
    events->SetSelectedGameObject(slider->gameObject());
    Press(engine::KeyCode::RightArrow);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f + engine::Slider::kKeyStep);
    // Two steps back from one step above the middle end one step below it: 0.5 + s - 2s = 0.5 - s.
    Press(engine::GamepadButton::DpadLeft);
    Press(engine::GamepadButton::DpadLeft);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f - engine::Slider::kKeyStep);
    EXPECT_EQ(Focused(), slider->gameObject());
    Press(engine::KeyCode::DownArrow);
    EXPECT_EQ(Focused(), toggle->gameObject());
    const bool was = toggle->isOn();
    Press(engine::KeyCode::KeypadEnter);
    EXPECT_NE(toggle->isOn(), was);
}

TEST_F(FocusNavigationUiTest, NavigationRootKeepsTheFocusInsideAndNavigationCanBeOff) {
    engine::Button* outside = engine::UiFactory::CreateButton(canvas->transform(), "Outside");
    // This is the highest button on the canvas, so the first Up would pick it if the root did not
    // limit the choice to controls under the screen.
    outside->GetComponent<engine::RectTransform>()->anchoredPosition = {0.0f, 300.0f};
    events->navigationRoot = screen;
    Press(engine::KeyCode::UpArrow);
    EXPECT_EQ(Focused(), buttons[0]->gameObject());
    Press(engine::KeyCode::UpArrow);
    EXPECT_EQ(Focused(), buttons[0]->gameObject()) << "the control outside the root is not reached";
    // With the events off, Down does not move the focus and Return does not click, yet the focus
    // already set is kept.
    events->sendNavigationEvents = false;
    Press(engine::KeyCode::DownArrow);
    Press(engine::KeyCode::Return);
    EXPECT_EQ(Focused(), buttons[0]->gameObject());
    EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusNavigationUiTest, TheFocusedControlIsFramedInTheOverlay) {
    // The frame is measured as the growth in drawn triangle area, with the unfocused overlay as
    // the base.
    const float plain = TriangleArea(BuildOverlay());
    events->SetSelectedGameObject(buttons[1]->gameObject());
    const float framed = TriangleArea(BuildOverlay());
    const Rect r = buttons[1]->GetComponent<engine::RectTransform>()->ScreenRect();
    // Four bars of 3 px round the control, 2 px out.
    const float ring = 2.0f * 3.0f * (r.width + 10.0f) + 2.0f * 3.0f * (r.height + 10.0f);
    // Gap and bar take 5 px on each side, so the bars are 10 px longer than the control: a 100 ×
    // 40 one would give 660 + 300 = 960. The corners are counted for both bars that meet there.
    EXPECT_NEAR(framed - plain, ring, 1.0f);
    events->SetSelectedGameObject(nullptr);
    EXPECT_FLOAT_EQ(TriangleArea(BuildOverlay()), plain);
}

// A panel over the screen takes the focus while it is up and hands it back when it closes.
TEST_F(FocusNavigationUiTest, FocusScopesStackAndHandTheFocusBack) {
    // Starts off, so the test can see the first scope turn it on and the last one to close put it
    // back.
    events->sendNavigationEvents = false;
    engine::GameObject* dialog = MakeObject("Dialog", canvas->transform());
    dialog->AddComponent<engine::RectTransform>();
    // A scope opens when its object becomes active, so the object stays off while the scope is
    // added and its first control is set.
    dialog->SetActive(false);
    engine::Button* ok = engine::UiFactory::CreateButton(dialog->transform(), "Ok");
    ok->GetComponent<engine::RectTransform>()->anchoredPosition = {300.0f, 0.0f};
    auto* scope = dialog->AddComponent<engine::FocusScope>();
    scope->firstSelected = ok;
    // The screen is already active, so it goes off and on again around the setup, and its scope
    // opens with firstSelected known.
    screen->SetActive(false);
    auto* screenScope = screen->AddComponent<engine::FocusScope>();
    screenScope->firstSelected = buttons[1];
    screen->SetActive(true);
    EXPECT_TRUE(events->sendNavigationEvents);
    EXPECT_EQ(Focused(), buttons[1]->gameObject());
    dialog->SetActive(true);
    EXPECT_EQ(Focused(), ok->gameObject());
    // The screen's buttons lie to the left of Ok, so it is the navigation root that stops this
    // move.
    Press(engine::KeyCode::LeftArrow);
    EXPECT_EQ(Focused(), ok->gameObject()) << "the screen below is out of reach";
    dialog->SetActive(false);
    EXPECT_EQ(Focused(), buttons[1]->gameObject()) << "back where it was";
    EXPECT_EQ(events->navigationRoot.Get(), screen);
    // Disabling the component closes the scope just as deactivating its object does. Nothing was
    // focused before it opened, so nothing is focused afterwards.
    screenScope->SetEnabled(false);
    EXPECT_FALSE(events->sendNavigationEvents) << "as before the first scope";
    EXPECT_EQ(Focused(), nullptr);
}

// A scope closed under another (panels closed out of order) leaves the top one a way back to
// the focus below both.
TEST_F(FocusNavigationUiTest, AScopeClosedUnderAnotherPassesOnTheFocusItWouldHaveGivenBack) {
    std::vector<engine::GameObject*> dialogs;
    for (const char* name : {"Lower", "Upper"}) {
        engine::GameObject* dialog = MakeObject(name, canvas->transform());
        dialog->AddComponent<engine::RectTransform>();
        engine::UiFactory::CreateButton(dialog->transform(), std::string(name) + "Ok");
        dialogs.push_back(dialog);
    }
    // Three scopes are stacked: closing Lower would give the focus back to button 1, and closing
    // Upper would give it back to LowerOk.
    events->PushFocusScope(screen, buttons[1]->gameObject());
    events->PushFocusScope(dialogs[0], dialogs[0]->transform()->GetChild(0)->gameObject());
    events->PushFocusScope(dialogs[1], dialogs[1]->transform()->GetChild(0)->gameObject());
    // With Lower gone, LowerOk is no longer a place to return to, so Upper has to take over
    // Lower's way back to button 1.
    events->PopFocusScope(dialogs[0]);
    EXPECT_EQ(Focused()->name, "UpperOk") << "the top scope keeps the focus";
    events->PopFocusScope(dialogs[1]);
    EXPECT_EQ(Focused(), buttons[1]->gameObject());
}

// A panel kept across a scene change (an advertisement) keeps the keys on the next scene's
// event system.
TEST_F(FocusNavigationUiTest, AScopeWhoseEventSystemWentOpensAgainOnTheNextOne) {
    engine::GameObject* dialog = MakeObject("Dialog", canvas->transform());
    dialog->AddComponent<engine::RectTransform>();
    dialog->SetActive(false);
    engine::Button* ok = engine::UiFactory::CreateButton(dialog->transform(), "Ok");
    dialog->AddComponent<engine::FocusScope>()->firstSelected = ok;
    dialog->SetActive(true);
    // The old pointer is dead after this, so events is set to the new system before Focused reads
    // it.
    engine::Object::DestroyImmediate(events->gameObject());
    events = engine::UiFactory::CreateEventSystem();
    // The dialog stays active throughout; it is during this step that its scope opens on the new
    // event system.
    Step();
    EXPECT_EQ(events->navigationRoot.Get(), dialog);
    EXPECT_EQ(Focused(), ok->gameObject());
    dialog->SetActive(false);
    EXPECT_EQ(events->navigationRoot.Get(), nullptr) << "closed, the new screen has the keys";
}

// Escape and B, with the focus inside a panel, press the panel's close button before any handler
// further up hears them; a close button that is off takes nothing.
TEST_F(FocusNavigationUiTest, ACancelShortcutPressesItsPanelsCloseButton) {
    // The panel is a child of the screen, so a cancel that got past the shortcut would show up in
    // back->cancels.
    engine::GameObject* panel = MakeObject("Panel", screen->transform());
    panel->AddComponent<engine::RectTransform>();
    engine::Button* close = engine::UiFactory::CreateButton(panel->transform(), "Close");
    close->GetComponent<engine::RectTransform>()->anchoredPosition = {300.0f, 0.0f};
    int closes = 0;
    close->onClick.Subscribe([&closes] { ++closes; });
    panel->AddComponent<engine::CancelShortcut>()->button = close;
    events->SetSelectedGameObject(close->gameObject());
    Press(engine::KeyCode::Escape);
    Press(engine::GamepadButton::B);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(back->cancels, 0);
    close->interactable = false;
    Press(engine::KeyCode::Escape);
    EXPECT_EQ(closes, 2);
    events->SetSelectedGameObject(buttons[0]->gameObject());
    Press(engine::KeyCode::Escape);
    // The total covers this Escape and the one made with the close button off, so of the two just
    // one has reached the screen.
    EXPECT_EQ(back->cancels, 1) << "outside the panel the screen goes back";
}

// A screen that takes left and right itself keeps up and down for the focus.
TEST_F(FocusNavigationUiTest, WithHorizontalNavigationOffLeftAndRightLeaveTheFocusAlone) {
    engine::Button* side = engine::UiFactory::CreateButton(screen->transform(), "Side");
    // Side is on the same row as button 0, so Right has a control to go to once horizontal moves
    // are allowed.
    side->GetComponent<engine::RectTransform>()->anchoredPosition = {300.0f, 100.0f};
    events->horizontalNavigation = false;
    Press(engine::KeyCode::DownArrow);
    ASSERT_EQ(Focused(), buttons[0]->gameObject());
    Press(engine::KeyCode::RightArrow);
    Press(engine::GamepadButton::DpadRight);
    EXPECT_EQ(Focused(), buttons[0]->gameObject());
    Press(engine::KeyCode::DownArrow);
    EXPECT_EQ(Focused(), buttons[1]->gameObject());
    events->horizontalNavigation = true;
    // From button 1, both button 0 and Side are 100 px higher; button 0 is straight above and
    // wins.
    Press(engine::KeyCode::UpArrow);
    Press(engine::KeyCode::RightArrow);
    EXPECT_EQ(Focused(), side->gameObject());
}

// A shortcut presses its button with navigation off, and not while the button is disabled.
TEST_F(FocusNavigationUiTest, AShortcutPressesItsButtonWhileTheKeysDriveOtherwise) {
    // With navigation off and nothing focused, the clicks have to come from the shortcut; the key
    // and the gamepad button add one each.
    events->sendNavigationEvents = false;
    auto* shortcut = buttons[2]->gameObject()->AddComponent<engine::ButtonShortcut>();
    shortcut->key = engine::KeyCode::H;
    shortcut->gamepadButton = engine::GamepadButton::LeftShoulder;
    Press(engine::KeyCode::H);
    Press(engine::GamepadButton::LeftShoulder);
    EXPECT_EQ(clicks, (std::vector<int>{2, 2}));
    buttons[2]->interactable = false;
    Press(engine::KeyCode::H);
    EXPECT_EQ(clicks.size(), 2u);
    // Pressing a button by shortcut does not give it the focus.
    EXPECT_EQ(Focused(), nullptr);
}

}  // namespace
