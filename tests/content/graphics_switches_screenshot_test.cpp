// The graphics options as the player sets them, through the pause panel's creation, seen in a
// real window: fog, shadows, mipmaps, effects and the LOW/HIGH quality each change the frame.
// Also the pause panel itself with a control focused by the keyboard.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/game_scene/game_scene_pause.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_system.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/platform/window.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/glow_sprite.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_builder.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/app_settings_helper.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/vehicle/game_manager.hpp"
#include "tests/support/screenshot_file.hpp"
#include "tests/support/test_world.hpp"

namespace content {
namespace {

using engine::Vector3;

// One pixel. Sum serves as brightness from 0 for black to 765 for white, and the brightness
// margins of 30 and 60 in the tests are on that scale.
struct Rgb {
    int r, g, b;
    [[nodiscard]] int Sum() const { return r + g + b; }
};

// A saved screenshot read back for measuring. Check ok() before asking for pixels.
class Shot {
public:
    explicit Shot(const std::string& path) : file_(path) {}
    [[nodiscard]] bool ok() const { return file_.ok(); }
    [[nodiscard]] Rgb At(int x, int y) const {
        const std::array<int, 3> p = file_.Pixel(x, y);
        return {p[0], p[1], p[2]};
    }
    // Takes the result of WorldToScreenPoint: fractions are cut off, so 239.9 reads column 239,
    // and the depth in z is ignored. The point is not clamped to the picture.
    [[nodiscard]] Rgb At(Vector3 screen) const { return At(static_cast<int>(screen.x), static_cast<int>(screen.y)); }
    // Mean of |brightness - mean| over a block of pixels: high where a fine pattern aliases.
    [[nodiscard]] double Roughness(int x0, int y0, int w, int h) const {
        // Two passes, as the mean must be known before the distances from it. Even grey gives 0; a
        // block half black and half white has the mean 382.5 and also a roughness of 382.5. `w`
        // and `h` must be positive, since both passes divide by their product.
        double mean = 0.0;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                mean += At(x, y).Sum();
            }
        }
        mean /= w * h;
        double spread = 0.0;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                spread += std::abs(At(x, y).Sum() - mean);
            }
        }
        return spread / (w * h);
    }

private:
    ScreenshotFile file_;
};

// The switches of one picture. With everything on by default, `{}` is the full quality. The tests
// fill it by position, so the order of the fields matters: {true, false, true, true} turns off the
// shadows.
struct Graphics {
    bool fog = true;
    bool shadows = true;
    bool mipmaps = true;
    bool effects = true;
};

class GraphicsSwitchesScreenshotTest : public TestWorld {
protected:
    void SetUp() override {
        // Drawing needs a real window. GTEST_SKIP returns from SetUp and the test body does not
        // run, but TearDown still does, which is why it checks for a window first.
        if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display";
        }
        TestWorld::SetUp();
        engine::RenderSettings::Reset();
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        game::PlayerPrefsObject::Reset();
        std::string error;
        // Opened before the renderer is made, because the renderer works in the window's context.
        window = engine::OpenSdlWindow(engine::WindowOptions{"graphics test", 480, 320, false, false}, &error);
        ASSERT_NE(window, nullptr) << error;
        // The size comes from the window itself, which need not have granted the size asked for.
        engine::Screen::width = window->Width();
        engine::Screen::height = window->Height();
        renderer = std::make_unique<engine::GlRenderer>();
    }
    void TearDown() override {
        if (!window) {
            return;
        }
        // The renderer goes first, then the world with its objects, and the window last, so that
        // the context is still there while the others are released.
        renderer.reset();
        TestWorld::TearDown();
        window.reset();
        game::AppSettingsHelper::Reset();
        engine::RenderSettings::Reset();
        game::PlayerPrefsObject::Reset();
        engine::PlayerPrefs::Use(nullptr);
    }

    // Ground with a pillar in the sun, a glow in the air and, far off, a plane of one-texel
    // checks that only mipmaps smooth into grey.
    void BuildScene() {
        auto ground = MakeObject("Ground")->AddComponent<engine::MeshRenderer>();
        ground->mesh = engine::MeshBuilder::Plane({60, 60}, 1);
        ground->material = engine::Material::Create({0.8f, 0.8f, 0.8f});
        engine::GameObject* pillar = MakeObject("Pillar");
        pillar->transform()->SetPosition({0, 2, 0});
        auto* pillarRenderer = pillar->AddComponent<engine::MeshRenderer>();
        pillarRenderer->mesh = engine::MeshBuilder::Box({1, 4, 1});
        pillarRenderer->material = engine::Material::Create({0.8f, 0.2f, 0.2f});
        engine::GameObject* sun = MakeObject("Sun");
        // The sun stands 50 degrees high and shines along x. The pillar of height 4 then throws a
        // shadow of about 4 / tan 50 = 3.4 units, which covers the point at x = 2 and leaves the
        // one at x = -2 in the light.
        sun->transform()->SetRotation(engine::Quaternion::Euler(50, 90, 0));
        sun->AddComponent<engine::Light>()->shadowStrength = 1.0f;
        engine::GameObject* glowObject = MakeObject("Glow");
        glowObject->transform()->SetPosition({-5, 6, 0});
        auto* glow = glowObject->AddComponent<engine::GlowSprite>();
        glow->size = 3.0f;
        glow->color = engine::Color(1, 1, 1);
        auto checks = engine::Texture::Create(64, 64, true);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // Neighbouring texels alternate: (0,0) is white, (1,0) black. Their average is a
                // middle grey, which is what the smaller mipmap levels hold.
                const std::uint8_t v = ((x + y) % 2 == 0) ? 255 : 0;
                checks->SetPixel(x, y, engine::Color32(v, v, v, 255));
            }
        }
        checks->filter = engine::Texture::FilterMode::Trilinear;
        checks->Apply();
        engine::GameObject* wall = MakeObject("Checks");
        // Slightly above ground height, so the two surfaces do not fight for the same depth. With
        // a depth of 60 about z = 60 the plane runs from 30 to 90, and the point sampled at z = 40
        // lies on it.
        wall->transform()->SetPosition({0, 0.05f, 60});
        auto* wallRenderer = wall->AddComponent<engine::MeshRenderer>();
        wallRenderer->mesh = engine::MeshBuilder::Plane({80, 60}, 1);
        wallRenderer->material = engine::Material::Create(engine::Color::white, false);
        wallRenderer->material->texture = checks;
        wallRenderer->material->atlasRect = engine::Rect(0, 0, 8, 8);
        engine::GameObject* cam = MakeObject("Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 6, -12});
        cam->transform()->LookAt(Vector3{0, 1, 8});
        camera = cam->AddComponent<engine::Camera>();
        camera->farClipPlane = 400.0f;
        // Magenta has no green, so fog shows as red above green on surfaces that are otherwise
        // grey. The point sampled at z = 40 is about 52 units from the camera, near the fog's end
        // at 60, while the ground by the pillar is about 14 away and far less tinted.
        engine::RenderSettings::fogColor = engine::Color(1, 0, 1);
        engine::RenderSettings::fogStartDistance = 0.0f;
        engine::RenderSettings::fogEndDistance = 60.0f;
    }

    // Stores the options, opens a pause panel (which applies them) and shoots a frame.
    std::string Shoot(const Graphics& g, const std::string& name) {
        // The options are written before the GameManager exists, since its creation is the moment
        // they take effect.
        game::PlayerPrefsObject::enableFog(g.fog);
        game::PlayerPrefsObject::enableShadows(g.shadows);
        game::PlayerPrefsObject::enableMipmaps(g.mipmaps);
        game::PlayerPrefsObject::enableFX(g.effects);
        engine::GameObject* panel = MakeObject("GameManager");
        panel->AddComponent<game::GameManager>();
        renderer->RenderFrame(engine::Screen::width, engine::Screen::height);
        const std::string path = (RenderArtifactDir() / name).string();
        // Saved before Present, because the content of the back buffer is not defined after a
        // swap. EXPECT is used since a function that returns a string cannot hold an ASSERT.
        EXPECT_TRUE(window->SaveScreenshot(path));
        window->Present();
        // Removed at once, so the next call creates a new panel that applies its own options and
        // does not share the scene with this one.
        engine::Object::DestroyImmediate(panel);
        return path;
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
    // Owned by the scene and set by BuildScene; null until then.
    engine::Camera* camera = nullptr;
};

TEST_F(GraphicsSwitchesScreenshotTest, EveryOptionAndTheQualityChangeTheFrame) {
    ASSERT_TRUE(renderer->IsReady());
    BuildScene();
    const Shot high(Shoot({}, "graphics_high.png"));
    const Shot noFog(Shoot({false, true, true, true}, "graphics_fog_off.png"));
    const Shot noShadows(Shoot({true, false, true, true}, "graphics_shadows_off.png"));
    // Both mipmap pictures are taken without fog, which would cover the far checks and flatten the
    // contrast that is measured. They differ from each other in the one switch.
    const Shot noMipmaps(Shoot({false, true, false, true}, "graphics_mipmaps_off.png"));
    const Shot mipmaps(Shoot({false, true, true, true}, "graphics_mipmaps_on.png"));
    const Shot noEffects(Shoot({true, true, true, false}, "graphics_effects_off.png"));
    const Shot low(Shoot({true, false, false, false}, "graphics_low.png"));
    ASSERT_TRUE(high.ok() && noFog.ok() && noShadows.ok() && noMipmaps.ok() && mipmaps.ok() && noEffects.ok() &&
                low.ok());

    // Two ground points mirrored about the pillar, equally far from the camera, so that the shadow
    // is what sets them apart.
    const Vector3 shadowed = camera->WorldToScreenPoint({2.0f, 0, 0});
    const Vector3 sunny = camera->WorldToScreenPoint({-2.0f, 0, 0});
    const Vector3 glow = camera->WorldToScreenPoint({-5, 6, 0});
    const Vector3 far = camera->WorldToScreenPoint({0, 0, 40});
    // Magenta fog: red above green where it lies thick, plain grey ground without it.
    EXPECT_GT(high.At(far).r - high.At(far).g, 60) << "fog on";
    // Unfogged ground is grey, with red and green nearly equal; the margin of 30 leaves room for
    // shading.
    EXPECT_LT(std::abs(noFog.At(sunny).r - noFog.At(sunny).g), 30) << "fog off";
    EXPECT_GT(noFog.At(sunny).Sum(), noFog.At(shadowed).Sum() + 60) << "the pillar's shadow";
    EXPECT_LT(std::abs(noShadows.At(sunny).Sum() - noShadows.At(shadowed).Sum()), 30) << "no shadow";
    EXPECT_GT(high.At(glow).Sum(), noEffects.At(glow).Sum() + 60) << "the glow is an effect";
    // The far checks: mipmaps average them into grey, without them they alias into noise.
    const int x0 = static_cast<int>(far.x) - 40;
    // With x0 this makes a block of 80 by 12 pixels around the far point, wide and low because the
    // plane is seen at a flat angle.
    const int y0 = static_cast<int>(far.y) - 6;
    const double smooth = mipmaps.Roughness(x0, y0, 80, 12);
    const double rough = noMipmaps.Roughness(x0, y0, 80, 12);
    // The factor demands a clear difference, and the constant stops faint noise from passing when
    // the smooth picture is almost even: a smoothness value of 0 needs more than 20, a value of 10
    // more than 40.
    EXPECT_GT(rough, smooth * 2.0 + 20.0) << "mipmaps on " << smooth << ", off " << rough;
    // LOW turns shadows, mipmaps and effects off together.
    EXPECT_LT(std::abs(low.At(sunny).Sum() - low.At(shadowed).Sum()), 30);
    // Fog is on in both pictures, so it cannot be what makes the glow's place darker.
    EXPECT_LT(low.At(glow).Sum() + 60, high.At(glow).Sum());
}

// The pause panel as the player sees it, with the focus moved by the keyboard from its first
// control: the focused button carries the bright frame.
TEST_F(GraphicsSwitchesScreenshotTest, PausePanelFramesTheFocusedControl) {
    ASSERT_TRUE(renderer->IsReady());
    // A window of the reference size: the panel's layout as designed. The renderer goes first,
    // while its context still exists.
    renderer.reset();
    window.reset();
    std::string error;
    window = engine::OpenSdlWindow(engine::WindowOptions{"pause panel", 1280, 720, false, false}, &error);
    ASSERT_NE(window, nullptr) << error;
    engine::Screen::width = window->Width();
    engine::Screen::height = window->Height();
    renderer = std::make_unique<engine::GlRenderer>();
    // Lives on this function's stack while the runtime keeps its address, hence the RemoveSystem
    // call at the end.
    engine::InputSystem input;
    runtime().AddSystem(&input);
    BuildScene();
    // Must exist before the pause, which puts the focus on the first button through it.
    engine::UiFactory::CreateEventSystem();
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas("GameCanvas");
    engine::GameObject* session = MakeObject("Gameplay");
    // Switched off before Gameplay is added, so no session runs here; the panel is just given a
    // reference to it.
    session->SetActive(false);
    auto* gameplay = session->AddComponent<game::Gameplay>();
    auto* manager = MakeObject("GameManager")->AddComponent<game::GameManager>();
    GameScenePause::Build(canvas->transform(), *gameplay, *manager);
    Step();
    manager->Pause();
    engine::EventSystem* events = engine::EventSystem::current();
    ASSERT_NE(events, nullptr);
    ASSERT_NE(events->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(events->currentSelectedGameObject()->name, "ResumeButton");
    // Down for one frame and up for the next, so the focus moves by a single step, from resume to
    // exit.
    engine::Input::SetKey(engine::KeyCode::RightArrow, true);
    Step();
    engine::Input::SetKey(engine::KeyCode::RightArrow, false);
    Step();
    ASSERT_EQ(events->currentSelectedGameObject()->name, "ExitButton");
    // The interface is drawn from the renderer's overlay, so it is filled before the frame is
    // rendered. Shoot leaves this out because its checks look at the scene alone.
    engine::UiSystem::BuildOverlay(renderer->Overlay());
    renderer->RenderFrame(engine::Screen::width, engine::Screen::height);
    const std::string path = (RenderArtifactDir() / "pause_panel_focus.png").string();
    EXPECT_TRUE(window->SaveScreenshot(path));
    const Shot shot(path);
    ASSERT_TRUE(shot.ok());
    const engine::Rect exit = events->currentSelectedGameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
    // The frame lies 2..5 px outside the button: amber, bright red and green, little blue.
    const Rgb frame = shot.At(static_cast<int>(exit.center().x), static_cast<int>(exit.yMax() + 3.5f));
    // The sample sits 3.5 px beyond the edge, the middle of the band from 2 to 5, so cutting off
    // the fraction still lands on the frame.
    EXPECT_GT(frame.r, 200);
    EXPECT_GT(frame.g, 150);
    EXPECT_LT(frame.b, 60);
    // Four pixels inside the same edge. The green limit of 150 is the one the frame had to exceed,
    // so this shows that the bright colour surrounds the button and does not fill it.
    const Rgb inside = shot.At(static_cast<int>(exit.center().x), static_cast<int>(exit.yMax() - 4.0f));
    EXPECT_LT(inside.g, 150) << "the button's own red face";
    runtime().RemoveSystem(&input);
    // A pause stops the static time scale, so it is lifted again before other tests run in this
    // process.
    manager->Resume();
}

}  // namespace
}  // namespace content
