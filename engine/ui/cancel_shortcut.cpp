/*
 * Turns a cancel into a press, or nothing when the reference yields null.
 */
#include "engine/ui/cancel_shortcut.hpp"

#include "engine/ui/button.hpp"

namespace engine {

void CancelShortcut::OnCancel() {
    if (Button* target = button.Get()) {
        target->Press();
    }
}

}  // namespace engine
