/*
 * Checks which object receives a pointer event when several overlap, and when a press becomes a
 * click. SetUp stacks two equal buttons and counts their clicks, so a test can tell whether a
 * click reached the upper one, passed through to the lower one or was swallowed. Some tests call
 * SimulateClick directly; others set Input state and call Step() for the event system to act on
 * it.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

// Two buttons of the same size at the same place; "Top" is the later sibling.
class EventRoutingTest : public UiTest {
protected:
    // The fixture's own SetUp runs first, before any object is created. Bottom must be made before
    // Top, since the later sibling lies above.
    void SetUp() override {
        UiTest::SetUp();
        events = UiFactory::CreateEventSystem();
        canvas = UiFactory::CreateCanvas();
        bottom = UiFactory::CreateButton(canvas->transform(), "Bottom");
        top = UiFactory::CreateButton(canvas->transform(), "Top");
        bottom->onClick.Subscribe([this] { ++bottomClicks; });
        top->onClick.Subscribe([this] { ++topClicks; });
        // Serves both buttons, as they cover the same area.
        center = CenterOf(*top->GetComponent<RectTransform>());
    }

    EventSystem* events = nullptr;
    Canvas* canvas = nullptr;
    Button* bottom = nullptr;
    Button* top = nullptr;
    Vector2 center;
    int bottomClicks = 0;
    int topClicks = 0;
};

// SimulateClick tells whether the click found a target; the point (5, 5) lies outside both buttons
// and gives false.
TEST_F(EventRoutingTest, TopSiblingGetsTheClickUntilReordered) {
    EXPECT_TRUE(events->SimulateClick(center));
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(bottomClicks, 0);
    top->transform()->SetAsFirstSibling();
    events->SimulateClick(center);
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(bottomClicks, 1);
    EXPECT_FALSE(events->SimulateClick({5.0f, 5.0f}));
}

TEST_F(EventRoutingTest, HigherSortingOrderCanvasIsOnTopWhateverTheHierarchy) {
    Canvas* overlay = UiFactory::CreateCanvas("Overlay", 5);
    Button* popup = UiFactory::CreateButton(overlay->transform(), "Popup");
    int popupClicks = 0;
    popup->onClick.Subscribe([&popupClicks] { ++popupClicks; });
    // Moved to the front of the hierarchy, where a tie would put it underneath, so its order of 5
    // must be what keeps it on top.
    overlay->transform()->SetAsFirstSibling();
    events->SimulateClick(center);
    EXPECT_EQ(popupClicks, 1);
    // Below the other canvas now, so the same click goes to Top and the popup's count stays at 1.
    overlay->sortingOrder = -1;
    events->SimulateClick(center);
    EXPECT_EQ(popupClicks, 1);
    EXPECT_EQ(topClicks, 1);
}

// Being unable to react is not the same as being transparent: the button is still hit, so neither
// counter moves.
TEST_F(EventRoutingTest, NonInteractableButtonSwallowsTheClick) {
    top->interactable = false;
    events->SimulateClick(center);
    EXPECT_EQ(topClicks, 0);
    EXPECT_EQ(bottomClicks, 0);
    // A non-interactable group above does the same.
    top->interactable = true;
    top->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    events->SimulateClick(center);
    EXPECT_EQ(topClicks, 0);
    EXPECT_EQ(bottomClicks, 0);
}

// Here the upper button drops out of the hit test altogether, so the lower one gets the click.
TEST_F(EventRoutingTest, GroupThatDoesNotBlockRaycastsLetsTheClickThrough) {
    top->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    events->SimulateClick(center);
    EXPECT_EQ(topClicks, 0);
    EXPECT_EQ(bottomClicks, 1);
    // So does a graphic that is no raycast target, or an inactive object.
    top->GetComponent<CanvasGroup>()->blocksRaycasts = true;
    // Blocking was switched back on just above, so the graphic's own flag is what lets this click
    // through.
    top->GetComponent<Image>()->raycastTarget = false;
    events->SimulateClick(center);
    EXPECT_EQ(bottomClicks, 2);
    bottom->gameObject()->SetActive(false);
    // Top's image is still no target and Bottom is inactive, so nothing is left to hit.
    EXPECT_FALSE(events->SimulateClick(center));
}

// Each input change is followed by Step(), so that press, move and release are seen as separate
// events. The press alone changes the button's state; the click comes with the release.
TEST_F(EventRoutingTest, MouseInputClicksOnReleaseOverTheSameButton) {
    Input::SetMousePosition(center);
    Step();
    EXPECT_TRUE(events->IsPointerOverGameObject());
    Input::SetMouseButton(0, true);
    Step();
    EXPECT_EQ(top->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_EQ(topClicks, 0);
    Input::SetMouseButton(0, false);
    Step();
    EXPECT_EQ(topClicks, 1);
    // Pressed on the button, released elsewhere: no click.
    Input::SetMouseButton(0, true);
    Step();
    Input::SetMousePosition({5.0f, 5.0f});
    Step();
    Input::SetMouseButton(0, false);
    Step();
    // Still 1 from the first click: the second press began on the button but ended away from it.
    EXPECT_EQ(topClicks, 1);
    EXPECT_FALSE(events->IsPointerOverGameObject());
}

// Both touch calls use id 3, which ties the end to its beginning; a tap needs no mouse input.
TEST_F(EventRoutingTest, TouchTapClicksAndHoverTintsFollowThePointer) {
    Input::TouchBegan(3, center);
    Step();
    Input::TouchEnded(3, center);
    Step();
    EXPECT_EQ(topClicks, 1);
    // Tints: highlighted under the mouse, normal after leaving, disabled when switched off.
    top->colors.fadeDuration = 0.0f;
    Input::SetMousePosition(center);
    Step();
    EXPECT_EQ(top->currentSelectionState(), Selectable::SelectionState::Highlighted);
    EXPECT_EQ(top->GetComponent<Image>()->CurrentTint(), top->colors.highlightedColor);
    Input::SetMousePosition({5.0f, 5.0f});
    Step();
    EXPECT_EQ(top->currentSelectionState(), Selectable::SelectionState::Normal);
    top->interactable = false;
    // The switch to the disabled colour needs a Step() but no pointer event.
    Step();
    EXPECT_EQ(top->GetComponent<Image>()->CurrentTint(), top->colors.disabledColor);
}

}  // namespace
