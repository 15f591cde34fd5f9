#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/rect.hpp"

namespace engine {

/// The on-screen driving controls, found by name: buttons "Throttle", "Brake", "Handbrake",
/// "Reset", "RearView", "Left", "Right" and axes "Horizontal", "Vertical". Static registry,
/// main thread.
///
/// A button is held while any of its sources holds it: a pointer (a touch not yet ended, or the
/// left mouse button) whose current position is inside the button's screen rect — so sliding a
/// finger out releases it and sliding onto it presses it, and several fingers hold several
/// buttons —, one of its keys, or its gamepad binding:
///   Left: LeftArrow, A, left stick x < -0.5, d-pad left   Right: RightArrow, D, stick x > 0.5,
///   d-pad right   Throttle: UpArrow, W, right trigger > 0.3   Brake: DownArrow, S, left trigger
///   > 0.3   Handbrake: Space, gamepad A   Reset: R, gamepad Y   RearView: B, gamepad B.
/// A hidden button reports not held for every source, and hiding a held button raises no
/// release. `Update` (run by TouchControlsSystem at the start of each frame) computes held
/// states and this frame's press/release edges; `ClearEdges` ends the frame.
///
/// Default layout, pixels from Screen::width/height (bottom-left origin): steering Left/Right
/// at the bottom left (left thumb); Throttle at the bottom right with Brake to its left and
/// Handbrake above Brake (right thumb); small Reset and RearView buttons at the top right.
/// `SetButtonRect` pins a button to a content-chosen rect instead.
class TouchControls {
public:
    /// Presses a trigger must pass to hold Throttle or Brake, 0..1.
    static constexpr float kTriggerThreshold = 0.3f;
    /// Stick deflection that holds Left or Right, 0..1.
    static constexpr float kStickThreshold = 0.5f;
    /// Stick deflection below which the stick does not feed the axes, 0..1.
    static constexpr float kStickDeadZone = 0.15f;

    /// True while button `name` is held and visible; unknown names read false (warned once).
    static bool GetButton(std::string_view name);
    /// True in the frame button `name` became held.
    static bool GetButtonDown(std::string_view name);
    /// True in the frame button `name` was released.
    static bool GetButtonUp(std::string_view name);
    /// True when a button of that name exists.
    static bool HasButton(std::string_view name);
    /// Names of every button, in drawing order.
    static std::vector<std::string> ButtonNames();

    /// Shows or hides one button; unknown names are ignored with a warning.
    static void ShowButton(std::string_view name, bool visible);
    /// Shows or hides every button.
    static void ShowAll(bool visible);
    /// True when button `name` exists and is shown.
    static bool IsVisible(std::string_view name);

    /// Axis "Horizontal" (-1 left .. 1 right: Right/Left buttons, arrow/A/D keys, left stick x)
    /// or "Vertical" (-1 .. 1: Throttle/Brake buttons, arrow/W/S keys, right minus left
    /// trigger, left stick y); the source with the largest magnitude wins, buttons counting
    /// only when a pointer or key holds them so that the stick and triggers stay analogue.
    /// TouchPad::kHorizontalAxis and kVerticalAxis read the touch pad's drag. Unknown names
    /// read 0.
    static float GetAxis(std::string_view name);
    /// True in the frame the user asked to go back: Escape (the platform maps the system back
    /// key to it) or the gamepad's Start or Back button.
    static bool BackPressed();

    /// Screen rect of button `name` in pixels (bottom-left origin); empty when unknown.
    static Rect ButtonRect(std::string_view name);
    /// Pins button `name` to `rect` (pixels) in place of the default layout.
    static void SetButtonRect(std::string_view name, const Rect& rect);
    /// When the controls are drawn into the overlay; input works either way.
    enum class DrawMode {
        /// Always (the default).
        Always,
        /// Never (keyboard and gamepad players).
        Never,
        /// From the first frame a touch was seen on: a desktop player never sees them, a phone
        /// player from the first tap.
        OnceTouched,
    };
    /// Always (true) or Never (false).
    static void SetDrawn(bool drawn);
    /// True when the controls are drawn now.
    static bool IsDrawn();
    /// Sets when the controls are drawn.
    static void SetDrawMode(DrawMode mode);
    /// When the controls are drawn.
    static DrawMode drawMode();
    /// True once any frame since start-up (or Reset) reported a touch.
    static bool TouchSeen();
    /// Whether drawn buttons carry the built-in symbols (default true); off when the content
    /// puts its own icons and captions over the buttons' plates.
    static void SetIconsDrawn(bool drawn);
    /// True when the built-in symbols are drawn.
    static bool IconsDrawn();

    /// Recomputes the layout for the current screen size, held states, this frame's edges and
    /// the touch pad's drag.
    static void Update();
    /// Clears the press and release edges (end of frame).
    static void ClearEdges();
    /// Back to the default buttons: all shown, none held, default layout, drawn with symbols;
    /// the touch pad reset too.
    static void Reset();
};

}  // namespace engine
