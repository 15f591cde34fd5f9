#pragma once

#include "engine/core/event.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

/// A push button: `onClick` fires when a press is released over the same button.
class Button final : public Selectable, public IPointerClickHandler {
public:
    /// Raised on each click while interactable.
    Event<> onClick;

    /// Clicks the button from code (ignored when not interactable or inactive).
    void Press();

    void OnPointerClick(PointerEventData& data) override;
    /// Enter or gamepad A: the same as a click.
    void OnSubmit() override;
};

}  // namespace engine
