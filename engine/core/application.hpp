#pragma once

#include "engine/core/event.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The running application: identity, pause and focus, quitting, links, network and audio
/// switches. Main thread only; the frame loop forwards the events to components.
class Application {
public:
    /// How the device reaches the internet.
    enum class NetworkReachability {
        NotReachable,
        ReachableViaCarrierDataNetwork,
        ReachableViaLocalAreaNetwork
    };

    /// Launches a URL outside the game; returns false when it could not be handed over.
    using UrlOpener = std::function<bool(const std::string& url)>;

    /// Raised with true when the application goes to the background, false when it is back.
    static inline Event<bool> onApplicationPause;
    /// Raised with true when the application gains input focus, false when it loses it.
    static inline Event<bool> onApplicationFocus;
    /// Raised by the frame loop once, before shutdown.
    static inline Event<> onQuitting;
    /// Raised with the new master volume (0..1) when it changes.
    static inline Event<float> onMasterVolumeChanged;
    /// Raised with the new state when audio is paused or resumed.
    static inline Event<bool> onAudioPauseChanged;

    /// "Sirenline".
    static std::string_view ProductName();
    /// Reverse-domain identifier, "com.sirenline.game".
    static std::string_view Identifier();
    /// Build version: the SIRENLINE_VERSION compile definition (a string literal), else "0.1.0".
    static std::string_view Version();
    /// True for development builds: the engine compiled with assertions on (no NDEBUG, as in a
    /// Debug build); development tools are then present without being asked for.
    static bool IsDevelopmentBuild();

    /// True when running without a window (server, tests, simulations).
    static bool IsHeadless();
    /// Selects headless mode; set once at start-up.
    static void SetHeadless(bool headless);

    /// True while the application is in the background.
    static bool IsPaused();
    /// Enters or leaves the background; raises `onApplicationPause` only on a change.
    static void SetPaused(bool paused);
    /// True while the application has input focus (default true).
    static bool IsFocused();
    /// Records a focus change; raises `onApplicationFocus` only on a change.
    static void SetFocused(bool focused);

    /// Asks the frame loop to shut down after the current frame.
    static void Quit();
    /// True once `Quit` was called.
    static bool QuitRequested();
    /// Forgets a quit request (tests, a cancelled shutdown).
    static void ClearQuit();

    /// Opens `url` in the system's handler: http(s), market:, itms-apps: and mailto: only, no
    /// control characters. Headless: only logged. Returns false when refused or not launched.
    static bool OpenURL(std::string_view url);
    /// Replaces the launcher used by windowed runs (tests); an empty function restores xdg-open.
    static void SetUrlOpener(UrlOpener opener);
    /// The last URL that `OpenURL` accepted and handed over; empty before any.
    static const std::string& LastOpenedUrl();

    /// Local network when a non-loopback interface is up with an address, else not reachable.
    static NetworkReachability InternetReachability();
    /// Forces what `InternetReachability` reports (tests); nullopt asks the system again.
    static void SetReachabilityOverride(std::optional<NetworkReachability> reachability);

    /// Folder for saves and preferences: $XDG_DATA_HOME/sirenline, else $HOME/.local/share/sirenline.
    static const std::string& PersistentDataPath();
    /// Uses `path` as the data folder; an empty path restores the default.
    static void SetPersistentDataPath(std::string path);

    /// Sets the master volume, clamped to 0..1; NaN is refused. Raises the event on a change.
    static void SetMasterVolume(float volume);
    /// Master volume, 0..1 (default 1).
    static float MasterVolume();
    /// Pauses or resumes all audio; raises `onAudioPauseChanged` on a change.
    static void SetAudioPaused(bool paused);
    /// True while audio is paused.
    static bool AudioPaused();

    /// Back to start-up state: flags, overrides, opener, data path and every event's listeners.
    static void Reset();
};

/// Shorthand for `Application::NetworkReachability`.
using NetworkReachability = Application::NetworkReachability;

}  // namespace engine
