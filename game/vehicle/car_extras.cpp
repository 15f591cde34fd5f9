// The car's extras: enable/disable hooks, brake and police lights, siren, engine smoke, the
// interior and rear-view cameras, reset, coin pick-up and contacts.
#include <cmath>
#include <optional>

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/glow_sprite.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "engine/vehicle/vehicle_damage.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/settings/game_settings.hpp"
#include "game/ui/map_marker.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/vehicle_health.hpp"

namespace game {
namespace {

// Switches the sprites' game objects rather than the components, and skips references that no
// longer resolve.
void SetLightsActive(const std::vector<engine::Ref<engine::GlowSprite>>& lights, bool active) {
    for (const engine::Ref<engine::GlowSprite>& light : lights) {
        if (engine::GlowSprite* sprite = light.Get()) {
            engine::GameObject* object = sprite->gameObject();
            // Update calls this every frame through SetBrakeLights, so SetActive runs only when
            // the state really changes.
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

void Car::OnEnable() {
    // SetMode during Awake enables the car once before the engine's own first OnEnable.
    VehicleHealth* hitPoints = health.Get();
    // Comparing with the health already subscribed keeps a second enable from adding the handler
    // twice, which would run OnHealthDecrease twice for one hit.
    if (hitPoints != nullptr && subscribedHealth_ != hitPoints) {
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
    // Unsubscribes from the health that OnEnable remembered, not from the current `health`, so the
    // pair still matches if that field was reassigned in between.
    if (VehicleHealth* hitPoints = subscribedHealth_.Get()) {
        hitPoints->onDecrease.Unsubscribe(this, &Car::OnHealthDecrease);
    }
    // Without this reset the next OnEnable would take the car as still subscribed and skip the
    // subscription.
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
    // The lights follow the inputs, not the actual slowing down: any positive brake or handbrake
    // value lights them, and a car without a controller keeps them dark.
    SetBrakeLights(drive != nullptr && (drive->brakeInput > 0.0f || drive->handbrakeInput > 0.0f));
    UpdateSmoke();
}

void Car::SetBrakeLights(bool on) { SetLightsActive(brakeLights, on); }

void Car::UpdateSmoke() {
    const engine::VehicleDamage* carDamage = damage.Get();
    // Cars in the AI roles lose their VehicleDamage, so they leave here and smoke only through
    // OnHealthDecrease.
    if (carDamage == nullptr) {
        return;
    }
    const float meshDamage = carDamage->meshDamage();
    // Acts only when the damage crosses the threshold, with playingEffects remembering the side.
    // Going from 1.4 to 1.6 starts the smoke once; falling back to exactly 1.5 stops it, because
    // the start needs more than 1.5.
    if (!playingEffects && meshDamage > kSmokeMeshDamage) {
        PlayEffects();
        playingEffects = true;
    } else if (playingEffects && meshDamage <= kSmokeMeshDamage) {
        StopEffects();
        playingEffects = false;
    }
}

void Car::OnHealthDecrease(VehicleHealth* decreased) {
    // The limit is exclusive: a police car at 50 health stays clear, one at 49 smokes. Further
    // hits below the limit change nothing, since PlayEffects ignores smoke that is already
    // playing.
    if ((mode == Mode::Police || mode == Mode::Thief) && decreased != nullptr &&
        decreased->currentHealth() < kSmokeHealth) {
        PlayEffects();
    }
}

void Car::PlayEffects() {
    engine::ParticleSystem* smoke = engineDamageParticleSystem.Get();
    // The effects preference is read at each start, so switching it off blocks new smoke but does
    // not stop smoke that is already playing.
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
    // In the in-car view the request is dropped, not stored. OnCameraChanged lights the bar later
    // if the siren is still playing when the view changes.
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
    // An empty optional does not compare equal to false, so a call without a value on a silent
    // siren takes the else branch. An explicit false switches siren and lights off even when the
    // siren is already silent, which also clears a bar lit on its own.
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
    // A car without an interior model keeps its exterior in every camera mode, since hiding it
    // would leave nothing to see from inside.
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
    // The playing siren serves as the record of whether the light bar should be lit, so nothing
    // else has to be remembered while the lights are hidden. TurnOnPoliceLights asks the camera
    // controller for its mode, so the controller must already have left Attached when it reports
    // the change, or the bar stays dark.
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
    // Leaving early when the rear camera is already on protects currentCamera: a repeated call
    // could otherwise remember the rear camera itself as the one to return to.
    if (rear == nullptr || rear->isActiveAndEnabled()) {
        return;
    }
    // Must be read before any camera is switched, because RestoreCurrentCamera relies on this
    // reference.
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
    // With nothing remembered, or the remembered camera gone, only the rear camera is switched
    // off.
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
    const GameSettings::CarSettingResult unlocked = GameSettings::UnlockCar(setting->name);
    // Two failures are told apart: a result holding an error, whose text is logged, and a
    // successful result with no record in it.
    if (!unlocked || *unlocked == nullptr) {
        engine::LogWarn("Car::Unlock: '{}' stays as it is: {}", setting->name,
                        unlocked ? std::string("no catalogue entry") : unlocked.error());
        return false;
    }
    // The car takes over the returned record, so currentState(), credits() and the other getters
    // answer from it from now on.
    gameSetting_ = *unlocked;
    return (*unlocked)->currentState == GameState::Unlocked;
}

void Car::Repair() {
    if (engine::VehicleDamage* carDamage = damage.Get()) {
        carDamage->Repair();
    }
}

void Car::ResetCar(engine::Vector3 position, engine::Quaternion rotation) {
    // The position has to be written first, because ResetCar1 reads it back from the transform to
    // place the rigid body.
    transform()->SetPositionAndRotation(position, rotation);
    ResetCar1(rotation);
}

void Car::ResetCar1(engine::Quaternion rotation) {
    transform()->SetRotation(rotation);
    // The body gets the same pose as the transform so that the two agree, and both velocities are
    // cleared so that the car does not carry its old motion into the new place.
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->SetPosition(transform()->Position());
        body->SetRotation(rotation);
        body->SetVelocity(engine::Vector3{});
        body->SetAngularVelocity(engine::Vector3{});
    }
    if (engine::VehicleController* drive = controller.Get()) {
        // Clears the last driver inputs, which would otherwise still be set on the controller
        // after the teleport.
        drive->steerInput = 0.0f;
        drive->throttleInput = 0.0f;
        drive->brakeInput = 0.0f;
        drive->handbrakeInput = 0.0f;
    }
    // The camera reset runs as a routine, so it is started only on an active car; an inactive one
    // is moved without it.
    if (gameObject()->activeInHierarchy()) {
        StartRoutine(ResetCameraRoutine());
    }
}

engine::Routine Car::ResetCameraRoutine() {
    // Waits a frame so that the camera is reset after the new pose is in place. The controller is
    // looked up after the wait, because it may have gone in the meantime.
    co_await engine::NextFrame{};
    if (engine::VehicleCameraController* camera = cameraController.Get()) {
        camera->ResetCamera();
    }
}

void Car::OnTriggerEnter(engine::Collider* other) {
    // Only a car in Player mode collects; police, thief and other cars drive through coins and
    // leave them in place.
    if (other == nullptr || !other->CompareTag("Coin") || mode != Mode::Player) {
        return;
    }
    engine::LogDebug("Collidecoins");
    onPlayerCoinPickUp.Invoke(this);
    engine::Destroy(other->gameObject());
}

void Car::OnCollisionEnter(engine::Collision& collision) {
    if (onCollisionEnter.Count() > 0) {
        onCollisionEnter.Invoke(this, collision);
    }
}

void Car::OnCollisionStay(engine::Collision& collision) {
    // The collider's own object is preferred, with the collision's object as fallback. It may be a
    // child of the car, hence the search up through the parents.
    engine::GameObject* other =
        collision.collider != nullptr ? collision.collider->gameObject() : collision.gameObject;
    Car* otherCar = other != nullptr ? other->GetComponentInParent<Car>(true) : nullptr;
    // Only the other car's mode is tested. When a police car touches the player, the police car
    // raises the event with itself first and the player's car second, while the player's car stays
    // silent about the police car.
    if (otherCar == nullptr || otherCar->mode != Mode::Player) {
        return;
    }
    onPlayerCarContactStay.Invoke(this, otherCar);
}

}  // namespace game
