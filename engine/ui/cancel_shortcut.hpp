#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/event_handlers.hpp"

namespace engine {

class Button;

/// Makes Escape and the gamepad's B press a panel's close button: placed on the panel's root
/// (usually beside its FocusScope), it receives the event system's cancel while the focus is
/// inside the panel or the panel is the navigation root, and presses `button` as if clicked
/// (nothing while the button is hidden or not interactable).
class CancelShortcut : public Behaviour, public ICancelHandler {
public:
    /// The button the cancel presses.
    Ref<Button> button;

    void OnCancel() override;
};

}  // namespace engine
