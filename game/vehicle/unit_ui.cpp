/*
 * Caches the toggle once in Awake, so each later OnEnable only compares the stored number with the
 * enum's value.
 */
#include "game/vehicle/unit_ui.hpp"

#include "engine/ui/toggle.hpp"
#include "game/persistence/player_prefs_object.hpp"

namespace game {

void UnitUI::Awake() {
    toggle_ = GetComponent<engine::Toggle>();
}

void UnitUI::OnEnable() {
    if (engine::Toggle* toggle = toggle_.Get()) {
        toggle->SetIsOn(PlayerPrefsObject::unit() == static_cast<int>(unit));
    }
}

}  // namespace game
