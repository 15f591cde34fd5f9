/*
 * Turns the stored unit choice into the labels and factors for speed and length. The toggle
 * handlers store the choice first and then call LoadUnit, which reads it back from the store.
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

void Gameplay::LoadUnit() {
    // A stored 0 selects km/h; any other number selects MPH.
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
    // Being switched off is ignored, so a toggle writes the store only when it is chosen.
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
