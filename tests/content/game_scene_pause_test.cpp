// The pause panel of the real game scene, played with the keyboard alone and with the mouse.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/key_code.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/online/ad_settings.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/settings/game_settings.hpp"
#include "game/vehicle/game_manager.hpp"
#include "tests/content/game_session_fixture.hpp"

namespace content {
namespace {

// Drives a loaded session through simulated keys and clicks. A test calls Start itself, after
// choosing whether ads are on, because the session must not open before that choice.
class GameScenePauseTest : public testing::GameSessionTest {
protected:
    void SetUp() override {
        GameSessionTest::SetUp();
        engine::Input::Reset();
        // The fixture owns the input system and the runtime gets its address, so TearDown has to
        // take it out again while both still exist.
        runtime().AddSystem(&input_);
    }
    void TearDown() override {
        runtime().RemoveSystem(&input_);
        engine::Input::Reset();
        // The keyboard test leaves fog switched off in static settings, so they are restored here
        // for the tests that follow.
        engine::RenderSettings::Reset();
        GameSessionTest::TearDown();
    }
    void Start() {
        LoadSession(game::AppConst::GameMode::Thief, game::GameSettings::GetFirstCivilCarSetting(true).value()->name);
        manager = session->gameManager.Get();
        ASSERT_NE(manager, nullptr);
    }
    // Holds the key for one frame and releases it for another. The second frame lets the release
    // register, so pressing the same key twice in a row counts as two presses.
    void Press(engine::KeyCode key) {
        engine::Input::SetKey(key, true);
        Step();
        engine::Input::SetKey(key, false);
        Step();
    }
    // Gives an empty string when nothing has the focus, so a test can compare names without a null
    // check.
    [[nodiscard]] static std::string Focused() {
        const engine::GameObject* focused = engine::EventSystem::current()->currentSelectedGameObject();
        return focused != nullptr ? focused->name : "";
    }

    engine::InputSystem input_;
    game::GameManager* manager = nullptr;
};

TEST_F(GameScenePauseTest, KeyboardAlonePausesSwitchesFogAndTheMapAndResumes) {
    // The interstitial a pause may bring up first holds the keys (the test below).
    game::AdSettings::adsEnabled(false);
    Start();
    EXPECT_FALSE(manager->IsPaused());
    Press(engine::KeyCode::UpArrow);
    EXPECT_EQ(Focused(), "") << "while driving the keys drive";
    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(manager->IsPaused());
    // Time stands still from here on, yet the focus must keep moving, so menu navigation cannot
    // depend on scaled time.
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_EQ(Focused(), "ResumeButton");
    Press(engine::KeyCode::UpArrow);
    EXPECT_EQ(Focused(), "ShadowsToggle");
    // The toggles form a row of fog, shadows, map: one step left of shadows is fog, and two steps
    // right from there is the map.
    Press(engine::KeyCode::LeftArrow);
    EXPECT_EQ(Focused(), "FogToggle");
    Press(engine::KeyCode::Return);
    EXPECT_FALSE(engine::RenderSettings::fog);
    Press(engine::KeyCode::RightArrow);
    Press(engine::KeyCode::RightArrow);
    EXPECT_EQ(Focused(), "MapToggle");
    Press(engine::KeyCode::Return);
    EXPECT_FALSE(game::PlayerPrefsObject::enableMap());
    // Checks the effect on the running session as well as the stored preference, while the game is
    // still paused.
    EXPECT_FALSE(session->mapPanel->gameObject()->activeSelf());
    Press(engine::KeyCode::Escape);
    EXPECT_FALSE(manager->IsPaused());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(engine::RenderSettings::fog) << "the switch holds after the panel closes";
}

// An interstitial over the panel takes the keys until it is closed, then hands them back.
TEST_F(GameScenePauseTest, AnInterstitialOverThePanelHoldsTheKeysUntilEscapeClosesIt) {
    Start();
    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(manager->IsPaused());
    ASSERT_EQ(Focused(), "AdCloseButton") << "the pause brings up an interstitial";
    // Both keys are tried straight after the ad appears: Return would press Resume if it reached
    // the panel, and Escape would end the pause.
    Press(engine::KeyCode::Return);
    Press(engine::KeyCode::Escape);
    EXPECT_TRUE(manager->IsPaused()) << "the keys reach neither the panel nor the game behind the ad";
    EXPECT_EQ(Focused(), "AdCloseButton");
    // Only after this wait does Escape close the ad. The wait passes during the pause.
    StepSeconds(5.0f);
    // One press closes the ad and nothing else; had it also reached the panel, the pause would be
    // over and Resume would not hold the focus.
    Press(engine::KeyCode::Escape);
    EXPECT_EQ(Focused(), "ResumeButton") << "the ad closed, the panel has the keys again";
    Press(engine::KeyCode::Return);
    EXPECT_FALSE(manager->IsPaused());
}

TEST_F(GameScenePauseTest, TheHudPauseButtonAndTheResumeButtonByMouse) {
    // The interstitial a pause may bring up first has tests of its own.
    game::AdSettings::adsEnabled(false);
    Start();
    engine::EventSystem* events = engine::EventSystem::current();
    // Looks the button up at the moment of the call, so the position is the current one; the name
    // must belong to an existing object.
    const auto centre = [](const char* name) {
        return engine::GameObject::Find(name)->GetComponent<engine::RectTransform>()->ScreenRect().center();
    };
    EXPECT_TRUE(events->SimulateClick(centre("PauseButton")));
    EXPECT_TRUE(manager->IsPaused());
    // Gives the panel a frame to appear before the position of its button is read.
    Step();
    EXPECT_TRUE(events->SimulateClick(centre("ResumeButton")));
    EXPECT_FALSE(manager->IsPaused());
}

}  // namespace
}  // namespace content
