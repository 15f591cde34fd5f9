#pragma once

struct SDL_Window;
union SDL_Event;

namespace engine {

/// Translates SDL events into `engine::Input`: keyboard (by physical key; the system back key
/// reads as Escape), text, mouse (window points to drawable pixels, bottom-left origin; touch-
/// synthesised mouse events are dropped), touch fingers (normalised to drawable pixels,
/// bottom-left origin), game controllers (opened when connected, closed when removed; sticks
/// y up positive, triggers 0..1) and the device accelerometer (m/s² to g, sign flipped so that
/// a device lying face up reads (0, 0, -1)). Losing focus releases every key and button.
/// Static state, main thread.
class SdlInput {
public:
    /// Feeds one event; `window` gives the point-to-pixel scale. Unrelated events are ignored.
    static void Handle(const SDL_Event& event, SDL_Window* window);
    /// Closes every open controller and sensor.
    static void CloseDevices();
};

}  // namespace engine
