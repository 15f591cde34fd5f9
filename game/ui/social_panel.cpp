/*
 * Awake picks which of the two buttons is active from the stored rating flag; a rate-us click sets
 * the flag, which the buttons follow at the next Awake.
 */
#include "game/ui/social_panel.hpp"

#include "engine/core/game_object.hpp"
#include "game/persistence/player_prefs_object.hpp"

namespace game {

void SocialPanel::Awake() {
    const bool rated = PlayerPrefsObject::rateUsDone();
    if (engine::GameObject* button = rateUs.Get()) {
        button->SetActive(!rated);
    }
    if (engine::GameObject* button = contactUs.Get()) {
        button->SetActive(rated);
    }
}

void SocialPanel::RateUs_OnBeforeClick() { PlayerPrefsObject::rateUsDone(true); }

}  // namespace game
