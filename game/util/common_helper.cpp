/*
 * Formats clock texts, drives blinking and frame-rate timers, delays actions, and builds and opens
 * store and mail links. The clock texts share one check that separates a real duration from "no
 * time". Blink and frame-rate state lives in variables the caller passes by reference and must
 * keep between frames. The store host is the one setting held here, and the web links read it anew
 * on each call.
 */
#include "game/util/common_helper.hpp"

#include "engine/core/application.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/text/text_format.hpp"
#include "engine/text/time_span.hpp"

#include <cmath>
#include <limits>
#include <utility>

namespace game {

namespace {

// Beyond this many seconds the interval no longer fits in 100 ns ticks.
constexpr double kMaxSeconds = static_cast<double>(INT64_MAX / engine::TimeSpan::TicksPerSecond);

// The duration shown by a clock text, or nullopt when the value stands for "no time".
std::optional<engine::TimeSpan> ClockDuration(float seconds) {
    // NaN needs its own test because every comparison with it is false, so it would slip past the
    // range checks. The upper bound is compared in double, before the conversion to ticks could
    // overflow.
    if (std::isnan(seconds) || seconds < 0.0f || seconds == std::numeric_limits<float>::max() ||
        static_cast<double>(seconds) >= kMaxSeconds) {
        return std::nullopt;
    }
    return engine::TimeSpan::FromSeconds(static_cast<double>(seconds));
}

// Characters the engine's URL escaping always encodes, besides controls and non-ASCII bytes.
constexpr std::string_view kUrlForbidden = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";

// A literal '+' is among the forbidden characters and becomes "%2b", so a '+' in the result always
// stands for a blank. `EscapeURL` relies on this.
std::string UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        // Working on the unsigned byte keeps the shift and the table index in range for non-ASCII
        // text: "é" in UTF-8 gives "%c3%a9".
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            encoded.push_back('+');
        } else if (byte < 0x20 || byte > 0x7E || kUrlForbidden.find(c) != std::string_view::npos) {
            encoded.push_back('%');
            encoded.push_back(kHex[byte >> 4]);
            encoded.push_back(kHex[byte & 0x0F]);
        } else {
            encoded.push_back(c);
        }
    }
    return encoded;
}

// Slashes, colons and blanks are refused, so a scheme, port or path cannot enter the store link.
// Braces are refused too, which keeps "{0}" the only placeholder when the link is used as a format
// text.
bool IsHostName(std::string_view host) {
    if (host.empty() || host.front() == '.' || host.front() == '-') {
        return false;
    }
    for (const char c : host) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

// The function-local static is built on first use, so it is ready even for a caller that runs
// during static initialisation. The reference serves both reading and writing.
std::string& StoreHostSetting() {
    static std::string host = "play.google.com";
    return host;
}

}  // namespace

std::string CommonHelper::GetFormattedTimeInMinutes(float seconds) {
    const auto duration = ClockDuration(seconds);
    if (!duration) {
        return "--:--.---";
    }
    // 75.25 gives "01:15.250"; 3675 gives "01:15.000", because the minutes field restarts at each
    // hour.
    return engine::Format("{0:D2}:{1:D2}.{2:D3}", duration->Minutes(), duration->Seconds(),
                          duration->Milliseconds());
}

std::string CommonHelper::GetFormattedTimeInHours(float seconds, bool showMillis) {
    const auto duration = ClockDuration(seconds);
    if (!duration) {
        return "--:--:--.---";
    }
    if (showMillis) {
        return engine::Format("{0:D2}:{1:D2}:{2:D2}:{3:D3}", duration->Hours(), duration->Minutes(),
                              duration->Seconds(), duration->Milliseconds());
    }
    return engine::Format("{0:D2}:{1:D2}:{2:D2}", duration->Hours(), duration->Minutes(),
                          duration->Seconds());
}

std::string CommonHelper::GetFormattedTimeInSeconds(float seconds) {
    const auto duration = ClockDuration(seconds);
    if (!duration) {
        return "---.---";
    }
    // The seconds field restarts at each minute, so 75.25 gives "15.250".
    return engine::Format("{0}.{1:D3}", duration->Seconds(), duration->Milliseconds());
}

bool CommonHelper::BlinkDue(float blinkInterval, float intervalFactor, float& blinkTime) {
    const float now = engine::Time::time;
    // Zero marks a timer not yet started; with a positive delay the first call only sets the
    // deadline and returns false.
    if (blinkTime == 0.0f) {
        blinkTime = now + blinkInterval * intervalFactor;
    }
    if (now > blinkTime) {
        // The next deadline counts from now, not from the missed one, so a long frame causes one
        // flip and no burst of catching up. With interval 0.5 and factor 2, a deadline of 11
        // noticed at 11.02 moves to 12.02.
        blinkTime = now + blinkInterval * intervalFactor;
        return true;
    }
    return false;
}

bool CommonHelper::Blink(engine::Behaviour& control, float blinkInterval, float intervalFactor,
                         float& blinkTime) {
    if (!BlinkDue(blinkInterval, intervalFactor, blinkTime)) {
        return false;
    }
    control.SetEnabled(!control.IsEnabled());
    // False is returned both when nothing was due and when the control was just switched off; the
    // caller cannot tell these apart from the result.
    return control.IsEnabled();
}

bool CommonHelper::Blink(engine::GameObject& control, float blinkInterval, float intervalFactor,
                         float& blinkTime) {
    if (!BlinkDue(blinkInterval, intervalFactor, blinkTime)) {
        return false;
    }
    // The object's own switch is inverted and reported, so an inactive parent does not disturb the
    // alternation.
    control.SetActive(!control.activeSelf());
    return control.activeSelf();
}

bool CommonHelper::Fps(bool useUnscaledTime, float updatingRateTime, int& framesCount, float& fpsNextUpdate,
                       float& lastTime, float& fps, float& ms) {
    const float now = useUnscaledTime ? engine::Time::unscaledTime : engine::Time::time;
    ++framesCount;
    if (now >= fpsNextUpdate) {
        fpsNextUpdate = now + updatingRateTime;
        // The elapsed time must be taken before `lastTime` is overwritten. 30 frames in 0.5 s give
        // 60 frames per second and about 16.7 ms per frame.
        const float elapsed = now - lastTime;
        lastTime = now;
        fps = static_cast<float>(framesCount) / elapsed;
        ms = elapsed * 1000.0f / static_cast<float>(framesCount);
        framesCount = 0;
        return true;
    }
    // Both outputs are cleared between measurements, so a display should take them only when the
    // result is true.
    fps = 0.0f;
    ms = 0.0f;
    return false;
}

// The action is taken by value because the coroutine outlives the call; a reference could dangle
// by the time the wait ends.
engine::Routine CommonHelper::SetTimeout(std::function<void()> action, float time) {
    co_await engine::Seconds{time};
    // Calling an empty `std::function` would throw, so an empty action just lets the routine end.
    if (action) {
        action();
    }
}

engine::RoutineHandle CommonHelper::SetTimeout(engine::Behaviour& component, std::function<void()> action,
                                               float time) {
    return component.StartRoutine(SetTimeout(std::move(action), time));
}

const std::string& CommonHelper::storeHost() {
    return StoreHostSetting();
}

bool CommonHelper::SetStoreHost(std::string_view host) {
    // A refused host leaves the previous setting in force.
    if (!IsHostName(host)) {
        engine::LogWarn("CommonHelper: store host '{}' refused: not a plain host name", host);
        return false;
    }
    StoreHostSetting() = std::string(host);
    return true;
}

std::string CommonHelper::googlePlayStoreFormatedLink() {
    return "https://" + StoreHostSetting() + "/store/apps/details?id={0}";
}

std::string CommonHelper::googlePlayStoreFormatedDeepLink() {
    return "market://details?id={0}";
}

std::string CommonHelper::googlePlayStoreAppLink() {
    return engine::Format(googlePlayStoreFormatedLink(), engine::Application::Identifier());
}

std::string CommonHelper::googlePlayStoreAppDeepLink() {
    return engine::Format(googlePlayStoreFormatedDeepLink(), engine::Application::Identifier());
}

std::string CommonHelper::EscapeURL(std::string_view url) {
    std::string escaped = UrlEncode(url);
    std::string result;
    result.reserve(escaped.size());
    for (const char c : escaped) {
        // In a mailto link a '+' is a literal plus, so blanks must be "%20". "a b+c" is first
        // encoded as "a+b%2bc" and ends as "a%20b%2bc".
        if (c == '+') {
            result.append("%20");
        } else {
            result.push_back(c);
        }
    }
    return result;
}

bool CommonHelper::SendEmail(std::string_view email, std::string_view subject, std::string_view body) {
    std::string link = "mailto:";
    link.append(email);
    link.append("?subject=");
    link.append(EscapeURL(subject));
    link.append("&body=");
    link.append(EscapeURL(body));
    return OpenURL(link);
}

bool CommonHelper::OpenURL(std::string_view url) {
    return engine::Application::OpenURL(url);
}

void CommonHelper::Quit() {
    engine::Application::Quit();
}

}  // namespace game
