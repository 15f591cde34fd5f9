/*
 * Plays the game scene through simulated input to check the steering mode dropdown and the
 * dragging of the camera. The fixture adds the keyboard, tilt and touch systems to the runtime
 * before the session loads, so that its controls work from the first frame. Tests press keys,
 * click the dropdown through the event system or move a finger, then step the world and read the
 * car's steering or the camera's position. Screen size and input are static state, so the fixture
 * sets them before each test.
 */
#include "content/game_scene/camera_drag_orbit.hpp"
#include "content/game_scene/game_scene_controls.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/key_code.hpp"
#include "engine/input/touch_controls.hpp"
#include "engine/input/touch_controls_system.hpp"
#include "engine/input/touch_pad.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/vehicle/vehicle_camera_controller.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/vehicle/touch_pad_rotate_camera.hpp"
#include "game/vehicle/vehicle_touch_input.hpp"
#include "tests/content/game_session_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace content {
namespace {

using engine::Vector2;
using engine::Vector3;

// A thief session with the input systems of the game: keys, the emulated tilt, touches, the
// on-screen controls and their touch pad.
class GameSceneControlsTest : public testing::GameSessionTest {
protected:
    // The screen size comes first because positions on the screen, and so the clicks and drags
    // below, depend on it. Input left from an earlier test is cleared before the systems start
    // reading it.
    void SetUp() override {
        GameSessionTest::SetUp();
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        engine::Input::Reset();
        engine::TouchControls::Reset();
        runtime().AddSystem(&input_);
        runtime().AddSystem(&controls_);
        LoadSession(game::AppConst::GameMode::Thief, game::GameSettings::GetFirstCivilCarSetting(true).value()->name);
    }

    // The runtime holds plain pointers to this fixture's systems, so they are taken out, in
    // reverse order, before the base class tears the session down.
    void TearDown() override {
        runtime().RemoveSystem(&controls_);
        runtime().RemoveSystem(&input_);
        engine::Input::Reset();
        engine::TouchControls::Reset();
        GameSessionTest::TearDown();
    }

    static engine::Dropdown* SteeringDropdown() {
        engine::GameObject* object = engine::GameObject::Find("SteeringModeDropdown");
        return object != nullptr ? object->GetComponent<engine::Dropdown>() : nullptr;
    }

    // Opens the list and clicks option `index`.
    void Choose(engine::Dropdown& dropdown, int index) {
        engine::EventSystem* events = engine::EventSystem::current();
        events->SimulateClick(dropdown.GetComponent<engine::RectTransform>()->ScreenRect().center());
        ASSERT_TRUE(dropdown.IsExpanded());
        engine::Transform* item = dropdown.listObject()->transform()->GetChild(index);
        events->SimulateClick(item->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect().center());
        Step();
    }

    float Steer() const { return player->controller->steerInput; }

    // A finger dragged from `from` by `by` pixels over `frames` frames, then lifted.
    void Drag(Vector2 from, Vector2 by, int frames) {
        engine::Input::TouchBegan(7, from);
        Step();
        for (int f = 1; f <= frames; ++f) {
            engine::Input::TouchMoved(7, from + by * (static_cast<float>(f) / static_cast<float>(frames)));
            Step();
        }
        engine::Input::TouchEnded(7, from + by);
        Step();
    }

private:
    // Owned here and registered by address, so they must stay registered no longer than the
    // fixture lives.
    engine::InputSystem input_;
    engine::TouchControlsSystem controls_;
};

TEST_F(GameSceneControlsTest, TheSteeringDropdownSwitchesToTiltWhereQAndESteerAndBack) {
    engine::Dropdown* dropdown = SteeringDropdown();
    ASSERT_NE(dropdown, nullptr);
    EXPECT_EQ(dropdown->value(), 0) << "buttons on a fresh save";
    EXPECT_TRUE(engine::TouchControls::IsVisible("Left"));

    Choose(*dropdown, 1);
    EXPECT_EQ(game::PlayerPrefsObject::steeringMode(), 1);
    EXPECT_EQ(session->input->steeringMode, game::VehicleTouchInput::SteeringMode::Accelerometer);
    EXPECT_FALSE(engine::TouchControls::IsVisible("Left"));
    EXPECT_FALSE(engine::TouchControls::IsVisible("Right"));
    engine::Input::SetKey(engine::KeyCode::Q, true);
    // Steering is given time to build up, since the key tilts an emulated device instead of
    // setting the wheel directly.
    StepSeconds(1.0f);
    EXPECT_LT(Steer(), -0.9f) << "Q tilts the device left";
    engine::Input::SetKey(engine::KeyCode::Q, false);
    engine::Input::SetKey(engine::KeyCode::E, true);
    // The steering now has to cross from beyond -0.9 to beyond 0.9, almost the full range, within
    // this wait.
    StepSeconds(1.5f);
    EXPECT_GT(Steer(), 0.9f) << "E tilts it right";
    engine::Input::SetKey(engine::KeyCode::E, false);
    StepSeconds(1.5f);
    EXPECT_NEAR(Steer(), 0.0f, 0.05f) << "level again";

    Choose(*dropdown, 0);
    EXPECT_EQ(game::PlayerPrefsObject::steeringMode(), 0);
    EXPECT_TRUE(engine::TouchControls::IsVisible("Left"));
    engine::Input::SetKey(engine::KeyCode::LeftArrow, true);
    StepSeconds(0.5f);
    EXPECT_LT(Steer(), -0.9f) << "the arrow keys steer with the buttons";
    engine::Input::SetKey(engine::KeyCode::LeftArrow, false);

    // Shown again, the dropdown reads the saved mode.
    game::PlayerPrefsObject::steeringMode(1);
    // The saved mode was changed behind the dropdown's back, so it is switched off and on to make
    // it read the value again.
    dropdown->gameObject()->SetActive(false);
    dropdown->gameObject()->SetActive(true);
    EXPECT_EQ(dropdown->value(), 1);
}

TEST_F(GameSceneControlsTest, DraggingOnTheViewOrbitsTheCameraRoundTheCarUntilTheChaseViewReturns) {
    engine::VehicleCameraController* chase = session->cameraController.Get();
    ASSERT_NE(chase, nullptr);
    auto* orbit = chase->GetComponent<CameraDragOrbit>();
    ASSERT_NE(orbit, nullptr);
    StepSeconds(1.0f);
    engine::Transform* camera = chase->transform();
    // Taken once and used for both offsets before the return of the chase view, which relies on
    // the car standing still meanwhile.
    const Vector3 car = player->transform()->Position();
    const Vector3 before = camera->Position() - car;

    // A drag starting on an on-screen button or on a UI control is theirs.
    Drag(engine::TouchControls::ButtonRect("Throttle").center(), {-200.0f, 0.0f}, 10);
    EXPECT_FALSE(orbit->orbiting());
    Drag(SteeringDropdown()->GetComponent<engine::RectTransform>()->ScreenRect().center(), {-200.0f, 0.0f}, 10);
    EXPECT_FALSE(orbit->orbiting());
    StepSeconds(0.5f);

    // A drag across the middle of the view turns the camera round the car.
    Drag({640.0f, 420.0f}, {300.0f, 0.0f}, 20);
    ASSERT_TRUE(orbit->orbiting());
    EXPECT_FALSE(chase->IsEnabled()) << "the chase camera waits";
    StepSeconds(0.5f);
    const Vector3 after = camera->Position() - car;
    // Only x and z are used, which leaves the angle round the car and ignores any change in the
    // camera's height.
    const float turned = Vector2::SignedAngle({before.x, before.z}, {after.x, after.z});
    EXPECT_GT(std::fabs(turned), 30.0f) << "the camera went round the car";
    EXPECT_NEAR(Vector2(after.x, after.z).Magnitude(), Vector2(before.x, before.z).Magnitude(), 1.5f)
        << "at about the same distance";
    // The dot product of two unit vectors is the cosine of the angle between them; 0.95 allows
    // about 18 degrees.
    EXPECT_GT(Vector3::Dot(camera->Forward(), (car - camera->Position()).Normalized()), 0.95f) << "looking at it";

    // Left alone, the chase view comes back behind the car.
    StepSeconds(CameraDragOrbit::kIdleSeconds + 0.5f);
    EXPECT_FALSE(orbit->orbiting());
    EXPECT_TRUE(chase->IsEnabled());
    EXPECT_EQ(chase->GetComponent<game::TouchPadRotateCamera>(), nullptr);
    // Measured from the car's present position and compared with the first offset by angle, so the
    // test asks for the same side of the car and not the same point.
    const Vector3 back = camera->Position() - player->transform()->Position();
    EXPECT_LT(std::fabs(Vector2::SignedAngle({before.x, before.z}, {back.x, back.z})), 5.0f);
}

}  // namespace
}  // namespace content
