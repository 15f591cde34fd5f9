#pragma once

#include <map>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/math/vector2.hpp"
#include "engine/ui/pointer_event_data.hpp"

namespace engine {

class GameObject;

/// Routes the mouse and touches from engine::Input to the UI, once per frame in Update.
///
/// Each pointer hits the topmost raycast-target graphic under it: canvases by sortingOrder,
/// then hierarchy order depth first with later siblings on top; graphics under a CanvasGroup
/// with blocksRaycasts false and parts clipped away by a RectMask2D are skipped. Each event
/// goes to the nearest object from the hit one upwards with a handler for it. A press starts
/// a potential drag; moving past `dragThreshold` starts the drag (and cancels the click when
/// the drag target is another object). Touches are processed when present, the mouse
/// otherwise. The first enabled EventSystem is `current()`.
class EventSystem final : public Behaviour {
public:
    /// Pointer id of the mouse.
    static constexpr int kMousePointerId = -1;
    /// Pointer id used by the Simulate helpers.
    static constexpr int kSimulatedPointerId = -100;

    /// Movement before a press becomes a drag, screen pixels.
    float dragThreshold = 10.0f;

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

    std::map<int, PointerEventData> pointers_;
};

}  // namespace engine
