/*
 * Checks how a click or touch on the screen becomes a point in the world. ClickPoint casts from
 * the main camera into the layers of its mask when the chosen button event occurs, offers the
 * result through static accessors, and on a hit raises OnHit and moves its target object. Tests
 * set the pointer state first and then step one frame, which is when the component sees it. A hit
 * counts for that frame only and is gone after the next one without a cast.
 */
#include "game/gameplay/click_point.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_system.hpp"
#include "engine/physics/box_collider.hpp"
#include "tests/game/vehicle/car_fixture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace game::testing {
namespace {

using engine::Input;
using engine::Vector2;
using engine::Vector3;

constexpr int kWallLayer = 9;

// The main camera 3 m up at the origin, looking north at a wall whose near face stands 19.5 m
// away, on layer 9; a click point that may hit that layer and moves a marker.
class ClickPointTest : public CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        runtime().AddSystem(&input_);
        // Switched off so that it cannot move the camera away from the pose set on the next line.
        mainCamera->GetComponent<engine::VehicleCameraController>()->SetEnabled(false);
        mainCamera->transform()->SetPosition({0.0f, 3.0f, 0.0f});
        wall = MakeObject("Wall");
        wall->SetLayer(kWallLayer);
        wall->transform()->SetPosition({0.0f, 3.0f, 20.0f});
        wall->AddComponent<engine::BoxCollider>()->SetSize({10.0f, 10.0f, 1.0f});
        marker = MakeObject("Marker");
        click = MakeObject("Click")->AddComponent<ClickPoint>();
        click->layerMask = engine::LayerMask::Of(kWallLayer);
        click->targetObject = marker->transform();
        click->OnHit.Subscribe([this](Vector3 point) { hits.push_back(point); });
        Step();
    }

    void TearDown() override {
        // The runtime was given a pointer to a member of this fixture, so the system is taken out
        // before the world is torn down and the member goes.
        runtime().RemoveSystem(&input_);
        CarTest::TearDown();
    }

    // The ray through this point runs straight ahead from the camera and meets the wall at a
    // height of 3 m.
    static Vector2 Centre() {
        return {static_cast<float>(engine::Screen::width) * 0.5f,
                static_cast<float>(engine::Screen::height) * 0.5f};
    }

    engine::GameObject* wall = nullptr;
    engine::GameObject* marker = nullptr;
    ClickPoint* click = nullptr;
    std::vector<Vector3> hits;

private:
    engine::InputSystem input_;
};

TEST_F(ClickPointTest, ByDefaultOnlyTheFrameTheTouchEndsCasts) {
    Input::TouchBegan(1, Centre());
    Step();
    EXPECT_FALSE(ClickPoint::hasHit());
    for (int frame = 0; frame < 5; ++frame) {
        Input::TouchMoved(1, Centre());
        Step();
        EXPECT_FALSE(ClickPoint::hasHit()) << "held, frame " << frame;
    }
    Input::TouchEnded(1, Centre());
    Step();
    EXPECT_TRUE(ClickPoint::hasHit());
    EXPECT_EQ(ClickPoint::go(), wall);
    EXPECT_EQ(ClickPoint::layer(), kWallLayer);
    ASSERT_EQ(hits.size(), 1U);
    // A frame without a new touch clears the hit and does not raise the event again.
    Step();
    EXPECT_FALSE(ClickPoint::hasHit());
    EXPECT_EQ(hits.size(), 1U);
}

TEST_F(ClickPointTest, IgnoreYKeepsThePointOnTheGroundFromStartToEnd) {
    EXPECT_EQ(ClickPoint::point().y, 0.0f);
    for (int click = 0; click < 3; ++click) {
        // The offsets of 0, 40 and 80 pixels sideways and 60 in y make each ray meet the wall
        // somewhere else. The wall face is flat, so z stays 19.5 while y is forced to 0.
        Input::SetMousePosition(Centre() + Vector2{40.0f * static_cast<float>(click), 60.0f});
        Input::SetMouseButton(0, true);
        Step();
        // With the default event type the cast happens on release, so the checks follow this
        // second step.
        Input::SetMouseButton(0, false);
        Step();
        ASSERT_TRUE(ClickPoint::hasHit());
        EXPECT_EQ(ClickPoint::point().y, 0.0f);
        EXPECT_NEAR(ClickPoint::point().z, 19.5f, 1e-3f);
        EXPECT_EQ(marker->transform()->Position(), ClickPoint::point());
    }
}

TEST_F(ClickPointTest, WithoutIgnoreYThePointIsTheHit) {
    click->ignoreY = false;
    click->eventType = ClickPoint::ButtonEventType::Press;
    Input::SetMousePosition(Centre());
    Input::SetMouseButton(0, true);
    Step();
    ASSERT_TRUE(ClickPoint::hasHit());
    // The camera is 3 m up and looks level, so the untouched hit has the same height.
    EXPECT_NEAR(ClickPoint::point().y, 3.0f, 1e-3f);
    Step();
    EXPECT_TRUE(ClickPoint::hasHit()) << "held casts every frame with Press";
}

TEST_F(ClickPointTest, AMissOrAMaskedLayerIsNoHitAndRaisesNothing) {
    click->eventType = ClickPoint::ButtonEventType::Down;
    // The ray through the corner of the screen passes beside the wall.
    Input::SetMousePosition({0.0f, 0.0f});
    Input::SetMouseButton(0, true);
    Step();
    EXPECT_FALSE(ClickPoint::hasHit());
    // Down reacts to the press itself, so the button has to be up for a frame before the next
    // press counts as a new one.
    Input::SetMouseButton(0, false);
    Step();
    // The next click aims at the centre, where the wall would be hit, so only the empty mask can
    // explain the missing hit.
    click->layerMask = engine::LayerMask::Nothing();
    Input::SetMousePosition(Centre());
    Input::SetMouseButton(0, true);
    Step();
    EXPECT_FALSE(ClickPoint::hasHit());
    EXPECT_TRUE(hits.empty());
}

TEST_F(ClickPointTest, TheAccessorsFindTheSceneComponent) {
    EXPECT_EQ(ClickPoint::instance(), click);
}

}  // namespace
}  // namespace game::testing
