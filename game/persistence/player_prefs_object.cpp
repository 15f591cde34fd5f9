/*
 * Backs the player's persistent settings, totals and counters with the preference store. Apart
 * from the credits balance and the rating counter, an accessor hands its cache slot in the one
 * shared object, its key, the optional new value and a default to a cached helper, which decides
 * between writing, returning the cache and reading the store. Range checks happen there, while
 * clamping, trimming and lower-casing are done here. Credits and the rating counter go to the
 * store on every call, so they have no cached copy to keep in step. Credits also depend on
 * startingCreditsProvider being set before a missing balance is read, otherwise the default is 0.
 */
#include "game/persistence/player_prefs_object.hpp"

#include "engine/prefs/player_prefs.hpp"
#include "engine/text/text_format.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "game/util/system_helper.hpp"

#include <algorithm>
#include <limits>

namespace game {

namespace {

using Helper = PlayerPrefsHelper;

// These ranges are applied to numbers read from the store: a saved volume of 1.5 reads as the
// default 1, not as the nearest limit. A value passed in is cached as given, so callers keep it
// within the range themselves.
constexpr Helper::Range<float> kRatio{0.0F, 1.0F};
// The casts lose nothing: 1e9 and, below, 1e10 are both exactly representable as float, so the
// limits equal the double constants.
constexpr Helper::Range<float> kSeconds{0.0F, static_cast<float>(PlayerPrefsObject::maxElapsedTime)};
constexpr Helper::Range<float> kMetres{0.0F, static_cast<float>(PlayerPrefsObject::maxTotalDistance)};
constexpr Helper::Range<int> kCount{0, std::numeric_limits<int>::max()};

constexpr const char* kCreditsKey = "Totallcoins";
constexpr const char* kRateUsKey = "showRateUsCnt";

// The accessors are static but the caches are members, so they all reach them through this one
// object.
PlayerPrefsObject& Self() {
    return PlayerPrefsObject::instance();
}

// The range '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return.
// Unlike std::isspace, the test does not depend on the locale and accepts negative char values.
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

/// `text` without surrounding ASCII white space, ASCII letters lower-cased.
std::string TrimmedLower(std::string text) {
    const auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
    // The reverse search's base() points one past the last non-blank character. For blank text
    // `first` is the end and `last` the beginning, so the `first < last` test below yields an
    // empty string instead of an inverted range.
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlank).base();
    std::string result = first < last ? std::string(first, last) : std::string();
    // Only the bytes A to Z change, so multi-byte UTF-8 characters pass through intact: " En\n"
    // becomes "en".
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return result;
}

// An absent `value` means read, while an empty string is a real value and is written. The final
// value_or turns a null result into empty text, so callers never handle null.
std::string Text(std::optional<std::string>& cache, const char* key, std::optional<std::string> value) {
    return Helper::GetSetStringProperty(cache, key, std::move(value), std::string()).value_or(std::string());
}

// A date just written comes back at full precision from the cache, but after a restart it is read
// from the store cut to whole milliseconds.
engine::DateTime Date(std::optional<engine::DateTime>& cache, const char* key,
                      std::optional<engine::DateTime> value) {
    return Helper::GetSetDateTimeProperty(cache, key, value, SystemHelper::minDateTime());
}

}  // namespace

// The cache and store keep the text as given; normalising happens on the result of every call,
// including one that writes.
std::string PlayerPrefsObject::version(std::optional<std::string> value) {
    return TrimmedLower(Text(Self()._version, "version", std::move(value)));
}

std::string PlayerPrefsObject::countryCode(std::optional<std::string> value) {
    return TrimmedLower(Text(Self()._countryCode, "countryCode", std::move(value)));
}

float PlayerPrefsObject::volume(std::optional<float> value) {
    return Helper::GetSetFloatProperty(Self()._volume, "volume", value, 1.0F, kRatio);
}

int PlayerPrefsObject::sessions(std::optional<int> value) {
    return Helper::GetSetIntProperty(Self()._sessions, "sessions", value, 0, kCount);
}

engine::DateTime PlayerPrefsObject::lastSession(std::optional<engine::DateTime> value) {
    return Date(Self()._lastSession, "lastSession", value);
}

engine::DateTime PlayerPrefsObject::currentSession(std::optional<engine::DateTime> value) {
    return Date(Self()._currentSession, "currentSession", value);
}

// The stored number carries both states: negative means rated, otherwise it is the position in the
// cycle. With frequency 3 and nothing stored, successive calls store 1, 2, 3, 1 and only the third
// returns true. With frequency 1 every call returns true until the rating is done.
bool PlayerPrefsObject::showRateUs(int frequency, std::optional<bool> isDone) {
    if (isDone) {
        Helper::SetInt(kRateUsKey, *isDone ? -1 : 1);
        return false;
    }
    const int count = Helper::GetInt(kRateUsKey, 0);
    if (count < 0) {
        return false;
    }
    // Compared before adding so a damaged huge counter cannot overflow.
    const int next = count >= frequency ? 1 : count + 1;
    Helper::SetInt(kRateUsKey, next);
    return next == frequency;
}

bool PlayerPrefsObject::rateUsDone(std::optional<bool> value) {
    if (value) {
        // The frequency of 0 is a placeholder: with `value` present showRateUs returns before
        // looking at it.
        showRateUs(0, value);
    }
    return Helper::GetInt(kRateUsKey, 0) < 0;
}

bool PlayerPrefsObject::enableFog(std::optional<bool> value) {
    return Helper::GetSetBoolProperty(Self()._enableFog, "enableFog", value, true);
}

bool PlayerPrefsObject::enableShadows(std::optional<bool> value) {
    return Helper::GetSetBoolProperty(Self()._enableShadows, "enableShadows", value, true);
}

bool PlayerPrefsObject::enableMipmaps(std::optional<bool> value) {
    return Helper::GetSetBoolProperty(Self()._enableMipmaps, "enableMipmaps", value, true);
}

bool PlayerPrefsObject::enableFX(std::optional<bool> value) {
    return Helper::GetSetBoolProperty(Self()._enableFX, "enableFX", value, true);
}

// Kept as double so that small steps still count in a large total: near 1,000,000 s neighbouring
// floats are 0.0625 apart, so adding a 0.02 s frame to a float would change nothing.
double PlayerPrefsObject::elapsedTime(std::optional<double> value) {
    return Helper::GetSetDoubleProperty(Self()._elapsedTime, "elapsedTime", value, 0.0, {0.0, maxElapsedTime});
}

double PlayerPrefsObject::totalDistance(std::optional<double> value) {
    return Helper::GetSetDoubleProperty(Self()._totalDistance, "totalDistance", value, 0.0,
                                        {0.0, maxTotalDistance});
}

float PlayerPrefsObject::chaseElapsedTime(std::optional<float> value) {
    return Helper::GetSetFloatProperty(Self()._chaseElapsedTime, "chaseElapsedTime", value, 0.0F, kSeconds);
}

float PlayerPrefsObject::distanceInChase(std::optional<float> value) {
    return Helper::GetSetFloatProperty(Self()._distanceInChase, "distanceInChase", value, 0.0F, kMetres);
}

int PlayerPrefsObject::thief_mode_chase_count(std::optional<int> value) {
    return Helper::GetSetIntProperty(Self()._thief_mode_chase_count, "thief_mode_chase_count", value, 0, kCount);
}

int PlayerPrefsObject::thief_mode_won_count(std::optional<int> value) {
    return Helper::GetSetIntProperty(Self()._thief_mode_won_count, "thief_mode_won_count", value, 0, kCount);
}

int PlayerPrefsObject::police_mode_chase_count(std::optional<int> value) {
    // The trailing blank is part of the key, here and in police_mode_won_count. Without it a
    // different entry would be looked up and saved counts would read as 0.
    return Helper::GetSetIntProperty(Self()._police_mode_chase_count, "police_mode_chase_count ", value, 0, kCount);
}

int PlayerPrefsObject::police_mode_won_count(std::optional<int> value) {
    return Helper::GetSetIntProperty(Self()._police_mode_won_count, "police_mode_won_count ", value, 0, kCount);
}

// The largest float as default lets a plain "less than" comparison accept a first real time. The
// range reaches that far too, because kSeconds would reject the default once it had been stored.
float PlayerPrefsObject::fastestEscape(std::optional<float> value) {
    return Helper::GetSetFloatProperty(Self()._fastestEscape, "fastestEscape", value,
                                       std::numeric_limits<float>::max(),
                                       {0.0F, std::numeric_limits<float>::max()});
}

float PlayerPrefsObject::longerChaseTime(std::optional<float> value) {
    return Helper::GetSetFloatProperty(Self()._longerChaseTime, "longerChaseTime", value, 0.0F, kSeconds);
}

// Clamping the argument keeps the store and cache valid; clamping the result handles an odd saved
// number. No range is passed, so a stored 7 gives 1 rather than the default 0.
int PlayerPrefsObject::steeringMode(std::optional<int> value) {
    if (value) {
        value = std::clamp(*value, 0, 1);
    }
    return std::clamp(Helper::GetSetIntProperty(Self()._steeringMode, "steeringMode", value, 0), 0, 1);
}

// Neither clamped nor range-checked, so any stored int reaches the caller.
int PlayerPrefsObject::unit(std::optional<int> value) {
    return Helper::GetSetIntProperty(Self()._unit, "unit", value, 0);
}

std::string PlayerPrefsObject::selectedCar(std::optional<std::string> value) {
    return Text(Self()._selectedCar, "selectedCar", std::move(value));
}

std::string PlayerPrefsObject::selectedCivilCar(std::optional<std::string> value) {
    return Text(Self()._selectedCivilCar, "selectedCivilCar", std::move(value));
}

std::string PlayerPrefsObject::selectedPoliceCar(std::optional<std::string> value) {
    return Text(Self()._selectedPoliceCar, "selectedPoliceCar", std::move(value));
}

int PlayerPrefsObject::policeModeLevel(std::optional<int> value) {
    return Helper::GetSetIntProperty(Self()._policeModeLevel, "policeModeLevel", value, 0, kCount);
}

int PlayerPrefsObject::credits(std::optional<int> value) {
    if (value) {
        // Written and read as a plain entry: Helper::GetInt would look under a scrambled key while
        // encryption is on. credits(-50) stores 0 and returns 0, not the starting credits.
        Helper::SetPlainInt(kCreditsKey, std::max(*value, 0));
    }
    // The provider runs on every call, even when a balance is stored, so it should stay cheap and
    // must not call credits() itself.
    const int startingCredits = startingCreditsProvider ? startingCreditsProvider() : 0;
    const int stored = engine::PlayerPrefs::GetInt(kCreditsKey, startingCredits);
    // A negative balance is reported and replaced in the result only; the entry stays as it is
    // until the next write.
    if (stored < 0) {
        Helper::ReportUnusableNumber(kCreditsKey, engine::Format("a balance of {0} is below 0", stored));
        return startingCredits;
    }
    return stored;
}

engine::DateTime PlayerPrefsObject::lastShareGift(std::optional<engine::DateTime> value) {
    return Date(Self()._lastShareGift, "lastShareGift", value);
}

int PlayerPrefsObject::rewardedVideoGiftCarCnt(std::optional<int> value) {
    return Helper::GetSetIntProperty(Self()._rewardedVideoGiftCarCnt, "rewardedVideoGiftCarCnt", value, 0, kCount);
}

bool PlayerPrefsObject::enableMap(std::optional<bool> value) {
    return Helper::GetSetBoolProperty(Self()._enableMap, "enableMap", value, true);
}

bool PlayerPrefsObject::enableGauge(std::optional<bool> value) {
    return Helper::GetSetBoolProperty(Self()._enableGauge, "enableGauge", value, true);
}

float PlayerPrefsObject::tractionControl(std::optional<float> value) {
    return Helper::GetSetFloatProperty(Self()._tractionControl, "tractionControl", value, 1.0F, kRatio);
}

float PlayerPrefsObject::brakeAssist(std::optional<float> value) {
    return Helper::GetSetFloatProperty(Self()._brakeAssist, "brakeAssist", value, 1.0F, kRatio);
}

float PlayerPrefsObject::steeringLimit(std::optional<float> value) {
    return Helper::GetSetFloatProperty(Self()._steeringLimit, "steeringLimit", value, 1.0F, kRatio);
}

float PlayerPrefsObject::steeringAssist(std::optional<float> value) {
    return Helper::GetSetFloatProperty(Self()._steeringAssist, "steeringAssist", value, 1.0F, kRatio);
}

// Works like steeringMode with three choices: a passed 5 is stored as 2, and a stored -1 is
// returned as 0.
int PlayerPrefsObject::touchControls(std::optional<int> value) {
    if (value) {
        value = std::clamp(*value, 0, 2);
    }
    return std::clamp(Helper::GetSetIntProperty(Self()._touchControls, "touchControls", value, 0), 0, 2);
}

}  // namespace game
