// The pause panel over a real thief-mode session: pausing freezes every clock of the chase.
#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/input/gamepad_button.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/key_code.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/game_manager.hpp"
#include "tests/game/gameplay/thief_mode_fixture.hpp"

namespace game::testing {
namespace {

using State = Gameplay::ThiefModeState;

// Runs the thief-mode fixture with an input system and a pause panel, so that keys and buttons
// reach GameManager through frames and not through direct calls.
class PauseFreezeTest : public ThiefModeWorld {
protected:
    void SetUp() override {
        ThiefModeWorld::SetUp();
        // Input state is static, so it is cleared on both sides of a test to keep a held key from
        // leaking into the next one.
        engine::Input::Reset();
        runtime().AddSystem(&input_);
    }
    void TearDown() override {
        // The runtime holds a pointer to the input_ member, so the system is taken out before the
        // base fixture is torn down.
        runtime().RemoveSystem(&input_);
        engine::Input::Reset();
        ThiefModeWorld::TearDown();
    }

    // Needs StartSession to have run, because it links the manager and the session to each other.
    // The frame at the end lets the manager start before a test uses it.
    GameManager* AddPausePanel() {
        auto* manager = MakeObject("GameManager")->AddComponent<GameManager>();
        manager->gameplay = session;
        manager->pausePanel = MakeObject("PausePanel");
        session->gameManager = manager;
        Step();
        return manager;
    }

    engine::InputSystem input_;
};

TEST_F(PauseFreezeTest, ChaseClocksStandStillWhilePausedAndRunOnAfterResume) {
    StartSession(kCivilC);
    GameManager* manager = AddPausePanel();
    // An unseen player in a chase is the case in which the escape countdown would start if time
    // ran on, which makes it the strict test for the pause.
    SetSeen(false);
    Touch(0);
    Drive(0.0f, 30);
    ASSERT_EQ(session->thiefModeState, State::Chase);
    const float chase = session->currentChaseElapsedTime;
    const double driven = session->elapsedTime;
    const float gameTime = engine::Time::time;

    manager->Pause();
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_EQ(engine::Application::MasterVolume(), 0.0f);
    // A minute of real time: well past the minimum chase and the escape time.
    Drive(0.0f, 60 * 60);
    EXPECT_EQ(session->thiefModeState, State::Chase);
    EXPECT_FLOAT_EQ(session->currentChaseElapsedTime, chase);
    EXPECT_DOUBLE_EQ(session->elapsedTime, driven);
    EXPECT_FLOAT_EQ(engine::Time::time, gameTime);
    EXPECT_FALSE(session->timeToEscapeTimeout.has_value());

    manager->Resume();
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(engine::Application::MasterVolume(), 1.0f);
    // Sixty frames are about one second; asking for more than 0.9 leaves room for the frame on
    // which time starts again.
    Drive(0.0f, 60);
    EXPECT_GT(session->currentChaseElapsedTime, chase + 0.9f);
    EXPECT_GT(engine::Time::time, gameTime + 0.9f);
}

TEST_F(PauseFreezeTest, EscapePausesAndResumesTheSession) {
    StartSession(kCivilC);
    GameManager* manager = AddPausePanel();
    engine::Input::SetKey(engine::KeyCode::Escape, true);
    Step();
    engine::Input::SetKey(engine::KeyCode::Escape, false);
    // The key must be seen released for a frame before the second press counts as a new one. The
    // frame also shows that the release does not toggle the pause.
    Step();
    EXPECT_TRUE(manager->IsPaused());
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    engine::Input::SetKey(engine::KeyCode::Escape, true);
    Step();
    engine::Input::SetKey(engine::KeyCode::Escape, false);
    EXPECT_FALSE(manager->IsPaused());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(PauseFreezeTest, TheGamepadAlonePausesAndResumes) {
    StartSession(kCivilC);
    GameManager* manager = AddPausePanel();
    // Down for one frame and up for one, so that each call counts as a fresh press.
    const auto press = [this](engine::GamepadButton button) {
        engine::Input::SetGamepadButton(button, true);
        Step();
        engine::Input::SetGamepadButton(button, false);
        Step();
    };
    press(engine::GamepadButton::Start);
    EXPECT_TRUE(manager->IsPaused());
    press(engine::GamepadButton::B);
    EXPECT_FALSE(manager->IsPaused());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    press(engine::GamepadButton::B);
    EXPECT_FALSE(manager->IsPaused()) << "B alone is the rear view while driving";
}

// Sliders write their records at once; the car's handling changes only on resume.
TEST_F(PauseFreezeTest, AidLevelsReachTheCarOnlyOnResumeAndZeroSwitchesAnAidOff) {
    StartSession(kCivilC);
    GameManager* manager = AddPausePanel();
    engine::VehicleController* drive = player->controller.Get();
    ASSERT_NE(drive, nullptr);
    // A copy taken before the sliders move, so that the later comparison is with the old values
    // and not with the live ones.
    const engine::DrivingAids before = drive->aids;
    manager->Pause();
    manager->TractionControl(0.0f);
    manager->SteeringAssist(0.3f);
    EXPECT_FLOAT_EQ(PlayerPrefsObject::tractionControl(), 0.0f);
    EXPECT_FLOAT_EQ(PlayerPrefsObject::steeringAssist(), 0.3f);
    EXPECT_EQ(drive->aids.tractionControl, before.tractionControl);
    EXPECT_FLOAT_EQ(drive->aids.steeringAssistRatio, before.steeringAssistRatio);
    manager->Resume();
    EXPECT_FALSE(drive->aids.tractionControl);
    EXPECT_TRUE(drive->aids.steeringAssist);
    EXPECT_FLOAT_EQ(drive->aids.steeringAssistRatio, 0.3f);
}

}  // namespace
}  // namespace game::testing
