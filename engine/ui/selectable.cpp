/*
 * Reduces the hover, press and focus flags to one shown state and tints the target graphic to
 * match. Pointer handlers and SetSelected change a flag and call RefreshState, which starts a fade
 * only when ComputeState gives a new result. LateUpdate repeats that check to catch changes that
 * raise no event.
 */
#include "engine/ui/selectable.hpp"

#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(*gameObject()); }

// The order of the tests is the priority: disabled hides everything, and a press outranks hover,
// which outranks focus.
Selectable::SelectionState Selectable::ComputeState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (pressed_) {
        return SelectionState::Pressed;
    }
    if (hovered_) {
        return SelectionState::Highlighted;
    }
    return selected_ ? SelectionState::Selected : SelectionState::Normal;
}

void Selectable::SetSelected(bool selected) {
    selected_ = selected;
    RefreshState(false);
}

bool Selectable::OnMove(MoveDirection) { return false; }

void Selectable::RefreshState(bool instant) {
    const SelectionState state = ComputeState();
    // While applied_ is false the tint is set even if the state equals shown_, which starts as
    // Normal.
    if (state == shown_ && applied_) {
        return;
    }
    // Recorded before the early exit, so currentSelectionState stays correct without a tint.
    shown_ = state;
    applied_ = true;
    Graphic* target = targetGraphic.Get();
    if (transition != Transition::ColorTint || target == nullptr) {
        return;
    }
    Color tint = colors.normalColor;
    switch (state) {
        case SelectionState::Normal: tint = colors.normalColor; break;
        case SelectionState::Highlighted: tint = colors.highlightedColor; break;
        case SelectionState::Pressed: tint = colors.pressedColor; break;
        case SelectionState::Selected: tint = colors.selectedColor; break;
        case SelectionState::Disabled: tint = colors.disabledColor; break;
    }
    target->CrossFadeColor(tint * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    RefreshState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    RefreshState(false);
}

void Selectable::OnPointerDown(PointerEventData&) {
    pressed_ = true;
    RefreshState(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    RefreshState(false);
}

void Selectable::Awake() {
    if (!targetGraphic) {
        targetGraphic = GetComponent<Graphic>();
    }
}

void Selectable::OnEnable() {
    // Forces the tint to be applied again, without a fade.
    applied_ = false;
    RefreshState(true);
}

void Selectable::OnDisable() {
    // Prevents a stale hover or press from showing on re-enabling; selected_ is kept.
    hovered_ = false;
    pressed_ = false;
}

void Selectable::LateUpdate() { RefreshState(false); }

}  // namespace engine
