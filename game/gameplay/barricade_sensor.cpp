/*
 * Makes its own collider a trigger and passes entries on to the barricade, which does all the
 * filtering.
 */
#include "game/gameplay/barricade_sensor.hpp"

#include "engine/physics/collider.hpp"
#include "game/gameplay/barricade.hpp"

namespace game {

void BarricadeSensor::Start() {
    if (engine::Collider* volume = GetComponent<engine::Collider>()) {
        volume->SetIsTrigger(true);
    }
    // An assigned barricade takes precedence over the parent search.
    if (!barricade) {
        barricade = GetComponentInParent<Barricade>(true);
    }
}

void BarricadeSensor::OnTriggerEnter(engine::Collider* other) {
    if (Barricade* owner = barricade.Get()) {
        owner->OnSensorTriggerEnter(other);
    }
}

}  // namespace game
