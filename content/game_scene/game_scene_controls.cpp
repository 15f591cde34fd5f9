/*
 * Builds the steering mode's dropdown on the canvas and puts the drag orbit on the chase camera's
 * object. A choice flows from the dropdown's change event through a guarded reference into the
 * session, while SteeringModeUI sits on the same object to show the mode. Camera drags are kept
 * apart from UI presses by one block test installed on the touch pad, which is set statically and
 * not on an object of this scene.
 */
#include "content/game_scene/game_scene_controls.hpp"

#include <string>
#include <vector>

#include "content/game_scene/camera_drag_orbit.hpp"
#include "content/game_scene/game_scene_ui.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/touch_pad.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/vehicle/vehicle_camera_controller.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/ui/steering_mode_ui.hpp"

namespace content {
namespace {

using Palette = GameSceneUi::Palette;

engine::RectTransform* BuildSteeringMode(engine::Transform* canvas, game::Gameplay& gameplay) {
    // Options in the order of the steering modes: 0 buttons, 1 tilt.
    const std::vector<std::string> options{GameSceneUi::Term("STEERING_BUTTONS"),
                                           GameSceneUi::Term("STEERING_ACCELEROMETER")};
    engine::Dropdown* dropdown = engine::UiFactory::CreateDropdown(canvas, "SteeringModeDropdown", options);
    engine::RectTransform* rect = dropdown->GetComponent<engine::RectTransform>();
    rect->Anchor({1.0f, 0.5f}, {1.0f, 0.5f});
    rect->anchoredPosition = {-16.0f, 174.0f};
    rect->sizeDelta = {140.0f, 44.0f};
    dropdown->GetComponent<engine::Image>()->color = Palette::panel;
    // A small title over the chosen mode, both inside the head.
    if (engine::Text* caption = dropdown->captionText.Get()) {
        caption->color = Palette::text;
        caption->fontSize = 17;
        caption->alignment = engine::TextAnchor::LowerLeft;
        // With the text at the lower left, insets of 10 and 5 leave the upper part of the head to
        // the title added below.
        caption->GetComponent<engine::RectTransform>()->SetOffsetMin({10.0f, 5.0f});
    }
    GameSceneUi::Label(dropdown->transform(), "Title", GameSceneUi::Term("STEERING_MODE"), 12, Palette::label,
                       engine::TextAnchor::UpperLeft, {0.0f, 1.0f}, {10.0f, -4.0f}, {120.0f, 16.0f});
    dropdown->gameObject()->AddComponent<game::SteeringModeUI>();
    const engine::Ref<game::Gameplay> session(&gameplay);
    // The event's option index is passed on unchanged as the mode, so picking the second option
    // calls SetSteeringMode(1). The lambda holds a Ref instead of the plain reference, and a
    // choice made once the session is gone does nothing.
    dropdown->onValueChanged.Subscribe([session](int mode) {
        if (game::Gameplay* live = session.Get()) {
            live->SetSteeringMode(mode);
        }
    });
    return rect;
}

}  // namespace

engine::RectTransform* GameSceneControls::Build(engine::Transform* canvas, game::Gameplay& gameplay,
                                                engine::VehicleCameraController& chase) {
    engine::RectTransform* steeringMode = BuildSteeringMode(canvas, gameplay);
    chase.gameObject()->AddComponent<CameraDragOrbit>()->follow = &chase;
    // A press on a UI control is the control's, not the start of a look round.
    engine::TouchPad::SetBlocked([](engine::Vector2 p) { return engine::EventSystem::Raycast(p) != nullptr; });
    return steeringMode;
}

}  // namespace content
