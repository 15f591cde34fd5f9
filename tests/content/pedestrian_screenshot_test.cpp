/*
 * Draws a walking pedestrian of the generated city in a real window and judges the result by
 * counting red pixels in two saved pictures. The fixture opens the window, then creates the
 * renderer and registers the crowd system that the walkers need. The test builds the city, waits
 * until the first pedestrian walks and calls Shoot twice, a moment apart; RedPixels then reads the
 * files back. The nav mesh, render settings and data path are shared engine state, which TearDown
 * resets.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/city/city_generator_parameters.hpp"
#include "content/city/city_navigation.hpp"
#include "content/city/city_scene.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/navigation/nav_crowd_system.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/platform/window.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/render_settings.hpp"
#include "game/ai/pedestrian.hpp"
#include "tests/content/shared_nav_cache.hpp"
#include "tests/support/screenshot_file.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/test_world.hpp"

namespace content {
namespace {

using engine::Vector3;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The game's city with its pedestrians in a real window, a camera standing before one walker.
class PedestrianScreenshotTest : public TestWorld {
protected:
    // The folder is static, so it outlives the single fixture objects and serves the whole suite.
    static void SetUpTestSuite() { cacheRoot = std::make_unique<TempDir>(); }
    static void TearDownTestSuite() { cacheRoot.reset(); }

    void SetUp() override {
        // Either variable is enough, for X11 or for Wayland. The skip returns before anything has
        // been set up, which leaves the window null.
        if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display";
        }
        TestWorld::SetUp();
        engine::RenderSettings::Reset();
        std::string error;
        window = engine::OpenSdlWindow(engine::WindowOptions{"pedestrian test", kWidth, kHeight, false, false}, &error);
        ASSERT_NE(window, nullptr) << error;
        engine::Screen::width = window->Width();
        engine::Screen::height = window->Height();
        // OpenGL objects need a context, so the renderer can only be made once the window is
        // there.
        renderer = std::make_unique<engine::GlRenderer>();
        engine::Application::SetPersistentDataPath(cacheRoot->path().string());
        // This is the same folder the test later hands to CityScene::Build.
        testing::SharedNavCache::CopyInto(CityNavigation::DefaultCacheFolder());
        runtime().AddSystem(&crowd);
    }

    void TearDown() override {
        // GoogleTest calls TearDown after a skipped SetUp too, and in that case there is no world
        // to take down.
        if (!window) {
            return;
        }
        // The runtime was given the address of a fixture member, so the system has to leave before
        // the fixture dies. The renderer likewise goes before the window that its OpenGL objects
        // depend on.
        runtime().RemoveSystem(&crowd);
        renderer.reset();
        engine::NavMesh::Clear();
        TestWorld::TearDown();
        window.reset();
        engine::RenderSettings::Reset();
        engine::Application::SetPersistentDataPath("");
    }

    // Puts the camera 4 m in front of `walker`, looking at its chest, draws and saves a frame.
    std::string Shoot(engine::Transform& eye, const game::Pedestrian& walker, const std::string& name) {
        const engine::Transform* body = walker.transform();
        const Vector3 chest = body->Position() + Vector3::up * 1.1f;
        // With a level forward direction the eye ends up 1.4 m above the walker's position (1.1 +
        // 0.3), looking slightly down at the chest.
        eye.SetPosition(chest + body->Forward() * 4.0f + Vector3::up * 0.3f);
        eye.SetRotation(engine::Quaternion::LookRotation(chest - eye.Position()));
        renderer->RenderFrame(engine::Screen::width, engine::Screen::height);
        const std::string path = (RenderArtifactDir() / name).string();
        // The picture is saved before Present because OpenGL leaves the back buffer undefined
        // after a swap.
        EXPECT_TRUE(window->SaveScreenshot(path));
        window->Present();
        return path;
    }

    static inline std::unique_ptr<TempDir> cacheRoot;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
    engine::NavCrowdSystem crowd;
};

// Pixels of the picture's middle that are clearly red, lit or in shade: the first look's shirt
// and sleeves.
int RedPixels(const ScreenshotFile& shot) {
    int red = 0;
    // At 640 by 480 this covers columns 213 to 425 and rows 120 to 359.
    for (int y = kHeight / 4; y < kHeight * 3 / 4; ++y) {
        for (int x = kWidth / 3; x < kWidth * 2 / 3; ++x) {
            const std::array<int, 3> c = shot.Pixel(x, y);
            // Comparing channels by ratio keeps the test independent of brightness: (60, 25, 20)
            // counts as red, while the brighter (200, 120, 90) does not, since 200 is below twice
            // 120. The floor of 50 drops near-black pixels, where small differences make large
            // ratios.
            red += c[0] > 50 && c[0] > 2 * c[1] && c[0] > 2 * c[2] ? 1 : 0;
        }
    }
    return red;
}

TEST_F(PedestrianScreenshotTest, AWalkerIsDrawnOnThePavementWithItsLimbsMoving) {
    ASSERT_TRUE(renderer->IsReady());
    const CityScene::Built built = CityScene::Build(CityGeneratorParameters{}, CityNavigation::DefaultCacheFolder());
    ASSERT_FALSE(built.pedestrians.pedestrians.empty());
    const game::Pedestrian* walker = built.pedestrians.pedestrians.front();  // the first look: red shirt
    engine::GameObject* eye = MakeObject("Camera");
    eye->tag = "MainCamera";
    eye->AddComponent<engine::Camera>();
    ASSERT_TRUE(UpdateUntil(600, [&] { return walker->state() == game::Pedestrian::State::Walking; }));
    StepSeconds(1.5f);
    const ScreenshotFile first(Shoot(*eye->transform(), *walker, "pedestrian_walk_0.png"));
    StepSeconds(0.35f);  // about a quarter of a stride later
    const ScreenshotFile second(Shoot(*eye->transform(), *walker, "pedestrian_walk_1.png"));
    ASSERT_TRUE(first.ok() && second.ok());
    const int redFirst = RedPixels(first);
    const int redSecond = RedPixels(second);
    EXPECT_GT(redFirst, 300) << "the walker fills part of the middle of the picture";
    EXPECT_GT(redSecond, 300);
    // Shoot places the camera anew relative to the walker, so the distance walked between the
    // shots does not by itself change its size in the picture.
    EXPECT_NE(redFirst, redSecond) << "the pose changed between the pictures";
}

}  // namespace
}  // namespace content
