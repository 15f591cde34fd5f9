#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/gamepad_axis.hpp"
#include "engine/input/gamepad_button.hpp"
#include "engine/input/key_code.hpp"
#include "engine/input/touch.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

/// This frame's keyboard, mouse, touch, gamepad and accelerometer state. Static, main thread.
///
/// Devices (engine/platform) and tests feed it through the Set/Add/Touch* injection calls;
/// game code reads it. Held states persist; edges (GetKeyDown/Up, mouse and gamepad button
/// Down/Up, touch Began/Ended/Canceled phases, scroll delta, typed text) last exactly one frame:
/// `EndFrame` clears them, which `InputSystem::EndFrame` does at the end of every frame. A press
/// and release fed within one frame report both Down and Up that frame and not held.
class Input {
public:
    /// Mouse buttons tracked: 0 left, 1 right, 2 middle, 3 and 4 extra.
    static constexpr int kMouseButtonCount = 5;

    /// True while `key` is held.
    static bool GetKey(KeyCode key);
    /// True in the frame `key` went down.
    static bool GetKeyDown(KeyCode key);
    /// True in the frame `key` went up.
    static bool GetKeyUp(KeyCode key);
    /// True while any key or mouse button is held.
    static bool anyKey();
    /// True in a frame where any key or mouse button went down.
    static bool anyKeyDown();
    /// Text typed this frame, UTF-8.
    static const std::string& inputString();

    /// Pointer position, screen pixels, origin bottom-left, y up.
    static Vector2 mousePosition();
    /// True while mouse `button` (0..4) is held; other indices read false.
    static bool GetMouseButton(int button);
    /// True in the frame mouse `button` went down.
    static bool GetMouseButtonDown(int button);
    /// True in the frame mouse `button` went up.
    static bool GetMouseButtonUp(int button);
    /// Wheel movement this frame (notches; y positive away from the user).
    static Vector2 mouseScrollDelta();

    /// Fingers reported this frame, including those that ended this frame.
    static int touchCount();
    /// Touch `index` in 0..touchCount()-1 (asserts on a bad index).
    static Touch GetTouch(int index);
    /// Every touch of this frame, in the order the fingers went down.
    static const std::vector<Touch>& touches();

    /// Device acceleration in g (flat on a table reads about (0, 0, -1)). Without a sensor, Q and
    /// E tilt it: x eases toward -0.5 (Q) or +0.5 (E) while held and back to 0 when released
    /// (see InputSystem).
    static Vector3 acceleration();
    /// True when a real accelerometer feeds `acceleration` (keys then do not emulate it).
    static bool accelerometerPresent();

    /// True while game-controller `button` is held.
    static bool GetGamepadButton(GamepadButton button);
    /// True in the frame `button` went down.
    static bool GetGamepadButtonDown(GamepadButton button);
    /// True in the frame `button` went up.
    static bool GetGamepadButtonUp(GamepadButton button);
    /// Controller axis: sticks -1..1 (y up positive), triggers 0..1; 0 when none is connected.
    static float GetGamepadAxis(GamepadAxis axis);
    /// True while a game controller is connected.
    static bool gamepadConnected();

    /// Feeds a key change; repeated presses while held are ignored.
    static void SetKey(KeyCode key, bool down);
    /// Adds typed UTF-8 text for this frame.
    static void AddInputText(std::string_view text);
    /// Moves the pointer to `position` (screen pixels, bottom-left origin).
    static void SetMousePosition(Vector2 position);
    /// Feeds a mouse button change (0..4; others ignored).
    static void SetMouseButton(int button, bool down);
    /// Adds wheel movement for this frame.
    static void AddScroll(Vector2 delta);
    /// A finger went down at `position` (pixels, bottom-left origin). A finger id already down
    /// restarts at the new position.
    static void TouchBegan(int fingerId, Vector2 position);
    /// A finger moved to `position`; unknown fingers are ignored.
    static void TouchMoved(int fingerId, Vector2 position);
    /// A finger lifted at `position`; unknown fingers are ignored.
    static void TouchEnded(int fingerId, Vector2 position);
    /// The system took a finger away (phase Canceled); unknown fingers are ignored.
    static void TouchCanceled(int fingerId);
    /// Feeds a controller button change.
    static void SetGamepadButton(GamepadButton button, bool down);
    /// Feeds a controller axis; sticks are clamped to -1..1, triggers to 0..1, NaN reads 0.
    static void SetGamepadAxis(GamepadAxis axis, float value);
    /// Connects or disconnects the controller; disconnecting releases its buttons and axes.
    static void SetGamepadConnected(bool connected);
    /// Feeds the accelerometer (g units).
    static void SetAcceleration(Vector3 acceleration);
    /// Records whether a real accelerometer is open.
    static void SetAccelerometerPresent(bool present);

    /// Ends the frame: clears edges, scroll and text, drops ended touches, makes the rest
    /// Stationary with zero delta.
    static void EndFrame();
    /// Back to nothing held, pointer at the origin, no touches, no controller, flat device.
    static void Reset();
};

}  // namespace engine
