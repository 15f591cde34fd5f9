/*
 * Turns a copy of a car template into the car one role needs. InstantiateCar makes the copy,
 * InitializeCar gives it its name and setting, and SetMode configures it while it is inactive:
 * surplus parts are removed, the remaining ones are fitted to the role, and one of the Config
 * methods sets the starting state. Awake caches the component references that these steps and the
 * read-outs rely on. The references are looked up again on use, since a role may have destroyed
 * what they point to.
 */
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
#include "game/vehicle/car_child_names.hpp"
#include "game/vehicle/car_part.hpp"
#include "game/vehicle/car_role_parts.hpp"
#include "game/vehicle/vehicle_controller_helper.hpp"
#include "game/vehicle/vehicle_health.hpp"

namespace game {
namespace {

using CarGameSetting = GameSettings::CarGameSetting;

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

// Without a setting the car counts as unlocked; the getters below likewise fall back to not
// police, 0 credits, index 0 and class C.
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

// Gear and engine speed both come from the audio component, so they read 0 on a car whose role
// dropped it.
float Car::currentGear() const {
    const engine::VehicleAudio* audio = vehicleAudio.Get();
    return audio != nullptr ? audio->currentGear() : 0.0f;
}

float Car::engineRPM() const {
    const engine::VehicleAudio* audio = vehicleAudio.Get();
    return audio != nullptr ? audio->engineRpm() : 0.0f;
}

// The sign is removed, so a car reversing at -5 reads 5.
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
    // The role is the factory's variant: a car template built from a recipe adds just what the
    // role uses; any other template ignores it and SetMode removes the rest.
    engine::GameObject* copy =
        engine::InstantiateVariant(carTemplate->gameObject(), static_cast<int>(mode), position, rotation, parent);
    // A failed copy and a copy without a Car end in the same warning and a null result, so callers
    // must check for null.
    Car* car = copy != nullptr ? copy->GetComponent<Car>() : nullptr;
    if (car == nullptr) {
        engine::LogWarn("Car::InstantiateCar: copy of '{}' has no Car", carTemplate->gameObject()->name);
        return nullptr;
    }
    InitializeCar(*car, carTemplate->gameObject()->name, mode);
    return car;
}

// The setting is looked up by the template's name and must be in place before SetMode, because the
// Config methods ask isPoliceCar() and would otherwise treat a police car as an ordinary one.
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
    // A car that wakes with its mode already chosen gets a setting of its own with only the police
    // flag filled in. The references above must be cached first, as SetMode works through them.
    if (mode != Mode::None) {
        auto setting = std::make_shared<CarGameSetting>();
        setting->isPoliceCar = mode == Mode::Police;
        gameSetting_ = std::move(setting);
        SetMode(mode);
    }
    StopEffects();
}

// The object is inactive while its parts are removed and adjusted, so it does not run half
// configured. It ends up active even if it was inactive before the call.
void Car::SetMode(Mode newMode) {
    gameObject()->SetActive(false);
    mode = newMode;
    ConfigMode();
    gameObject()->SetActive(true);
}

void Car::ConfigMode() {
    // Done before the removal step, which may take the brake light child away.
    SetBrakeLights(false);
    const CarRoleParts keep = CarRoleParts::Of(mode);
    // A copy already built for this role has nothing to strip. Any other copy, including one
    // changing role later, goes through the removal.
    if (partsBuiltFor != mode) {
        RemovePartsOutside(keep);
    }
    // Destruction waits for the end of the frame, so this list can still hold parts that were
    // removed just above.
    for (CarPart* part : GetComponentsInChildren<CarPart>(true)) {
        part->FitRole(mode, keep);
    }
    switch (mode) {
        case Mode::Player:
            ConfigPlayer();
            break;
        case Mode::Police:
        case Mode::Thief:
        case Mode::Race:
        case Mode::Remote:
            ConfigNotThePlayer();
            break;
        case Mode::Garage:
            ConfigGarage();
            break;
        case Mode::None:
            ApplyEffectsPreference();
            break;
    }
}

// Only takes parts away: a part dropped for an earlier role is not put back here when a later role
// would keep it. For some parts just the component goes, for others the whole object that carries
// it.
void Car::RemovePartsOutside(const CarRoleParts& keep) {
    if (!keep.health) {
        DestroyComponent(health);
    }
    if (engine::GameObject* interior = carInterior.Get(); interior != nullptr && !keep.interior) {
        engine::Destroy(interior);
    }
    if (!keep.rearViewCamera) {
        DestroyObjectOf(rearViewCamera);
    }
    if (!keep.damage) {
        DestroyComponent(damage);
    }
    if (!keep.rigidbodyPause) {
        DestroyComponent(rigidbodyPause);
    }
    // The tire effects have no flag of their own and follow the audio component.
    if (!keep.vehicleAudio) {
        DestroyComponent(vehicleAudio);
        DestroyFirst<engine::VehicleTireEffects>(*gameObject());
    }
    if (!keep.viewParts) {
        DestroyFirst<engine::VehicleViewConfig>(*gameObject());
        DestroyFirst<engine::VehicleVisuals>(*gameObject());
    }
    RemoveNamedChildrenOutside(keep);
    if (!keep.mapMarker) {
        DestroyComponent(mapMarker);
    }
    if (!keep.engineSmoke) {
        DestroyObjectOf(engineDamageParticleSystem);
    }
    // An empty list means the LOD groups stay as they are, not that every level is dropped.
    if (!keep.lodLevels.empty()) {
        for (engine::LODGroup* group : GetComponentsInChildren<engine::LODGroup>(true)) {
            SetLODs(*group, keep.lodLevels, keep.lodHeights);
        }
    }
}

void Car::RemoveNamedChildrenOutside(const CarRoleParts& keep) {
    if (!keep.brakeLights) {
        RemoveChild(CarChildNames::brakeLights);
    }
    if (!keep.driverFrontPivot) {
        RemoveChild(CarChildNames::driverFrontPivot);
    }
    if (!keep.audioChild) {
        RemoveChild(CarChildNames::audio);
    }
}

void Car::ConfigPlayer() {
    if (engine::GameObject* interior = carInterior.Get()) {
        interior->SetActive(false);
    }
    // Cleared first, so configuring the car as player again does not list the same groups twice.
    lods.clear();
    for (engine::LODGroup* group : GetComponentsInChildren<engine::LODGroup>(true)) {
        lods.emplace_back(group->gameObject());
    }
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
    ApplyEffectsPreference();
}

// The garage car shows its police lights but keeps the siren silent, unlike the driven roles,
// which start with both off.
void Car::ConfigGarage() {
    if (isPoliceCar()) {
        StopPoliceSiren();
        TurnOnPoliceLights();
    }
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        // The new flags are added to the constraints already set. The body can no longer slide
        // along X or Z, while its freedom along Y stays as it was.
        body->SetConstraints(body->constraints() | engine::RigidbodyConstraints::FreezePositionX |
                             engine::RigidbodyConstraints::FreezePositionZ);
    }
    ApplyEffectsPreference();
}

void Car::ApplyEffectsPreference() {
    // The engine frees unreferenced assets itself when their last owner goes, so the effects
    // switch is all that is left to apply here.
    engine::VehicleController* drive = controller.Get();
    // Acts only when effects are switched off; with effects on, the controller keeps its present
    // state.
    if (drive != nullptr && !PlayerPrefsObject::enableFX()) {
        VehicleControllerHelper::SetGroundMaterialManager(*drive, false);
    }
}

void Car::ConfigNotThePlayer() {
    if (isPoliceCar()) {
        StopPoliceSiren();
        TurnOffPoliceLights();
    }
    if (MapMarker* marker = mapMarker.Get()) {
        marker->isPlayer = false;
    }
    ApplyEffectsPreference();
}

void Car::RemoveChild(std::string_view childName) {
    if (engine::Transform* child = transform()->Find(childName)) {
        engine::Destroy(child->gameObject());
    }
}

// Keeps the levels whose index is in indexLODs, in the group's own order, and destroys the
// renderer objects of the others. Indices beyond the group's levels have no effect. With three
// levels, indices {0, 2} and heights {0.5}, level 0 gets height 0.5, level 1 is dropped and level
// 2 keeps its own height.
void Car::SetLODs(engine::LODGroup& group, const std::vector<int>& indexLODs,
                  const std::vector<float>& screenRelativeTransitionHeights) {
    const std::vector<engine::LODGroup::LOD> levels = group.GetLODs();
    std::vector<engine::LODGroup::LOD> kept;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto found = std::find(indexLODs.begin(), indexLODs.end(), static_cast<int>(i));
        if (found != indexLODs.end()) {
            // Heights pair with positions in indexLODs, not with level numbers: for indices {2, 0}
            // and heights {0.1, 0.5}, level 0 is found at position 1 and gets 0.5.
            const auto k = static_cast<std::size_t>(found - indexLODs.begin());
            engine::LODGroup::LOD level = levels[i];
            if (k < screenRelativeTransitionHeights.size()) {
                level.screenRelativeTransitionHeight = screenRelativeTransitionHeights[k];
            }
            kept.push_back(std::move(level));
            continue;
        }
        // The whole object of each renderer goes, so a renderer also listed in a kept level would
        // be lost there too.
        for (const engine::Ref<engine::MeshRenderer>& renderer : levels[i].renderers) {
            if (engine::MeshRenderer* alive = renderer.Get()) {
                engine::Destroy(alive->gameObject());
            }
        }
    }
    // Set once after the loop, so the group no longer refers to the dropped levels.
    group.SetLODs(std::move(kept));
}

}  // namespace game
