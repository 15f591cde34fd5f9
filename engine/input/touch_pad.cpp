/*
 * Turns the movement of one pointer into a per-frame drag. Update works on a single static
 * PadState: with no pointer recorded it looks for one that went down this frame and may start a
 * drag, and with one recorded it follows that id until it lifts. The frame that starts a drag only
 * records a position, so movement shows from the next frame at the earliest. Starting depends on
 * the button rects and visibility held by TouchControls.
 */
#include "engine/input/touch_pad.hpp"

#include <optional>
#include <string>
#include <utility>

#include "engine/core/screen.hpp"
#include "engine/input/input.hpp"
#include "engine/input/touch.hpp"
#include "engine/input/touch_controls.hpp"

namespace engine {
namespace {

// The mouse's pointer id; touch ids are the device's finger ids.
constexpr int kMouse = -1;

struct PadState {
    Rect area;
    std::function<bool(Vector2)> blocked;
    // Finger id or kMouse while a drag runs, empty otherwise; `last` has meaning only while this
    // is set.
    std::optional<int> pointer;
    Vector2 last;
    Vector2 delta;
};

PadState& State() {
    static PadState state;
    return state;
}

// Where pointer `id` is now, or nothing once it has lifted.
std::optional<Vector2> PointerPosition(int id) {
    if (id == kMouse) {
        return Input::GetMouseButton(0) ? std::optional<Vector2>(Input::mousePosition()) : std::nullopt;
    }
    for (const Touch& t : Input::touches()) {
        if (t.fingerId == id) {
            return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled ? std::nullopt
                                                                                   : std::optional<Vector2>(t.position);
        }
    }
    // A finger missing from this frame's touches counts as lifted, so a drag cannot outlive its
    // touch.
    return std::nullopt;
}

bool CanStartAt(const PadState& s, Vector2 p) {
    // An area without positive width and height skips this test, which is how an empty rect means
    // the whole screen.
    if (s.area.width > 0.0f && s.area.height > 0.0f && !s.area.Contains(p)) {
        return false;
    }
    for (const std::string& name : TouchControls::ButtonNames()) {
        if (TouchControls::IsVisible(name) && TouchControls::ButtonRect(name).Contains(p)) {
            return false;
        }
    }
    return !s.blocked || !s.blocked(p);
}

void StartDrag(PadState& s) {
    for (const Touch& t : Input::touches()) {
        if (t.phase == TouchPhase::Began && CanStartAt(s, t.position)) {
            s.pointer = t.fingerId;
            s.last = t.position;
            return;
        }
    }
    // The mouse is considered only with no touches at all: a finger refused above still keeps it
    // from starting a drag.
    if (Input::touchCount() == 0 && Input::GetMouseButtonDown(0) && CanStartAt(s, Input::mousePosition())) {
        s.pointer = kMouse;
        s.last = Input::mousePosition();
    }
}

}  // namespace

void TouchPad::SetArea(const Rect& area) { State().area = area; }

void TouchPad::SetBlocked(std::function<bool(Vector2)> blocked) { State().blocked = std::move(blocked); }

bool TouchPad::IsDragging() { return State().pointer.has_value(); }

Vector2 TouchPad::Delta() { return State().delta; }

void TouchPad::Update() {
    PadState& s = State();
    // Cleared before anything else, so the frames in which a drag starts or ends report no
    // movement.
    s.delta = Vector2::zero;
    if (s.pointer) {
        const std::optional<Vector2> at = PointerPosition(*s.pointer);
        if (!at) {
            s.pointer.reset();
            return;
        }
        // On a 1440-pixel-high screen the factor is 0.5, so a 20-pixel move reads as 10. A height
        // of zero falls back to 1 instead of dividing by it.
        const float toReference = Screen::height > 0 ? kReferenceHeight / static_cast<float>(Screen::height) : 1.0f;
        s.delta = (*at - s.last) * toReference;
        s.last = *at;
        return;
    }
    StartDrag(s);
}

void TouchPad::Reset() { State() = PadState{}; }

}  // namespace engine
