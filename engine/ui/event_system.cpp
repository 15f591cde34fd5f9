/*
 * Turns mouse, touch and simulated input into pointer events on UI objects. Each pointer has an
 * entry in pointers_ that carries its hover, press and drag state from one frame to the next.
 * ProcessPointer runs the steps for all three sources: it raycasts, updates the hover, then
 * handles press, drag and release in that order. Raycasts reuse the canvas walk, so what is drawn
 * on top is also hit first. Events go out through FindHandler, which picks an object at or above
 * the hit, and ExecuteOn, which calls the handlers on it.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas_walker.hpp"
#include "engine/ui/event_handlers.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

namespace {

Ref<EventSystem> g_current;

// Collects the graphics under a point by walking the canvases as for drawing, which makes the last
// hit the topmost one.
class Raycaster final : public CanvasWalker {
public:
    explicit Raycaster(Vector2 point) : point_(point) {}
    std::vector<GameObject*> hits;  // bottom first

protected:
    void VisitGraphic(const Node& node) override {
        if (!node.graphic->raycastTarget || !node.blocksRaycasts) {
            return;
        }
        // A graphic cannot be hit where a mask cuts it away, even if its own rectangle contains
        // the point.
        if (node.clipped && !node.clip.Contains(point_)) {
            return;
        }
        if (node.placement.Contains(point_)) {
            hits.push_back(node.graphic->gameObject());
        }
    }

private:
    Vector2 point_;
};

// True while nothing suggests a mouse: position at the origin, no scroll, and no button held,
// pressed or released.
bool MouseAtRest() {
    if (Input::mousePosition() != Vector2::zero || Input::mouseScrollDelta() != Vector2::zero) {
        return false;
    }
    for (int button = 0; button < Input::kMouseButtonCount; ++button) {
        if (Input::GetMouseButton(button) || Input::GetMouseButtonDown(button) || Input::GetMouseButtonUp(button)) {
            return false;
        }
    }
    return true;
}

// Components that are not Behaviours have no enabled state to ask about and count as usable. The
// IsBehaviour test is what makes the cast valid.
bool Usable(Component* c) {
    return !c->IsBehaviour() || static_cast<Behaviour*>(c)->isActiveAndEnabled();
}

// Calls `call` on every usable component of `object` implementing I; true when one did.
template <class I, class F>
bool ExecuteOn(GameObject* object, F&& call) {
    // Null is accepted, so callers can pass a FindHandler result or an emptied Ref straight in.
    if (object == nullptr || !object->activeInHierarchy()) {
        return false;
    }
    bool handled = false;
    // Goes by index and reads the count anew on each pass, since a handler may add components to
    // the object while it runs.
    for (std::size_t i = 0; i < object->componentCount(); ++i) {
        Component* c = object->GetComponentAt(i);
        if (I* handler = dynamic_cast<I*>(c); handler != nullptr && Usable(c)) {
            call(*handler);
            handled = true;
        }
    }
    return handled;
}

// The nearest object from `start` upwards with a usable I.
template <class I>
GameObject* FindHandler(GameObject* start) {
    // Starts with the object itself, so a handler on the hit object wins over one on its parents.
    for (Transform* t = start != nullptr ? start->transform() : nullptr; t != nullptr; t = t->parent()) {
        GameObject* object = t->gameObject();
        for (std::size_t i = 0; i < object->componentCount(); ++i) {
            Component* c = object->GetComponentAt(i);
            if (dynamic_cast<I*>(c) != nullptr && Usable(c)) {
                return object;
            }
        }
    }
    return nullptr;
}

// The object first, then its parents up to the root; empty for null, which lets ProcessMove treat
// "over nothing" like any other target.
std::vector<GameObject*> Chain(GameObject* object) {
    std::vector<GameObject*> chain;
    for (Transform* t = object != nullptr ? object->transform() : nullptr; t != nullptr; t = t->parent()) {
        chain.push_back(t->gameObject());
    }
    return chain;
}

bool Contains(const std::vector<GameObject*>& list, GameObject* object) {
    return std::find(list.begin(), list.end(), object) != list.end();
}

}  // namespace

EventSystem* EventSystem::current() { return g_current.Get(); }

void EventSystem::OnEnable() {
    // The first active system stays current; one enabled later takes over only when there is none
    // or the current one is inactive.
    if (!g_current || !g_current->isActiveAndEnabled()) {
        g_current = this;
    }
}

void EventSystem::OnDisable() {
    if (g_current == this) {
        g_current.Reset();
        // Hands the role to another active system, if there is one, so that current() does not
        // stay empty.
        for (EventSystem* other : GameObject::FindObjectsOfType<EventSystem>()) {
            if (other != this && other->isActiveAndEnabled()) {
                g_current = other;
                break;
            }
        }
    }
    // Forgets hovers and presses: a button held across the disabling has no pressed entry
    // afterwards, so its release is ignored.
    pointers_.clear();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // Answers from the raycast of the pointer's last processing, without a new one; an unknown id
    // gives false.
    const auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pointerCurrentRaycast.Get() != nullptr;
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 screenPoint) {
    Raycaster raycaster(screenPoint);
    raycaster.WalkAll();
    // The walk runs bottom first, while callers get the topmost object at the front.
    std::reverse(raycaster.hits.begin(), raycaster.hits.end());
    return raycaster.hits;
}

GameObject* EventSystem::Raycast(Vector2 screenPoint) {
    Raycaster raycaster(screenPoint);
    raycaster.WalkAll();
    return raycaster.hits.empty() ? nullptr : raycaster.hits.back();
}

void EventSystem::Update() {
    // Touches take precedence: while there is one, the mouse is not processed and its entry stays
    // as it was.
    if (Input::touchCount() > 0) {
        ProcessTouches();
    } else {
        ProcessMouse();
    }
    if (sendNavigationEvents) {
        ProcessNavigation();
    }
}

void EventSystem::ProcessMouse() {
    // Until the mouse first reports (off the origin, a button, a scroll) it could only hover
    // whatever lies at the origin, which changes nothing but a Selectable's tint. Runs without a
    // mouse (headless) thereby skip a walk of every canvas each frame.
    if (!pointers_.contains(kMousePointerId) && MouseAtRest()) {
        return;
    }
    // Creates the entry on first use. From then on the check above no longer applies, so a mouse
    // that returns to the origin is still tracked.
    PointerEventData& data = pointers_[kMousePointerId];
    data.pointerId = kMousePointerId;
    ProcessPointer(data, Input::mousePosition(), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0));
    const Vector2 scroll = Input::mouseScrollDelta();
    if (scroll.x != 0.0f || scroll.y != 0.0f) {
        // Uses the hit that ProcessPointer has just stored, which saves a second walk.
        ProcessScroll(data, data.pointerCurrentRaycast.Get(), scroll);
    }
}

void EventSystem::ProcessTouches() {
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        PointerEventData& data = pointers_[touch.fingerId];
        data.pointerId = touch.fingerId;
        const bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        ProcessPointer(data, touch.position, touch.phase == TouchPhase::Began, ended);
        if (ended) {
            // A lifted finger hovers over nothing, so the objects under it get their exit events.
            // The entry is dropped only afterwards, and a later touch with the same id starts
            // fresh.
            ProcessMove(data, nullptr);
            pointers_.erase(touch.fingerId);
        }
    }
}

void EventSystem::ProcessPointer(PointerEventData& data, Vector2 position, bool pressedNow, bool releasedNow) {
    // The delta needs the previous position, so it is taken before that is overwritten.
    data.delta = position - data.position;
    data.position = position;
    GameObject* hit = Raycast(position);
    data.pointerCurrentRaycast = hit;
    // Hover comes before the press, so an object gets its enter event before its down event, even
    // for a finger that appears and presses in the same frame.
    ProcessMove(data, hit);
    if (pressedNow) {
        ProcessPress(data, hit);
    }
    if (data.pressed) {
        ProcessDrag(data);
    }
    // Press and release are separate checks, so both can happen in one frame and still make a
    // click. A release without a recorded press does nothing.
    if (releasedNow && data.pressed) {
        ProcessRelease(data, hit);
    }
}

void EventSystem::ProcessMove(PointerEventData& data, GameObject* hit) {
    GameObject* old = data.pointerEnter.Get();
    if (old == hit) {
        return;
    }
    // Only the difference between the two chains is told. Moving from one button to another in the
    // same panel sends an exit to the first and an enter to the second, while the panel, being in
    // both chains, hears nothing.
    const std::vector<GameObject*> oldChain = Chain(old);
    const std::vector<GameObject*> newChain = Chain(hit);
    // Updated before the events go out, so handlers that read pointerEnter already see the new
    // object.
    data.pointerEnter = hit;
    for (GameObject* object : oldChain) {
        if (!Contains(newChain, object)) {
            ExecuteOn<IPointerExitHandler>(object, [&data](IPointerExitHandler& h) { h.OnPointerExit(data); });
        }
    }
    for (GameObject* object : newChain) {
        if (!Contains(oldChain, object)) {
            ExecuteOn<IPointerEnterHandler>(object, [&data](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
        }
    }
}

void EventSystem::ProcessPress(PointerEventData& data, GameObject* hit) {
    data.pressed = true;
    data.pressPosition = data.position;
    // ProcessDrag runs right after this in the same frame; zeroing the delta keeps the jump to the
    // press position from counting as drag movement.
    data.delta = Vector2::zero;
    data.eligibleForClick = true;
    data.dragging = false;
    data.useDragThreshold = true;
    // The nearest down handler takes the press. Without one the nearest click handler does, so an
    // object that handles clicks alone can still be clicked.
    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    if (press != nullptr) {
        ExecuteOn<IPointerDownHandler>(press, [&data](IPointerDownHandler& h) { h.OnPointerDown(data); });
    } else {
        press = FindHandler<IPointerClickHandler>(hit);
    }
    data.pointerPress = press;
    // Searched separately from the press, so a button inside a scroll view can be pressed while
    // the view is the drag target.
    GameObject* drag = FindHandler<IDragHandler>(hit);
    data.pointerDrag = drag;
    // Sent after useDragThreshold was set to true, because a handler may clear it here; the other
    // order would undo its choice.
    ExecuteOn<IInitializePotentialDragHandler>(
        drag, [&data](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    if (drag == nullptr) {
        return;
    }
    if (!data.dragging) {
        const Vector2 moved = data.position - data.pressPosition;
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 100,
        // which is not below 100, so the drag starts.
        if (data.useDragThreshold && moved.SqrMagnitude() < dragThreshold * dragThreshold) {
            return;
        }
        data.dragging = true;
        ExecuteOn<IBeginDragHandler>(drag, [&data](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        GameObject* press = data.pointerPress.Get();
        // When the pressed object is the drag target itself, the press and its click stay alive
        // during the drag.
        if (press != nullptr && press != drag) {
            // Dragging something else (a scroll view) cancels the pending click.
            ExecuteOn<IPointerUpHandler>(press, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.eligibleForClick = false;
            data.pointerPress.Reset();
        }
    }
    // A held but motionless pointer sends no drag events. The begin event and the first drag event
    // can come in the same call.
    if (data.delta.x != 0.0f || data.delta.y != 0.0f) {
        ExecuteOn<IDragHandler>(drag, [&data](IDragHandler& h) { h.OnDrag(data); });
    }
}

void EventSystem::ProcessRelease(PointerEventData& data, GameObject* hit) {
    GameObject* press = data.pointerPress.Get();
    ExecuteOn<IPointerUpHandler>(press, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Compares handlers, not hit objects: a press on a button's background and a release on its
    // label both resolve to the button and count as a click.
    if (press != nullptr && data.eligibleForClick && FindHandler<IPointerClickHandler>(hit) == press) {
        ExecuteOn<IPointerClickHandler>(press, [&data](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging) {
        ExecuteOn<IEndDragHandler>(data.pointerDrag.Get(), [&data](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    // Cleared last, since the handlers above still read this state. The hover is kept, as the
    // pointer may still be over the object.
    data.pressed = false;
    data.dragging = false;
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.pointerDrag.Reset();
}

void EventSystem::ProcessScroll(PointerEventData& data, GameObject* hit, Vector2 scroll) {
    data.scrollDelta = scroll;
    ExecuteOn<IScrollHandler>(FindHandler<IScrollHandler>(hit), [&data](IScrollHandler& h) { h.OnScroll(data); });
    // The entry lives on between frames, so a left-over scroll would show up in later events.
    data.scrollDelta = Vector2::zero;
}

bool EventSystem::SimulateClick(Vector2 screenPoint) {
    // Taken before the press, because its handlers may close or move what was there. The result
    // tells whether a graphic was hit, not whether something handled the click.
    const bool hit = Raycast(screenPoint) != nullptr;
    SimulatePointerDown(screenPoint);
    SimulatePointerUp(screenPoint);
    return hit;
}

void EventSystem::SimulatePointerDown(Vector2 screenPoint) {
    PointerEventData& data = pointers_[kSimulatedPointerId];
    data.pointerId = kSimulatedPointerId;
    // Set in advance so that ProcessPointer finds a delta of zero instead of a jump from the last
    // simulated position.
    data.position = screenPoint;
    ProcessPointer(data, screenPoint, true, false);
}

void EventSystem::SimulatePointerMove(Vector2 screenPoint) {
    PointerEventData& data = pointers_[kSimulatedPointerId];
    data.pointerId = kSimulatedPointerId;
    ProcessPointer(data, screenPoint, false, false);
}

void EventSystem::SimulatePointerUp(Vector2 screenPoint) {
    PointerEventData& data = pointers_[kSimulatedPointerId];
    data.pointerId = kSimulatedPointerId;
    ProcessPointer(data, screenPoint, false, true);
    // Like a lifted finger, the simulated pointer stops hovering after its release.
    ProcessMove(data, nullptr);
}

void EventSystem::SimulateDrag(Vector2 from, Vector2 to, int steps) {
    // At least one step, which also keeps the division below from dividing by zero.
    steps = std::clamp(steps, 1, 1000);
    SimulatePointerDown(from);
    for (int i = 1; i <= steps; ++i) {
        // Four steps from x = 0 to x = 100 visit 25, 50, 75 and 100, so the last move already
        // reaches the point of release.
        SimulatePointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    }
    SimulatePointerUp(to);
}

}  // namespace engine
