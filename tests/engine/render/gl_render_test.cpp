/*
 * Renders small scenes in a real window with the GL renderer and judges the result by its pixels,
 * read from a saved PNG or straight from memory. The fixture opens the window before it creates
 * the renderer and takes them down in the opposite order. Tests build their objects, pick the
 * pixels to look at, often by projecting a world point through the camera, and compare colours
 * within a tolerance. Screen size and render settings are global, so SetUp fills them in and the
 * settings are reset after a test that had a window.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/input/touch_controls.hpp"
#include "engine/input/touch_controls_system.hpp"
#include "engine/platform/window.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/glow_sprite.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_builder.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/support/demo_scene.hpp"
#include "tests/support/screenshot_file.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;

namespace {

// Channels are plain ints so that differences can go negative. Sum serves as a rough brightness
// from 0 to 765.
struct Rgb {
    int r, g, b;
    [[nodiscard]] int Sum() const { return r + g + b; }
};

/// A PNG read back for pixel checks; coordinates bottom-left like the screen.
class Image {
public:
    explicit Image(const std::string& path) : file_(path) {}
    // Tests assert this before they read the first pixel.
    [[nodiscard]] bool ok() const { return file_.ok(); }
    // Takes the result of WorldToScreenPoint as it is: x and y lose their fraction and z is
    // ignored.
    [[nodiscard]] Rgb At(Vector3 screen) const {
        const std::array<int, 3> rgb = file_.Pixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
        return {rgb[0], rgb[1], rgb[2]};
    }

private:
    ScreenshotFile file_;
};

class GlRenderTest : public TestWorld {
protected:
    void SetUp() override {
        // Either variable is enough to go on; with neither set there is no X11 or Wayland display
        // to open a window on, and the test is skipped instead of failed.
        if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display";
        }
        TestWorld::SetUp();
        RenderSettings::Reset();
        std::string error;
        window = OpenSdlWindow(WindowOptions{"render test", 320, 240, false, false}, &error);
        ASSERT_NE(window, nullptr) << error;
        // Uses the size the window reports, not the 320 by 240 asked for, because the frames are
        // rendered at the Screen size.
        Screen::width = window->Width();
        Screen::height = window->Height();
        renderer = std::make_unique<GlRenderer>();
    }
    void TearDown() override {
        // GoogleTest calls TearDown after a skipped SetUp as well, when TestWorld was never set
        // up.
        if (!window) {
            return;
        }
        // The renderer goes first because GL objects can be released only while the window's
        // context still exists; the window goes last.
        renderer.reset();
        TestWorld::TearDown();
        window.reset();
        RenderSettings::Reset();
    }

    /// Draws one frame, writes it as `name` under the artifact folder and presents it.
    std::string Shoot(const std::string& name) {
        // Every frame shot here carries this green square in its bottom-left 40 by 40 pixels. It
        // gives the overlay check its target, and other pixel checks have to stay clear of it.
        renderer->Overlay().AddQuad(Rect(0, 0, 40, 40), Rect(0, 0, 1, 1), Color32(0, 255, 0, 255), nullptr);
        renderer->RenderFrame(Screen::width, Screen::height);
        const std::string path = (RenderArtifactDir() / name).string();
        // The picture is taken before Present, since the back buffer's content is not defined
        // after a swap.
        EXPECT_TRUE(window->SaveScreenshot(path));
        window->Present();
        return path;
    }

    // Declared before the renderer so that it is destroyed after it, as members are destroyed in
    // reverse order.
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
};

TEST_F(GlRenderTest, SceneWithShadowFogGlowAndOverlay) {
    ASSERT_TRUE(renderer->IsReady());
    auto lit = Material::Create({0.8f, 0.8f, 0.8f});
    GameObject* ground = MakeObject("Ground");
    ground->AddComponent<MeshRenderer>()->mesh = MeshBuilder::Plane({40, 40}, 1);
    ground->GetComponent<MeshRenderer>()->material = lit;
    GameObject* pillar = MakeObject("Pillar");
    // The box is 4 high and centred at height 2, so it stands on the ground.
    pillar->transform()->SetPosition({0, 2, 0});
    auto* pillarRenderer = pillar->AddComponent<MeshRenderer>();
    pillarRenderer->mesh = MeshBuilder::Box({1, 4, 1});
    pillarRenderer->material = Material::Create({0.8f, 0.2f, 0.2f});
    // Sun from -X towards +X at 50° down: the pillar's shadow lies along +X.
    GameObject* sunObject = MakeObject("Sun");
    sunObject->transform()->SetRotation(Quaternion::Euler(50, 90, 0));
    sunObject->AddComponent<Light>()->shadowStrength = 1.0f;
    GameObject* glowObject = MakeObject("Glow");
    glowObject->transform()->SetPosition({-5, 7, 0});
    auto* glow = glowObject->AddComponent<GlowSprite>();
    glow->size = 3.0f;
    glow->color = Color(1, 1, 1);
    GameObject* cam = MakeObject("Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 6, -12});
    cam->transform()->LookAt(Vector3{0, 1, 0});
    Camera* camera = cam->AddComponent<Camera>();
    // At 50 degrees the 4 high pillar throws a shadow of 4 / tan 50, about 3.4 units, beyond its
    // face at x = 0.5. So x = 2 is in shadow, and x = -2 on the side towards the sun is not. The
    // camera does not move, so these pixels hold for both pictures.
    const Vector3 shadowed = camera->WorldToScreenPoint({2.0f, 0, 0});
    const Vector3 sunny = camera->WorldToScreenPoint({-2.0f, 0, 0});
    const Vector3 glowPixel = camera->WorldToScreenPoint({-5, 7, 0});

    RenderSettings::fog = true;
    RenderSettings::fogColor = Color(1, 0, 1);
    RenderSettings::fogStartDistance = 0.0f;
    // The sunny ground point is about 13.6 units from the camera, between the fog's start and end,
    // so it is tinted but not hidden.
    RenderSettings::fogEndDistance = 40.0f;
    const std::string foggy = Shoot("scene_fog.png");
    EXPECT_GE(renderer->stats().shadowCasters, 1u);
    EXPECT_GE(renderer->stats().drawCalls, 5u) << "shadow, sky, meshes, glow, overlay";

    RenderSettings::fog = false;
    // Without brightness the glow drops out of the second picture, which becomes the dark
    // reference for the last check.
    glow->brightness = 0.0f;
    const std::string clear = Shoot("scene_clear.png");

    const Image withFog(foggy);
    const Image plain(clear);
    ASSERT_TRUE(withFog.ok() && plain.ok());
    // The middle of the green square that Shoot adds; neither light nor fog may change its colour.
    const Rgb overlay = plain.At({20, 20, 0});
    EXPECT_LE(overlay.r, 3);
    EXPECT_GE(overlay.g, 252);
    EXPECT_LE(overlay.b, 3);
    const Rgb inShadow = plain.At(shadowed);
    const Rgb inSun = plain.At(sunny);
    // Integer form of "below 80 percent": with 400 in the sun, the shadow has to stay under 320.
    EXPECT_LT(inShadow.Sum() * 10, inSun.Sum() * 8) << "shadow " << inShadow.Sum() << " vs sun " << inSun.Sum();
    const Rgb fogged = withFog.At(sunny);
    // The ground material is grey, so red minus green says little about its brightness, while
    // magenta fog widens the gap.
    EXPECT_GT(fogged.r - fogged.g, inSun.r - inSun.g + 40) << "magenta fog pulls green down";
    const Rgb sky = plain.At({160, 235, 0});
    EXPECT_GT(sky.b, sky.r) << "blue sky at the top";
    EXPECT_GT(withFog.At(glowPixel).Sum(), plain.At(glowPixel).Sum() + 60) << "the glow adds light";
}

// Combined static cells go through the single-object shader variants, instanced props through
// the instanced ones: the same city must look the same either way, with and without shadows.
TEST_F(GlRenderTest, StaticBatchedCityLooksLikeTheInstancedOne) {
    ASSERT_TRUE(renderer->IsReady());
    DemoScene::Options options;
    options.blocksPerSide = 3;
    options.glows = false;
    for (const bool shadows : {false, true}) {
        RenderSettings::shadows = shadows;
        std::string paths[2];
        for (const bool batched : {false, true}) {
            options.staticBatching = batched;
            // The city is built anew from the same options for each picture, so the pair differs
            // only in how its static parts are drawn.
            DemoScene city = DemoScene::Build(options);
            EXPECT_EQ(city.staticBatches.empty(), !batched);
            paths[batched ? 1 : 0] = Shoot(std::string("city_") + (batched ? "batched" : "instanced") + (shadows ? "_shadows" : "") + ".png");
            // The old city must be gone before the next one is built, or both would stand in the
            // next frame.
            Object::DestroyImmediate(city.root);
        }
        const Image instanced(paths[0]);
        const Image batched(paths[1]);
        ASSERT_TRUE(instanced.ok() && batched.ok());
        long total = 0;
        int samples = 0;
        // Starting at 50 on both axes keeps the samples off the green square. At 320 by 240, steps
        // of 7 give 39 by 28, or 1092 samples.
        for (int y = 50; y < Screen::height; y += 7) {
            for (int x = 50; x < Screen::width; x += 7) {
                const Rgb a = instanced.At({static_cast<float>(x), static_cast<float>(y), 0});
                const Rgb b = batched.At({static_cast<float>(x), static_cast<float>(y), 0});
                total += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                ++samples;
            }
        }
        // The total adds up three channels per sample, so a limit of 3.0 allows about one step of
        // difference per channel on average.
        EXPECT_LT(static_cast<double>(total) / samples, 3.0) << "mean channel difference, shadows " << shadows;
    }
}

// The frame's layers from the bottom: every camera's 3D passes (a road marking here), the touch
// controls' plates, then the canvas UI (where the game draws the button faces, under its
// instruments and full-screen panels). The systems are registered in the game's order.
TEST_F(GlRenderTest, ControlPlatesLieOverTheSceneAndUnderTheCanvas) {
    ASSERT_TRUE(renderer->IsReady());
    RenderSettings::fog = false;
    GameObject* marking = MakeObject("Marking");
    auto* markingRenderer = marking->AddComponent<MeshRenderer>();
    markingRenderer->mesh = MeshBuilder::Plane({100, 100}, 1);
    markingRenderer->material = Material::Create(Color::red, false);
    GameObject* cam = MakeObject("Camera");
    cam->transform()->SetPosition({0, 5, 0});
    // Turned 90 degrees about X, the camera looks straight down on the marking from 5 units above
    // it.
    cam->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    cam->AddComponent<Camera>()->clearFlags = Camera::ClearFlags::SolidColor;

    Input::Reset();
    TouchControls::Reset();
    TouchControls::SetIconsDrawn(false);
    // Everything is hidden first and one button shown again, which leaves a single plate in the
    // picture.
    TouchControls::ShowAll(false);
    TouchControls::ShowButton("Throttle", true);
    TouchControls::SetButtonRect("Throttle", Rect(40, 40, 120, 80));
    auto* canvas = MakeObject("Canvas")->AddComponent<Canvas>();
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    RectTransform* face = UiFactory::CreateImage(canvas->transform(), "Face", Color::blue)->rectTransform();
    // With anchors and pivot in the bottom-left corner and a constant pixel size, the position and
    // size below are window pixels, just like the button's rectangle.
    face->anchorMin = face->anchorMax = face->pivot = {0, 0};
    face->anchoredPosition = {40, 40};
    face->sizeDelta = {60, 80};

    TouchControlsSystem controls;
    UiSystem ui;
    RenderSystem render(*renderer);
    RuntimeSystem* const systems[] = {&controls, &ui, &render};
    for (RuntimeSystem* system : systems) {
        runtime().AddSystem(system);
    }
    Step(1);
    // Shoot is not used here because Step has already run the render system; Shoot would render
    // another frame and add its green square.
    const std::string path = (RenderArtifactDir() / "overlay_layers.png").string();
    EXPECT_TRUE(window->SaveScreenshot(path));
    // The runtime was handed pointers to local objects, so they are taken out again before they go
    // out of scope.
    for (RuntimeSystem* system : systems) {
        runtime().RemoveSystem(system);
    }
    TouchControls::Reset();

    const Image shot(path);
    ASSERT_TRUE(shot.ok());
    // The plate covers x 40 to 160 and the face x 40 to 100, both at y 40 to 120. So (250, 200)
    // shows the bare marking, (140, 80) the plate alone and (70, 80) the face.
    const Rgb bare = shot.At({250, 200, 0});
    EXPECT_TRUE(bare.r >= 250 && bare.g <= 3 && bare.b <= 3) << "the marking fills the view";
    // Idle plate: white at 70/255 over the red marking.
    const Rgb plate = shot.At({140, 80, 0});
    EXPECT_GE(plate.r, 250);
    // Red has no green of its own, so the white plate adds 255 * 70 / 255 = 70, while red stays at
    // 255.
    EXPECT_NEAR(plate.g, 70, 6) << "the plate lies over the marking";
    EXPECT_NEAR(plate.b, 70, 6);
    const Rgb faced = shot.At({70, 80, 0});
    EXPECT_TRUE(faced.r <= 3 && faced.g <= 3 && faced.b >= 250)
        << "the face covers its plate: " << faced.r << "," << faced.g << "," << faced.b;
}

// Blended things are drawn back to front: smoke in front of a glow hides it, a glow in front of
// smoke shines through, a see-through pane tints what lies behind it and a box in front of the
// pane is not covered by it.
TEST_F(GlRenderTest, SmokeGlowsAndSeeThroughPanesBlendInDepthOrder) {
    ASSERT_TRUE(renderer->IsReady());
    GameObject* cam = MakeObject("Camera");
    cam->tag = "MainCamera";
    Camera* camera = cam->AddComponent<Camera>();
    camera->clearFlags = Camera::ClearFlags::SolidColor;
    camera->backgroundColor = Color::black;
    auto glowAt = [](Vector3 p) {
        GameObject* object = MakeObject("Glow");
        object->transform()->SetPosition(p);
        auto* glow = object->AddComponent<GlowSprite>();
        glow->size = 3.0f;
        glow->color = Color(1, 1, 1);
        glow->brightness = 2.0f;
        return glow;
    };
    auto smokeAt = [](Vector3 p) {
        GameObject* object = MakeObject("Smoke");
        object->transform()->SetPosition(p);
        auto* smoke = object->AddComponent<ParticleSystem>();
        // With no automatic start, no speed and equal start and end values, Emit leaves one still
        // puff whose place and size are known when the picture is taken.
        smoke->playOnAwake = false;
        smoke->startSpeed = 0.0f;
        smoke->startSize = smoke->endSize = 4.0f;
        smoke->startColor = smoke->endColor = Color(0.05f, 0.05f, 0.05f, 1.0f);
        smoke->Emit(1);
        return smoke;
    };
    // Left: smoke at 10 m in front of a glow at 20 m. Right: a glow at 10 m in front of smoke.
    glowAt({-3, 0, 20});
    smokeAt({-1.5f, 0, 10});
    glowAt({1.5f, 0, 10});
    smokeAt({3, 0, 20});
    // Below: a red box behind a half see-through blue pane, and a green box in front of it.
    auto boxAt = [](Vector3 p, Vector3 size, std::shared_ptr<Material> material) {
        GameObject* object = MakeObject("Box");
        object->transform()->SetPosition(p);
        auto* r = object->AddComponent<MeshRenderer>();
        r->mesh = MeshBuilder::Box(size);
        r->material = std::move(material);
    };
    boxAt({-2, -3, 20}, {2, 2, 1}, Material::Create(Color(1, 0, 0), false));
    boxAt({2, -3, 8}, {1.5f, 1.5f, 0.5f}, Material::Create(Color(0, 1, 0), false));
    // The pane spans x -4 to 4 and y -5 to -1 at depth 12. The line to the red box crosses it at
    // (-1.2, -1.8), and the line through the green box meets it at (3, -4.5), so both boxes really
    // overlap the pane on screen.
    boxAt({0, -3, 12}, {8, 4, 0.2f}, Material::Create(Color(0, 0, 1, 0.5f), false));
    const Vector3 hiddenGlow = camera->WorldToScreenPoint({-3, 0, 20});
    const Vector3 litSmoke = camera->WorldToScreenPoint({1.5f, 0, 10});
    const Vector3 tinted = camera->WorldToScreenPoint({-2, -3, 20});
    const Vector3 inFront = camera->WorldToScreenPoint({2, -3, 8});
    const Image shot(Shoot("transparency.png"));
    ASSERT_TRUE(shot.ok());
    // The smoke's own colour adds up to about 38 of 765, so 150 leaves room for a little of the
    // glow but not for a visible one.
    EXPECT_LT(shot.At(hiddenGlow).Sum(), 150) << "the nearer smoke covers the glow behind it";
    EXPECT_GT(shot.At(litSmoke).Sum(), 600) << "the nearer glow lights up the smoke behind it";
    const Rgb through = shot.At(tinted);
    // Mixing red and blue half and half gives about 127 in each channel, well above the limit of
    // 90.
    EXPECT_GT(through.r, 90) << "the red box shows through the pane";
    EXPECT_GT(through.b, 90) << "tinted blue";
    const Rgb front = shot.At(inFront);
    EXPECT_GT(front.g, 240) << "the pane does not cover a box in front of it";
    EXPECT_LT(front.b, 15);
}

// A disabled camera draws into its own target at the target's size: the box where the camera
// looks, the cleared colour (alpha 0 here) around it, and the window's next frame unchanged.
TEST_F(GlRenderTest, AnOffscreenViewIsReadBackAtItsOwnSizeWithItsClearColour) {
    ASSERT_TRUE(renderer->IsReady());
    GameObject* box = MakeObject("Box");
    auto* boxRenderer = box->AddComponent<MeshRenderer>();
    boxRenderer->mesh = MeshBuilder::Box({1, 1, 1});
    boxRenderer->material = Material::Create({0.9f, 0.1f, 0.1f}, false);
    GameObject* cam = MakeObject("ThumbCamera");
    cam->transform()->SetPosition({0, 0, -4});
    cam->transform()->LookAt(Vector3{0, 0, 0});
    Camera* camera = cam->AddComponent<Camera>();
    camera->SetEnabled(false);
    camera->clearFlags = Camera::ClearFlags::SolidColor;
    camera->backgroundColor = Color(0, 0, 0, 0);
    // The view is rendered at 96 by 48, so the global size is noted here to check that it is the
    // same afterwards.
    const int screenWidth = Screen::width;
    std::vector<std::uint8_t> pixels;
    ASSERT_TRUE(renderer->RenderToPixels(*camera, 96, 48, pixels));
    // Four bytes per pixel make 18432 bytes. The check has to come before the lookups below, which
    // index the buffer without a range test.
    ASSERT_EQ(pixels.size(), 96u * 48u * 4u);
    // Rows follow each other without padding: (48, 24) starts at byte (24 * 96 + 48) * 4 = 9408.
    // Byte 3 of a pixel is its alpha.
    auto at = [&pixels](int x, int y) { return &pixels[(static_cast<std::size_t>(y) * 96u + static_cast<std::size_t>(x)) * 4u]; };
    EXPECT_GT(at(48, 24)[0], 200) << "the box fills the middle";
    EXPECT_LT(at(48, 24)[1], 60);
    EXPECT_EQ(at(48, 24)[3], 255);
    EXPECT_EQ(at(2, 2)[3], 0) << "the clear colour's alpha stays around it";
    EXPECT_EQ(Screen::width, screenWidth) << "the window's size is back";
    // A size of zero is refused with false.
    EXPECT_FALSE(renderer->RenderToPixels(*camera, 0, 48, pixels));
}

}  // namespace
