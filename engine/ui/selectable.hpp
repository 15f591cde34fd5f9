#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/color_block.hpp"
#include "engine/ui/event_handlers.hpp"
#include "engine/ui/focus_navigation.hpp"

namespace engine {

class Graphic;

/// Base of interactive widgets: hover and press state and the colour tint of a target graphic.
///
/// A non-interactable selectable (its own switch or an enclosing CanvasGroup) still receives
/// pointer events, so it swallows clicks, but shows the disabled tint and does nothing.
/// The tint follows the state changes it sees, and LateUpdate catches switches made in code.
class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    /// Visual response to state changes.
    enum class Transition { None, ColorTint };
    /// The state shown.
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    /// The widget's own switch.
    bool interactable = true;
    /// Visual response (default ColorTint).
    Transition transition = Transition::ColorTint;
    /// Tints per state.
    ColorBlock colors;
    /// Graphic tinted by the state; the object's own Graphic when left empty.
    Ref<Graphic> targetGraphic;
    /// Takes the keyboard and gamepad focus (EventSystem navigation).
    bool navigable = true;

    /// True when this widget and every enclosing CanvasGroup allow interaction.
    [[nodiscard]] bool IsInteractable() const;
    /// The state shown now.
    [[nodiscard]] SelectionState currentSelectionState() const noexcept { return shown_; }
    /// True while the pointer hovers it.
    [[nodiscard]] bool IsHovered() const noexcept { return hovered_; }
    /// True while a press that began on it is held.
    [[nodiscard]] bool IsPressed() const noexcept { return pressed_; }
    /// True while it holds the keyboard and gamepad focus.
    [[nodiscard]] bool IsSelected() const noexcept { return selected_; }
    /// Marks the focus on or off (the event system calls it; shown with the Selected tint).
    void SetSelected(bool selected);
    /// Enter or gamepad A while focused: the widget's click (nothing by default).
    virtual void OnSubmit() {}
    /// A focus move while focused; true when the widget used it itself (a slider's value), so
    /// the focus stays. Default: not used.
    virtual bool OnMove(MoveDirection direction);

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    Selectable() = default;
    /// Applies the tint of the current state (instantly when `instant`).
    void RefreshState(bool instant);

private:
    [[nodiscard]] SelectionState ComputeState() const;

    SelectionState shown_ = SelectionState::Normal;
    bool hovered_ = false;
    bool pressed_ = false;
    bool selected_ = false;
    bool applied_ = false;
};

}  // namespace engine
