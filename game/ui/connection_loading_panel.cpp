/*
 * Drives a progress bar's fill amount and shows or hides its panel; without a bar the panel still
 * opens and closes, and progress reads as complete.
 */
#include "game/ui/connection_loading_panel.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/ui/image.hpp"

namespace game {

float ConnectionLoadingPanel::progressBarValue(std::optional<float> value) {
    engine::Image* bar = progressBarImage.Get();
    if (bar == nullptr) {
        return 1.0f;
    }
    // Without a value this is a plain read; a value of 1.3 is stored and returned as 1.
    if (value) {
        bar->fillAmount = engine::Mathf::Clamp01(*value);
    }
    return bar->fillAmount;
}

void ConnectionLoadingPanel::OnEnable() { transform()->SetAsLastSibling(); }

void ConnectionLoadingPanel::Show(float value) {
    if (engine::Image* bar = progressBarImage.Get()) {
        bar->fillAmount = value;
    }
    gameObject()->SetActive(true);
}

void ConnectionLoadingPanel::Hide() { gameObject()->SetActive(false); }

}  // namespace game
