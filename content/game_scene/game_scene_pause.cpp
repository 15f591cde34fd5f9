/*
 * Builds the pause menu and the HUD button that opens it, and connects both to one GameManager.
 * Build lays a shade over the canvas, puts a centred box on it and fills the box from the top:
 * title, driving aids, switches, then resume and exit. Sliders, value labels, the panel and the
 * first selected button are stored in the manager's fields, while input travels back through
 * subscriptions to the manager's methods. No state stays here once Build returns.
 */
#include "content/game_scene/game_scene_pause.hpp"

#include <string>

#include "content/game_scene/game_scene_ui.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/vector2.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/app_settings_helper.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/vehicle/game_manager.hpp"

namespace content {
namespace {

using engine::TextAnchor;
using engine::Vector2;
using Palette = GameSceneUi::Palette;

const Vector2 kCentre{0.5f, 0.5f};
// The pause button sits in the left column below the driving numbers.
const Vector2 kTopLeft{0.0f, 1.0f};
// The panel's box, canvas units; rows of the aids from the top.
constexpr float kBoxWidth = 860.0f;
// Offsets run from the box's centre, so the usable height is 280 either way: the title reaches up
// to 255 and the bottom buttons down to -253.
constexpr float kBoxHeight = 560.0f;
constexpr float kAidTop = 150.0f;
constexpr float kAidStep = 66.0f;

// A manager call bound to a button; nothing once the manager is gone.
void OnClick(engine::Button& button, game::GameManager& manager, void (game::GameManager::*call)()) {
    // The lambda outlives this call, so it keeps a Ref and tests it on each click instead of
    // holding the reference passed in.
    const engine::Ref<game::GameManager> target(&manager);
    button.onClick.Subscribe([target, call] {
        if (game::GameManager* live = target.Get()) {
            (live->*call)();
        }
    });
}

engine::Button* PanelButton(engine::Transform* box, const std::string& name, const char* term, Vector2 position,
                            Vector2 size, engine::Color color) {
    engine::Button* button = GameSceneUi::Button(box, name, GameSceneUi::Term(term), kCentre, position, size);
    button->GetComponent<engine::Image>()->color = color;
    // The caption is a child found by its name; without a child called "Text" the button keeps its
    // default caption style.
    if (engine::Transform* caption = button->transform()->Find("Text")) {
        auto* text = caption->gameObject()->GetComponent<engine::Text>();
        text->color = Palette::text;
        text->fontSize = 20;
    }
    return button;
}

// One driving aid as data. The pointers to members name the manager's fields and methods without
// tying the row to an instance, so BuildAid can serve every aid.
struct AidRow {
    const char* name;
    const char* term;
    engine::Ref<engine::Slider> game::GameManager::*slider;
    engine::Ref<engine::Text> game::GameManager::*text;
    void (game::GameManager::*handler)(float);
    void (game::GameManager::*restore)();
};

// Lays one row out around height `y`. The label covers x -400 to -100, the value 215 to 285 and
// the reset button 295 to 405, which stays inside the box's half width of 430.
void BuildAid(engine::Transform* box, game::GameManager& manager, const AidRow& row, float y) {
    GameSceneUi::Label(box, std::string(row.name) + "Label", GameSceneUi::Term(row.term), 22, Palette::text,
                       TextAnchor::MiddleLeft, kCentre, {-250.0f, y}, {300.0f, 44.0f});
    engine::Slider* slider = engine::UiFactory::CreateSlider(box, std::string(row.name) + "Slider");
    auto* rect = slider->GetComponent<engine::RectTransform>();
    rect->anchoredPosition = {60.0f, y};
    rect->sizeDelta = {280.0f, 30.0f};
    // Neither a range nor a starting value is set here and the value label starts empty, so the
    // manager gets both objects through its fields to fill them.
    slider->onValueChanged.Subscribe(&manager, row.handler);
    manager.*row.slider = slider;
    manager.*row.text = GameSceneUi::Label(box, std::string(row.name) + "Value", "", 22, Palette::gold,
                                          TextAnchor::MiddleRight, kCentre, {250.0f, y}, {70.0f, 44.0f});
    OnClick(*PanelButton(box, std::string(row.name) + "Restore", "RESET", {350.0f, y}, {110.0f, 44.0f},
                         Palette::track),
            manager, row.restore);
}

// A labelled toggle starting at `on`.
engine::Toggle* Switch(engine::Transform* box, const std::string& name, const char* term, Vector2 position, bool on) {
    engine::Toggle* toggle = engine::UiFactory::CreateToggle(box, name, GameSceneUi::Term(term));
    auto* rect = toggle->GetComponent<engine::RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = {190.0f, 40.0f};
    if (engine::Transform* label = toggle->transform()->Find("Label")) {
        auto* text = label->gameObject()->GetComponent<engine::Text>();
        text->color = Palette::text;
        text->fontSize = 20;
    }
    // A dark box with a gold check reads as on/off at a glance against the panel.
    if (engine::Transform* background = toggle->transform()->Find("Background")) {
        background->gameObject()->GetComponent<engine::Image>()->color = Palette::track;
        if (engine::Transform* check = background->Find("Checkmark")) {
            check->gameObject()->GetComponent<engine::Image>()->color = Palette::gold;
        }
    }
    // Set without notifying, and callers subscribe only after this returns, so building the panel
    // never triggers a settings change.
    toggle->SetIsOnWithoutNotify(on);
    return toggle;
}

// The switches stand 200 apart and are 190 wide, which leaves a gap of 10. Fog and shadows pass
// the toggle's new value on; the map and gauge switches drop it, because the manager's methods for
// them take no state.
void BuildSwitches(engine::Transform* box, game::GameManager& manager, float y) {
    engine::Toggle* fog = Switch(box, "FogToggle", "FOG", {-305.0f, y}, game::AppSettingsHelper::fog());
    fog->onValueChanged.Subscribe(&manager, &game::GameManager::SetFog);
    // The shadow setting is a mode, not a flag: every mode except None shows as on.
    engine::Toggle* shadows = Switch(box, "ShadowsToggle", "SHADOWS", {-105.0f, y},
                                     game::AppSettingsHelper::shadows() != game::AppSettingsHelper::LightShadows::None);
    shadows->onValueChanged.Subscribe(&manager, &game::GameManager::SetShadows);
    // The panel switches invert their records; the toggles start from them, so each flip matches.
    const engine::Ref<game::GameManager> target(&manager);
    Switch(box, "MapToggle", "SHOW_MAP", {95.0f, y}, game::PlayerPrefsObject::enableMap())
        ->onValueChanged.Subscribe([target](bool) {
            if (game::GameManager* live = target.Get()) {
                live->SwitchMapPanel();
            }
        });
    Switch(box, "GaugeToggle", "SHOW_GAUGE", {295.0f, y}, game::PlayerPrefsObject::enableGauge())
        ->onValueChanged.Subscribe([target](bool) {
            if (game::GameManager* live = target.Get()) {
                live->SwitchGaugePanel();
            }
        });
}

}  // namespace

void GameScenePause::Build(engine::Transform* canvas, game::Gameplay& gameplay,
                                         game::GameManager& manager) {
    manager.gameplay = &gameplay;
    // A full-screen shade that takes every pointer, so the HUD below stays untouched.
    engine::RectTransform* panel = GameSceneUi::Stretched(canvas, "PausePanel");
    // Added directly rather than through GameSceneUi::Image, whose images are no raycast targets
    // and would let pointers through to the HUD.
    panel->gameObject()->AddComponent<engine::Image>()->color = Palette::shade;
    manager.pausePanel = panel->gameObject();
    // The box is a child of the shade, so hiding the one object stored in pausePanel hides the
    // whole menu.
    engine::Transform* box =
        GameSceneUi::Image(panel->transform(), "Box", Palette::panel, kCentre, {0.0f, 0.0f}, {kBoxWidth, kBoxHeight})
            ->transform();
    GameSceneUi::Label(box, "Title", GameSceneUi::Term("PAUSE"), 40, Palette::text, TextAnchor::MiddleCenter, kCentre,
                       {0.0f, 225.0f}, {600.0f, 60.0f});
    // The order here is the order on screen. The members of a row must belong to the same aid:
    // they have the same types in every row, so the compiler accepts a mixed-up pair.
    const AidRow rows[] = {
        {"TractionControl", "TRACTION_CONTROL", &game::GameManager::tractionControlSlider,
         &game::GameManager::tractionControlValueText, &game::GameManager::TractionControl,
         &game::GameManager::RestoreDefaultTractionControl},
        {"BrakeAssist", "BRAKE_ASSIST", &game::GameManager::brakeAssistSlider, &game::GameManager::brakeAssistValueText,
         &game::GameManager::BrakeAssist, &game::GameManager::RestoreDefaultBrakeAssist},
        {"SteeringLimit", "STEERING_LIMIT", &game::GameManager::steeringLimitSlider,
         &game::GameManager::steeringLimitValueText, &game::GameManager::SteeringLimit,
         &game::GameManager::RestoreDefaultSteeringLimit},
        {"SteeringAssist", "STEERING_ASSIST", &game::GameManager::steeringAssistSlider,
         &game::GameManager::steeringAssistValueText, &game::GameManager::SteeringAssist,
         &game::GameManager::RestoreDefaultSteeringAssist},
    };
    float y = kAidTop;
    for (const AidRow& row : rows) {
        BuildAid(box, manager, row, y);
        y -= kAidStep;
    }
    // After four rows at 150, 84, 18 and -48, `y` is -114 and the switches land at -124. A fifth
    // row would push them to -190, onto the buttons below, whose top edge is at -197.
    BuildSwitches(box, manager, y - 10.0f);
    engine::Button* resume = PanelButton(box, "ResumeButton", "RESUME", {-140.0f, -225.0f}, {240.0f, 56.0f},
                                         Palette::police);
    OnClick(*resume, manager, &game::GameManager::Resume);
    OnClick(*PanelButton(box, "ExitButton", "EXIT", {140.0f, -225.0f}, {240.0f, 56.0f}, Palette::alert), manager,
            &game::GameManager::Exit);
    manager.firstSelected = resume;

    // A child of the canvas and not of the panel, so it doesn't depend on the panel being shown.
    // The anchor is also the pivot: the button's top-left corner lies 16 right of and 408 below
    // the canvas's corner.
    engine::Button* pause =
        GameSceneUi::Button(canvas, "PauseButton", GameSceneUi::Term("PAUSE"), kTopLeft, {16.0f, -408.0f}, {104.0f, 44.0f});
    pause->GetComponent<engine::Image>()->color = Palette::panel;
    if (engine::Transform* caption = pause->transform()->Find("Text")) {
        auto* text = caption->gameObject()->GetComponent<engine::Text>();
        text->color = Palette::text;
        text->fontSize = 17;
    }
    OnClick(*pause, manager, &game::GameManager::Pause);
}

}  // namespace content
