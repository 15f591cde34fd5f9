/*
 * Keeps no value of its own: both accessors work on the image's fillAmount, clamped to 0..1, so
 * writing 1.4 stores 1.
 */
#include "game/gameplay/staminia_bar.hpp"

#include <algorithm>

namespace game {

float StaminiaBar::value() const {
    const engine::Image* image = fillImage.Get();
    return image == nullptr ? 1.0f : std::clamp(image->fillAmount, 0.0f, 1.0f);
}

void StaminiaBar::value(float newValue) {
    if (engine::Image* image = fillImage.Get()) {
        image->fillAmount = std::clamp(newValue, 0.0f, 1.0f);
    }
}

}  // namespace game
