/*
 * Creates, places and looks after the player's car. SetPlayerCar picks a template for the mode,
 * asks SpawnPlayerCar for a place, instantiates the car and then connects marker, touch input,
 * camera, driving aids and, in multiplayer, the room. The rest acts on the car stored in
 * playerCar, so it must run after that and mostly does nothing while there is no car. Cars that
 * leave the city are returned by OnBoundingTrigger, and the player's siren and pause state are
 * passed on to the room.
 */
#include "game/gameplay/gameplay.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/text/text_format.hpp"
#include "engine/vehicle/vehicle_camera_controller.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/ai/vehicle_network_test_ai.hpp"
#include "game/core/game_scene.hpp"
#include "game/core/menu_scene.hpp"
#include "game/online/car_photon_view_controller.hpp"
#include "game/online/photon_manager.hpp"
#include "game/online/photon_view.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/util/game_object_helper.hpp"
#include "game/util/random_helper.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/car_prefabs.hpp"
#include "game/vehicle/vehicle_touch_input.hpp"

namespace game {
namespace {

// Element of `spawnPoints` used by the first spawn of a session.
constexpr std::size_t kFirstSpawnIndex = 20;
// Distance between the starts of two actors of a multiplayer room along the spawn's heading, m.
constexpr float kSpawnGapPerActor = 9.0f;
// Height of a spawned car above the ground plane, m.
constexpr float kSpawnHeight = 0.4f;
// Where a car that left the city through its bounds is put back, m.
constexpr engine::Vector3 kBoundsReturnPosition{0.0f, 1.5f, 0.0f};
// What playerCarNameFormat puts before the name, so a car wired again is not renamed twice.
constexpr std::string_view kPlayerCarNamePrefix = "PlayerCar_";

// Does nothing if the car lacks the component, so it can be used on templates that differ in what
// they carry.
template <class T>
void DestroyComponentOf(Car& car) {
    if (T* component = car.GetComponent<T>()) {
        engine::Object::Destroy(component);
    }
}

// The catalogue template of the player's car for `mode`; a police or civil pick is stored as
// the selected car.
Car* ChooseTemplate(AppConst::GameMode mode) {
    switch (mode) {
        case AppConst::GameMode::CarTest:
            // A test drive names its car through testCarSetting. Without one, the mode falls back
            // to the selected car.
            return GameScene::testCarSetting ? CarPrefabs::GetCarPrefab(GameScene::testCarSetting->name)
                                             : CarPrefabs::GetSelectedCarPrefab();
        case AppConst::GameMode::Police:
        case AppConst::GameMode::Thief: {
            Car* chosen = mode == AppConst::GameMode::Police ? CarPrefabs::GetSelectedPoliceCarPrefab()
                                                            : CarPrefabs::GetSelectedCivilCarPrefab();
            // Storing the pick keeps the selected car in step with what is actually driven. A null
            // pick is returned without touching the stored selection, and SetPlayerCar then leaves
            // for the menu.
            if (chosen != nullptr) {
                PlayerPrefsObject::selectedCar(chosen->gameObject()->name);
            }
            return chosen;
        }
        default:
            return CarPrefabs::GetSelectedCarPrefab();
    }
}

Gameplay::MarkerType MarkerFor(AppConst::GameMode mode) {
    switch (mode) {
        case AppConst::GameMode::Thief:
            return Gameplay::MarkerType::Thief;
        case AppConst::GameMode::Police:
            return Gameplay::MarkerType::Police;
        default:
            return Gameplay::MarkerType::Player;
    }
}

// Hands the car to the touch input: it drives the car's controller, and its camera and
// rear-view controls reach the car for as long as the car lives.
void WireTouchInput(VehicleTouchInput& touch, Car& car) {
    // The target is set on each call, even for a car that is already wired, since the touch input
    // may have been pointed at another controller meanwhile.
    touch.SetTarget(car.controller.Get());
    // car.input doubles as the sign that the handlers below exist. Without this test, wiring the
    // same car again would add a second set, and one button press would act twice.
    if (car.input.Get() == &touch) {
        return;
    }
    // The handlers hold an engine reference and check it on each event, because they are not
    // unsubscribed when the car goes and can be called after its destruction.
    const engine::Ref<Car> wired(&car);
    touch.onCameraChanged.Subscribe([wired](engine::VehicleCameraController::Mode cameraMode) {
        if (Car* target = wired.Get()) {
            target->OnCameraChanged(cameraMode);
        }
    });
    touch.onRearViewPress.Subscribe([wired] {
        if (Car* target = wired.Get()) {
            target->RearViewCamera();
        }
    });
    touch.onRearViewUp.Subscribe([wired] {
        if (Car* target = wired.Get()) {
            target->RestoreCurrentCamera();
        }
    });
    // Set after the subscriptions, as it marks them as done.
    car.input = &touch;
}

}  // namespace

// Works on a car already in playerCar or on a catalogue template. A scene car keeps its place and
// is just wired again, while a prefab is instantiated at the spawn. A missing template returns to
// the menu, but a failed instantiation throws.
void Gameplay::SetPlayerCar() {
    Car* car = playerCar.Get();
    if (car == nullptr) {
        car = ChooseTemplate(gameMode);
        if (car == nullptr) {
            engine::LogWarn("Gameplay: no car template for mode '{}', back to the menu",
                            AppConst::GameModeName(gameMode));
            MenuScene::LoadScene(false, true);
            return;
        }
    }

    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::identity;
    // Runs for an existing scene car too, where position and rotation go unused. The call still
    // records playerCarSpawnTransform and uses up the first spawn.
    SpawnPlayerCar(position, rotation);

    if (GameObjectHelper::IsPrefab(*car)) {
        Car* carTemplate = car;
        car = nullptr;
        car = Car::InstantiateCar(carTemplate, Car::Mode::Player, position, rotation, nullptr);
        // Outside multiplayer the network parts are removed from the new instance, not from the
        // template. Later code relies on this: OnPaused and TogglePoliceSiren take a missing
        // CarPhotonViewController to mean there is no room to inform.
        if (car != nullptr && gameMode != AppConst::GameMode::Multiplayer) {
            DestroyComponentOf<VehicleNetworkTestAI>(*car);
            DestroyComponentOf<CarPhotonViewController>(*car);
            DestroyComponentOf<PhotonView>(*car);
        }
    }
    if (car != nullptr && !car->gameObject()->name.starts_with(kPlayerCarNamePrefix)) {
        car->gameObject()->name = engine::Format(playerCarNameFormat, car->gameObject()->name);
    }
    // Stored before the check and before SetPlayerCarAids, which reads playerCar. After a failed
    // creation the member is therefore empty rather than pointing at the template.
    playerCar = car;
    if (car == nullptr) {
        throw std::runtime_error(noPlayerCarMessage);
    }

    if (engine::RectTransform* siren = policeSirenButton.Get()) {
        GameObjectHelper::Activate(*siren, car->isPoliceCar());
    }
    AddMapMarker(*car, MarkerFor(gameMode));
    if (VehicleTouchInput* touch = input.Get()) {
        WireTouchInput(*touch, *car);
    }
    if (engine::VehicleCameraController* camera = cameraController.Get()) {
        // The car takes over the mode the camera is in already, so a respawn keeps the player's
        // chosen view. ResetCamera follows the new target, otherwise it would work from the old
        // one.
        car->OnCameraChanged(camera->mode());
        camera->target = car->transform();
        camera->ResetCamera();
    }
    SetPlayerCarAids();
    if (gameMode == AppConst::GameMode::Multiplayer) {
        PhotonManager* rooms = photonManager.Get();
        CarPhotonViewController* view = car->GetComponent<CarPhotonViewController>();
        // Both sides are needed to share the car. If either is missing, the player keeps a local
        // car and the error is logged.
        if (rooms != nullptr && view != nullptr) {
            rooms->SetLocalCar(*view);
        } else {
            engine::LogError("Gameplay: the player's car '{}' cannot be shared with the room", car->gameObject()->name);
        }
    }
}

// Tries the fixed first spawn, then a random one, then the origin, so both outputs are filled on
// each path. The chosen point is recorded even when it is null.
void Gameplay::SpawnPlayerCar(engine::Vector3& position, engine::Quaternion& rotation) {
    engine::Transform* point = nullptr;
    if (!spawn2) {
        // Set before the list is checked, so a list that is too short is reported on the first
        // spawn and not again while the flag stays set. Index 20 needs at least 21 points.
        spawn2 = true;
        if (spawnPoints.size() > kFirstSpawnIndex) {
            point = spawnPoints[kFirstSpawnIndex].Get();
        } else {
            engine::LogError("Gameplay: {} spawn points, the first spawn needs {}; spawning at random",
                             spawnPoints.size(), kFirstSpawnIndex + 1);
        }
    }
    // Also catches an empty reference at the fixed index. The random pick can land on an empty
    // reference as well, which ends in the origin fallback below.
    if (point == nullptr && !spawnPoints.empty()) {
        // The result is used as an index, so this relies on the upper bound being exclusive.
        const int index = RandomHelper::Range(0, static_cast<int>(spawnPoints.size()));
        point = spawnPoints[static_cast<std::size_t>(index)].Get();
    }
    playerCarSpawnTransform = point;
    if (point == nullptr) {
        engine::LogError("Gameplay: no spawn point for the player's car; spawning at the origin");
        position = {0.0f, kSpawnHeight, 0.0f};
        rotation = engine::Quaternion::identity;
        return;
    }
    const engine::Vector3 at = point->Position();
    // Height comes from the constant and only the yaw of the point is kept, so a tilted or
    // floating spawn point cannot start the car leaning or in the air.
    position = {at.x, kSpawnHeight, at.z};
    rotation = engine::Quaternion::Euler(0.0f, point->EulerAngles().y, 0.0f);
    const PhotonManager* rooms = photonManager.Get();
    if (gameMode == AppConst::GameMode::Multiplayer && rooms != nullptr && rooms->actor() > 1) {
        // The players of a room line up behind the first spawn, one gap per actor id.
        const float back = kSpawnGapPerActor * static_cast<float>(rooms->actor() - 1);
        // Actor 1 stays on the point and actor 3 starts 9 * (3 - 1) = 18 m behind it. Multiplying
        // by the rotation turns the forward axis into the spawn's heading, so the row follows the
        // road's direction there.
        position = position - (rotation * engine::Vector3::forward) * back;
    }
}

void Gameplay::SetPlayerCarAids() {
    Car* car = playerCar.Get();
    engine::VehicleController* drive = car != nullptr ? car->controller.Get() : nullptr;
    if (drive == nullptr) {
        return;
    }
    // Reads the stored preferences afresh on each call, so calling this after a settings change
    // applies it to the running car.
    drive->aids = engine::DrivingAids::FromRatios(
        PlayerPrefsObject::tractionControl(), PlayerPrefsObject::brakeAssist(),
        PlayerPrefsObject::steeringLimit(), PlayerPrefsObject::steeringAssist());
}

void Gameplay::OnPaused(bool paused) {
    Car* car = playerCar.Get();
    // The car's network component is what identifies a shared car; a car without it has nobody to
    // tell about the pause.
    if (car == nullptr || !car->GetComponent<CarPhotonViewController>()) {
        return;
    }
    engine::LogInfo("Gameplay: player car {} for the room", paused ? "paused" : "resumed");
    car->GetComponent<CarPhotonViewController>()->Paused(paused);
}

// Returns null without a car, and callers must allow for that.
std::shared_ptr<GameSettings::CarGameSetting> Gameplay::PlayerCarSetting() const {
    const Car* car = playerCar.Get();
    return car != nullptr ? car->gameSetting() : nullptr;
}

void Gameplay::Resetcar() {
    if (Car* car = playerCar.Get()) {
        // Upright on the heading the car had, so that righting a car does not also turn it to
        // face north. A car standing on its nose or tail takes the heading its roof points to.
        const engine::Quaternion rotation = car->transform()->Rotation();
        engine::Vector3 ahead = rotation * engine::Vector3::forward;
        // The squared ground length below 0.01 means a length under 0.1, that is a nose within
        // about 6 degrees of vertical. Its ground direction is then too short to give a dependable
        // heading.
        if (ahead.x * ahead.x + ahead.z * ahead.z < 0.01f) {
            // With the nose up, the underside faces the way the car was heading before it tipped;
            // with the nose down, the roof does. Picking the matching axis avoids turning the car
            // round by 180 degrees.
            ahead = rotation * (ahead.y > 0.0f ? engine::Vector3::down : engine::Vector3::up);
        }
        // The x before z order gives yaw measured from the z axis: a heading of (0, 0, 1) yields 0
        // degrees and (1, 0, 0) yields 90. A broken rotation produces a non-finite value, which
        // the next line replaces by 0.
        const float yaw = std::atan2(ahead.x, ahead.z) * engine::Mathf::Rad2Deg;
        car->ResetCar1(engine::Quaternion::Euler(0.0f, std::isfinite(yaw) ? yaw : 0.0f, 0.0f));
    }
}

void Gameplay::OnBoundingTrigger(BoundingTrigger* boundingTrigger, BoundingTrigger::Type type,
                                 engine::Collider* collider) {
    (void)type;
    if (collider == nullptr) {
        return;
    }
    // The check is optional: when set, it filters out triggers from colliders that are still
    // within the playable area. Without it each trigger counts as leaving.
    if (insidePlayableArea && insidePlayableArea(collider->transform()->Position())) {
        return;
    }
    // Searched upwards because the collider that touches the bounds can belong to a part below the
    // car's root. Anything that is not part of a car is destroyed rather than returned.
    Car* car = collider->GetComponentInParent<Car>();
    if (car == nullptr) {
        engine::LogDebug("gameplay: '{}' reached the bounds '{}' and is removed",
                         collider->gameObject()->name,
                         boundingTrigger != nullptr ? boundingTrigger->gameObject()->name : std::string{});
        engine::Object::Destroy(collider->gameObject());
        return;
    }
    const engine::Vector3 at = car->transform()->Position();
    engine::LogInfo("gameplay: car '{}' reached the bounds '{}' at ({:.0f}, {:.0f}, {:.0f}) after {:.1f} s and is put "
                    "back at the origin",
                    car->gameObject()->name,
                    boundingTrigger != nullptr ? boundingTrigger->gameObject()->name : std::string{}, at.x, at.y,
                    at.z, engine::Time::time);
    if (auto* body = car->GetComponent<engine::Rigidbody>()) {
        // Without clearing both velocities the car would arrive at the origin still moving and
        // spinning as it did at the bounds.
        body->SetVelocity(engine::Vector3{});
        body->SetAngularVelocity(engine::Vector3{});
        body->SetPosition(kBoundsReturnPosition);
        body->SetRotation(engine::Quaternion::identity);
    }
    if (engine::VehicleController* drive = car->controller.Get()) {
        // Clears the last inputs so that a held throttle or steering value does not drive the car
        // off from its new place before fresh input arrives.
        drive->steerInput = 0.0f;
        drive->throttleInput = 0.0f;
        drive->brakeInput = 0.0f;
        drive->handbrakeInput = 0.0f;
    }
    // Sets the transform besides the body, which also covers a car that has no rigidbody.
    car->transform()->SetPositionAndRotation(kBoundsReturnPosition, engine::Quaternion::identity);
    if (car == playerCar.Get()) {
        // The jump back is not driving: the next metrics sample starts from here.
        lastPosition = kBoundsReturnPosition;
    }
}

void Gameplay::TogglePoliceSiren() {
    if (Car* car = playerCar.Get()) {
        car->TogglePoliceSiren();
        // The other players' copies of the car follow.
        if (CarPhotonViewController* view = car->GetComponent<CarPhotonViewController>()) {
            // Sends the resulting state and not the toggle itself, so a copy that was out of step
            // ends up right. The local toggle must therefore come first.
            view->TogglePoliceSiren(car->IsPoliceSirenPlaying());
        }
    }
}

void Gameplay::SetSteeringMode(int steeringMode) {
    // Keeps the cast below within the two known modes: 5 becomes 1 and -2 becomes 0. The clamped
    // value is also the one stored, even if there is no touch input to apply it to.
    const int mode = std::clamp(steeringMode, 0, 1);
    if (VehicleTouchInput* touch = input.Get()) {
        touch->SetSteeringMode(static_cast<VehicleTouchInput::SteeringMode>(mode));
    }
    PlayerPrefsObject::steeringMode(mode);
}

}  // namespace game
