/*
 * Tests the process-wide state held by Application: opening URLs, the pause, focus and audio
 * switches, master volume, quit requests, reachability and the data path. Since that state is
 * static, the fixture resets it before and after each test and puts in a URL opener that records
 * its calls instead of launching anything. Most checks are tables of inputs run in order, where a
 * refused input has to leave the value set by an earlier one in place.
 */
#include "engine/core/application.hpp"

#include "engine/core/log.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using namespace std::string_view_literals;

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::Reset();
        // The opener captures this, so it must not be called once the fixture is gone. It reads
        // openerResult at call time, which lets a test change the outcome after SetUp.
        Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return openerResult;
        });
    }
    void TearDown() override { Application::Reset(); }

    std::vector<std::string> opened;
    bool openerResult = true;
};

struct UrlCase {
    // A view carries its own length, so a case can hold a NUL in the middle of the text.
    std::string_view url;
    bool allowed;
};

TEST_F(ApplicationTest, OpenUrlAllowsOnlyKnownSchemesWithoutControlCharacters) {
    // The last case needs its sv suffix: as a plain literal it would end at the NUL and become an
    // address that is allowed. Matching is strict at the front, so a leading blank or dash is
    // refused, while letter case in the scheme is ignored. A scheme with nothing after it is
    // refused too.
    const UrlCase cases[] = {
        {"https://sirenline.example/news", true},
        {"http://sirenline.example", true},
        {"HTTPS://SIRENLINE.EXAMPLE", true},
        {"market://details?id=com.sirenline.game", true},
        {"itms-apps://itunes.apple.com/app/id123", true},
        {"mailto:support@sirenline.example", true},
        {"https://a.example/?q=a b;rm -rf $HOME", true},  // one argv entry: nothing to inject
        {"", false},
        {"https://", false},
        {"ftp://files.example/x", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {" https://sirenline.example", false},
        {"-https://sirenline.example", false},
        {"httpsx://sirenline.example", false},
        {"https://a.example/\nSet-Cookie: x", false},
        {"https://a.example/\x7f", false},
        {"https://a.example/\0evil"sv, false},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(std::string(c.url));
        opened.clear();
        // Taken anew for each case because the last URL carries over: all refused cases here must
        // still show the ?q= address, the last one accepted.
        const std::string before = Application::LastOpenedUrl();
        const int warnings = Log::WarningCount();
        EXPECT_EQ(Application::OpenURL(c.url), c.allowed);
        if (c.allowed) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0], c.url);
            EXPECT_EQ(Application::LastOpenedUrl(), c.url);
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_EQ(Application::LastOpenedUrl(), before);
            // A refusal logs exactly one warning, counted against the value read just before the
            // call.
            EXPECT_EQ(Log::WarningCount(), warnings + 1);
        }
    }
}

TEST_F(ApplicationTest, OpenUrlReportsALauncherThatFails) {
    openerResult = false;
    EXPECT_FALSE(Application::OpenURL("https://sirenline.example"));
    // The opener was reached, so the false result comes from the launcher and not from the URL
    // check. The last URL stays empty because it is recorded only on success.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(Application::LastOpenedUrl(), "");

    // The explicit bool return type is needed: a body that only throws would deduce void and not
    // fit the opener's signature. OpenURL has to turn the exception into false instead of letting
    // it out.
    Application::SetUrlOpener([](const std::string&) -> bool { throw std::runtime_error("no display"); });
    EXPECT_FALSE(Application::OpenURL("https://sirenline.example"));
    EXPECT_EQ(Application::LastOpenedUrl(), "");
}

TEST_F(ApplicationTest, HeadlessOpenUrlIsOnlyLogged) {
    Application::SetHeadless(true);
    const int warnings = Log::WarningCount();
    EXPECT_TRUE(Application::OpenURL("https://sirenline.example/store"));
    EXPECT_TRUE(opened.empty()) << "a headless run launched a browser";
    EXPECT_EQ(Application::LastOpenedUrl(), "https://sirenline.example/store");
    EXPECT_EQ(Log::WarningCount(), warnings);

    // The scheme check still applies in a headless run, and a refusal keeps the URL recorded
    // above.
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    EXPECT_EQ(Application::LastOpenedUrl(), "https://sirenline.example/store");
}

// Binds a setter, its getter and its event, so that one loop can drive three unrelated switches.
// The field initial is the value expected straight after Reset.
struct SwitchCase {
    const char* name;
    void (*set)(bool);
    bool (*get)();
    Event<bool>* event;
    bool initial;
};

TEST_F(ApplicationTest, StateEventsFireOnlyOnAChange) {
    const SwitchCase cases[] = {
        {"pause", &Application::SetPaused, &Application::IsPaused, &Application::onApplicationPause, false},
        {"focus", &Application::SetFocused, &Application::IsFocused, &Application::onApplicationFocus, true},
        {"audio", &Application::SetAudioPaused, &Application::AudioPaused, &Application::onAudioPauseChanged,
         false},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.get(), c.initial);
        std::vector<bool> seen;
        c.event->Subscribe([&seen](bool value) { seen.push_back(value); });
        // Six calls with three real changes. For pause, which starts false, the values are false,
        // true, true, false, false, true, and listeners may hear only true, false, true.
        for (const bool value : {c.initial, !c.initial, !c.initial, c.initial, c.initial, !c.initial}) {
            c.set(value);
            EXPECT_EQ(c.get(), value);
        }
        EXPECT_EQ(seen, (std::vector<bool>{!c.initial, c.initial, !c.initial}));
    }
}

TEST_F(ApplicationTest, MasterVolumeIsClampedAndAnnouncedOnChange) {
    struct VolumeCase {
        float in;
        float expected;
    };
    // Infinities clamp to the nearer end like other out-of-range values. NaN has no nearer end, so
    // it comes last, where the 1 left by the case before it shows that nothing was changed.
    const float inf = std::numeric_limits<float>::infinity();
    const VolumeCase cases[] = {
        {0.5f, 0.5f}, {-1.0f, 0.0f}, {2.0f, 1.0f},
        {-inf, 0.0f}, {inf, 1.0f},   {std::nanf(""), 1.0f},  // refused: the last value stays
    };
    std::vector<float> seen;
    Application::onMasterVolumeChanged.Subscribe([&seen](float v) { seen.push_back(v); });
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(c.in);
        Application::SetMasterVolume(c.in);
        EXPECT_EQ(Application::MasterVolume(), c.expected);
    }
    // Five announcements for six inputs, as the refused NaN must not raise the event.
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.0f, 1.0f, 0.0f, 1.0f}));
}

TEST_F(ApplicationTest, ResetForgetsQuitOverridesAndListeners) {
    int quitting = 0;
    Application::onQuitting.Subscribe([&quitting] { ++quitting; });
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());
    Application::ClearQuit();
    EXPECT_FALSE(Application::QuitRequested());

    // Quit is requested again because ClearQuit has just removed the first request, and Reset
    // needs something to clear.
    Application::Quit();
    Application::SetHeadless(true);
    Application::SetReachabilityOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    Application::Reset();
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_FALSE(Application::IsHeadless());
    EXPECT_TRUE(Application::onQuitting.Empty());
    // Raised by hand to show that the listener is gone. The count of 0 also covers the two Quit
    // calls above: they only set the request and do not raise onQuitting themselves.
    Application::onQuitting.Invoke();
    EXPECT_EQ(quitting, 0);

    // Without an override the system answers; carrier data is never reported on a desktop.
    EXPECT_NE(Application::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
}

// Sets (or unsets, with nullopt) an environment variable for one scope.
class ScopedEnv {
public:
    // The old value is copied into a string because the text returned by getenv may change once
    // the variable is set. The name is kept as a bare pointer and must outlive the object, which
    // string literals do.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        Apply(value);
    }
    // If the variable did not exist before, old_ is empty and this removes it again, which is
    // different from leaving it set to an empty string.
    ~ScopedEnv() { Apply(old_); }
    // A copy would restore the variable a second time, possibly after other code had changed it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            // The final 1 makes setenv overwrite an existing value; with 0 it would keep the old
            // one.
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(ApplicationTest, PersistentDataPathFollowsTheXdgRules) {
    struct PathCase {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;
    };
    // Only an absolute XDG_DATA_HOME counts. When it is unset, relative or empty, the path falls
    // back to .local/share under HOME, and the application's folder is added in either case.
    const PathCase cases[] = {
        {"/data/xdg", "/home/ann", "/data/xdg/sirenline"},
        {std::nullopt, "/home/ann", "/home/ann/.local/share/sirenline"},
        {"relative/xdg", "/home/ann", "/home/ann/.local/share/sirenline"},
        {"", "/home/ann", "/home/ann/.local/share/sirenline"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.expected);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        // Comes after both variables are in place, so the path is asked for from a fresh state
        // under this case's environment.
        Application::Reset();
        EXPECT_EQ(Application::PersistentDataPath(), c.expected);
    }

    Application::SetPersistentDataPath("/tmp/sirenline-test-data");
    EXPECT_EQ(Application::PersistentDataPath(), "/tmp/sirenline-test-data");
    // The explicit length of 8 keeps the NUL and the b after it; without it the string would end
    // as /tmp/a. A path with a NUL inside is refused and the one set before remains.
    Application::SetPersistentDataPath(std::string("/tmp/a\0b", 8));
    EXPECT_EQ(Application::PersistentDataPath(), "/tmp/sirenline-test-data");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        // An empty path is not refused but drops the override, so the environment decides again.
        // HOME is left alone here because an absolute XDG_DATA_HOME takes precedence.
        Application::SetPersistentDataPath("");
        EXPECT_EQ(Application::PersistentDataPath(), "/data/xdg/sirenline");
    }
}

}  // namespace
}  // namespace engine
