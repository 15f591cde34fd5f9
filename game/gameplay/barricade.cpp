/*
 * Closes a road in front of the player and reopens it. Sensors forward entering colliders to
 * OnSensorTriggerEnter, which filters by chase state, car, heading and chance before calling
 * ActivateBarricade. That method is the one place where isShown, the sensors, the pieces and the
 * running show routine change together.
 */
#include "game/gameplay/barricade.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider.hpp"
#include "game/gameplay/barricade_sensor.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/util/random_helper.hpp"
#include "game/vehicle/car.hpp"

#include <cstddef>

namespace game {

void Barricade::Start() {
    const engine::Transform* from = directionTransform.Get();
    direction = (from != nullptr ? from : transform())->Forward();
    // Puts pieces and sensors into the lowered state, whatever the scene had active.
    ActivateBarricade(false);
}

void Barricade::OnDisable() {
    ActivateBarricade(false);
}

void Barricade::OnSensorTriggerEnter(engine::Collider* other) {
    if (isShown || other == nullptr) {
        return;
    }
    // The city is its own scene, so a barricade placed there may reach the session only globally.
    const Gameplay* session = gameplay ? gameplay.Get() : Gameplay::_instance();
    if (session == nullptr || session->thiefModeState != Gameplay::ThiefModeState::Chase) {
        return;
    }
    // The collider may sit below or above the Car component in the hierarchy, so both directions
    // are searched, inactive objects included.
    const Car* car = other->GetComponentInParent<Car>(true);
    if (car == nullptr) {
        car = other->GetComponentInChildren<Car>(true);
    }
    const Car* player = session->playerCar.Get();
    if (car == nullptr || car != player) {
        return;
    }
    // A positive dot product means less than 90 degrees between heading and direction: (0,0,1)
    // against (0.6,0,0.8) gives 0.8 and passes, while a perpendicular 0 fails. Only then is the
    // chance rolled, anew for each entry.
    if (engine::Vector3::Dot(player->transform()->Forward(), direction) > 0.0f &&
        RandomHelper::Range01() <= activationRatio) {
        ActivateBarricade(true);
    }
}

bool Barricade::Contains(engine::Vector3 point) const {
    const engine::Collider* volume = coll.Get();
    return volume != nullptr && volume->bounds().Contains(point);
}

void Barricade::ActivateBarricade(bool value) {
    isShown = value;
    FindSensors();
    for (const auto& ref : sensors) {
        BarricadeSensor* sensor = ref.Get();
        // A sensor on the barricade's own object would switch the whole barricade off.
        if (sensor != nullptr && sensor->gameObject() != gameObject()) {
            sensor->gameObject()->SetActive(!value);
        }
    }
    // Stops a show still in progress; otherwise it would go on activating pieces after the barrier
    // was lowered.
    StopRoutine(showRoutine_);
    showRoutine_ = {};
    if (value) {
        showRoutine_ = StartRoutine(ShowRoutine());
        return;
    }
    for (const auto& ref : objects) {
        if (engine::GameObject* piece = ref.Get()) {
            piece->SetActive(false);
        }
    }
}

engine::Routine Barricade::ShowRoutine() {
    // The first piece appears alone, then two per frame.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (engine::GameObject* piece = objects[i].Get()) {
            piece->SetActive(true);
        }
        // The wait follows even indices, so five pieces appear as 0, then 1 and 2, then 3 and 4.
        // Empty references still take their place in this rhythm.
        if (i % 2 == 0) {
            co_await engine::NextFrame{};
        }
    }
    showRoutine_ = {};
}

void Barricade::FindSensors() {
    if (sensorsFound_) {
        return;
    }
    // Set even when nothing is found, so the search runs once and sensors added later are not
    // picked up.
    sensorsFound_ = true;
    sensors.clear();
    for (BarricadeSensor* sensor : GetComponentsInChildren<BarricadeSensor>(true)) {
        sensors.emplace_back(sensor);
    }
}

}  // namespace game
