#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/city/city_layout.hpp"
#include "content/city/city_scene.hpp"
#include "content/game_scene/game_scene_minimap.hpp"
#include "content/game_scene/marker_templates.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/platform/window.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/ui/map.hpp"
#include "game/ui/map_marker.hpp"
#include "tests/support/screenshot_file.hpp"
#include "tests/support/test_world.hpp"

namespace content {
namespace {

using engine::Vector2;

/// A PNG read back for pixel checks; coordinates bottom-left like the screen.
class Shot {
public:
    explicit Shot(const std::string& path) : file_(path) {}
    [[nodiscard]] bool ok() const { return file_.ok(); }
    /// Sum of the three channels at pixel `p`.
    [[nodiscard]] int At(Vector2 p) const {
        const std::array<int, 3> rgb =
            file_.Pixel(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
        return rgb[0] + rgb[1] + rgb[2];
    }
    /// Mean of At over the 5 × 5 pixels round `p`: the map's window-sized detail averages out,
    /// its streets and blocks stay.
    [[nodiscard]] int Blurred(Vector2 p) const {
        int sum = 0;
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                sum += At(p + Vector2{static_cast<float>(dx), static_cast<float>(dy)});
            }
        }
        return sum / 25;
    }

private:
    ScreenshotFile file_;
};

// The game scene's minimap in a real window, its player marker on a car standing in the city.
class MinimapScreenshotTest : public TestWorld {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display";
        }
        TestWorld::SetUp();
        engine::RenderSettings::Reset();
        std::string error;
        window = engine::OpenSdlWindow(engine::WindowOptions{"minimap test", 640, 480, false, false}, &error);
        ASSERT_NE(window, nullptr) << error;
        engine::Screen::width = window->Width();
        engine::Screen::height = window->Height();
        renderer = std::make_unique<engine::GlRenderer>();
        MarkerTemplates::Register();
    }

    void TearDown() override {
        if (!window) {
            return;
        }
        renderer.reset();
        TestWorld::TearDown();
        window.reset();
        engine::RenderSettings::Reset();
    }

    /// Turns the car to `heading` degrees, lets its marker update, draws and saves a frame.
    std::string Shoot(engine::Transform& car, float heading, const std::string& name) {
        car.SetRotation(engine::Quaternion::Euler(0.0f, heading, 0.0f));
        Step();
        engine::UiSystem::BuildOverlay(renderer->Overlay());
        renderer->RenderFrame(engine::Screen::width, engine::Screen::height);
        const std::string path = (RenderArtifactDir() / name).string();
        EXPECT_TRUE(window->SaveScreenshot(path));
        window->Present();
        return path;
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
};

TEST_F(MinimapScreenshotTest, TheMapTurnsUnderTheFixedPlayerMarkerAsTheCarTurns) {
    ASSERT_TRUE(renderer->IsReady());
    const CityLayout city = CityLayout::Generate(CityScene::kSeed);
    auto* camera = MakeObject("Camera")->AddComponent<engine::Camera>();
    camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
    camera->backgroundColor = engine::Color::black;
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas("GameCanvas");
    // The session object stays inactive: only the minimap's references are wanted of it.
    engine::GameObject* session = MakeObject("Gameplay");
    session->SetActive(false);
    auto* gameplay = session->AddComponent<game::Gameplay>();
    GameSceneMinimap::Build(canvas->transform(), *gameplay, city);
    engine::GameObject* car = MakeObject("PlayerCar");
    car->transform()->SetPosition({37.0f, 0.5f, -123.0f});
    auto* marker = car->AddComponent<game::MapMarker>();
    marker->isPlayer = true;
    marker->IntantiateMarker(gameplay->playerCarMarker.Get(), gameplay->map.Get(), false);

    const Shot north(Shoot(*car->transform(), 0.0f, "minimap_north.png"));
    const Shot east(Shoot(*car->transform(), 90.0f, "minimap_east.png"));
    ASSERT_TRUE(north.ok() && east.ok());

    const engine::Rect frame = gameplay->mapPanel->ScreenRect();
    const Vector2 centre = frame.center();
    const float radius = frame.width * 0.45f - 3.0f;
    // Half the player marker's edge, pixels.
    const float half = 0.5f * MarkerTemplates::kPlayerMarkerSize * MarkerTemplates::kMapScale *
                       (frame.width / GameSceneMinimap::kFrameSize);
    // Heading east turns the map a quarter turn anticlockwise: what lay at offset d on the
    // north-up map lies at d turned by +90° on the east-up one. The marker's square is left out.
    long turned = 0, unturned = 0;
    int samples = 0;
    for (float dy = -radius; dy <= radius; dy += 3.0f) {
        for (float dx = -radius; dx <= radius; dx += 3.0f) {
            const Vector2 d{dx, dy};
            if (d.Magnitude() > radius || d.Magnitude() < half * 1.5f + 3.0f) {
                continue;
            }
            turned += std::abs(east.Blurred(centre + Vector2{-dy, dx}) - north.Blurred(centre + d));
            unturned += std::abs(east.Blurred(centre + d) - north.Blurred(centre + d));
            ++samples;
        }
    }
    // The arrow's spine, from below its middle to near its tip, stays white and upright.
    long markerChange = 0;
    int markerSamples = 0;
    for (float f = -0.2f; f <= 0.45f; f += 0.1f) {
        const Vector2 p = centre + Vector2{0.0f, half * f};
        EXPECT_GT(north.At(p), 600) << "white arrow at " << f;
        markerChange += std::abs(east.At(p) - north.At(p));
        ++markerSamples;
    }
    ASSERT_GT(samples, 500);
    ASSERT_GT(markerSamples, 5);
    const double turnedMean = static_cast<double>(turned) / samples;
    const double unturnedMean = static_cast<double>(unturned) / samples;
    // Sub-pixel offsets of the turned texture leave some difference; an unturned map or one
    // turned the wrong way leaves about four times as much.
    EXPECT_LT(turnedMean, 40.0) << "the east-up map is the north-up one turned a quarter";
    EXPECT_GT(unturnedMean, turnedMean * 3.0) << "the map did change on screen (" << unturnedMean << ")";
    EXPECT_LT(static_cast<double>(markerChange) / markerSamples, 6.0) << "the player marker stays as it was";
}

}  // namespace
}  // namespace content
