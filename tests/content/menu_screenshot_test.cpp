/*
 * Draws the menu's screens and the garage in a real OpenGL window and saves each as a picture. The
 * fixture runs once per window size, opens the window, renderer, preferences and game services,
 * and loads the menu. The test then walks through the panels, taking a shot of each, and compares
 * the brightness in the middle of some of them with the bare menu. Without a display the test is
 * skipped.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "content/content_registry.hpp"
#include "content/menu_scene_builder.hpp"
#include "content/startup_launcher.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/screen.hpp"
#include "engine/input/touch_controls.hpp"
#include "engine/platform/window.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/app_const.hpp"
#include "game/core/garage_scene.hpp"
#include "game/menu/leaderboard_screen.hpp"
#include "game/menu/leaderboards_modal_panel.hpp"
#include "game/menu/menu.hpp"
#include "game/online/games_services_manager.hpp"
#include "game/online/leaderboard_ids.hpp"
#include "game/online/leaderboards_helper.hpp"
#include "game/online/local_games_services.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/ui/options_panel.hpp"
#include "game/ui/rate_us_modal.hpp"
#include "tests/support/screenshot_file.hpp"
#include "tests/support/test_world.hpp"

namespace content {
namespace {

// Every menu screen and the garage it opens in a real window, saved as
// menu_<screen>_<width>x<height>.png in the render folder of the build's test files for a
// person to look at.
class MenuScreenshotTest : public TestWorld, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        // Skipping returns before anything is set up, yet TearDown still runs; it sees the null
        // window and leaves at once.
        if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display";
        }
        TestWorld::SetUp();
        engine::RenderSettings::Reset();
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        game::PlayerPrefsObject::Reset();
        std::string error;
        const auto [width, height] = GetParam();
        window = engine::OpenSdlWindow(engine::WindowOptions{"menu test", width, height, false, false}, &error);
        ASSERT_NE(window, nullptr) << error;
        // The size is read back from the window, since the window system may grant another one
        // than was asked for. File names and pixel positions follow the real size.
        engine::Screen::width = window->Width();
        engine::Screen::height = window->Height();
        // The renderer needs the window's OpenGL context, so it's created after the window and
        // released before it.
        renderer = std::make_unique<engine::GlRenderer>();
        RegisterContent(ContentOptions{});
        game::GamesServicesManager::Use(std::make_shared<game::LocalGamesServices>(std::filesystem::path()));
        game::GamesServicesManager::Init();
        // Scores are reported before the menu loads, so the record screens have entries to draw.
        // Board 7 gets two, with the better-known 61250 first, and board 0 gets one.
        game::GamesServicesManager::ReportScore(61250, game::LeaderboardIds::Current().Id(7), nullptr);
        game::GamesServicesManager::ReportScore(58900, game::LeaderboardIds::Current().Id(7), nullptr);
        game::GamesServicesManager::ReportScore(18400, game::LeaderboardIds::Current().Id(0), nullptr);
        engine::SceneManager::LoadScene(MenuSceneBuilder::kName);
        Step(2);
    }

    void TearDown() override {
        if (!window) {
            return;
        }
        game::GamesServicesManager::Use(nullptr);
        // Graphics resources are released while the window and its context still exist; the window
        // goes only after the world is down.
        renderer.reset();
        TestWorld::TearDown();
        window.reset();
        engine::RenderSettings::Reset();
        engine::TouchControls::Reset();
        game::PlayerPrefsObject::Reset();
        engine::PlayerPrefs::Use(nullptr);
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
    }

    // Draws and saves a frame; returns the file read back.
    ScreenshotFile Shoot(const std::string& screen) {
        Step();
        engine::UiSystem::BuildOverlay(renderer->Overlay());
        renderer->RenderFrame(engine::Screen::width, engine::Screen::height);
        const std::string path =
            (RenderArtifactDir() / fmt::format("menu_{}_{}x{}.png", screen, engine::Screen::width, engine::Screen::height))
                .string();
        EXPECT_TRUE(window->SaveScreenshot(path));
        // Presenting comes after saving, because a buffer swap leaves the contents of the back
        // buffer undefined.
        window->Present();
        return ScreenshotFile(path);
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
};

TEST_P(MenuScreenshotTest, EveryScreenIsDrawn) {
    ASSERT_TRUE(renderer->IsReady());
    auto* menu = engine::GameObject::FindObjectOfType<game::Menu>();
    ASSERT_NE(menu, nullptr);
    const int cx = engine::Screen::width / 2;
    const int cy = engine::Screen::height / 2;
    // Adds the three colour channels at the middle pixel as a simple measure of brightness. With
    // 500 for the bare menu, a panel's shot must stay below 400.
    const auto sum = [&](const ScreenshotFile& shot) {
        const auto rgb = shot.Pixel(cx, cy);
        return rgb[0] + rgb[1] + rgb[2];
    };
    // Taken before any panel opens, as the bright reference for the comparisons at the end.
    const ScreenshotFile main = Shoot("main");
    menu->ShowOptionsPanel();
    const ScreenshotFile options = Shoot("options");
    menu->optionsPanel.Get()->Close();
    menu->ShowLeaderboardsPanel();
    const ScreenshotFile boards = Shoot("leaderboards");
    // Opens the records over the leaderboards panel, which is why both are closed before the next
    // shot.
    game::LeaderboardsHelper::ShowLeaderboard(game::LeaderboardsHelper::Mode::ChallengeRace_01_BestLap);
    const ScreenshotFile records = Shoot("records");
    engine::GameObject::FindObjectOfType<game::LeaderboardScreen>()->Close();
    menu->leaderboardsModalPanel.Get()->Close();
    menu->rateUsModal.Get()->Show();
    // Waits slightly longer than the close button's delay, so the button is in the picture.
    StepSeconds(menu->rateUsModal.Get()->closeButtonDelayedTime + 0.1f);
    const ScreenshotFile rateUs = Shoot("rate_us");
    menu->rateUsModal.Get()->Close();
    // The request has to be set before the garage scene loads, so that it opens for the thief
    // mode.
    game::AppConst::garageScene() = StartupLauncher::GarageFor(game::AppConst::GameMode::Thief);
    engine::SceneManager::LoadScene(game::GarageScene::SCENE_NAME);
    Step(3);
    const ScreenshotFile garage = Shoot("garage");
    // Pixels are compared only once all six files have been read back. The records, rate-us and
    // garage shots have no further check and are there to be looked at.
    ASSERT_TRUE(main.ok() && options.ok() && boards.ok() && records.ok() && rateUs.ok() && garage.ok());
    // The modal panels are dark plates over the sky in the middle of the screen.
    EXPECT_LT(sum(options), sum(main) - 100);
    EXPECT_LT(sum(boards), sum(main) - 100);
}

// The last argument names each run after its size, such as 640x480, which uses only characters
// GoogleTest allows in a test name.
INSTANTIATE_TEST_SUITE_P(Windows, MenuScreenshotTest, ::testing::Values(std::make_pair(640, 480), std::make_pair(1280, 720)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

}  // namespace
}  // namespace content
