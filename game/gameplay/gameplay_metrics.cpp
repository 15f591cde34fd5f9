#include "game/gameplay/gameplay.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/text_format.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/vehicle/car.hpp"

namespace game {
namespace {

// Below this squared length (m²) the last sampled position counts as not yet taken.
constexpr float kUnsampledSqrLength = 1e-10f;
constexpr float kHundredMetres = 100.0f;
constexpr float kTenKilometres = 10000.0f;

// The first multiple of `step` at or above `distance`, m.
float NextMark(float distance, float step) {
    return step * std::ceil(distance / step);
}

}  // namespace

void Gameplay::LoadMetrics() {
    totalDistance = PlayerPrefsObject::totalDistance();
    elapsedTime = PlayerPrefsObject::elapsedTime();
    if (gameMode == AppConst::GameMode::Police) {
        police_mode_chase_count = PlayerPrefsObject::police_mode_chase_count();
        police_mode_won_count = PlayerPrefsObject::police_mode_won_count();
    } else if (gameMode == AppConst::GameMode::Thief) {
        thief_mode_chase_count = PlayerPrefsObject::thief_mode_chase_count();
        thief_mode_won_count = PlayerPrefsObject::thief_mode_won_count();
    }
}

void Gameplay::CollectMetrics() {
    const Car* car = playerCar.Get();
    if (car == nullptr) {
        return;
    }
    const engine::Vector3 position = car->transform()->Position();
    if (lastPosition.SqrMagnitude() < kUnsampledSqrLength && startTime == 0.0f) {
        startTime = engine::Time::time;
        lastPosition = position;
        return;
    }
    deltaPosition = {position.x - lastPosition.x, 0.0f, position.z - lastPosition.z};
    elapsedTime += engine::Time::deltaTime;
    totalDistance += deltaPosition.Magnitude();
    lastPosition = position;
    if (gameMode == AppConst::GameMode::Thief && thiefModeState == ThiefModeState::Chase) {
        currentChaseElapsedTime += engine::Time::deltaTime;
    }

    if (next10000m == 0.0f) {
        next10000m = NextMark(totalDistance, kTenKilometres);
    } else if (next10000m < totalDistance) {
        const int award = GameSettings::creditsByEach10Km();
        SetCredits(award, engine::Format(tenKmMessageFormat, award), creditsPositiveColor, true);
        next10000m = NextMark(totalDistance, kTenKilometres);
    }

    if (next100m != 0.0f && totalDistance <= next100m) {
        return;
    }
    if (next100m != 0.0f) {
        SetCredits(creditsBy100m, std::nullopt, creditsPositiveColor, false);
    }
    next100m = NextMark(totalDistance, kHundredMetres);
}

void Gameplay::SavePlayerPrefs() {
    // Requests come in pairs (a pause right before leaving, two pauses in a row): every second one
    // is skipped, but only when it would store nothing new, so progress made after a save is
    // never lost when the application is killed in the background or left after one pause.
    if (savedPlayerPrefs) {
        savedPlayerPrefs = false;
        if (!HasUnsavedProgress()) {
            return;
        }
    }
    savedPlayerPrefs = true;
    engine::LogDebug("{}", saveLogLine);
    currentCredits = PlayerPrefsObject::credits(currentCredits + creditsAccum);
    creditsAccum = 0;
    totalDistance = PlayerPrefsObject::totalDistance(totalDistance);
    elapsedTime = PlayerPrefsObject::elapsedTime(elapsedTime);
    if (gameMode == AppConst::GameMode::Police) {
        police_mode_chase_count = PlayerPrefsObject::police_mode_chase_count(police_mode_chase_count);
        police_mode_won_count = PlayerPrefsObject::police_mode_won_count(police_mode_won_count);
    } else if (gameMode == AppConst::GameMode::Thief) {
        thief_mode_chase_count = PlayerPrefsObject::thief_mode_chase_count(thief_mode_chase_count);
        thief_mode_won_count = PlayerPrefsObject::thief_mode_won_count(thief_mode_won_count);
    }
    savedProgress_ = {totalDistance,
                      {thief_mode_chase_count, thief_mode_won_count, police_mode_chase_count, police_mode_won_count}};
    engine::LogInfo("Gameplay: progress saved: {} credits, {:.0f} m driven in all", currentCredits, totalDistance);
}

bool Gameplay::HasUnsavedProgress() const {
    const int counters[4] = {thief_mode_chase_count, thief_mode_won_count, police_mode_chase_count,
                             police_mode_won_count};
    return creditsAccum != 0 || totalDistance != savedProgress_.totalDistance ||
           !std::equal(std::begin(counters), std::end(counters), std::begin(savedProgress_.counters));
}

void Gameplay::LoadUnit() {
    unit = PlayerPrefsObject::unit() == 0 ? MathHelper::Unit::Kmh : MathHelper::Unit::MPH;
    if (unit == MathHelper::Unit::Kmh) {
        unitSpeedLabel = MathHelper::abbreviation_Kmh;
        unitLengthLabel = MathHelper::abbreviation_Km;
        unitSpeedFactor = 1.0f;
        unitLengthFactor = 1.0f;
    } else {
        unitSpeedLabel = MathHelper::abbreviation_MPH;
        unitLengthLabel = MathHelper::abbreviation_mi;
        unitSpeedFactor = MathHelper::kmh2mph;
        unitLengthFactor = MathHelper::km2mi;
    }
}

void Gameplay::KmhUnitToggle(bool isOn) {
    if (isOn) {
        PlayerPrefsObject::unit(static_cast<int>(MathHelper::Unit::Kmh));
        LoadUnit();
    }
}

void Gameplay::MPHUnitToggle(bool isOn) {
    if (isOn) {
        PlayerPrefsObject::unit(static_cast<int>(MathHelper::Unit::MPH));
        LoadUnit();
    }
}

}  // namespace game
