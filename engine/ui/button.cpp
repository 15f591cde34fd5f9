/*
 * Pointer clicks and submits share Press, which checks the button's state before raising onClick.
 */
#include "engine/ui/button.hpp"

namespace engine {

void Button::Press() {
    if (isActiveAndEnabled() && IsInteractable()) {
        onClick.Invoke();
    }
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::OnSubmit() { Press(); }

}  // namespace engine
