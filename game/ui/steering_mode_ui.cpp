/*
 * Copies the stored steering mode into the drop-down at each enable; an object without one is left
 * alone.
 */
#include "game/ui/steering_mode_ui.hpp"

#include "engine/ui/dropdown.hpp"
#include "game/persistence/player_prefs_object.hpp"

namespace game {

void SteeringModeUI::OnEnable() {
    if (auto* dropdown = GetComponent<engine::Dropdown>()) {
        dropdown->SetValue(PlayerPrefsObject::steeringMode());
    }
}

}  // namespace game
