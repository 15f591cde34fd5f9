#pragma once

#include "engine/core/routine.hpp"
#include "engine/core/routine_scheduler.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Behaviour;
class GameObject;
}  // namespace engine

namespace game {

/// Recurring chores of screens and components: race and chase clock texts, blinking, frame-rate
/// counting, delayed actions, store and mail links, and the JSON form of records. Stateless
/// except for the timers callers pass in by reference and the configured store host.
class CommonHelper {
public:
    /// "mm:ss.fff" of `seconds` rounded to the millisecond (halves away from zero), hours dropped;
    /// "--:--.---" for a negative value, the largest float (no time yet), NaN or an out-of-range value.
    static std::string GetFormattedTimeInMinutes(float seconds);
    /// "hh:mm:ss:fff" with showMillis, else "hh:mm:ss" (days dropped); "--:--:--.---" when
    /// negative, NaN or out of range.
    static std::string GetFormattedTimeInHours(float seconds, bool showMillis);
    /// "s.fff" with the seconds field (0..59) and milliseconds; "---.---" when negative, NaN or out of range.
    static std::string GetFormattedTimeInSeconds(float seconds);

    /// Inverts `control`'s enabled switch each time scaled game time passes blinkTime, which then
    /// moves blinkInterval x intervalFactor seconds on (blinkTime 0 = not started: it is set first).
    /// Returns the new enabled state on a flip, else false.
    static bool Blink(engine::Behaviour& control, float blinkInterval, float intervalFactor,
                      float& blinkTime);
    /// The same blink over a game object's own active switch.
    static bool Blink(engine::GameObject& control, float blinkInterval, float intervalFactor,
                      float& blinkTime);
    /// Counts a frame; every updatingRateTime seconds (unscaled or scaled time) writes the frame
    /// rate and milliseconds per frame since the previous measurement and returns true;
    /// otherwise writes 0 to both and returns false.
    static bool Fps(bool useUnscaledTime, float updatingRateTime, int& framesCount, float& fpsNextUpdate,
                    float& lastTime, float& fps, float& ms);
    /// A routine that waits `time` seconds of scaled game time, then runs `action` once.
    static engine::Routine SetTimeout(std::function<void()> action, float time);
    /// Starts that routine on `component`, so it is dropped if the component's object is
    /// destroyed or deactivated first; an empty handle when the object is inactive.
    static engine::RoutineHandle SetTimeout(engine::Behaviour& component, std::function<void()> action,
                                            float time);

    /// The store host of the web link (default "play.google.com").
    static const std::string& storeHost();
    /// Sets the store host; refused with a warning (and false) unless it is a plain host name
    /// of letters, digits, '-' and '.'.
    static bool SetStoreHost(std::string_view host);
    /// "https://<store host>/store/apps/details?id={0}".
    static std::string googlePlayStoreFormatedLink();
    /// "market://details?id={0}".
    static std::string googlePlayStoreFormatedDeepLink();
    /// The web link to this application's store page.
    static std::string googlePlayStoreAppLink();
    /// The deep link to this application's store page.
    static std::string googlePlayStoreAppDeepLink();

    /// URL escaping of the engine (UTF-8 bytes, reserved characters as lower-case %xx, blank as
    /// '+'), then every '+' replaced by "%20".
    static std::string EscapeURL(std::string_view url);
    /// Opens "mailto:<email>?subject=<escaped subject>&body=<escaped body>".
    static bool SendEmail(std::string_view email, std::string_view subject, std::string_view body);
    /// Opens `url` through the engine (see engine::Application::OpenURL for the allowed schemes).
    static bool OpenURL(std::string_view url);
    /// Asks the engine to quit after the current frame.
    static void Quit();

    /// The JSON text of a record; defined in game/util/json_record.hpp, which record headers include.
    template <class T>
    static std::string JSONSerialize(const T& value);
    /// A record read from JSON text, nullopt when malformed; defined in game/util/json_record.hpp.
    template <class T>
    static std::optional<T> JSONDeserialize(std::string_view text, std::string* error = nullptr);

private:
    static bool BlinkDue(float blinkInterval, float intervalFactor, float& blinkTime);
};

}  // namespace game
