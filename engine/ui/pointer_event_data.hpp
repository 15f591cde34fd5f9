#pragma once

#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

class GameObject;

/// One pointer (the mouse or a finger) as the EventSystem hands it to handlers.
struct PointerEventData {
    /// -1 for the mouse, the finger id for touches, EventSystem::kSimulatedPointerId for tests.
    int pointerId = -1;
    /// Current position, screen pixels.
    Vector2 position;
    /// Movement since the last event of this pointer, screen pixels.
    Vector2 delta;
    /// Where the press began, screen pixels.
    Vector2 pressPosition;
    /// Wheel movement for scroll events (lines, y up).
    Vector2 scrollDelta;
    /// Object under the pointer (the topmost raycast target).
    Ref<GameObject> pointerCurrentRaycast;
    /// Object that received the enter event.
    Ref<GameObject> pointerEnter;
    /// Object that received the press (and may receive the click).
    Ref<GameObject> pointerPress;
    /// Object receiving drag events.
    Ref<GameObject> pointerDrag;
    /// True once the press moved past the drag threshold (or the drag needs none).
    bool dragging = false;
    /// True while releasing over pointerPress would click it.
    bool eligibleForClick = false;
    /// False lets a drag start without moving past the threshold (sliders).
    bool useDragThreshold = true;
    /// True while the pointer is held.
    bool pressed = false;
};

}  // namespace engine
