#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/text/date_time.hpp"

namespace game {

class Bootstrapper;

/// The lifecycle object: one for the whole run, made from the template "Core/AppManager" by the
/// first Bootstrapper (or AppManager::Init) and kept across scene changes.
///
/// Before its first frame (Awake) it switches the preference store into encryption mode, moves
/// itself into the survive-scene-changes scene, sets the time scale to 1 and applies the stored
/// volume (clamped to 0..1). On its first frame (Start) it counts the session, stamps the session
/// dates (`lastSession` = the previous session's start, `currentSession` = now, UTC), seeds the
/// random generator from the clock's ticks and sends `onInitializedCallback` to its object. While
/// the application is in the background time scale and master volume are 0, restored on resume.
/// A second lifecycle object made once `initialized` is set skips all of this. Main thread only.
class AppManager : public engine::Behaviour {
public:
    /// Path of the lifecycle object's template in the resources.
    static constexpr const char* RESOURCE_NAME = "Core/AppManager";

    /// Support address (template setting).
    std::string _contactUsAddress;
    /// Localization term key of the support message's subject (template setting).
    std::string _contactUsSubjectLocalizationKey;
    /// Localization term key of the support message's body (template setting).
    std::string _contactUsBodyLocalizationKey;
    /// Message sent to this object's components once start-up ran; empty sends nothing.
    std::string onInitializedCallback;
    /// Message sent to this object's components once the session dates are stamped; empty sends nothing.
    std::string onReceiveServerTimeCallback;
    /// Time scale saved when the application went to the background (or at creation).
    float cacheTimeScale = 1.0f;
    /// Master volume 0..1 saved when the application went to the background (or at creation).
    float cacheVolume = 1.0f;

    /// Makes sure the lifecycle object exists (creating it from its template on first use).
    static void Init();
    /// True once the first lifecycle object ran its first-frame start-up; never false again.
    [[nodiscard]] static bool initialized() noexcept { return initialized_; }
    /// The program's "now" in UTC; SystemHelper::minDateTime until the first refresh.
    [[nodiscard]] static engine::DateTime now();
    /// Sets `now` to the current UTC time, then calls `callback` when one is given; synchronous.
    static void RefreshNow(const std::function<void()>& callback = {});
    /// The clock RefreshNow reads, UTC; empty = the system clock (tests and replays set one).
    static inline std::function<engine::DateTime()> utcClock;

    /// Application starts counted so far, this one included (0 before the first frame).
    [[nodiscard]] int sessions() const noexcept { return sessions_; }
    /// The lifecycle object's support address; "" (logged) when there is no lifecycle object.
    static std::string contactUsAddress();
    /// The subject's term key; "" (logged) when there is no lifecycle object.
    static std::string contactUsSubjectLocalizationKey();
    /// The body's term key; "" (logged) when there is no lifecycle object.
    static std::string contactUsBodyLocalizationKey();

    /// Forgets the instance and puts `initialized` and `now` back to their start-up values
    /// (engine restarts and tests; the objects themselves go with the engine).
    static void Reset();

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    friend class Bootstrapper;

    /// The lifecycle object, created from its template on first use; nullptr when the template
    /// is missing.
    static AppManager* instance();
    /// The `volume` record clamped to 0..1 (a stored NaN counts as the default 1).
    static float StoredVolume();
    /// The session stamp run once `now` is refreshed at start-up.
    void StampSession();
    void SendCallback(const std::string& message) const;

    static inline engine::Ref<AppManager> _instance;
    static inline bool initialized_ = false;
    // Empty stands for SystemHelper::minDateTime.
    static inline std::optional<engine::DateTime> now_;

    int sessions_ = 0;
    // Set when this object found `initialized` already true: it stays passive.
    bool skipped_ = false;
};

}  // namespace game
