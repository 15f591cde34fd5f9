#include "game/vehicle/car.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/glow_sprite.hpp"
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
#include "game/ai/vehicle_nav_mesh_agent.hpp"
#include "game/ai/vehicle_network_test_ai.hpp"
#include "game/ai/vehicle_police_ai.hpp"
#include "game/ai/vehicle_race_driver_ai.hpp"
#include "game/ai/vehicle_thief_ai.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/gameplay/map_marker.hpp"
#include "game/online/car_photon_view_controller.hpp"
#include "game/online/photon_view.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/settings/game_settings.hpp"
#include "game/util/game_object_helper.hpp"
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

void SetLightsActive(const std::vector<engine::Ref<engine::GlowSprite>>& lights, bool active) {
    for (const engine::Ref<engine::GlowSprite>& light : lights) {
        if (engine::GlowSprite* sprite = light.Get()) {
            engine::GameObject* object = sprite->gameObject();
            if (object->activeSelf() != active) {
                object->SetActive(active);
            }
        }
    }
}

// Plays or stops `system` and every particle system below it.
void SetSmokePlaying(engine::ParticleSystem& system, bool play) {
    for (engine::ParticleSystem* part : system.GetComponentsInChildren<engine::ParticleSystem>(true)) {
        if (play) {
            part->Play();
        } else {
            part->Stop();
        }
    }
}

}  // namespace

std::string_view Car::CarClassName(CarClass carClass) {
    switch (carClass) {
        case CarClass::A:
            return "A";
        case CarClass::B:
            return "B";
        case CarClass::C:
            return "C";
    }
    return "?";
}

std::optional<Car::CarClass> Car::ParseCarClass(std::string_view name) {
    for (const CarClass carClass : {CarClass::A, CarClass::B, CarClass::C}) {
        if (CarClassName(carClass) == name) {
            return carClass;
        }
    }
    return std::nullopt;
}

std::string_view Car::GameStateName(GameState state) {
    switch (state) {
        case GameState::Unlocked:
            return "Unlocked";
        case GameState::Locked:
            return "Locked";
    }
    return "?";
}

std::optional<Car::GameState> Car::ParseGameState(std::string_view name) {
    for (const GameState state : {GameState::Unlocked, GameState::Locked}) {
        if (GameStateName(state) == name) {
            return state;
        }
    }
    return std::nullopt;
}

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
    policeAI = GetComponent<VehiclePoliceAI>();
    thiefAI = GetComponent<VehicleThiefAI>();
    raceDriverAI = GetComponent<VehicleRaceDriverAI>();
    ntTestAI = GetComponent<VehicleNetworkTestAI>();
    health = GetComponent<VehicleHealth>();
    photonView = GetComponent<PhotonView>();
    carPhotonViewManager = GetComponent<CarPhotonViewController>();
    agent = GetComponentInChildren<VehicleNavMeshAgent>(true);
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
    switch (mode) {
        case Mode::Player:
            ConfigPlayer();
            break;
        case Mode::Police:
        case Mode::Thief:
        case Mode::Race:
            ConfigAi(mode);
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
    if (VehicleNavMeshAgent* navigation = agent.Get()) {
        navigation->gameObject()->SetActive(false);
    }
    DestroyComponent(policeAI);
    DestroyComponent(thiefAI);
    DestroyComponent(raceDriverAI);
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

void Car::ConfigAi(Mode keptAiMode) {
    if (keptAiMode != Mode::Police) {
        DestroyComponent(policeAI);
    }
    if (keptAiMode != Mode::Thief) {
        DestroyComponent(thiefAI);
    }
    if (keptAiMode != Mode::Race) {
        DestroyComponent(raceDriverAI);
    }
    AiReduction();
    TailB();
}

void Car::ConfigRemote() {
    DestroyObjectOf(agent);
    RemoveRoleAis();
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
    DestroyObjectOf(agent);
    RemoveRoleAis();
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
    DestroyComponent(carPhotonViewManager);
    DestroyComponent(photonView);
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
    DestroyComponent(ntTestAI);
    if (engine::GameObject* interior = carInterior.Get()) {
        engine::Destroy(interior);
    }
    DestroyObjectOf(rearViewCamera);
    DestroyComponent(damage);
    DestroyFirst<engine::VehicleViewConfig>(*gameObject());
    DestroyFirst<engine::VehicleVisuals>(*gameObject());
    RemoveChild("DriverFrontPivot");
    DestroyComponent(carPhotonViewManager);
    DestroyComponent(photonView);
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

void Car::RemoveRoleAis() {
    DestroyComponent(policeAI);
    DestroyComponent(thiefAI);
    DestroyComponent(raceDriverAI);
    DestroyComponent(ntTestAI);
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

void Car::OnEnable() {
    if (VehicleHealth* hitPoints = health.Get()) {
        hitPoints->onDecrease.Subscribe(this, &Car::OnHealthDecrease);
        subscribedHealth_ = hitPoints;
    }
    if (MapMarker* marker = mapMarker.Get()) {
        marker->Show();
    }
    if (radarMarker) {
        if (engine::Image* image = radarMarker->marker.Get()) {
            image->gameObject()->SetActive(true);
        }
    }
}

void Car::OnDisable() {
    if (VehicleHealth* hitPoints = subscribedHealth_.Get()) {
        hitPoints->onDecrease.Unsubscribe(this, &Car::OnHealthDecrease);
    }
    subscribedHealth_.Reset();
    if (MapMarker* marker = mapMarker.Get()) {
        marker->Hide();
    }
    if (radarMarker) {
        if (engine::Image* image = radarMarker->marker.Get()) {
            image->gameObject()->SetActive(false);
        }
    }
}

void Car::Update() {
    const engine::VehicleController* drive = controller.Get();
    SetBrakeLights(drive != nullptr && (drive->brakeInput > 0.0f || drive->handbrakeInput > 0.0f));
    UpdateSmoke();
}

void Car::SetBrakeLights(bool on) { SetLightsActive(brakeLights, on); }

void Car::UpdateSmoke() {
    const engine::VehicleDamage* carDamage = damage.Get();
    if (carDamage == nullptr) {
        return;
    }
    const float meshDamage = carDamage->meshDamage();
    if (!playingEffects && meshDamage > kSmokeMeshDamage) {
        PlayEffects();
        playingEffects = true;
    } else if (playingEffects && meshDamage <= kSmokeMeshDamage) {
        StopEffects();
        playingEffects = false;
    }
}

void Car::OnHealthDecrease(VehicleHealth* decreased) {
    if ((mode == Mode::Police || mode == Mode::Thief) && decreased != nullptr &&
        decreased->currentHealth() < kSmokeHealth) {
        PlayEffects();
    }
}

void Car::PlayEffects() {
    engine::ParticleSystem* smoke = engineDamageParticleSystem.Get();
    if (smoke != nullptr && !smoke->isPlaying() && PlayerPrefsObject::enableFX()) {
        SetSmokePlaying(*smoke, true);
    }
}

void Car::StopEffects() {
    engine::ParticleSystem* smoke = engineDamageParticleSystem.Get();
    if (smoke != nullptr && smoke->isPlaying()) {
        SetSmokePlaying(*smoke, false);
    }
}

void Car::TurnOnPoliceLights() {
    if (policeLights.empty()) {
        return;
    }
    const engine::VehicleCameraController* camera = cameraController.Get();
    if (camera != nullptr && camera->mode() == engine::VehicleCameraController::Mode::Attached) {
        return;
    }
    SetLightsActive(policeLights, true);
}

void Car::TurnOffPoliceLights() { SetLightsActive(policeLights, false); }

void Car::PlayPoliceSiren() {
    engine::AudioSource* siren = policeSiren.Get();
    if (siren != nullptr && !siren->isPlaying()) {
        siren->Play();
    }
}

void Car::StopPoliceSiren() {
    engine::AudioSource* siren = policeSiren.Get();
    if (siren != nullptr && siren->isPlaying()) {
        siren->Stop();
    }
}

bool Car::IsPoliceSirenPlaying() const {
    const engine::AudioSource* siren = policeSiren.Get();
    return siren != nullptr && siren->isPlaying();
}

void Car::TogglePoliceSiren(std::optional<bool> enable) {
    if (IsPoliceSirenPlaying() || enable == false) {
        StopPoliceSiren();
        TurnOffPoliceLights();
    } else {
        PlayPoliceSiren();
        TurnOnPoliceLights();
    }
}

void Car::OnCameraChanged(engine::VehicleCameraController::Mode cameraMode) {
    const bool attached = cameraMode == engine::VehicleCameraController::Mode::Attached;
    if (engine::GameObject* interior = carInterior.Get()) {
        interior->SetActive(attached);
        if (hideMeshInInteriorCam) {
            for (const engine::Ref<engine::GameObject>& lod : lods) {
                if (engine::GameObject* object = lod.Get()) {
                    object->SetActive(!attached);
                }
            }
        }
        for (const engine::Ref<engine::MeshRenderer>& renderer : policeRenderersHideOnAttachCamera) {
            if (engine::MeshRenderer* alive = renderer.Get()) {
                alive->SetEnabled(!attached);
            }
        }
    }
    if (isPoliceCar() && IsPoliceSirenPlaying()) {
        if (attached) {
            TurnOffPoliceLights();
        } else {
            TurnOnPoliceLights();
        }
    }
}

void Car::RearViewCamera() {
    engine::Camera* rear = rearViewCamera.Get();
    if (rear == nullptr || rear->isActiveAndEnabled()) {
        return;
    }
    currentCamera = engine::Camera::main();
    if (engine::Camera* current = currentCamera.Get()) {
        current->SetEnabled(false);
    }
    rear->SetEnabled(true);
}

void Car::RestoreCurrentCamera() {
    engine::Camera* rear = rearViewCamera.Get();
    if (rear == nullptr) {
        return;
    }
    if (engine::Camera* current = currentCamera.Get()) {
        current->SetEnabled(true);
    }
    rear->SetEnabled(false);
}

bool Car::Unlock() {
    const auto setting = gameSetting();
    if (!setting) {
        return false;
    }
    auto unlocked = GameSettings::UnlockCar(setting->name);
    if (!unlocked) {
        return false;
    }
    gameSetting_ = unlocked;
    return unlocked->currentState == GameState::Unlocked;
}

void Car::Repair() {
    if (engine::VehicleDamage* carDamage = damage.Get()) {
        carDamage->Repair();
    }
}

void Car::ResetCar(engine::Vector3 position, engine::Quaternion rotation) {
    transform()->SetPositionAndRotation(position, rotation);
    ResetCar1(rotation);
}

void Car::ResetCar1(engine::Quaternion rotation) {
    transform()->SetRotation(rotation);
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->SetPosition(transform()->Position());
        body->SetRotation(rotation);
        body->SetVelocity(engine::Vector3{});
        body->SetAngularVelocity(engine::Vector3{});
    }
    if (engine::VehicleController* drive = controller.Get()) {
        drive->steerInput = 0.0f;
        drive->throttleInput = 0.0f;
        drive->brakeInput = 0.0f;
        drive->handbrakeInput = 0.0f;
    }
    if (gameObject()->activeInHierarchy()) {
        StartRoutine(ResetCameraRoutine());
    }
}

engine::Routine Car::ResetCameraRoutine() {
    co_await engine::NextFrame{};
    if (engine::VehicleCameraController* camera = cameraController.Get()) {
        camera->ResetCamera();
    }
}

void Car::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr || !other->CompareTag("Coin") || mode != Mode::Player) {
        return;
    }
    engine::LogInfo("Collidecoins");
    if (Gameplay* session = Gameplay::_instance()) {
        session->Addamount();
    }
    engine::Destroy(other->gameObject());
}

void Car::OnCollisionEnter(engine::Collision& collision) {
    if (onCollisionEnter.Count() > 0) {
        onCollisionEnter.Invoke(this, collision);
    }
}

void Car::OnCollisionStay(engine::Collision& collision) {
    engine::GameObject* other =
        collision.collider != nullptr ? collision.collider->gameObject() : collision.gameObject;
    const Car* otherCar = other != nullptr ? other->GetComponentInParent<Car>(true) : nullptr;
    if (otherCar == nullptr || otherCar->mode != Mode::Player) {
        return;
    }
    Gameplay* session = Gameplay::_instance();
    if (session == nullptr || session->gameMode != AppConst::GameMode::Thief) {
        return;
    }
    WearDownStamina();
    engine::LogInfo("PoliceCollide");
}

void Car::WearDownStamina() {
    Gameplay& session = *Gameplay::_instance();
    session.currenthealth -= session.damage1;
    engine::Image* gauge = session.policestaminaimage.Get();
    if (gauge != nullptr) {
        gauge->fillAmount = session.currenthealth / 100.0f;
    }
    if (session.currenthealth > 0.0f) {
        return;
    }
    session.currenthealth = 100.0f;
    if (gauge != nullptr) {
        gauge->fillAmount = 1.0f;
        if (engine::Transform* parent = gauge->transform()->parent()) {
            parent->gameObject()->SetActive(false);
        }
    }
    session.catching();
}

}  // namespace game
