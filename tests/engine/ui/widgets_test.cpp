/*
 * Drives sliders, toggles, dropdowns and scroll views the way a user would and checks their
 * values, callbacks and visible state. Screen points are computed from the widgets' current rects
 * and passed to the event system as simulated clicks and drags, while callbacks append to local
 * vectors that show what was reported and in which order. Step runs a frame where something waits
 * for one, such as a group's start, wheel input or the removal of a closed list. Screen y grows
 * upwards, so a lower y means further down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/toggle_group.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

// Adds an event system, which the simulated input goes through, and an empty canvas for the
// widgets of each test.
class WidgetsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        events = UiFactory::CreateEventSystem();
        canvas = UiFactory::CreateCanvas();
    }

    // A screen point at fraction `t` along the track of `slider`, vertically centred.
    static Vector2 AlongTrack(const Slider& slider, float t) {
        // The handle's parent rect serves as the track. A `t` outside 0 to 1 is not clamped and
        // gives a point beyond its ends, which the drag test uses.
        const Rect track = slider.handleRect->ParentRect()->ScreenRect();
        return {track.xMin() + track.width * t, track.center().y};
    }

    EventSystem* events = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(WidgetsTest, SliderClickAndDragSetTheValueAndNotifyOnlyOnChange) {
    Slider* slider = UiFactory::CreateSlider(canvas->transform());
    std::vector<float> seen;
    slider->onValueChanged.Subscribe([&seen](float v) { seen.push_back(v); });

    // The slider still has its default range here, where three quarters of the track means the
    // value 0.75.
    events->SimulateClick(AlongTrack(*slider, 0.75f));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 0.75f, 1e-3f);
    // Fill and handle follow the value through their anchors, so they must already match without a
    // frame step.
    EXPECT_NEAR(slider->fillRect->anchorMax.x, 0.75f, 1e-3f);
    EXPECT_NEAR(slider->handleRect->anchorMin.x, 0.75f, 1e-3f);

    slider->minValue = 0.0f;
    slider->maxValue = 10.0f;
    slider->wholeNumbers = true;
    // Drops the 0.75 from the first click, which would fail the whole-number check below.
    seen.clear();
    // The drag ends 40% of a track length past the right end, so the value must stop at the
    // maximum of 10.
    events->SimulateDrag(AlongTrack(*slider, 0.1f), AlongTrack(*slider, 1.4f), 4);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    ASSERT_FALSE(seen.empty());
    for (float v : seen) {
        EXPECT_FLOAT_EQ(v, static_cast<float>(static_cast<int>(v))) << "whole numbers only";
    }
    const std::size_t count = seen.size();
    // The value is already 10, so setting it again must not notify; the next call changes it but
    // is silent by design.
    slider->SetValue(10.0f);
    slider->SetValueWithoutNotify(3.0f);
    EXPECT_EQ(seen.size(), count);
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    slider->SetValue(-5.0f);
    // -5 is clamped to the minimum, and since the value goes from 3 to 0 the callback runs with
    // the clamped number.
    EXPECT_FLOAT_EQ(seen.back(), 0.0f);
}

TEST_F(WidgetsTest, ToggleGroupKeepsOneOnUnlessSwitchOffIsAllowed) {
    ToggleGroup* group = UiFactory::CreateRect(canvas->transform(), "Group")->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::pair<int, bool>> changes;
    for (int i = 0; i < 3; ++i) {
        Toggle* t = UiFactory::CreateToggle(canvas->transform(), "Toggle" + std::to_string(i));
        // Spacing the toggles 40 units apart gives each click a target of its own.
        t->GetComponent<RectTransform>()->anchoredPosition = {0.0f, 40.0f * static_cast<float>(i)};
        t->SetGroup(group);
        // The index is captured by value because the loop variable changes; the shared vector is
        // captured by reference and must outlive the clicks.
        t->onValueChanged.Subscribe([&changes, i](bool on) { changes.emplace_back(i, on); });
        toggles.push_back(t);
    }
    Step();  // the group's Start turns the first one on
    EXPECT_TRUE(toggles[0]->isOn());
    // Forgets anything reported during start-up, so that the exact comparison below sees only the
    // click.
    changes.clear();

    events->SimulateClick(CenterOf(*toggles[1]->GetComponent<RectTransform>()));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    // The order matters: the old toggle reports off before the new one reports on.
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, false}, {1, true}}));
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggles[1]});

    events->SimulateClick(CenterOf(*toggles[1]->GetComponent<RectTransform>()));
    EXPECT_TRUE(toggles[1]->isOn()) << "the last one on stays on";
    // The refused click must not report anything either.
    EXPECT_EQ(changes.size(), 2u);

    group->allowSwitchOff = true;
    events->SimulateClick(CenterOf(*toggles[1]->GetComponent<RectTransform>()));
    EXPECT_FALSE(group->AnyTogglesOn());
    toggles[2]->SetIsOn(true);
    group->SetAllTogglesOff();
    EXPECT_FALSE(group->AnyTogglesOn());
    // The check mark shows the state.
    EXPECT_FLOAT_EQ(toggles[2]->graphic->EffectiveAlpha(), 0.0f);
    // Skipping the callback must not skip the check mark, which has to show at once.
    toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_GT(toggles[2]->graphic->EffectiveAlpha(), 0.9f);
}

TEST_F(WidgetsTest, DropdownOpensItsListChoosesByClickAndCloses) {
    Dropdown* dropdown = UiFactory::CreateDropdown(canvas->transform(), "Cars", {"Coupe", "Van", "Truck"});
    std::vector<int> chosen;
    dropdown->onValueChanged.Subscribe([&chosen](int v) { chosen.push_back(v); });
    Step();
    EXPECT_EQ(dropdown->captionText->text, "Coupe");
    // The head does not move, so this point is reused for every click that opens the list.
    const Vector2 head = CenterOf(*dropdown->GetComponent<RectTransform>());

    events->SimulateClick(head);
    ASSERT_TRUE(dropdown->IsExpanded());
    Transform* list = dropdown->listObject()->transform();
    // This short list holds its items directly; the long list tested further down keeps them under
    // a "Content" child.
    ASSERT_EQ(list->childCount(), 3);
    EXPECT_EQ(list->GetChild(2)->gameObject()->name, "Item 2: Truck");
    // The list drops below the head and sits above other widgets.
    const Vector2 truck = CenterOf(*list->GetChild(2)->gameObject()->GetComponent<RectTransform>());
    EXPECT_LT(truck.y, head.y);
    events->SimulateClick(truck);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(chosen, std::vector<int>{2});
    EXPECT_EQ(dropdown->captionText->text, "Truck");
    Step();  // the closed list is destroyed at the end of the frame
    EXPECT_EQ(dropdown->transform()->childCount(), 1);

    // A click beside the open list only closes it.
    events->SimulateClick(head);
    ASSERT_TRUE(dropdown->IsExpanded());
    // A point near the bottom-left screen corner, away from the centred dropdown and its list.
    events->SimulateClick({5.0f, 5.0f});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(chosen.size(), 1u);

    dropdown->SetValueWithoutNotify(0);
    EXPECT_EQ(dropdown->captionText->text, "Coupe");
    dropdown->ClearOptions();
    dropdown->AddOptions(std::vector<std::string>{"Police"});
    // Replacing the options refreshes the caption for the current index 0, again without a
    // callback.
    EXPECT_EQ(dropdown->captionText->text, "Police");
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(WidgetsTest, ScrollViewDragMovesContentWithinItsRange) {
    ScrollRect* scroll = UiFactory::CreateScrollView(canvas->transform());  // 200×200 view, 300 high content
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // Without inertia the content stays where the drag leaves it, so the positions below can be
    // exact.
    scroll->inertia = false;
    std::vector<Vector2> positions;
    scroll->onValueChanged.Subscribe([&positions](Vector2 p) { positions.push_back(p); });
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);  // content top at the view top
    const Vector2 c = CenterOf(*scroll->GetComponent<RectTransform>());

    // The content is 100 units higher than the view, so dragging up by 50 scrolls half of the
    // range, from 1 to 0.5.
    events->SimulateDrag(c, c + Vector2{0.0f, 50.0f}, 5);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-3f);
    ASSERT_FALSE(positions.empty());
    EXPECT_NEAR(positions.back().y, 0.5f, 1e-3f);
    events->SimulateDrag(c, c + Vector2{0.0f, 400.0f}, 5);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-3f) << "clamped at the bottom";
    scroll->SetVerticalNormalizedPosition(0.25f);
    // Position 1 is the top, so 0.25 lies (1 - 0.25) × 100 = 75 units down.
    EXPECT_NEAR(scroll->content->anchoredPosition.y, 75.0f, 1e-3f);

    // Horizontal only: vertical drags do nothing, horizontal ones scroll a wide content.
    scroll->vertical = false;
    scroll->content->sizeDelta = {200.0f, 300.0f};  // 400 wide
    const float y = scroll->content->anchoredPosition.y;
    events->SimulateDrag(c, c + Vector2{-100.0f, -100.0f}, 5);
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.y, y);
    // The horizontal range is 400 - 200 = 200 units, of which the drag covers 100.
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-3f);
}

TEST_F(WidgetsTest, ElasticScrollSpringsBackAfterRelease) {
    ScrollRect* scroll = UiFactory::CreateScrollView(canvas->transform());
    // With inertia off, only the elastic pull can bring the content back after release.
    scroll->inertia = false;
    const Vector2 c = CenterOf(*scroll->GetComponent<RectTransform>());
    // The content starts at its top, so dragging down pulls it out of range at once.
    events->SimulateDrag(c, c + Vector2{0.0f, -60.0f}, 3);
    EXPECT_LT(scroll->content->anchoredPosition.y, 0.0f) << "overshoots the top while dragged";
    EXPECT_TRUE(UpdateUntil(120, [&] { return scroll->content->anchoredPosition.y > -0.01f; }));
}

TEST_F(WidgetsTest, LongDropdownListScrollsToReachEveryOption) {
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i) {
        names.push_back("Car " + std::to_string(i));
    }
    Dropdown* dropdown = UiFactory::CreateDropdown(canvas->transform(), "Cars", names);
    // Moves the head up to leave screen space below it for the tall list.
    dropdown->transform()->GetComponent<RectTransform>()->anchoredPosition = {0.0f, 200.0f};
    Step();
    const Vector2 head = CenterOf(*dropdown->GetComponent<RectTransform>());
    events->SimulateClick(head);
    ASSERT_TRUE(dropdown->IsExpanded());
    GameObject* list = dropdown->listObject();
    // A copy in screen pixels, still used after this list is gone, since the reopened list appears
    // in the same place.
    const Rect window = list->GetComponent<RectTransform>()->ScreenRect();
    const float scale = list->GetComponent<RectTransform>()->ComputePlacement().axisY.y;
    EXPECT_NEAR(window.height, dropdown->maxListHeight * scale, 0.01f) << "cut to the most height";
    Transform* content = list->transform()->Find("Content");
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->childCount(), 20);
    // Captures the `content` pointer by reference, so once it is reassigned for the reopened list
    // the lambda reads the new items.
    const auto itemCentre = [&content](int i) {
        return CenterOf(*content->GetChild(i)->gameObject()->GetComponent<RectTransform>());
    };
    EXPECT_TRUE(window.Contains(itemCentre(0)));
    EXPECT_FALSE(window.Contains(itemCentre(12)));
    // Whatever lies below the window is drawn under a clip that ends at the window.
    const DrawList2D overlay = BuildOverlay();
    int belowUnclipped = 0;
    for (const DrawCommand2D& cmd : overlay.Commands()) {
        for (std::uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; ++i) {
            const bool below = overlay.Vertices()[overlay.Indices()[i]].position.y < window.yMin() - 0.01f;
            // Counts a corner below the window unless its command is clipped at the window's
            // bottom edge or higher. The 0.01 absorbs rounding.
            if (below && !(cmd.clipped && cmd.clipRect.yMin() >= window.yMin() - 0.01f)) {
                ++belowUnclipped;
            }
        }
    }
    EXPECT_EQ(belowUnclipped, 0);

    // Three wheel notches down move three items up.
    const float before = itemCentre(0).y;
    // The pointer must be over the list for the wheel to reach it, and the scroll takes effect in
    // the next Step.
    Input::SetMousePosition(window.center());
    Input::AddScroll({0.0f, -3.0f});
    Step();
    EXPECT_NEAR(itemCentre(0).y - before, 3.0f * dropdown->itemHeight * scale, 0.01f);
    // A drag up to the end brings the last item into the window; a click there chooses it.
    events->SimulateDrag(window.center(), window.center() + Vector2{0.0f, 900.0f}, 6);
    ASSERT_TRUE(dropdown->IsExpanded()) << "a drag does not choose or close";
    const Vector2 last = itemCentre(19);
    // The click needs a visible target: an item outside the window is clipped away.
    ASSERT_TRUE(window.Contains(last));
    events->SimulateClick(last);
    EXPECT_EQ(dropdown->value(), 19);
    EXPECT_FALSE(dropdown->IsExpanded());
    // Lets the closed list be destroyed before the head is clicked again.
    Step();

    // Opened again, the list starts scrolled to the chosen item.
    events->SimulateClick(head);
    ASSERT_TRUE(dropdown->IsExpanded());
    // The old pointer belonged to the destroyed list, so the content must be looked up again.
    content = dropdown->listObject()->transform()->Find("Content");
    EXPECT_TRUE(window.Contains(itemCentre(19)));
    EXPECT_FALSE(window.Contains(itemCentre(0)));
}

}  // namespace
