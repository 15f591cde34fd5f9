#include "game/vehicle/car.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/instantiate.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/lod_group.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/vehicle/vehicle_audio.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "engine/vehicle/vehicle_damage.hpp"
#include "engine/vehicle/vehicle_rigidbody_pause.hpp"
#include "engine/vehicle/vehicle_tire_effects.hpp"
#include "engine/vehicle/vehicle_view_config.hpp"
#include "engine/vehicle/vehicle_visuals.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/settings/game_settings.hpp"
#include "game/ui/map_marker.hpp"
#include "game/util/game_object_helper.hpp"
#include "game/vehicle/car_part.hpp"
#include "game/vehicle/vehicle_controller_helper.hpp"
#include "game/vehicle/vehicle_health.hpp"

namespace game {
namespace {

using CarGameSetting = GameSettings::CarGameSetting;

// Levels kept for distant AI, race and remote cars, and their transition heights.
const std::vector<int> kFarLods{2, 3, 4};
const std::vector<float> kFarHeights{0.05f, 0.02f, 0.0f};
// The close level kept for the player's and the garage's cars.
const std::vector<int> kNearLods{0};
const std::vector<float> kNearHeights{0.0f};

// Destroys the component behind `ref` at the end of the frame, when it is alive.
template <class T>
void DestroyComponent(const engine::Ref<T>& ref) {
    if (T* component = ref.Get()) {
        engine::Destroy(component);
    }
}

// Destroys the first T on `object`, when there is one.
template <class T>
void DestroyFirst(const engine::GameObject& object) {
    if (T* component = object.GetComponent<T>()) {
        engine::Destroy(component);
    }
}

// Destroys the object a component sits on, when the component is alive.
template <class T>
void DestroyObjectOf(const engine::Ref<T>& ref) {
    if (T* component = ref.Get()) {
        engine::Destroy(component->gameObject());
    }
}

}  // namespace

Car::GameState Car::currentState() const {
    const auto setting = gameSetting();
    return setting ? setting->currentState : GameState::Unlocked;
}

bool Car::isPoliceCar() const {
    const auto setting = gameSetting();
    return setting && setting->isPoliceCar;
}

int Car::credits() const {
    const auto setting = gameSetting();
    return setting ? setting->credits : 0;
}

int Car::index() const {
    const auto setting = gameSetting();
    return setting ? setting->index : 0;
}

Car::CarClass Car::carClass() const {
    const auto setting = gameSetting();
    return setting ? setting->carClass : CarClass::C;
}

float Car::currentGear() const {
    const engine::VehicleAudio* audio = vehicleAudio.Get();
    return audio != nullptr ? audio->currentGear() : 0.0f;
}

float Car::engineRPM() const {
    const engine::VehicleAudio* audio = vehicleAudio.Get();
    return audio != nullptr ? audio->engineRpm() : 0.0f;
}

float Car::speed() const {
    const engine::VehicleController* drive = controller.Get();
    return drive != nullptr ? std::fabs(drive->speed()) : 0.0f;
}

float Car::maxEngineRPM() const {
    const engine::VehicleController* drive = controller.Get();
    return drive != nullptr ? drive->maxDriveForce() : 0.0f;
}

Car* Car::InstantiateCar(const Car* carTemplate, Mode mode) {
    return InstantiateCar(carTemplate, mode, engine::Vector3{}, engine::Quaternion::identity, nullptr);
}

Car* Car::InstantiateCar(const Car* carTemplate, Mode mode, engine::Vector3 position, engine::Quaternion rotation,
                         engine::Transform* parent) {
    if (carTemplate == nullptr) {
        engine::LogWarn("Car::InstantiateCar: no car template for mode {}", static_cast<int>(mode));
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(carTemplate->gameObject(), position, rotation, parent);
    Car* car = copy != nullptr ? copy->GetComponent<Car>() : nullptr;
    if (car == nullptr) {
        engine::LogWarn("Car::InstantiateCar: copy of '{}' has no Car", carTemplate->gameObject()->name);
        return nullptr;
    }
    InitializeCar(*car, carTemplate->gameObject()->name, mode);
    return car;
}

void Car::InitializeCar(Car& car, std::string_view templateName, Mode mode) {
    GameObjectHelper::RemoveCloneInName(car);
    car.gameSetting_ = GameSettings::GetCarSetting(templateName);
    car.SetMode(mode);
}

void Car::Awake() {
    MarkRoutineOwner();
    controller = GetComponent<engine::VehicleController>();
    vehicleAudio = GetComponent<engine::VehicleAudio>();
    damage = GetComponent<engine::VehicleDamage>();
    rigidbodyPause = GetComponent<engine::VehicleRigidbodyPause>();
    mapMarker = GetComponent<MapMarker>();
    health = GetComponent<VehicleHealth>();
    cameraController = engine::GameObject::FindObjectOfType<engine::VehicleCameraController>();
    if (mode != Mode::None) {
        auto setting = std::make_shared<CarGameSetting>();
        setting->isPoliceCar = mode == Mode::Police;
        gameSetting_ = std::move(setting);
        SetMode(mode);
    }
    StopEffects();
}

void Car::SetMode(Mode newMode) {
    gameObject()->SetActive(false);
    mode = newMode;
    ConfigMode();
    gameObject()->SetActive(true);
}

void Car::ConfigMode() {
    SetBrakeLights(false);
    if (mode != Mode::None) {
        for (CarPart* part : GetComponentsInChildren<CarPart>(true)) {
            part->FitRole(mode);
        }
    }
    switch (mode) {
        case Mode::Player:
            ConfigPlayer();
            break;
        case Mode::Police:
        case Mode::Thief:
        case Mode::Race:
            ConfigAi();
            break;
        case Mode::Remote:
            ConfigRemote();
            break;
        case Mode::Garage:
            ConfigGarage();
            break;
        case Mode::None:
            TailA();
            break;
    }
}

void Car::ConfigPlayer() {
    DestroyComponent(health);
    if (engine::GameObject* interior = carInterior.Get()) {
        interior->SetActive(false);
    }
    ReduceToNearLods(true);
    if (engine::Camera* rear = rearViewCamera.Get()) {
        rear->SetEnabled(false);
    }
    if (isPoliceCar()) {
        StopPoliceSiren();
        TurnOffPoliceLights();
    }
    if (MapMarker* marker = mapMarker.Get()) {
        marker->isPlayer = true;
    }
    TailA();
}

void Car::ConfigAi() {
    AiReduction();
    TailB();
}

void Car::ConfigRemote() {
    DestroyComponent(health);
    if (engine::GameObject* interior = carInterior.Get()) {
        engine::Destroy(interior);
    }
    DestroyObjectOf(rearViewCamera);
    DestroyComponent(rigidbodyPause);
    DestroyComponent(damage);
    DestroyFirst<engine::VehicleViewConfig>(*gameObject());
    DestroyFirst<engine::VehicleVisuals>(*gameObject());
    RemoveChild("DriverFrontPivot");
    ReduceToFarLods();
    TailB();
}

void Car::ConfigGarage() {
    DestroyComponent(health);
    DestroyComponent(mapMarker);
    if (engine::GameObject* interior = carInterior.Get()) {
        engine::Destroy(interior);
    }
    DestroyObjectOf(rearViewCamera);
    DestroyComponent(rigidbodyPause);
    DestroyComponent(damage);
    DestroyComponent(vehicleAudio);
    DestroyFirst<engine::VehicleTireEffects>(*gameObject());
    DestroyFirst<engine::VehicleViewConfig>(*gameObject());
    DestroyFirst<engine::VehicleVisuals>(*gameObject());
    RemoveChild("BrakeLigths");
    RemoveChild("DriverFrontPivot");
    RemoveChild("Audio");
    ReduceToNearLods(false);
    if (isPoliceCar()) {
        StopPoliceSiren();
        TurnOnPoliceLights();
    }
    DestroyObjectOf(engineDamageParticleSystem);
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->SetConstraints(body->constraints() | engine::RigidbodyConstraints::FreezePositionX |
                             engine::RigidbodyConstraints::FreezePositionZ);
    }
    TailA();
}

void Car::AiReduction() {
    if (engine::GameObject* interior = carInterior.Get()) {
        engine::Destroy(interior);
    }
    DestroyObjectOf(rearViewCamera);
    DestroyComponent(damage);
    DestroyFirst<engine::VehicleViewConfig>(*gameObject());
    DestroyFirst<engine::VehicleVisuals>(*gameObject());
    RemoveChild("DriverFrontPivot");
    ReduceToFarLods();
}

void Car::TailA() {
    // The engine frees unreferenced assets itself when their last owner goes, so the effects
    // switch is all that is left to apply here.
    engine::VehicleController* drive = controller.Get();
    if (drive != nullptr && !PlayerPrefsObject::enableFX()) {
        VehicleControllerHelper::SetGroundMaterialManager(*drive, false);
    }
}

void Car::TailB() {
    if (isPoliceCar()) {
        StopPoliceSiren();
        TurnOffPoliceLights();
    }
    if (MapMarker* marker = mapMarker.Get()) {
        marker->isPlayer = false;
    }
    TailA();
}

void Car::ReduceToFarLods() {
    for (engine::LODGroup* group : GetComponentsInChildren<engine::LODGroup>(true)) {
        SetLODs(*group, kFarLods, kFarHeights);
    }
}

void Car::ReduceToNearLods(bool collectLods) {
    if (collectLods) {
        lods.clear();
    }
    for (engine::LODGroup* group : GetComponentsInChildren<engine::LODGroup>(true)) {
        SetLODs(*group, kNearLods, kNearHeights);
        if (collectLods) {
            lods.emplace_back(group->gameObject());
        }
    }
}

void Car::RemoveChild(std::string_view childName) {
    if (engine::Transform* child = transform()->Find(childName)) {
        engine::Destroy(child->gameObject());
    }
}

void Car::SetLODs(engine::LODGroup& group, const std::vector<int>& indexLODs,
                  const std::vector<float>& screenRelativeTransitionHeights) {
    const std::vector<engine::LODGroup::LOD> levels = group.GetLODs();
    std::vector<engine::LODGroup::LOD> kept;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto found = std::find(indexLODs.begin(), indexLODs.end(), static_cast<int>(i));
        if (found != indexLODs.end()) {
            const auto k = static_cast<std::size_t>(found - indexLODs.begin());
            engine::LODGroup::LOD level = levels[i];
            if (k < screenRelativeTransitionHeights.size()) {
                level.screenRelativeTransitionHeight = screenRelativeTransitionHeights[k];
            }
            kept.push_back(std::move(level));
            continue;
        }
        for (const engine::Ref<engine::MeshRenderer>& renderer : levels[i].renderers) {
            if (engine::MeshRenderer* alive = renderer.Get()) {
                engine::Destroy(alive->gameObject());
            }
        }
    }
    group.SetLODs(std::move(kept));
}

}  // namespace game
