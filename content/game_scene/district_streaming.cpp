/*
 * Streams a city's outer districts around the player's car. Build lays out the sensors, gives them
 * one shared progress label and bar, and records each sensor beside its district. Update then
 * passes a new car to the sensors and has districts that the car has left behind unloaded. The two
 * lists are matched by index, and a frame without a player car changes nothing.
 */
#include "content/game_scene/district_streaming.hpp"

#include "content/city/city_districts.hpp"
#include "content/game_scene/game_scene_ui.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/vehicle/car.hpp"
#include "game/world/procedural_world_sensor.hpp"

#include <fmt/format.h>

namespace content {

namespace {

using Palette = GameSceneUi::Palette;

// Under the level panel at the top centre, canvas units.
const engine::Vector2 kTop{0.5f, 1.0f};
constexpr engine::Vector2 kLabelAt{0.0f, -74.0f};
constexpr engine::Vector2 kLabelSize{220.0f, 26.0f};
// The fill hangs from the canvas but its track hangs from the label, so the track's offset is the
// difference of the two: -102 − (-74) = -28 from the label's top. Changing either position keeps
// fill and track aligned.
constexpr engine::Vector2 kBarAt{0.0f, -102.0f};
constexpr engine::Vector2 kBarSize{200.0f, 6.0f};

}  // namespace

DistrictStreaming* DistrictStreaming::Build(const CityLayout& city, game::Gameplay& gameplay,
                                            engine::Transform* canvas) {
    engine::Text* label =
        GameSceneUi::Label(canvas, "LoadingDistrict", GameSceneUi::Term("LOADING"), 18, Palette::text,
                           engine::TextAnchor::MiddleCenter, kTop, kLabelAt, kLabelSize);
    // The track is the label's child, so it shows and hides with the label.
    GameSceneUi::Image(label->transform(), "Track", Palette::track, kTop, {0.0f, kBarAt.y - kLabelAt.y},
                       kBarSize);
    engine::Image* bar = GameSceneUi::Filled(canvas, "LoadingDistrictBar", Palette::gold, kTop, kBarAt,
                                             kBarSize, engine::Image::FillMethod::Horizontal);
    // The fill is not a child of the label, so hiding the label would leave it on screen; each
    // needs its own call.
    label->gameObject()->SetActive(false);
    bar->gameObject()->SetActive(false);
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
        sensor->loadingText = label;
        sensor->loadingImage = bar;
        // Both lists must grow in step, because UnloadLeftBehind pairs them by index.
        streaming->sensors.emplace_back(sensor);
        streaming->districts.push_back(district);
    }
    return streaming;
}

void DistrictStreaming::Update() {
    const game::Gameplay* session = gameplay.Get();
    game::Car* car = session != nullptr ? session->playerCar.Get() : nullptr;
    if (car == nullptr) {
        return;
    }
    if (car_ != car) {
        HandOver(*car);
    }
    UnloadLeftBehind(*car);
}

void DistrictStreaming::HandOver(game::Car& car) {
    // Recorded whatever the lookups below return, so a car is handed over once and not retried:
    // its collider and body must already be on the root.
    car_ = &car;
    // The hull is the collider on the car's root; the cabin and wheels sit on children.
    auto* hull = car.GetComponent<engine::Collider>();
    auto* body = car.GetComponent<engine::Rigidbody>();
    for (const engine::Ref<game::ProceduralWorldSensor>& ref : sensors) {
        if (game::ProceduralWorldSensor* sensor = ref.Get()) {
            sensor->activatorCollider = hull;
            sensor->activatorTransform = car.transform();
            sensor->activatorRigidbody = body;
        }
    }
}

void DistrictStreaming::UnloadLeftBehind(const game::Car& car) {
    const engine::Vector3 position = car.transform()->Position();
    for (std::size_t i = 0; i < sensors.size() && i < districts.size(); ++i) {
        const game::ProceduralWorldSensor* sensor = sensors[i].Get();
        const CityDistrict& district = districts[i];
        // A sensor that is loading or still holds an operation is left alone, so no unload is
        // started in the middle of its work.
        if (sensor == nullptr || sensor->isLoading() || sensor->asyncOperation != nullptr) {
            continue;
        }
        // Distance along the outward axis, positive on the city side; sideways offset drops out.
        // With outward (0, 0, 1), the sensor at z = 1000 and the car at z = 800, it gives 200 and
        // passes the limit of 150; at z = 900 it gives 100 and the district stays.
        const float inside = engine::Vector3::Dot(district.sensorCenter - position, district.outward);
        const engine::Scene scene = engine::SceneManager::GetSceneByName(district.sceneName);
        // In the city the distance test also holds for districts that are not loaded, so the
        // scene's own state has to be checked too.
        if (inside > kLeftBehind && scene.isLoaded()) {
            engine::LogInfo(
                "districts: the player's car is back in the city {:.0f} m inside the sensor; unloading {}",
                inside, district.sceneName);
            engine::SceneManager::UnloadSceneAsync(scene);
        }
    }
}

}  // namespace content
