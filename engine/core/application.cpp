/*
 * Holds the process-wide application state (pause, focus, quit request, volume, URL opener, data
 * path) in one file-local struct behind static functions. Setters that announce a change store the
 * new value first and then invoke their event, and do neither when nothing changed. OpenURL checks
 * a link against a scheme list before it records, hands over or launches it. Nothing here takes a
 * lock, so calls need to come from one thread; the detached thread that reaps xdg-open touches
 * none of this state.
 */
#include "engine/core/application.hpp"

#include "engine/core/log.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

namespace engine {
namespace {

#ifdef SIRENLINE_VERSION
constexpr std::string_view kVersion = SIRENLINE_VERSION;
#else
constexpr std::string_view kVersion = "0.1.0";
#endif

// Schemes a link in the game may use: web pages, the two app stores and mail.
constexpr std::array<std::string_view, 5> kAllowedSchemes = {"http://", "https://", "market://",
                                                             "itms-apps://", "mailto:"};
// URLs in log lines are cut to this many bytes.
constexpr std::size_t kLoggedUrlBytes = 200;

// The initial values double as what Reset restores. An empty `opener` means xdg-open, an empty
// `reachability` means ask the network interfaces, and an empty `dataPath` means not worked out
// yet.
struct AppState {
    bool headless = false;
    bool paused = false;
    bool focused = true;
    bool quitRequested = false;
    bool audioPaused = false;
    float masterVolume = 1.0f;
    Application::UrlOpener opener;
    std::string lastUrl;
    std::optional<Application::NetworkReachability> reachability;
    std::string dataPath;
};

AppState state;

bool IsControl(char c) {
    // Where char is signed, UTF-8 bytes are negative: 0xC3 would be -61 and pass as below 0x20
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               return p == ((t >= 'A' && t <= 'Z') ? static_cast<char>(t - 'A' + 'a') : t);
           });
}

// Why `url` may not be opened, or nullptr when it may.
const char* RefusalReason(std::string_view url) {
    if (url.empty()) {
        return "empty URL";
    }
    if (std::any_of(url.begin(), url.end(), IsControl)) {
        return "control character in URL";
    }
    for (std::string_view scheme : kAllowedSchemes) {
        if (StartsWithNoCase(url, scheme)) {
            return url.size() > scheme.size() ? nullptr : "URL has no target after its scheme";
        }
    }
    return "scheme not allowed";
}

// The URL as it may appear in a log line: control bytes escaped, long URLs cut.
std::string Printable(std::string_view url) {
    std::string out;
    // The cut counts input bytes before escaping, so 200 control bytes still print as 800
    // characters.
    for (char c : url.substr(0, kLoggedUrlBytes)) {
        if (IsControl(c)) {
            out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
        } else {
            out += c;
        }
    }
    if (url.size() > kLoggedUrlBytes) {
        out += "...";
    }
    return out;
}

// Starts xdg-open with the URL as its single argument (no shell) and does not wait for it;
// a detached thread reaps the child so no zombie is left behind.
bool LaunchWithXdgOpen(const std::string& url) {
    // argv wants writable char pointers, so both strings are local copies that live until the
    // spawn returns.
    std::string program = "xdg-open";
    std::string argument = url;
    std::array<char*, 3> argv = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself, so `rc` is reported rather than errno. Success
    // means only that the program was started, not that a page opened.
    if (rc != 0) {
        LogWarn("OpenURL: cannot start xdg-open: {}", std::error_code(rc, std::generic_category()).message());
        return false;
    }
    try {
        // `pid` is captured by value because the thread outlives this call. waitpid is repeated
        // when a signal interrupts it.
        std::thread([pid] {
            while (waitpid(pid, nullptr, 0) == -1 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error& e) {
        // The child is already running, so a missing reaper is logged and the launch still counts
        // as a success.
        LogWarn("OpenURL: xdg-open (pid {}) started but cannot be reaped: {}", pid, e.what());
    }
    return true;
}

std::string DefaultDataPath() {
    // Relative values of XDG_DATA_HOME are invalid by the XDG rules and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::string(xdg) + "/sirenline";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return std::string(home) + "/.local/share/sirenline";
    }
    // This last resort is relative, so it depends on the working directory.
    LogWarn("application: neither XDG_DATA_HOME nor HOME is set; data goes to ./sirenline-data");
    return "sirenline-data";
}

bool AnyInterfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        LogWarn("network: cannot list interfaces: {}",
                std::error_code(errno, std::generic_category()).message());
        return false;
    }
    bool up = false;
    for (const ifaddrs* a = list; a != nullptr && !up; a = a->ifa_next) {
        // getifaddrs may list an interface without an address.
        if (a->ifa_addr == nullptr) {
            continue;
        }
        const int family = a->ifa_addr->sa_family;
        const unsigned flags = a->ifa_flags;
        // Needs an IP address on an interface that is both enabled and running. Loopback is
        // excluded because it is normally up even with no network.
        up = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) != 0 &&
             (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
    }
    // The loop ends through its condition rather than a return, so the list is freed on both
    // outcomes.
    freeifaddrs(list);
    return up;
}

}  // namespace

std::string_view Application::ProductName() {
    return "Sirenline";
}

std::string_view Application::Identifier() {
    return "com.sirenline.game";
}

std::string_view Application::Version() {
    return kVersion;
}

bool Application::IsDevelopmentBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

bool Application::IsHeadless() {
    return state.headless;
}

void Application::SetHeadless(bool headless) {
    state.headless = headless;
}

bool Application::IsPaused() {
    return state.paused;
}

void Application::SetPaused(bool paused) {
    if (state.paused == paused) {
        return;
    }
    // Stored before the event, so a handler that reads IsPaused sees the new value, and one that
    // sets the same value again returns at the check above instead of recursing.
    state.paused = paused;
    onApplicationPause.Invoke(paused);
}

bool Application::IsFocused() {
    return state.focused;
}

void Application::SetFocused(bool focused) {
    if (state.focused == focused) {
        return;
    }
    state.focused = focused;
    onApplicationFocus.Invoke(focused);
}

void Application::Quit() {
    // Only raises a flag for QuitRequested to report; it neither exits nor invokes onQuitting.
    state.quitRequested = true;
}

bool Application::QuitRequested() {
    return state.quitRequested;
}

void Application::ClearQuit() {
    state.quitRequested = false;
}

bool Application::OpenURL(std::string_view url) {
    // Checked ahead of the headless branch, so a headless run refuses the same links as a real
    // one.
    if (const char* reason = RefusalReason(url)) {
        LogWarn("OpenURL refused ({}): {}", reason, Printable(url));
        return false;
    }
    std::string target(url);
    if (state.headless) {
        LogInfo("OpenURL (headless, not launched): {}", Printable(url));
        state.lastUrl = std::move(target);
        return true;
    }
    bool opened = false;
    try {
        // An installed opener replaces xdg-open entirely. A standard exception from either counts
        // as a failed open, and LastOpenedUrl keeps its earlier value.
        opened = state.opener ? state.opener(target) : LaunchWithXdgOpen(target);
    } catch (const std::exception& e) {
        LogWarn("OpenURL: launcher failed for {}: {}", Printable(url), e.what());
        return false;
    }
    if (!opened) {
        LogWarn("OpenURL: could not open {}", Printable(url));
        return false;
    }
    state.lastUrl = std::move(target);
    return true;
}

void Application::SetUrlOpener(UrlOpener opener) {
    state.opener = std::move(opener);
}

const std::string& Application::LastOpenedUrl() {
    return state.lastUrl;
}

Application::NetworkReachability Application::InternetReachability() {
    if (state.reachability) {
        return *state.reachability;
    }
    // The interface check cannot tell kinds of connection apart, so any hit is reported as local
    // area. A failed listing reads as not reachable.
    return AnyInterfaceUp() ? NetworkReachability::ReachableViaLocalAreaNetwork
                            : NetworkReachability::NotReachable;
}

void Application::SetReachabilityOverride(std::optional<NetworkReachability> reachability) {
    state.reachability = reachability;
}

const std::string& Application::PersistentDataPath() {
    // Worked out on first use and then kept, so later changes to the environment have no effect
    // until Reset. Setting an empty path also brings the default back at the next call.
    if (state.dataPath.empty()) {
        state.dataPath = DefaultDataPath();
    }
    return state.dataPath;
}

void Application::SetPersistentDataPath(std::string path) {
    // C file functions stop at a NUL and would silently use a shorter path.
    if (path.find('\0') != std::string::npos) {
        LogWarn("application: data path with a NUL byte refused; keeping {}", PersistentDataPath());
        return;
    }
    state.dataPath = std::move(path);
}

void Application::SetMasterVolume(float volume) {
    // NaN passes through std::clamp and never equals the stored value, so without this check it
    // would be stored and announced on each call.
    if (std::isnan(volume)) {
        LogWarn("audio: master volume NaN refused; keeping {}", state.masterVolume);
        return;
    }
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    // Compares the clamped value: setting 1.5 while the volume is 1 changes nothing and fires no
    // event.
    if (clamped == state.masterVolume) {
        return;
    }
    state.masterVolume = clamped;
    onMasterVolumeChanged.Invoke(clamped);
}

float Application::MasterVolume() {
    return state.masterVolume;
}

void Application::SetAudioPaused(bool paused) {
    if (state.audioPaused == paused) {
        return;
    }
    state.audioPaused = paused;
    onAudioPauseChanged.Invoke(paused);
}

bool Application::AudioPaused() {
    return state.audioPaused;
}

void Application::Reset() {
    // Also drops the URL opener, the reachability override and the data path. Listeners are
    // removed without being told, so they must subscribe again afterwards.
    state = AppState{};
    onApplicationPause.Clear();
    onApplicationFocus.Clear();
    onQuitting.Clear();
    onMasterVolumeChanged.Clear();
    onAudioPauseChanged.Clear();
}

}  // namespace engine
