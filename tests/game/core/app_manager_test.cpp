/*
 * Checks how a Bootstrapper creates the one AppManager, and how that object counts sessions,
 * stamps dates and saves time scale and volume across a pause. Waking the Bootstrapper creates the
 * object at once, but start-up runs in the next Step, so tests step before they look at its
 * results. Preferences, time scale, master volume and the AppManager clock are global state, which
 * the tests preset to values that a working start must change or leave alone.
 */
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/application.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/text/date_time.hpp"
#include "engine/text/time_span.hpp"
#include "game/util/system_helper.hpp"
#include "tests/game/core/app_core_fixture.hpp"

namespace game::test {
namespace {

using engine::Application;
using engine::DateTime;
using engine::GameObject;
using engine::SceneManager;
using engine::Time;

// Integer division drops everything below a millisecond, so a date read back from the preferences
// can be compared with the finer clock value it came from.
int64_t Milliseconds(const DateTime& value) { return value.Ticks() / engine::TimeSpan::TicksPerMillisecond; }

// Wakes a Bootstrapper the way every scene does; returns the lifecycle object it made.
AppManager* StartApp() {
    // The lookup works without a Step because the object is created while the Bootstrapper wakes.
    // It gives null if none was made.
    AppCoreTest::AddBootstrapper();
    auto* manager = GameObject::FindObjectOfType<AppManager>();
    return manager;
}

using AppManagerTest = AppCoreTest;

TEST_F(AppManagerTest, FirstBootstrapperCreatesOneSurvivingLifecycleObject) {
    // Switched off first, so that the true expected below can only come from the start.
    PlayerPrefsHelper::enableEncryptionMode = false;
    AppManager* manager = StartApp();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject()->name, "AppManager");
    EXPECT_EQ(manager->gameObject()->scene(), SceneManager::DontDestroyOnLoadScene());
    EXPECT_TRUE(PlayerPrefsHelper::enableEncryptionMode);
    EXPECT_TRUE(Bootstrapper::initializedOnce);
    EXPECT_FALSE(AppManager::initialized()) << "start-up runs on the first frame, not at creation";
    EXPECT_EQ(AppManager::now(), SystemHelper::minDateTime());

    Step();
    EXPECT_TRUE(AppManager::initialized());
    EXPECT_EQ(manager->sessions(), 1);
    // The probe pointer stays usable after the scene change below because its object lives in the
    // scene that is not unloaded.
    auto* probe = manager->GetComponent<CallbackProbe>();
    EXPECT_EQ(probe->initializedCalls, 1);
    EXPECT_EQ(probe->serverTimeCalls, 1);
    EXPECT_FALSE(probe->initializedBeforeServerTime) << "the session stamp runs before start-up ends";
    EXPECT_EQ(AppManager::contactUsAddress(), "help@example.org");
    EXPECT_EQ(AppManager::contactUsSubjectLocalizationKey(), "CONTACT_US_SUBJECT");
    EXPECT_EQ(AppManager::contactUsBodyLocalizationKey(), "CONTACT_US_BODY");

    // A scene change keeps it; the next scene's Bootstrapper makes no second one.
    SceneManager::RegisterScene("Next", [](engine::Scene&) { AddBootstrapper(); });
    SceneManager::LoadScene("Next");
    // Several frames leave room for the load and for a second start-up, which would raise the call
    // and session counts.
    Step(3);
    EXPECT_EQ(CountAppManagers(), 1);
    EXPECT_EQ(GameObject::FindObjectOfType<AppManager>(), manager);
    EXPECT_EQ(probe->initializedCalls, 1);
    EXPECT_EQ(PlayerPrefsObject::sessions(), 1);
}

// One start of the app: what the preferences hold before it and what they must hold afterwards.
// lastSessionTakesStoredDate may be true only when storedCurrentSession is set, because the test
// dereferences it in that case.
struct SessionCase {
    const char* label;
    int storedSessions;
    int countedSessions;
    std::optional<DateTime> storedCurrentSession;
    bool lastSessionTakesStoredDate;
};

class SessionStampTest : public AppCoreTest, public ::testing::WithParamInterface<SessionCase> {};

TEST_P(SessionStampTest, CountsTheSessionAndStampsItsDates) {
    const SessionCase& c = GetParam();
    // Zero leaves the preference unwritten, so the fresh installation really starts with no stored
    // counter.
    if (c.storedSessions > 0) {
        PlayerPrefsObject::sessions(c.storedSessions);
    }
    if (c.storedCurrentSession) {
        PlayerPrefsObject::currentSession(*c.storedCurrentSession);
    }
    // Drops the values held in memory but not the stored ones, so the start has to read the
    // preferences back. The same call after the start proves that the new values were stored.
    PlayerPrefsObject::Reset();

    // The clock is set during the Step, so the two readings around the start must enclose it.
    const DateTime before = DateTime::UtcNow();
    StartApp();
    Step();
    const DateTime after = DateTime::UtcNow();
    const DateTime now = AppManager::now();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);

    PlayerPrefsObject::Reset();
    EXPECT_EQ(PlayerPrefsObject::sessions(), c.countedSessions);
    EXPECT_EQ(Milliseconds(PlayerPrefsObject::currentSession()), Milliseconds(now));
    // The old current session becomes the last session only if it lies in the past. The 2024 date
    // moves over, while the 2049 date is dropped and the last session stays at the minimum.
    const DateTime expectedLast = c.lastSessionTakesStoredDate ? *c.storedCurrentSession : SystemHelper::minDateTime();
    EXPECT_EQ(PlayerPrefsObject::lastSession(), expectedLast);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, SessionStampTest,
    ::testing::Values(SessionCase{"FreshInstallation", 0, 1, std::nullopt, false},
                      SessionCase{"SecondStart", 1, 2, DateTime(2024, 3, 5, 10, 20, 30, 400), true},
                      SessionCase{"StoredDateInTheFuture", 7, 8, DateTime(2049, 1, 1), false},
                      // The counter stays at its top instead of wrapping to a negative count.
                      SessionCase{"CounterAtItsTop", std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
                                  std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AppManagerTest, StoredVolumeIsClampedWhenAppliedAndEveryBootstrapperReappliesIt) {
    struct Case {
        float stored;
        float applied;
    };
    // Values outside 0 to 1 go to the nearer end, and NaN, which no ordinary comparison would
    // catch, becomes full volume.
    const Case cases[] = {{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.35f, 0.35f}, {std::nanf(""), 1.0f}};
    for (const Case& c : cases) {
        PlayerPrefsObject::volume(c.stored);
        // Both globals are set to values the Bootstrapper must replace, so a round cannot pass on
        // what the previous one left behind.
        Time::timeScale = 0.0f;
        Application::SetMasterVolume(0.5f);
        AddBootstrapper();
        EXPECT_FLOAT_EQ(Application::MasterVolume(), c.applied) << "stored " << c.stored;
        EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    }
    EXPECT_EQ(CountAppManagers(), 1);
    auto* manager = GameObject::FindObjectOfType<AppManager>();
    // The only object dates from the first round, where the stored 1.7 was applied as 1.0. The
    // caches must hold 1.0, not the 0.5 and 0 set by hand just before.
    EXPECT_FLOAT_EQ(manager->cacheVolume, 1.0f) << "saved when the lifecycle object was created";
    EXPECT_FLOAT_EQ(manager->cacheTimeScale, 1.0f);
}

TEST_F(AppManagerTest, BackgroundFreezesTimeAndSoundAndResumeRestoresThem) {
    StartApp();
    Step();
    // Zero and 0.25 show that resuming brings back the saved scale instead of simply setting 1.
    for (const float timeScale : {1.0f, 0.0f, 0.25f}) {
        Time::timeScale = timeScale;
        Application::SetMasterVolume(0.6f);
        Application::SetPaused(true);
        EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
        EXPECT_FLOAT_EQ(Application::MasterVolume(), 0.0f);
        // A frame runs while paused, so the saved values must survive it.
        Step();
        Application::SetPaused(false);
        EXPECT_FLOAT_EQ(Time::timeScale, timeScale) << "a game paused before backgrounding stays paused";
        EXPECT_FLOAT_EQ(Application::MasterVolume(), 0.6f);
    }
}

TEST_F(AppManagerTest, SecondLifecycleObjectAfterStartUpStaysPassive) {
    StartApp();
    Step();
    // Any value but 1 would do: a start resets the scale to 1, so 0.5 remaining shows that the
    // copy did nothing.
    Time::timeScale = 0.5f;
    GameObject* extra = engine::Instantiate(engine::Resources::Load(AppManager::RESOURCE_NAME));
    ASSERT_NE(extra, nullptr);
    Step();
    EXPECT_FLOAT_EQ(Time::timeScale, 0.5f) << "no time-scale reset by the passive copy";
    EXPECT_EQ(extra->GetComponent<CallbackProbe>()->initializedCalls, 0);
    EXPECT_EQ(extra->GetComponent<AppManager>()->sessions(), 0);
    PlayerPrefsObject::Reset();
    EXPECT_EQ(PlayerPrefsObject::sessions(), 1);
}

TEST_F(AppManagerTest, TwoLifecycleObjectsWokenInOneFrameCountOneSession) {
    const GameObject* prefab = engine::Resources::Load(AppManager::RESOURCE_NAME);
    // Neither copy has had a frame when the other is created, so start-up has not finished for
    // either. The check has to happen when start-up runs, not only at creation.
    engine::Instantiate(prefab);
    engine::Instantiate(prefab);
    Step(2);
    PlayerPrefsObject::Reset();
    EXPECT_EQ(PlayerPrefsObject::sessions(), 1);
    int initializedCalls = 0;
    // The sum does not care which of the two objects won the start-up.
    for (const CallbackProbe* probe : GameObject::FindObjectsOfType<CallbackProbe>()) {
        initializedCalls += probe->initializedCalls;
    }
    EXPECT_EQ(initializedCalls, 1);
}

TEST_F(AppManagerTest, MissingTemplateLeavesNoLifecycleObjectAndTheRestRuns) {
    // Without registered resources the template cannot be loaded, yet the Bootstrapper must go on
    // to apply the volume.
    engine::Resources::Reset();
    const int warningsBefore = engine::Log::WarningCount();
    PlayerPrefsObject::volume(0.3f);
    AddBootstrapper();
    Step(2);
    EXPECT_EQ(CountAppManagers(), 0);
    EXPECT_FALSE(AppManager::initialized());
    EXPECT_FLOAT_EQ(Application::MasterVolume(), 0.3f) << "the Bootstrapper still applies the volume";
    EXPECT_EQ(AppManager::contactUsAddress(), "");
    EXPECT_GT(engine::Log::WarningCount(), warningsBefore);
}

TEST_F(AppManagerTest, TemplateWithoutLifecycleComponentIsRefused) {
    // Registers an object without an AppManager under the same resource name, so loading succeeds
    // and only the component check can refuse it.
    engine::Resources::Register(AppManager::RESOURCE_NAME,
                                [](const engine::InstantiateContext&) { return GameObject::Create("AppManager"); });
    AppManager::Init();
    Step();
    EXPECT_EQ(CountAppManagers(), 0);
    EXPECT_EQ(GameObject::Find("AppManager(Clone)"), nullptr) << "the useless copy is destroyed";
}

TEST_F(AppManagerTest, RefreshNowSetsUtcNowThenCallsBack) {
    int calls = 0;
    DateTime seenInCallback;
    const DateTime before = DateTime::UtcNow();
    // The callback captures locals by reference and the count is checked right after the call, so
    // it must run before RefreshNow returns, with the new time already set.
    AppManager::RefreshNow([&] {
        ++calls;
        seenInCallback = AppManager::now();
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenInCallback, AppManager::now());
    EXPECT_LE(before, AppManager::now());
    EXPECT_EQ(AppManager::now().Kind(), DateTime::DateTimeKind::Utc);
    // The callback is optional, and a second refresh must not move the clock backwards.
    AppManager::RefreshNow();
    EXPECT_LE(seenInCallback, AppManager::now());
}

}  // namespace
}  // namespace game::test
