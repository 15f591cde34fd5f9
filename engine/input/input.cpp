/*
 * Keeps one shared snapshot of all input devices: the Set, Add and Touch calls write into it and
 * the getters read it back. Buttons of each device keep a held bit plus separate down and up bits,
 * so reading never consumes an edge. Each frame has to run in the order feed, read, EndFrame,
 * because EndFrame wipes the edges, text and scroll that the getters report. Nothing here locks,
 * so feeding and reading must share a thread.
 */
#include "engine/input/input.hpp"

#include "engine/core/assert.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace engine {
namespace {

// Sizing the arrays by Count relies on the enumerators running from zero without gaps, with Count
// last.
constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Count);
constexpr std::size_t kPadButtonCount = static_cast<std::size_t>(GamepadButton::Count);
constexpr std::size_t kPadAxisCount = static_cast<std::size_t>(GamepadAxis::Count);
constexpr Vector3 kFlat{0.0f, 0.0f, -1.0f};

// Held state plus this frame's edges of one set of buttons.
template <std::size_t N>
struct ButtonSet {
    std::array<bool, N> held{};
    std::array<bool, N> down{};
    std::array<bool, N> up{};

    // Records a change only when the state differs, so key repeat raises no second down edge.
    // Edges are added, not replaced: a press and release before EndFrame leave held false with
    // both down and up true.
    void Set(std::size_t i, bool pressed) {
        if (i >= N || held[i] == pressed) return;
        held[i] = pressed;
        (pressed ? down : up)[i] = true;
    }
    void ClearEdges() {
        down.fill(false);
        up.fill(false);
    }
    bool Any(const std::array<bool, N>& bits) const {
        return std::any_of(bits.begin(), bits.end(), [](bool b) { return b; });
    }
};

struct InputState {
    ButtonSet<kKeyCount> keys;
    ButtonSet<Input::kMouseButtonCount> mouse;
    ButtonSet<kPadButtonCount> pad;
    std::array<float, kPadAxisCount> axes{};
    bool padConnected = false;
    std::string text;
    Vector2 mousePosition;
    Vector2 scroll;
    std::vector<Touch> touches;
    Vector3 acceleration = kFlat;
    bool accelerometer = false;
};

// Built on first call, so it is ready even when another file's static initialiser touches Input.
InputState& State() {
    static InputState state;
    return state;
}

// The cast turns a negative value into a huge index, so the single upper-bound test in the getters
// rejects both ends.
std::size_t KeyIndex(KeyCode key) { return static_cast<std::size_t>(key); }

// Finds the live touch of a finger. Finished touches stay listed until EndFrame, so they are
// skipped; a finger that lifts and lands again in one frame then gets a second entry. The pointer
// is good only until the list next grows or shrinks.
Touch* FindTouch(int fingerId) {
    for (Touch& t : State().touches) {
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    }
    return nullptr;
}

bool IsTrigger(GamepadAxis axis) {
    return axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
}

}  // namespace

bool Input::GetKey(KeyCode key) { return KeyIndex(key) < kKeyCount && State().keys.held[KeyIndex(key)]; }
bool Input::GetKeyDown(KeyCode key) { return KeyIndex(key) < kKeyCount && State().keys.down[KeyIndex(key)]; }
bool Input::GetKeyUp(KeyCode key) { return KeyIndex(key) < kKeyCount && State().keys.up[KeyIndex(key)]; }

// Gamepad buttons are not counted, here or in anyKeyDown.
bool Input::anyKey() {
    const InputState& s = State();
    return s.keys.Any(s.keys.held) || s.mouse.Any(s.mouse.held);
}

bool Input::anyKeyDown() {
    const InputState& s = State();
    return s.keys.Any(s.keys.down) || s.mouse.Any(s.mouse.down);
}

const std::string& Input::inputString() { return State().text; }

Vector2 Input::mousePosition() { return State().mousePosition; }

bool Input::GetMouseButton(int button) {
    return button >= 0 && button < kMouseButtonCount && State().mouse.held[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < kMouseButtonCount && State().mouse.down[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < kMouseButtonCount && State().mouse.up[static_cast<std::size_t>(button)];
}

Vector2 Input::mouseScrollDelta() { return State().scroll; }

int Input::touchCount() { return static_cast<int>(State().touches.size()); }

Touch Input::GetTouch(int index) {
    SIRENLINE_ASSERT(index >= 0 && index < touchCount(), "Input::GetTouch: index out of range");
    return State().touches[static_cast<std::size_t>(index)];
}

// A reference to the live list: later touch calls and EndFrame change what the caller sees,
// whereas GetTouch returns a copy.
const std::vector<Touch>& Input::touches() { return State().touches; }

Vector3 Input::acceleration() { return State().acceleration; }
bool Input::accelerometerPresent() { return State().accelerometer; }

bool Input::GetGamepadButton(GamepadButton button) {
    return static_cast<std::size_t>(button) < kPadButtonCount && State().pad.held[static_cast<std::size_t>(button)];
}
bool Input::GetGamepadButtonDown(GamepadButton button) {
    return static_cast<std::size_t>(button) < kPadButtonCount && State().pad.down[static_cast<std::size_t>(button)];
}
bool Input::GetGamepadButtonUp(GamepadButton button) {
    return static_cast<std::size_t>(button) < kPadButtonCount && State().pad.up[static_cast<std::size_t>(button)];
}

float Input::GetGamepadAxis(GamepadAxis axis) {
    const auto i = static_cast<std::size_t>(axis);
    return i < kPadAxisCount ? State().axes[i] : 0.0f;
}

bool Input::gamepadConnected() { return State().padConnected; }

void Input::SetKey(KeyCode key, bool down) {
    if (key == KeyCode::None) return;
    State().keys.Set(KeyIndex(key), down);
}

void Input::AddInputText(std::string_view text) { State().text.append(text); }

void Input::SetMousePosition(Vector2 position) { State().mousePosition = position; }

void Input::SetMouseButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtonCount) return;
    State().mouse.Set(static_cast<std::size_t>(button), down);
}

void Input::AddScroll(Vector2 delta) { State().scroll = State().scroll + delta; }

void Input::TouchBegan(int fingerId, Vector2 position) {
    if (Touch* t = FindTouch(fingerId)) {
        *t = Touch{fingerId, position, Vector2{}, TouchPhase::Began};
        return;
    }
    State().touches.push_back(Touch{fingerId, position, Vector2{}, TouchPhase::Began});
}

void Input::TouchMoved(int fingerId, Vector2 position) {
    Touch* t = FindTouch(fingerId);
    if (t == nullptr) return;
    // Sums every move of the frame: x going 10, 14, 20 gives a delta of 4 and then 10. EndFrame
    // sets it back to zero.
    t->deltaPosition = t->deltaPosition + (position - t->position);
    t->position = position;
    // A finger that lands and moves in the same frame keeps Began, so readers still see the start
    // of the touch.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::TouchEnded(int fingerId, Vector2 position) {
    Touch* t = FindTouch(fingerId);
    if (t == nullptr) return;
    // The last stretch up to the lift point counts towards this frame's delta.
    t->deltaPosition = t->deltaPosition + (position - t->position);
    t->position = position;
    t->phase = TouchPhase::Ended;
}

void Input::TouchCanceled(int fingerId) {
    if (Touch* t = FindTouch(fingerId)) t->phase = TouchPhase::Canceled;
}

void Input::SetGamepadButton(GamepadButton button, bool down) {
    State().pad.Set(static_cast<std::size_t>(button), down);
}

void Input::SetGamepadAxis(GamepadAxis axis, float value) {
    const auto i = static_cast<std::size_t>(axis);
    if (i >= kPadAxisCount) return;
    // Must come before the clamp: comparisons with NaN are false, so std::clamp would hand NaN
    // straight back.
    if (std::isnan(value)) value = 0.0f;
    State().axes[i] = std::clamp(value, IsTrigger(axis) ? 0.0f : -1.0f, 1.0f);
}

void Input::SetGamepadConnected(bool connected) {
    InputState& s = State();
    s.padConnected = connected;
    if (connected) return;
    // Releasing through Set gives each button that was held an up edge, so readers see an ordinary
    // release. The axes have no edges and are simply zeroed.
    for (std::size_t i = 0; i < kPadButtonCount; ++i) s.pad.Set(i, false);
    s.axes.fill(0.0f);
}

void Input::SetAcceleration(Vector3 acceleration) { State().acceleration = acceleration; }
void Input::SetAccelerometerPresent(bool present) { State().accelerometer = present; }

void Input::EndFrame() {
    InputState& s = State();
    s.keys.ClearEdges();
    s.mouse.ClearEdges();
    s.pad.ClearEdges();
    s.text.clear();
    s.scroll = Vector2{};
    // Finished touches must go before the loop below, which would otherwise turn them into
    // Stationary ones that never leave.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2{};
    }
}

// Replaces everything at once, so buttons held until now raise no up edge.
void Input::Reset() { State() = InputState{}; }

}  // namespace engine
