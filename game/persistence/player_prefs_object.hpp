#pragma once

#include "engine/text/date_time.hpp"
#include "game/persistence/player_prefs_object_base.hpp"

#include <functional>
#include <optional>
#include <string>

namespace game {

/// The player's records, one static accessor each. With a value the accessor writes it through
/// at once and caches it; without one it returns the cached value, reading the store (with the
/// record's default) the first time only. Exceptions: `credits` (plain entry "Totallcoins", never
/// cached), `showRateUs`/`rateUsDone` (counter, never cached), `steeringMode` (clamped to 0..1),
/// `version`/`countryCode` (result trimmed and lower-cased). Dates default to
/// SystemHelper::minDateTime (never). A stored number that is not finite or lies outside its
/// record's range (negative counters, totals and balances, ratios beyond 0..1) reads as the
/// default, logged once. Main thread only.
class PlayerPrefsObject : public PlayerPrefsObjectBase<PlayerPrefsObject> {
public:
    /// Largest total distance a save can hold, m (10 million km: years of non-stop driving).
    static constexpr double maxTotalDistance = 1e10;
    /// Largest total time a save can hold, s (about 32 years).
    static constexpr double maxElapsedTime = 1e9;

    /// Default of `credits` while no balance is stored: set by the car catalogue when it loads
    /// (its startingCredits); while unset the default is 0.
    static inline std::function<int()> startingCreditsProvider;

    /// Every cache empty; reach the one object through instance().
    PlayerPrefsObject() = default;

    /// Keys are used exactly as written: no prefix.
    std::optional<std::string> GetFormattedPrefix() const override { return std::string(); }

    /// Game version text ("version"); the result is trimmed and lower-cased, the stored text is as given.
    static std::string version(std::optional<std::string> value = std::nullopt);
    /// Country code ("countryCode"); the result is trimmed and lower-cased.
    static std::string countryCode(std::optional<std::string> value = std::nullopt);
    /// Master volume 0..1 ("volume"), default 1.
    static float volume(std::optional<float> value = std::nullopt);
    /// Application starts counted so far ("sessions"), default 0.
    static int sessions(std::optional<int> value = std::nullopt);
    /// Start of the previous session ("lastSession").
    static engine::DateTime lastSession(std::optional<engine::DateTime> value = std::nullopt);
    /// Start of this session, UTC clock ("currentSession").
    static engine::DateTime currentSession(std::optional<engine::DateTime> value = std::nullopt);
    /// With isDone: records the rating as done (true) or restarts the counter at 1 (false) and
    /// returns false. Without: advances the counter "showRateUsCnt" cyclically through
    /// 1..frequency and returns whether it reached frequency; always false once rated.
    static bool showRateUs(int frequency, std::optional<bool> isDone = std::nullopt);
    /// Optionally records whether the rating is done; returns whether it is (counter below 0).
    static bool rateUsDone(std::optional<bool> value = std::nullopt);
    /// Fog graphics option ("enableFog"), default true.
    static bool enableFog(std::optional<bool> value = std::nullopt);
    /// Shadows graphics option ("enableShadows"), default true.
    static bool enableShadows(std::optional<bool> value = std::nullopt);
    /// Mipmaps graphics option ("enableMipmaps"), default true.
    static bool enableMipmaps(std::optional<bool> value = std::nullopt);
    /// Effects option ("enableFX"), default true.
    static bool enableFX(std::optional<bool> value = std::nullopt);
    /// Total driving time in seconds ("elapsedTime"), 0..maxElapsedTime, default 0; stored at
    /// full precision (older saves hold the float text, which reads the same way).
    static double elapsedTime(std::optional<double> value = std::nullopt);
    /// Total distance driven in metres ("totalDistance"), 0..maxTotalDistance, default 0; stored
    /// at full precision like elapsedTime.
    static double totalDistance(std::optional<double> value = std::nullopt);
    /// Time spent in chases in seconds ("chaseElapsedTime"), default 0.
    static float chaseElapsedTime(std::optional<float> value = std::nullopt);
    /// Distance driven in chases in metres ("distanceInChase"), default 0.
    static float distanceInChase(std::optional<float> value = std::nullopt);
    /// Chases played as thief ("thief_mode_chase_count"), default 0.
    static int thief_mode_chase_count(std::optional<int> value = std::nullopt);
    /// Chases won as thief ("thief_mode_won_count"), default 0.
    static int thief_mode_won_count(std::optional<int> value = std::nullopt);
    /// Chases played as police (key "police_mode_chase_count " with a trailing blank), default 0.
    static int police_mode_chase_count(std::optional<int> value = std::nullopt);
    /// Chases won as police (key "police_mode_won_count " with a trailing blank), default 0.
    static int police_mode_won_count(std::optional<int> value = std::nullopt);
    /// Fastest escape in seconds ("fastestEscape"), default the largest float (none yet).
    static float fastestEscape(std::optional<float> value = std::nullopt);
    /// Longest chase in seconds ("longerChaseTime"), default 0.
    static float longerChaseTime(std::optional<float> value = std::nullopt);
    /// Touch steering mode ("steeringMode"): 0 buttons, 1 accelerometer; clamped to 0..1 both ways.
    static int steeringMode(std::optional<int> value = std::nullopt);
    /// Display unit ("unit"): 0 km and km/h, 1 miles and mph; default 0.
    static int unit(std::optional<int> value = std::nullopt);
    /// Catalogue name of the chosen car ("selectedCar"), default empty; "" is a value to write.
    static std::string selectedCar(std::optional<std::string> value = std::nullopt);
    /// Last chosen non-police car ("selectedCivilCar"), default empty.
    static std::string selectedCivilCar(std::optional<std::string> value = std::nullopt);
    /// Last chosen police car ("selectedPoliceCar"), default empty.
    static std::string selectedPoliceCar(std::optional<std::string> value = std::nullopt);
    /// Police mode level ("policeModeLevel"), default 0.
    static int policeModeLevel(std::optional<int> value = std::nullopt);
    /// Credits balance, plain integer entry "Totallcoins" read on every call; a written value
    /// below 0 is stored as 0; absent or negative, startingCreditsProvider() (0 when unset).
    static int credits(std::optional<int> value = std::nullopt);
    /// Time of the last share gift ("lastShareGift").
    static engine::DateTime lastShareGift(std::optional<engine::DateTime> value = std::nullopt);
    /// Cars won by watching videos ("rewardedVideoGiftCarCnt"), default 0.
    static int rewardedVideoGiftCarCnt(std::optional<int> value = std::nullopt);
    /// Minimap panel shown ("enableMap"), default true.
    static bool enableMap(std::optional<bool> value = std::nullopt);
    /// Speed gauge panel shown ("enableGauge"), default true.
    static bool enableGauge(std::optional<bool> value = std::nullopt);
    /// Traction control level 0..1 ("tractionControl"), default 1.
    static float tractionControl(std::optional<float> value = std::nullopt);
    /// Brake assist level 0..1 ("brakeAssist"), default 1.
    static float brakeAssist(std::optional<float> value = std::nullopt);
    /// Steering limit level 0..1 ("steeringLimit"), default 1.
    static float steeringLimit(std::optional<float> value = std::nullopt);
    /// Steering assist level 0..1 ("steeringAssist"), default 1.
    static float steeringAssist(std::optional<float> value = std::nullopt);
    /// On-screen driving buttons ("touchControls"): 0 once a touch was seen, 1 always, 2 never;
    /// clamped to 0..2 both ways, default 0.
    static int touchControls(std::optional<int> value = std::nullopt);

    // Caches, empty (texts null) until first read or write.
    std::optional<std::string> _version;
    std::optional<std::string> _countryCode;
    std::optional<float> _volume;
    std::optional<int> _sessions;
    std::optional<engine::DateTime> _lastSession;
    std::optional<engine::DateTime> _currentSession;
    std::optional<int> _showRateUs;
    std::optional<bool> _enableFog;
    std::optional<bool> _enableShadows;
    std::optional<bool> _enableMipmaps;
    std::optional<bool> _enableFX;
    std::optional<double> _elapsedTime;
    std::optional<double> _totalDistance;
    std::optional<float> _chaseElapsedTime;
    std::optional<float> _distanceInChase;
    std::optional<int> _thief_mode_chase_count;
    std::optional<int> _thief_mode_won_count;
    std::optional<int> _police_mode_chase_count;
    std::optional<int> _police_mode_won_count;
    std::optional<float> _fastestEscape;
    std::optional<float> _longerChaseTime;
    std::optional<int> _steeringMode;
    std::optional<int> _unit;
    std::optional<std::string> _selectedCar;
    std::optional<std::string> _selectedCivilCar;
    std::optional<std::string> _selectedPoliceCar;
    std::optional<int> _policeModeLevel;
    std::optional<int> _credits;
    std::optional<engine::DateTime> _lastShareGift;
    std::optional<int> _rewardedVideoGiftCarCnt;
    std::optional<bool> _enableMap;
    std::optional<bool> _enableGauge;
    std::optional<float> _tractionControl;
    std::optional<float> _brakeAssist;
    std::optional<float> _steeringLimit;
    std::optional<float> _steeringAssist;
    std::optional<int> _touchControls;
};

}  // namespace game
