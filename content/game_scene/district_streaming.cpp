#include "content/game_scene/district_streaming.hpp"

#include "content/city/city_districts.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/vehicle/car.hpp"
#include "game/world/procedural_world_sensor.hpp"

#include <fmt/format.h>

namespace content {

DistrictStreaming* DistrictStreaming::Build(const CityLayout& city, game::Gameplay& gameplay) {
    engine::GameObject* root = engine::GameObject::Create("DistrictSensors");
    auto* streaming = root->AddComponent<DistrictStreaming>();
    streaming->gameplay = &gameplay;
    for (const CityDistrict& district : CityDistricts::Plan(city)) {
        engine::GameObject* object =
            engine::GameObject::Create(fmt::format("Sensor_{}", district.sceneName), root->transform());
        object->transform()->SetPosition(district.sensorCenter);
        object->transform()->SetForward(district.outward);
        auto* volume = object->AddComponent<engine::BoxCollider>();
        volume->SetSize(district.sensorSize);
        auto* sensor = object->AddComponent<game::ProceduralWorldSensor>();
        sensor->coll = volume;
        sensor->additiveSceneName = district.sceneName;
        streaming->sensors.emplace_back(sensor);
    }
    return streaming;
}

void DistrictStreaming::Update() {
    const game::Gameplay* session = gameplay.Get();
    game::Car* car = session != nullptr ? session->playerCar.Get() : nullptr;
    if (car == nullptr || car_ == car) {
        return;
    }
    car_ = car;
    // The hull is the collider on the car's root; the cabin and wheels sit on children.
    auto* hull = car->GetComponent<engine::Collider>();
    auto* body = car->GetComponent<engine::Rigidbody>();
    for (const engine::Ref<game::ProceduralWorldSensor>& ref : sensors) {
        if (game::ProceduralWorldSensor* sensor = ref.Get()) {
            sensor->activatorCollider = hull;
            sensor->activatorTransform = car->transform();
            sensor->activatorRigidbody = body;
        }
    }
}

}  // namespace content
