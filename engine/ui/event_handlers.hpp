#pragma once

#include "engine/ui/pointer_event_data.hpp"

namespace engine {

// Pointer event interfaces. A component implements the ones it handles; the EventSystem sends
// each event to the first object from the hit one upwards that has a component handling it.

/// The pointer entered the object's rectangle.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    /// Called when the pointer starts hovering the object.
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};

/// The pointer left the object's rectangle.
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    /// Called when the pointer stops hovering the object.
    virtual void OnPointerExit(PointerEventData& data) = 0;
};

/// A press began over the object.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    /// Called on the press.
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

/// A press that began over the object ended (anywhere).
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    /// Called on the release.
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

/// Pressed and released over the same object.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    /// Called after OnPointerUp when the release is over the pressed object.
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

/// A drag target was found on press; may clear `useDragThreshold`.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    /// Called on the press, before any drag event.
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};

/// A drag started.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    /// Called once when the press moved past the drag threshold.
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

/// The pointer moved while dragging.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    /// Called for each movement while dragging.
    virtual void OnDrag(PointerEventData& data) = 0;
};

/// A drag ended.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    /// Called on the release that ends a drag.
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

/// The mouse wheel moved over the object.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    /// Called with data.scrollDelta set.
    virtual void OnScroll(PointerEventData& data) = 0;
};

/// Receives the "go back" of keys and gamepads (Escape, B) while it or a child holds the focus,
/// or while it encloses the event system's navigation root.
class ICancelHandler {
public:
    virtual ~ICancelHandler() = default;
    /// The user asked to go back.
    virtual void OnCancel() = 0;
};

}  // namespace engine
