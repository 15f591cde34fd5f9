#pragma once

#include <map>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"
#include "engine/ui/focus_navigation.hpp"
#include "engine/ui/pointer_event_data.hpp"

namespace engine {

class GameObject;
class Selectable;

/// Routes the mouse and touches from engine::Input to the UI, once per frame in Update.
///
/// Each pointer hits the topmost raycast-target graphic under it: canvases by sortingOrder,
/// then hierarchy order depth first with later siblings on top; graphics under a CanvasGroup
/// with blocksRaycasts false and parts clipped away by a RectMask2D are skipped. Each event
/// goes to the nearest object from the hit one upwards with a handler for it. A press starts
/// a potential drag; moving past `dragThreshold` starts the drag (and cancels the click when
/// the drag target is another object). Touches are processed when present, the mouse
/// otherwise. The first enabled EventSystem is `current()`.
///
/// Keyboard and gamepad (while `sendNavigationEvents`): the arrows, the d-pad and pushes of the
/// left stick move the focus
/// to the nearest focusable control that way on screen (FocusNavigation; a focused slider or
/// drop-down takes the moves along its axis itself), the first such press focusing the topmost
/// control when none holds the focus; Enter, keypad Enter or A submit the focused control; Escape
/// or B raise OnCancel on the nearest ICancelHandler from the focused control (else from
/// `navigationRoot`) upwards. Focusable: active, enabled, interactable, `navigable`, with a
/// non-empty screen rect, under `navigationRoot` when one is set.
class EventSystem final : public Behaviour {
public:
    /// Pointer id of the mouse.
    static constexpr int kMousePointerId = -1;
    /// Pointer id used by the Simulate helpers.
    static constexpr int kSimulatedPointerId = -100;

    /// Movement before a press becomes a drag, screen pixels.
    float dragThreshold = 10.0f;
    /// Keys and the gamepad move the focus and activate controls (off while they drive a car).
    bool sendNavigationEvents = true;
    /// A move past the last control in a direction wraps round to the far side (else it stops).
    bool wrapNavigation = false;
    /// Left and right (keys, d-pad, stick sideways) move the focus; off on a screen that uses
    /// them itself (a carousel), where only up and down move it.
    bool horizontalNavigation = true;
    /// When set, only controls under it take the focus (a modal panel).
    Ref<GameObject> navigationRoot;

    /// The object whose control holds the focus, or nullptr.
    [[nodiscard]] GameObject* currentSelectedGameObject() const;
    /// Gives the focus to the Selectable on `object` (nullptr or none there: no focus).
    void SetSelectedGameObject(GameObject* object);
    /// Every control that can take the focus now, in hierarchy order.
    [[nodiscard]] std::vector<Selectable*> FocusCandidates() const;
    /// Opens a modal focus scope: the focus moves only among the controls under `root` (it
    /// becomes `navigationRoot`), navigation is on, and `first` (may be null) takes the focus.
    /// Scopes stack: a panel opened over another gets the focus until it closes.
    void PushFocusScope(GameObject* root, GameObject* first);
    /// Closes the scope of `root` (unknown roots are ignored): the scope below it, if any, gets
    /// the focus back on the control it had; with none left, navigation and the root return to
    /// what they were before the first scope opened. A scope closed under another hands the one
    /// above the focus it would have given back.
    void PopFocusScope(GameObject* root);

    /// The first enabled event system, or nullptr.
    static EventSystem* current();

    /// True when the pointer (mouse by default) is over a raycast target now.
    [[nodiscard]] bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;
    /// Topmost raycast-target object under `screenPoint` (pixels), or nullptr.
    [[nodiscard]] static GameObject* Raycast(Vector2 screenPoint);
    /// Every raycast-target object under `screenPoint`, topmost first.
    [[nodiscard]] static std::vector<GameObject*> RaycastAll(Vector2 screenPoint);

    /// Presses and releases a pointer at `screenPoint` now; true when it hit a raycast target.
    bool SimulateClick(Vector2 screenPoint);
    /// Presses the simulated pointer at `screenPoint`.
    void SimulatePointerDown(Vector2 screenPoint);
    /// Moves the simulated pointer (held or not) to `screenPoint`.
    void SimulatePointerMove(Vector2 screenPoint);
    /// Releases the simulated pointer at `screenPoint`.
    void SimulatePointerUp(Vector2 screenPoint);
    /// Press at `from`, move to `to` in `steps` equal moves (1..1000), release at `to`.
    void SimulateDrag(Vector2 from, Vector2 to, int steps = 4);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ProcessMouse();
    void ProcessTouches();
    void ProcessPointer(PointerEventData& data, Vector2 position, bool pressedNow, bool releasedNow);
    void ProcessMove(PointerEventData& data, GameObject* hit);
    void ProcessPress(PointerEventData& data, GameObject* hit);
    void ProcessDrag(PointerEventData& data);
    void ProcessRelease(PointerEventData& data, GameObject* hit);
    void ProcessScroll(PointerEventData& data, GameObject* hit, Vector2 scroll);
    void ProcessNavigation();
    void Move(MoveDirection direction);
    void Cancel();
    [[nodiscard]] bool Focusable(const Selectable& selectable) const;

    Ref<Selectable> selected_;
    bool stickPushed_ = false;
    struct Scope {
        Ref<GameObject> root;
        /// The focus inside the scope below, taken back when this one closes.
        Ref<Selectable> below;
    };
    std::vector<Scope> scopes_;
    bool navigationBeforeScopes_ = true;
    Ref<GameObject> rootBeforeScopes_;

    std::map<int, PointerEventData> pointers_;
};

}  // namespace engine
