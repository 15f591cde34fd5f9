/*
 * Merges on-screen pointers, keys and gamepad inputs into named buttons, and blends the same
 * sources into axes. Update refreshes the layout, then works out each button's held state and
 * edges from Input; the button queries return those stored results. It therefore has to run after
 * the frame's input is fed and before Input::EndFrame clears the edges it reads. Axes mix stored
 * button state with values read directly from Input or TouchPad. One shared state holds the
 * buttons, the draw settings and the names already warned about.
 */
#include "engine/input/touch_controls.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "engine/core/log.hpp"
#include "engine/core/screen.hpp"
#include "engine/input/input.hpp"
#include "engine/input/touch_pad.hpp"

namespace engine {
namespace {

// Analogue gamepad source that holds a button past a threshold.
enum class PadAnalog { None, StickLeft, StickRight, RightTrigger, LeftTrigger };

struct ControlButton {
    std::string name;
    std::vector<KeyCode> keys;
    // Empty for Brake and Throttle, which use an analogue trigger instead.
    std::optional<GamepadButton> padButton;
    PadAnalog analog = PadAnalog::None;
    Rect rect;
    // Set once a caller supplies its own rect; Layout then leaves that rect alone.
    bool pinned = false;
    bool visible = true;
    bool held = false;
    // Held by a pointer, key or gamepad button: the axes read analogue sources directly.
    bool heldDigital = false;
    bool down = false;
    bool up = false;
};

struct ControlsState {
    std::vector<ControlButton> buttons;
    // Unknown button and axis names already logged, so a query repeated every frame warns once.
    // The transparent comparator allows lookup by string_view without building a string.
    std::set<std::string, std::less<>> warned;
    // Screen size the rects were computed for; zero by zero makes the first real size trigger a
    // layout.
    int layoutWidth = 0;
    int layoutHeight = 0;
    TouchControls::DrawMode drawMode = TouchControls::DrawMode::Always;
    bool iconsDrawn = true;
    bool touchSeen = false;
};

// The order here is the order ButtonNames reports. Fields left out of each entry take their
// defaults: visible, not pinned, not held.
std::vector<ControlButton> DefaultButtons() {
    using K = KeyCode;
    using G = GamepadButton;
    std::vector<ControlButton> b;
    b.push_back({"Left", {K::LeftArrow, K::A}, G::DpadLeft, PadAnalog::StickLeft, {}});
    b.push_back({"Right", {K::RightArrow, K::D}, G::DpadRight, PadAnalog::StickRight, {}});
    b.push_back({"Brake", {K::DownArrow, K::S}, std::nullopt, PadAnalog::LeftTrigger, {}});
    b.push_back({"Throttle", {K::UpArrow, K::W}, std::nullopt, PadAnalog::RightTrigger, {}});
    b.push_back({"Handbrake", {K::Space}, G::A, PadAnalog::None, {}});
    b.push_back({"Reset", {K::R}, G::Y, PadAnalog::None, {}});
    b.push_back({"RearView", {K::B}, G::B, PadAnalog::None, {}});
    return b;
}

ControlsState& State() {
    static ControlsState state{DefaultButtons(), {}, 0, 0, TouchControls::DrawMode::Always, true, false};
    return state;
}

// Default rect of `name` for a w×h screen: big thumb buttons sized from the shorter side.
Rect DefaultRect(std::string_view name, float w, float h) {
    // On a 1920x1080 screen s is 216, m is 54 and small is 118.8. Left spans x 54 to 270 and Right
    // 324 to 540; Brake spans 1380 to 1596 and Throttle 1650 to 1866, so neighbours stay one
    // margin apart.
    const float s = std::min(w, h) * 0.2f;
    const float small = s * 0.55f;
    const float m = s * 0.25f;
    if (name == "Left") return {m, m, s, s};
    if (name == "Right") return {m * 2.0f + s, m, s, s};
    if (name == "Throttle") return {w - m - s, m, s, s * 1.4f};
    if (name == "Brake") return {w - (m + s) * 2.0f, m, s, s};
    if (name == "Handbrake") return {w - (m + s) * 2.0f, m * 2.0f + s, s, s * 0.7f};
    if (name == "Reset") return {w - m - small, h - m - small, small, small};
    if (name == "RearView") return {w - (m + small) * 2.0f, h - m - small, small, small};
    return {};
}

// Recomputes rects only when the screen size changes, so calling it often costs little.
void Layout(ControlsState& s) {
    if (s.layoutWidth == Screen::width && s.layoutHeight == Screen::height) return;
    s.layoutWidth = Screen::width;
    s.layoutHeight = Screen::height;
    for (ControlButton& b : s.buttons) {
        if (!b.pinned) b.rect = DefaultRect(b.name, static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    }
}

// The pointer goes into the button list and stays good until Reset replaces that list. Lookups
// that may legitimately miss pass warn as false.
ControlButton* Find(std::string_view name, bool warn) {
    ControlsState& s = State();
    for (ControlButton& b : s.buttons) {
        if (b.name == name) return &b;
    }
    if (warn && s.warned.find(name) == s.warned.end()) {
        s.warned.emplace(name);
        LogWarn("TouchControls: no button named '{}'", name);
    }
    return nullptr;
}

// Looks only at where pointers are now, not where they went down, so a finger sliding onto a
// button presses it and sliding off releases it. Touches that ended this frame are still listed
// and must be skipped.
bool PointerHolds(const Rect& rect) {
    if (Input::GetMouseButton(0) && rect.Contains(Input::mousePosition())) return true;
    return std::any_of(Input::touches().begin(), Input::touches().end(), [&](const Touch& t) {
        return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled && rect.Contains(t.position);
    });
}

bool AnalogHolds(PadAnalog analog) {
    switch (analog) {
        case PadAnalog::StickLeft: return Input::GetGamepadAxis(GamepadAxis::LeftX) < -TouchControls::kStickThreshold;
        case PadAnalog::StickRight: return Input::GetGamepadAxis(GamepadAxis::LeftX) > TouchControls::kStickThreshold;
        case PadAnalog::RightTrigger:
            return Input::GetGamepadAxis(GamepadAxis::RightTrigger) > TouchControls::kTriggerThreshold;
        case PadAnalog::LeftTrigger:
            return Input::GetGamepadAxis(GamepadAxis::LeftTrigger) > TouchControls::kTriggerThreshold;
        case PadAnalog::None: break;
    }
    return false;
}

// Derives the edges by comparing with the held value left by the previous call.
void UpdateButton(ControlButton& b) {
    const bool wasHeld = b.held;
    bool keyHeld = false;
    bool keyDown = false;
    bool keyUp = false;
    for (KeyCode k : b.keys) {
        keyHeld = keyHeld || Input::GetKey(k);
        keyDown = keyDown || Input::GetKeyDown(k);
        keyUp = keyUp || Input::GetKeyUp(k);
    }
    if (b.padButton) {
        keyHeld = keyHeld || Input::GetGamepadButton(*b.padButton);
        keyDown = keyDown || Input::GetGamepadButtonDown(*b.padButton);
        keyUp = keyUp || Input::GetGamepadButtonUp(*b.padButton);
    }
    // Hiding a button switches off its keys and gamepad sources too, not just the pointer.
    if (!b.visible) {
        b.held = b.heldDigital = b.down = b.up = false;
        return;
    }
    b.heldDigital = keyHeld || PointerHolds(b.rect);
    // The analogue source is added only after heldDigital is stored, so the axes can tell a full
    // press from a partly pushed stick.
    b.held = b.heldDigital || AnalogHolds(b.analog);
    // Key edges catch a press and release fed within one frame, which never shows as held.
    b.down = (b.held && !wasHeld) || keyDown;
    // A key release counts only when nothing else holds the button: letting go of A while
    // LeftArrow stays down sets keyUp, but held is still true, so Left reports no up edge.
    b.up = (!b.held && wasHeld) || (keyUp && !b.held);
}

// Uses heldDigital, because a stick that merely holds the button would otherwise force the axis to
// a full 1 and hide its real value.
float Held(std::string_view name) {
    const ControlButton* b = Find(name, false);
    return b != nullptr && b->heldDigital ? 1.0f : 0.0f;
}

// Opposite keys cancel to 0. Keys are read directly from Input, so they drive the axis even while
// the matching button is hidden.
float KeyPair(KeyCode plusA, KeyCode plusB, KeyCode minusA, KeyCode minusB) {
    const float plus = (Input::GetKey(plusA) || Input::GetKey(plusB)) ? 1.0f : 0.0f;
    const float minus = (Input::GetKey(minusA) || Input::GetKey(minusB)) ? 1.0f : 0.0f;
    return plus - minus;
}

// Values outside the dead zone pass unscaled, so output jumps from 0 to the dead zone's edge
// instead of ramping up from 0.
float Stick(GamepadAxis axis) {
    const float v = Input::GetGamepadAxis(axis);
    return std::fabs(v) < TouchControls::kStickDeadZone ? 0.0f : v;
}

// Picks the value of largest magnitude, sign kept, instead of adding: {0, 0, -0.4} gives -0.4, and
// a screen button plus its key still gives 1. On a tie the earlier value wins, so {1, -1} gives 1.
float Strongest(std::initializer_list<float> values) {
    float best = 0.0f;
    for (float v : values) {
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return std::clamp(best, -1.0f, 1.0f);
}

}  // namespace

bool TouchControls::GetButton(std::string_view name) {
    const ControlButton* b = Find(name, true);
    return b != nullptr && b->held;
}

bool TouchControls::GetButtonDown(std::string_view name) {
    const ControlButton* b = Find(name, true);
    return b != nullptr && b->down;
}

bool TouchControls::GetButtonUp(std::string_view name) {
    const ControlButton* b = Find(name, true);
    return b != nullptr && b->up;
}

bool TouchControls::HasButton(std::string_view name) { return Find(name, false) != nullptr; }

std::vector<std::string> TouchControls::ButtonNames() {
    std::vector<std::string> names;
    for (const ControlButton& b : State().buttons) names.push_back(b.name);
    return names;
}

void TouchControls::ShowButton(std::string_view name, bool visible) {
    ControlButton* b = Find(name, true);
    if (b == nullptr) return;
    b->visible = visible;
    // Clears at once, so queries before the next Update already read released. No up edge is
    // raised.
    if (!visible) b->held = b->heldDigital = b->down = b->up = false;
}

void TouchControls::ShowAll(bool visible) {
    for (const ControlButton& b : State().buttons) ShowButton(b.name, visible);
}

bool TouchControls::IsVisible(std::string_view name) {
    const ControlButton* b = Find(name, false);
    return b != nullptr && b->visible;
}

float TouchControls::GetAxis(std::string_view name) {
    using K = KeyCode;
    if (name == "Horizontal") {
        return Strongest({Held("Right") - Held("Left"), KeyPair(K::RightArrow, K::D, K::LeftArrow, K::A),
                          Stick(GamepadAxis::LeftX)});
    }
    if (name == "Vertical") {
        // Pulling both triggers subtracts them: right 1.0 and left 0.25 give 0.75.
        const float triggers =
            Input::GetGamepadAxis(GamepadAxis::RightTrigger) - Input::GetGamepadAxis(GamepadAxis::LeftTrigger);
        return Strongest({Held("Throttle") - Held("Brake"), KeyPair(K::UpArrow, K::W, K::DownArrow, K::S), triggers,
                          Stick(GamepadAxis::LeftY)});
    }
    // Touch pad axes return the pad's delta as it is, without the -1..1 clamp of the two axes
    // above.
    if (name == TouchPad::kHorizontalAxis) {
        return TouchPad::Delta().x;
    }
    if (name == TouchPad::kVerticalAxis) {
        return TouchPad::Delta().y;
    }
    ControlsState& s = State();
    if (s.warned.find(name) == s.warned.end()) {
        s.warned.emplace(name);
        LogWarn("TouchControls: no axis named '{}'", name);
    }
    return 0.0f;
}

// Reads Input's edges directly, so it does not depend on Update or on any button being visible.
bool TouchControls::BackPressed() {
    return Input::GetKeyDown(KeyCode::Escape) || Input::GetGamepadButtonDown(GamepadButton::Start) ||
           Input::GetGamepadButtonDown(GamepadButton::Back);
}

Rect TouchControls::ButtonRect(std::string_view name) {
    // Laying out first gives a current rect even before the first Update or just after a resize.
    Layout(State());
    const ControlButton* b = Find(name, false);
    return b != nullptr ? b->rect : Rect{};
}

void TouchControls::SetButtonRect(std::string_view name, const Rect& rect) {
    ControlButton* b = Find(name, true);
    if (b == nullptr) return;
    b->rect = rect;
    // Keeps the rect through later screen size changes, until Reset.
    b->pinned = true;
}

// Replaces whatever mode was set, so OnceTouched is lost after either value.
void TouchControls::SetDrawn(bool drawn) { State().drawMode = drawn ? DrawMode::Always : DrawMode::Never; }

bool TouchControls::IsDrawn() {
    const ControlsState& s = State();
    switch (s.drawMode) {
        case DrawMode::Always: return true;
        case DrawMode::Never: return false;
        case DrawMode::OnceTouched: return s.touchSeen;
    }
    return true;
}

void TouchControls::SetDrawMode(DrawMode mode) { State().drawMode = mode; }

TouchControls::DrawMode TouchControls::drawMode() { return State().drawMode; }

bool TouchControls::TouchSeen() { return State().touchSeen; }
void TouchControls::SetIconsDrawn(bool drawn) { State().iconsDrawn = drawn; }
bool TouchControls::IconsDrawn() { return State().iconsDrawn; }

void TouchControls::Update() {
    ControlsState& s = State();
    // Latches: once a touch is reported it stays true until Reset, which is what OnceTouched
    // drawing relies on.
    s.touchSeen = s.touchSeen || Input::touchCount() > 0;
    // Must precede the button updates, whose pointer tests need rects matching the current screen.
    Layout(s);
    for (ControlButton& b : s.buttons) UpdateButton(b);
    TouchPad::Update();
}

void TouchControls::ClearEdges() {
    // Leaves held alone; clearing it too would make the next Update see a button still pressed as
    // a new press.
    for (ControlButton& b : State().buttons) b.down = b.up = false;
}

void TouchControls::Reset() {
    // Also drops pinned rects, hidden buttons and the warned names. The zero layout size makes the
    // next Layout fill in the default rects.
    State() = ControlsState{DefaultButtons(), {}, 0, 0, DrawMode::Always, true, false};
    TouchPad::Reset();
}

}  // namespace engine
