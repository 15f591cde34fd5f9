/*
 * Checks that the on-screen diagnostics show the frame rate and version, and the debug console
 * when the development tools are asked for. The first fixture registers a small scene whose
 * builder creates the overlay, steps the world and reads labels back by object name. The second
 * opens a whole game session and checks what the console prints about the player's car. The
 * console is a singleton, so the tests reset it before and after use to keep one test's console
 * out of the next.
 */
#include "content/diagnostics_overlay.hpp"

#include <gtest/gtest.h>

#include <string>

#include "content/content_registry.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/ui/text.hpp"
#include "game/core/debug_ui_console.hpp"
#include "game/core/development_tools.hpp"
#include "game/core/fps_text.hpp"
#include "game/core/game_scene.hpp"
#include "game/core/version_text.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/util/debugger.hpp"
#include "game/vehicle/test_scene.hpp"
#include "tests/content/game_session_fixture.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::GameObject;

// Gives "<missing>" when the object or its text component is absent, so a failed lookup appears as
// a readable mismatch instead of a null dereference.
std::string TextOf(const char* objectName) {
    const GameObject* object = GameObject::Find(objectName);
    const auto* text = object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->text : std::string("<missing>");
}

// The overlay built by a scene builder, as the game's scenes build it (asleep until the scene
// wakes, so the development tools see their lists).
class DiagnosticsOverlayTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        game::DebugUIConsole::ResetSingleton();
    }
    void TearDown() override {
        TestWorld::TearDown();
        game::DebugUIConsole::ResetSingleton();
    }

    // The flag is captured by value because the builder runs later, when the scene is loaded. The
    // step afterwards gives the new scene its first frame.
    void LoadOverlayScene(bool developmentTools) {
        engine::SceneManager::RegisterScene("Overlay", [developmentTools](engine::Scene&) {
            content::DiagnosticsOverlay::Build(developmentTools);
        });
        engine::SceneManager::LoadScene("Overlay");
        Step();
    }
};

TEST_F(DiagnosticsOverlayTest, FrameRateAndVersionAlwaysShowAndTheConsoleOnlyWithTheTools) {
    LoadOverlayScene(false);
    Step(3);
    // At 60 frames a second one frame lasts 1000 / 60 = 16.67 ms, which the label rounds to 17.
    EXPECT_EQ(TextOf("FpsText"), "FPS: 60 (17 ms)");
    EXPECT_EQ(TextOf("VersionText"), "v" + std::string(engine::Application::Version()));
    EXPECT_EQ(GameObject::FindObjectOfType<game::DebugUIConsole>(), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<game::TestScene>(), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<game::DevelopmentTools>(), nullptr);
}

TEST_F(DiagnosticsOverlayTest, DevelopmentToolsSwitchTheOpenConsoleOnAndLeave) {
    LoadOverlayScene(true);
    auto* console = GameObject::FindObjectOfType<game::DebugUIConsole>();
    ASSERT_NE(console, nullptr) << "switched on when the scene woke";
    EXPECT_TRUE(console->opened);
    // The tools' component is looked for one frame later, once it has had time to remove itself.
    Step();
    EXPECT_EQ(GameObject::FindObjectOfType<game::DevelopmentTools>(), nullptr);
    game::Debugger::LogUI("ready {0}", 1);
    Step();
    EXPECT_EQ(TextOf("Lines"), "ready 1\n");
    ASSERT_NE(GameObject::Find("DebugConsole"), nullptr);
    EXPECT_TRUE(GameObject::Find("DebugConsole")->activeSelf());
}

// The real game scene: the console watches the session's player car.
class GameSceneDiagnosticsTest : public content::testing::GameSessionTest {
protected:
    GameSceneDiagnosticsTest() : GameSessionTest(WithoutPhysics()) {}

    // Static because the constructor calls it to build the base class's argument, before this
    // object exists.
    static content::testing::GameSessionOptions WithoutPhysics() {
        content::testing::GameSessionOptions options;
        options.physics = false;
        return options;
    }
};

TEST_F(GameSceneDiagnosticsTest, WithTheToolsTheConsoleShowsThePlayerCarsSpeed) {
    content::ContentOptions options;
    options.developmentTools = true;
    content::RegisterContent(options);
    game::DebugUIConsole::ResetSingleton();
    const auto first = game::GameSettings::GetFirstCivilCarSetting(true).value_or(nullptr);
    ASSERT_NE(first, nullptr);
    game::PlayerPrefsObject::selectedCar(first->name);
    game::PlayerPrefsObject::selectedCivilCar(first->name);
    game::Gameplay* gameplay = OpenSession(game::AppConst::GameMode::Thief);
    ASSERT_NE(gameplay, nullptr);
    ASSERT_NE(GameObject::FindObjectOfType<game::FPSText>(), nullptr);
    ASSERT_NE(GameObject::FindObjectOfType<game::VersionText>(), nullptr);
    ASSERT_NE(GameObject::FindObjectOfType<game::DebugUIConsole>(), nullptr);
    // The player's car may not exist yet when the session opens, so the console's text is read
    // after the car has appeared.
    ASSERT_TRUE(UpdateUntil(kStartFrames, [gameplay] { return static_cast<bool>(gameplay->playerCar); }));
    Step(3);
    // rfind with start 0 can match at the very beginning alone, so this is a prefix test; the
    // speed that follows is left open.
    EXPECT_EQ(TextOf("Lines").rfind("Test car :: speed ", 0), 0U) << TextOf("Lines");
    game::DebugUIConsole::ResetSingleton();
}

}  // namespace
