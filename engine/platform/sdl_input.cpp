/*
 * Translates SDL events into calls on the static Input class. SdlInput::Handle takes one event at
 * a time, deals with keys, text, controllers, sensors and focus itself, and leaves the rest to
 * HandlePointer for mouse, wheel and touch. Positions are converted to drawable pixels with the
 * origin at the bottom left. Open controllers and the accelerometer live in one shared Devices
 * object, filled by device events and a one-time sensor scan and emptied by CloseDevices.
 */
#include "engine/platform/sdl_input.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <map>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"

namespace engine {
namespace {

// Holds the open SDL handles as raw pointers, so nothing closes them but ControllerRemoved and
// CloseDevices. Controllers are keyed by joystick instance id, the id that removal events carry.
struct Devices {
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    SDL_Sensor* accelerometer = nullptr;
    bool sensorsScanned = false;
};

Devices& State() {
    static Devices devices;
    return devices;
}

// Relies on KeyCode listing its letters in the same unbroken order as SDL: SDL_SCANCODE_C is 2
// past A, so it gives KeyCode::A + 2.
KeyCode Letter(SDL_Scancode code) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
}

// Covers the keys outside the ranges that ToKeyCode computes. Two scancodes share Escape, so the
// Android back button acts like that key. Keys not listed give KeyCode::None.
KeyCode FromTable(SDL_Scancode code) {
    static const std::map<SDL_Scancode, KeyCode> table{
        {SDL_SCANCODE_0, KeyCode::Alpha0}, {SDL_SCANCODE_SPACE, KeyCode::Space},
        {SDL_SCANCODE_RETURN, KeyCode::Return}, {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
        {SDL_SCANCODE_AC_BACK, KeyCode::Escape}, {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
        {SDL_SCANCODE_TAB, KeyCode::Tab}, {SDL_SCANCODE_DELETE, KeyCode::Delete},
        {SDL_SCANCODE_INSERT, KeyCode::Insert}, {SDL_SCANCODE_HOME, KeyCode::Home}, {SDL_SCANCODE_END, KeyCode::End},
        {SDL_SCANCODE_PAGEUP, KeyCode::PageUp}, {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
        {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift}, {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
        {SDL_SCANCODE_LCTRL, KeyCode::LeftControl}, {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
        {SDL_SCANCODE_LALT, KeyCode::LeftAlt}, {SDL_SCANCODE_RALT, KeyCode::RightAlt},
        {SDL_SCANCODE_UP, KeyCode::UpArrow}, {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
        {SDL_SCANCODE_LEFT, KeyCode::LeftArrow}, {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
        {SDL_SCANCODE_MINUS, KeyCode::Minus}, {SDL_SCANCODE_EQUALS, KeyCode::Equals},
        {SDL_SCANCODE_COMMA, KeyCode::Comma}, {SDL_SCANCODE_PERIOD, KeyCode::Period},
        {SDL_SCANCODE_SLASH, KeyCode::Slash}, {SDL_SCANCODE_BACKSLASH, KeyCode::Backslash},
        {SDL_SCANCODE_SEMICOLON, KeyCode::Semicolon}, {SDL_SCANCODE_APOSTROPHE, KeyCode::Quote},
        {SDL_SCANCODE_GRAVE, KeyCode::BackQuote}, {SDL_SCANCODE_LEFTBRACKET, KeyCode::LeftBracket},
        {SDL_SCANCODE_RIGHTBRACKET, KeyCode::RightBracket}, {SDL_SCANCODE_KP_0, KeyCode::Keypad0},
        {SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter}, {SDL_SCANCODE_KP_PLUS, KeyCode::KeypadPlus},
        {SDL_SCANCODE_KP_MINUS, KeyCode::KeypadMinus}, {SDL_SCANCODE_KP_MULTIPLY, KeyCode::KeypadMultiply},
        {SDL_SCANCODE_KP_DIVIDE, KeyCode::KeypadDivide}, {SDL_SCANCODE_KP_PERIOD, KeyCode::KeypadPeriod},
        {SDL_SCANCODE_PAUSE, KeyCode::Pause}, {SDL_SCANCODE_PRINTSCREEN, KeyCode::Print},
        {SDL_SCANCODE_CAPSLOCK, KeyCode::CapsLock},
    };
    const auto found = table.find(code);
    return found != table.end() ? found->second : KeyCode::None;
}

KeyCode ToKeyCode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return Letter(code);
    // SDL places 0 after 9 in its scancodes, on the main row and on the keypad alike. The ranges
    // therefore start at 1, and both zeros come from the table.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
    }
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (code - SDL_SCANCODE_KP_1));
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
    }
    return FromTable(code);
}

// Window points (top-left origin) to drawable pixels (bottom-left origin).
Vector2 PointToPixels(SDL_Window* window, float x, float y) {
    // Starting at 1 gives a scale of 1 when there is no window.
    int ww = 1;
    int wh = 1;
    int dw = 1;
    int dh = 1;
    if (window != nullptr) {
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
    }
    const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
    // Sizes differ on high-density displays, and y is flipped. For an 800x600 window with a
    // 1600x1200 drawable, point (100, 50) becomes (200, 1100).
    return {x * sx, static_cast<float>(dh) - y * sy};
}

// SDL gives finger positions as fractions of the window, so they are scaled by the drawable size
// directly. On 1600x1200, (0.25, 0.25) becomes (400, 900) after the y flip.
Vector2 FingerToPixels(SDL_Window* window, float nx, float ny) {
    int dw = 1;
    int dh = 1;
    if (window != nullptr) SDL_GL_GetDrawableSize(window, &dw, &dh);
    return {nx * static_cast<float>(dw), (1.0f - ny) * static_cast<float>(dh)};
}

// A plain subtraction would not do: SDL numbers the middle button 2 and the right one 3, while
// here right is 1 and middle is 2. Unknown buttons give -1.
int MouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
    }
}

void ScanSensors() {
    Devices& d = State();
    if (d.sensorsScanned) return;
    // Set before the loop, so a device without an accelerometer is not searched again on each
    // event.
    d.sensorsScanned = true;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        d.accelerometer = SDL_SensorOpen(i);
        // The first accelerometer that opens is used; one that fails to open is passed over and
        // the search goes on.
        if (d.accelerometer != nullptr) {
            LogInfo("Input: accelerometer '{}' opened", SDL_SensorGetName(d.accelerometer));
            Input::SetAccelerometerPresent(true);
            return;
        }
    }
}

// Takes a device index, which is only meaningful for opening. The instance id is read from the
// opened controller, since later events identify it by that.
void ControllerAdded(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        LogWarn("Input: controller {} could not be opened: {}", deviceIndex, SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // The same controller can be announced twice. SDL counts opens, so closing here gives back
    // only the extra one and the stored handle stays valid.
    if (!State().controllers.emplace(id, controller).second) {
        SDL_GameControllerClose(controller);
        return;
    }
    LogInfo("Input: controller '{}' connected", SDL_GameControllerName(controller));
    Input::SetGamepadConnected(true);
}

void ControllerRemoved(SDL_JoystickID id) {
    auto& controllers = State().controllers;
    const auto found = controllers.find(id);
    if (found == controllers.end()) return;
    SDL_GameControllerClose(found->second);
    controllers.erase(found);
    LogInfo("Input: controller disconnected");
    // Stays connected while another controller remains open.
    Input::SetGamepadConnected(!controllers.empty());
}

void ControllerButton(Uint8 button, bool down) {
    static const std::map<Uint8, GamepadButton> table{
        {SDL_CONTROLLER_BUTTON_A, GamepadButton::A}, {SDL_CONTROLLER_BUTTON_B, GamepadButton::B},
        {SDL_CONTROLLER_BUTTON_X, GamepadButton::X}, {SDL_CONTROLLER_BUTTON_Y, GamepadButton::Y},
        {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back}, {SDL_CONTROLLER_BUTTON_GUIDE, GamepadButton::Guide},
        {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start}, {SDL_CONTROLLER_BUTTON_LEFTSTICK, GamepadButton::LeftStick},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, GamepadButton::RightStick},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::DpadUp}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::DpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DpadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DpadRight},
    };
    const auto found = table.find(button);
    // Buttons missing from the table are dropped.
    if (found != table.end()) Input::SetGamepadButton(found->second, down);
}

void ControllerAxis(Uint8 axis, Sint16 raw) {
    // The raw range is lopsided: 32767 gives 1, but -32768 gives slightly less than -1 and is
    // clamped.
    const float v = std::max(static_cast<float>(raw) / 32767.0f, -1.0f);
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: Input::SetGamepadAxis(GamepadAxis::LeftX, v); break;
        // SDL's stick y grows downwards, so the sign is turned to make up positive; the same goes
        // for the right stick.
        case SDL_CONTROLLER_AXIS_LEFTY: Input::SetGamepadAxis(GamepadAxis::LeftY, -v); break;
        case SDL_CONTROLLER_AXIS_RIGHTX: Input::SetGamepadAxis(GamepadAxis::RightX, v); break;
        case SDL_CONTROLLER_AXIS_RIGHTY: Input::SetGamepadAxis(GamepadAxis::RightY, -v); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: Input::SetGamepadAxis(GamepadAxis::LeftTrigger, v); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: Input::SetGamepadAxis(GamepadAxis::RightTrigger, v); break;
        default: break;
    }
}

// Called when the window loses focus, because the release of a held key or button may then go to
// another window and leave it stuck down here. Gamepad and touch state are not changed.
void ReleaseAll() {
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) Input::SetKey(static_cast<KeyCode>(k), false);
    for (int b = 0; b < Input::kMouseButtonCount; ++b) Input::SetMouseButton(b, false);
}

void HandleSensor(const SDL_SensorEvent& e) {
    Devices& d = State();
    // Other sensors may send updates too, so only the one opened by ScanSensors is accepted.
    if (d.accelerometer == nullptr || e.which != SDL_SensorGetInstanceID(d.accelerometer)) return;
    // SDL reports m/s², with a resting device showing the push against gravity. Dividing and
    // negating gives units of g pointing along gravity: (0, 9.80665, 0) becomes (0, -1, 0).
    Input::SetAcceleration(Vector3{-e.data[0], -e.data[1], -e.data[2]} / SDL_STANDARD_GRAVITY);
}

void HandlePointer(const SDL_Event& event, SDL_Window* window) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches. They are skipped, here and for buttons,
            // because the finger events below already report the same contact.
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                Input::SetMousePosition(PointToPixels(window, static_cast<float>(event.motion.x),
                                                      static_cast<float>(event.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID) {
                // The position is set before the button, so that a press is paired with the place
                // it happened even without a preceding motion event.
                Input::SetMousePosition(PointToPixels(window, static_cast<float>(event.button.x),
                                                      static_cast<float>(event.button.y)));
                Input::SetMouseButton(MouseButton(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        case SDL_MOUSEWHEEL: {
            // With flipped ("natural") scrolling SDL reports opposite signs; this brings both
            // settings to the same direction.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::AddScroll(Vector2{event.wheel.preciseX, event.wheel.preciseY} * flip);
            break;
        }
        case SDL_FINGERDOWN:
            Input::TouchBegan(static_cast<int>(event.tfinger.fingerId), FingerToPixels(window, event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            Input::TouchMoved(static_cast<int>(event.tfinger.fingerId), FingerToPixels(window, event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP:
            Input::TouchEnded(static_cast<int>(event.tfinger.fingerId), FingerToPixels(window, event.tfinger.x, event.tfinger.y));
            break;
        default:
            break;
    }
}

}  // namespace

void SdlInput::Handle(const SDL_Event& event, SDL_Window* window) {
    // Runs on each event but does its work once, until CloseDevices resets the flag.
    ScanSensors();
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat events are ignored, so holding a key counts as one press. Repeated
            // characters still arrive through SDL_TEXTINPUT.
            if (event.key.repeat == 0) Input::SetKey(ToKeyCode(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT: Input::AddInputText(event.text.text); break;
        // In this event the field is a device index, whereas in the removal event it is an
        // instance id.
        case SDL_CONTROLLERDEVICEADDED: ControllerAdded(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: ControllerRemoved(event.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            ControllerButton(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: ControllerAxis(event.caxis.axis, event.caxis.value); break;
        case SDL_SENSORUPDATE: HandleSensor(event.sensor); break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
            break;
        default: HandlePointer(event, window); break;
    }
}

// Closes the handles and resets the state, so a second call finds nothing to close. The next
// handled event scans for sensors again; controllers come back only with a new added event.
void SdlInput::CloseDevices() {
    Devices& d = State();
    for (const auto& [id, controller] : d.controllers) {
        (void)id;
        SDL_GameControllerClose(controller);
    }
    d.controllers.clear();
    if (d.accelerometer != nullptr) SDL_SensorClose(d.accelerometer);
    d.accelerometer = nullptr;
    d.sensorsScanned = false;
    Input::SetGamepadConnected(false);
    Input::SetAccelerometerPresent(false);
}

}  // namespace engine
