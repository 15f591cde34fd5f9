/*
 * Makes the neighbouring image full on enable; without an image nothing happens.
 */
#include "game/ui/fill_amount.hpp"

#include "engine/ui/image.hpp"

namespace game {

void FillAmount::OnEnable() {
    if (auto* image = GetComponent<engine::Image>()) {
        image->fillAmount = 1.0f;
    }
}

}  // namespace game
