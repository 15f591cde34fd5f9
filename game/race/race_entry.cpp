/*
 * Builds a race driver from a car and the race's settings and registers it with the controller.
 * The track, direction, alternative line and grid spacing are read from the controller on entry,
 * so they must be set before a car enters.
 */
#include "game/race/race_entry.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/spline/spline.hpp"
#include "game/ai/vehicle_race_driver_ai.hpp"
#include "game/race/race_controller.hpp"
#include "game/race/race_driver.hpp"
#include "game/vehicle/car.hpp"

#include <utility>

namespace game {

namespace {

engine::Transform* AddSensor(Car& car, const char* name, engine::Vector3 local) {
    engine::GameObject* sensor = engine::GameObject::Create(name, car.transform());
    sensor->transform()->SetLocalPosition(local);
    return sensor->transform();
}

// Unless both sensors exist, both are created anew. A nose at (0, 0, 2.2) puts them at (0.6, 0.4,
// 2.3) and (-0.6, 0.4, 2.3). The nose's local position is reused under the car's transform, so the
// nose should be a direct child of the car.
void GiveObstacleSensors(Car& car, VehicleRaceDriverAI& ai) {
    if (ai.rightForwardSensor && ai.leftForwardSensor) {
        return;
    }
    const engine::Transform* nose = car.positionSensorTransform.Get();
    const engine::Vector3 at = nose != nullptr ? nose->LocalPosition() : engine::Vector3{0.0f, 0.0f, 2.2f};
    ai.rightForwardSensor = AddSensor(car, "RightForwardSensor", at + engine::Vector3{RaceEntry::kSensorSide, 0.4f, 0.1f});
    ai.leftForwardSensor = AddSensor(car, "LeftForwardSensor", at + engine::Vector3{-RaceEntry::kSensorSide, 0.4f, 0.1f});
}

}  // namespace

RaceDriver* RaceEntry::Enter(RaceController& race, Car& car, int gridPosition, std::string name, bool isPlayer) {
    auto* driver = car.gameObject()->AddComponent<RaceDriver>();
    // Null for the player even if the car carries an AI component, which makes RaceDriver::Update
    // follow the sensor.
    VehicleRaceDriverAI* ai = isPlayer ? nullptr : car.GetComponent<VehicleRaceDriverAI>();
    if (ai != nullptr) {
        GiveObstacleSensors(car, *ai);
    }
    driver->SetDriver(gridPosition, std::move(name), isPlayer, ai, race.track.Get(), race.direction,
                      car.GetComponent<engine::Rigidbody>(), car.positionSensorTransform.Get(),
                      race.alternativeTrack.Get(), race.gridDistance);
    race.onRaceStart.Subscribe(driver, &RaceDriver::StartRace);
    race.AddDriver(*driver);
    return driver;
}

}  // namespace game
