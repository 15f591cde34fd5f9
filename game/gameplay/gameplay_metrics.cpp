/*
 * Keeps the distance and time totals, pays credits for distance driven and applies the chosen
 * unit. LoadMetrics restores the saved totals; CollectMetrics then adds one sample per call, lets
 * AwardDistanceCredits check the new total and stores progress when a save is due. The totals must
 * be loaded before sampling starts, because the award marks are worked out from them.
 */
#include "game/gameplay/gameplay.hpp"

#include <cmath>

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
constexpr double kHundredMetres = 100.0;
constexpr double kTenKilometres = 10000.0;

// The first multiple of `step` at or above `distance`, m.
double NextMark(double distance, double step) {
    // For a step of 100, 12345 gives 12400, while 12400 gives itself and 0 gives 0.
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
    // The first sample only sets the starting point, so the stretch from the world origin to the
    // car isn't counted as driven. Testing startTime too keeps a car that later crosses the origin
    // from being taken as unsampled.
    if (lastPosition.SqrMagnitude() < kUnsampledSqrLength && startTime == 0.0f) {
        startTime = engine::Time::time;
        lastPosition = position;
        nextProgressSave_ = engine::Time::time + progressSaveInterval;
        return;
    }
    deltaPosition = {position.x - lastPosition.x, 0.0f, position.z - lastPosition.z};
    elapsedTime += engine::Time::deltaTime;
    const float step = deltaPosition.Magnitude();
    // A car whose physics blew up has no position: its step must not turn the total into NaN.
    if (std::isfinite(step)) {
        totalDistance += step;
    } else {
        engine::LogDebug("Gameplay: a metrics sample without a finite position is not counted");
    }
    // Stored even when not finite, so the following step is left out too and counting resumes once
    // two samples in a row are finite.
    lastPosition = position;
    if (gameMode == AppConst::GameMode::Thief && thiefModeState == ThiefModeState::Chase) {
        currentChaseElapsedTime += engine::Time::deltaTime;
    }
    AwardDistanceCredits();
    if (engine::Time::time >= nextProgressSave_) {
        StoreProgress();
    }
}

void Gameplay::AwardDistanceCredits() {
    // Zero means no mark is set yet. A loaded total of 12345 m sets the mark to 20000 without an
    // award, so distance from earlier sessions isn't paid again.
    if (next10000m == 0.0) {
        next10000m = NextMark(totalDistance, kTenKilometres);
    } else if (next10000m < totalDistance) {
        const int award = GameSettings::creditsByEach10Km().value_or(0);
        SetCredits(award, engine::Format(tenKmMessageFormat, award), creditsPositiveColor, true);
        next10000m = NextMark(totalDistance, kTenKilometres);
    }

    if (next100m != 0.0 && totalDistance <= next100m) {
        return;
    }
    // One call pays once however many marks the step crossed: going from 90 to 350 pays
    // creditsBy100m once and moves the mark to 400. It shows no message, so a 10 km message from
    // the same call stays up.
    if (next100m != 0.0) {
        SetCredits(creditsBy100m, std::nullopt, creditsPositiveColor, false);
    }
    next100m = NextMark(totalDistance, kHundredMetres);
}

void Gameplay::LoadUnit() {
    // Any stored value other than 0 selects MPH. The toggles store the enum's number, so this
    // relies on Unit::Kmh being 0.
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
        // Stored first, because LoadUnit reads the unit back from the preferences.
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
