/*
 * Builds the diagnostics canvas of a scene and connects its console to a car. Build makes the
 * frame-rate and version labels in every case and the console parts only with development tools;
 * its Result is then passed to the other functions, which take a null testScene to mean that there
 * are no tools. The car reaches the TestScene either directly through WatchCar or, when the
 * session makes it later, through a small behaviour that looks for it each frame.
 */
#include "content/diagnostics_overlay.hpp"

#include "content/game_scene/game_scene_ui.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/actions.hpp"
#include "game/core/debug_ui_console.hpp"
#include "game/core/development_tools.hpp"
#include "game/core/fps_text.hpp"
#include "game/core/quit_on_escape_or_back.hpp"
#include "game/core/version_text.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/vehicle/test_scene.hpp"

namespace content {
namespace {

using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using Palette = GameSceneUi::Palette;

// Above the game canvas and its loading panel.
constexpr int kSortingOrder = 100;
// Screen anchors as fractions of the parent, x from the left and y from the bottom; offsets from
// an upper anchor are therefore negative in y to go down.
constexpr Vector2 kBottom{0.5f, 0.0f};
constexpr Vector2 kLowerLeft{0.0f, 0.0f};
constexpr Vector2 kUpperLeft{0.0f, 1.0f};

// Hands the session's player car to the test scene as soon as the session made it.
class SessionCarWatch final : public engine::Behaviour {
public:
    engine::Ref<game::Gameplay> gameplay;
    engine::Ref<game::TestScene> testScene;

    // Fills only an empty slot, so a car that is already watched is kept. While the session has no
    // car yet, the copy leaves the slot empty and the next frame tries again.
    void Update() override {
        game::TestScene* scene = testScene.Get();
        const game::Gameplay* session = gameplay.Get();
        if (scene != nullptr && session != nullptr && !scene->testCar) {
            scene->testCar = session->playerCar;
        }
    }
};

void BuildConsole(engine::Transform* canvas, DiagnosticsOverlay::Result& result) {
    // Left, under the driving numbers and above the steering buttons: the top centre belongs to
    // the screens of the modes (the race box, the challenge offer, the chase panels).
    engine::Image* panel = GameSceneUi::Image(canvas, "DebugConsole", Palette::shade, kUpperLeft, {16.0f, -432.0f},
                                              {340.0f, 100.0f});
    GameObject* panelObject = panel->gameObject();
    // Switched off before the console component is added below, so that the console stays idle
    // until DevelopmentTools activates this object.
    panelObject->SetActive(false);
    // Leaves the same margin on both sides of the panel: 12 + 316 + 12 = 340 wide and 8 + 84 + 8 =
    // 100 high. Change both sizes together.
    engine::Text* lines = GameSceneUi::Label(panelObject->transform(), "Lines", "", 18, Palette::good,
                                             TextAnchor::UpperLeft, kUpperLeft, {12.0f, -8.0f}, {316.0f, 84.0f});
    auto* console = lines->gameObject()->AddComponent<game::DebugUIConsole>();
    console->text = lines;
    console->background = panel;
    console->opened = true;
    result.console = console;

    // Made as an object of its own, not under the panel, so switching the panel off does not
    // switch the TestScene off.
    result.testScene = GameObject::Create("TestScene")->AddComponent<game::TestScene>();
    auto* tools = GameObject::Create("DevelopmentTools")->AddComponent<game::DevelopmentTools>();
    // Without this entry nothing here would switch the panel on again.
    tools->objectsToActivate.emplace_back(panelObject);
}

}  // namespace

DiagnosticsOverlay::Result DiagnosticsOverlay::Build(bool developmentTools) {
    Result result;
    result.canvas = engine::UiFactory::CreateCanvas("DiagnosticsCanvas", kSortingOrder);
    engine::Transform* canvas = result.canvas->transform();
    // The bottom edge below the on-screen controls is free in every scene.
    engine::Text* fps = GameSceneUi::Label(canvas, "FpsText", "", 16, Palette::good, TextAnchor::LowerCenter,
                                           kBottom, {0.0f, 6.0f}, {240.0f, 22.0f});
    result.fps = fps->gameObject()->AddComponent<game::FPSText>();
    engine::Text* version = GameSceneUi::Label(canvas, "VersionText", "", 14, Palette::label, TextAnchor::LowerLeft,
                                               kLowerLeft, {16.0f, 6.0f}, {240.0f, 22.0f});
    result.version = version->gameObject()->AddComponent<game::VersionText>();
    if (developmentTools) {
        BuildConsole(canvas, result);
    }
    return result;
}

void DiagnosticsOverlay::WatchSessionCar(const Result& overlay, game::Gameplay& gameplay) {
    if (overlay.testScene == nullptr) {
        return;
    }
    // Sits on the TestScene's own object, so the watcher goes when that object does.
    auto* watch = overlay.testScene->gameObject()->AddComponent<SessionCarWatch>();
    watch->gameplay = &gameplay;
    watch->testScene = overlay.testScene;
}

void DiagnosticsOverlay::WatchCar(const Result& overlay, game::Car* car) {
    if (overlay.testScene != nullptr) {
        overlay.testScene->testCar = car;
    }
}

// Needs only the canvas from Build, so it works with and without development tools.
void DiagnosticsOverlay::AddTestSceneControls(const Result& overlay) {
    engine::UiFactory::CreateEventSystem();
    engine::Button* restart =
        GameSceneUi::Button(overlay.canvas->transform(), "Restart", "Restart", kUpperLeft, {16.0f, -16.0f}, {150.0f, 56.0f});
    engine::Ref<game::Actions> actions = restart->gameObject()->AddComponent<game::Actions>();
    // The handler holds a Ref and checks it at each click, so a click after the Actions component
    // is gone does nothing.
    restart->onClick.Subscribe([actions] {
        if (game::Actions* target = actions.Get()) {
            target->RestartScene();
        }
    });
    overlay.canvas->gameObject()->AddComponent<game::QuitOnEscapeOrBack>();
}

}  // namespace content
