#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/vehicle/vehicle_camera_controller.hpp"
#include "game/settings/game_settings.hpp"
#include "game/ui/radar.hpp"

namespace engine {
class AudioSource;
class Camera;
class GlowSprite;
class LODGroup;
class MeshRenderer;
class ParticleSystem;
class VehicleAudio;
class VehicleController;
class VehicleDamage;
class VehicleRigidbodyPause;
}  // namespace engine

namespace game {

struct CarRoleParts;
class MapMarker;
class VehicleHealth;
class VehicleTouchInput;

/// The one component of every car: player, police, thief, race driver, garage display and remote
/// copy. A car is either built for one role with just that role's parts (`partsBuiltFor`), or
/// carries the parts of every role, and then `SetMode` removes what the chosen role does not
/// use; parts from rooms above the car (`CarPart`: the role AIs, the navigation agent, the
/// network views) fit the role themselves. Runs the brake and police lights, the siren, the
/// engine smoke, the interior and
/// rear-view cameras, picks up coins for the player and raises collision events for the modes.
class Car : public engine::Behaviour {
public:
    /// The role a car plays in a scene.
    enum class Mode {
        None = 0,
        Player = 1,
        Police = 2,
        Thief = 3,
        Garage = 4,
        Remote = 5,
        Race = 6,
    };

    /// Performance class, A the fastest (kept in the catalogue's room).
    using CarClass = game::CarClass;
    /// Whether the player owns the car (kept in the catalogue's room).
    using GameState = CarGameState;

    /// Multicast collision callback: the car hit and the engine's collision record.
    using CollisionEvent = engine::Event<Car*, engine::Collision&>;
    /// Contact callback: the car touching and the player's car it touches.
    using PlayerContactEvent = engine::Event<Car*, Car*>;

    /// Raised by any car once per physics step in which it stays in contact with a player's car
    /// (a collider of it or of its children); the running mode's rules decide what it costs.
    static inline PlayerContactEvent onPlayerCarContactStay;
    /// Raised by a player's car when it picks up a coin (before the coin is destroyed); the
    /// session credits it.
    static inline engine::Event<Car*> onPlayerCoinPickUp;

    /// Minimum accumulated mesh damage (exclusive) that starts the engine smoke.
    static constexpr float kSmokeMeshDamage = 1.5f;
    /// Health below which a damaged police or thief car smokes.
    static constexpr float kSmokeHealth = 50.0f;

    // Set in the car template.

    /// Role; spawning templates leave it None, a car placed in a scene with another value
    /// configures itself for that role when created.
    Mode mode = Mode::None;
    /// Interior model, shown only in the camera's attached (in-car) mode.
    engine::Ref<engine::GameObject> carInterior;
    /// Hide the exterior level-of-detail objects in the attached camera mode.
    bool hideMeshInInteriorCam = false;
    /// Backwards-looking camera, shown while the rear-view control is held.
    engine::Ref<engine::Camera> rearViewCamera;
    /// Lens flares shown while braking.
    std::vector<engine::Ref<engine::GlowSprite>> brakeLights;
    /// Police light bar.
    std::vector<engine::Ref<engine::GlowSprite>> policeLights;
    /// Siren sound.
    engine::Ref<engine::AudioSource> policeSiren;
    /// Police-only meshes hidden in the attached camera mode.
    std::vector<engine::Ref<engine::MeshRenderer>> policeRenderersHideOnAttachCamera;
    /// Engine smoke.
    engine::Ref<engine::ParticleSystem> engineDamageParticleSystem;
    /// Point near the front used by race position tracking.
    engine::Ref<engine::Transform> positionSensorTransform;
    /// The role whose parts alone the builder gave this car (`SetMode` to it removes nothing);
    /// None: the car carries every role's parts.
    Mode partsBuiltFor = Mode::None;

    // Set by code.

    /// Touch input driving this car; set by the session when the car becomes the player's.
    engine::Ref<VehicleTouchInput> input;
    /// Raised on every collision of the car (subscribed by the game modes).
    CollisionEvent onCollisionEnter;
    /// The vehicle physics controller on the same object.
    engine::Ref<engine::VehicleController> controller;
    /// Engine sound and gear/rpm readout on the same object.
    engine::Ref<engine::VehicleAudio> vehicleAudio;
    /// Vehicle damage on the same object.
    engine::Ref<engine::VehicleDamage> damage;
    /// Rigid-body pause on the same object.
    engine::Ref<engine::VehicleRigidbodyPause> rigidbodyPause;
    /// The scene's vehicle camera controller.
    engine::Ref<engine::VehicleCameraController> cameraController;
    /// The car's minimap marker.
    engine::Ref<MapMarker> mapMarker;
    /// Optional radar marker; its marker object follows the car's enabled state.
    std::shared_ptr<Radar::RadarMarker> radarMarker;
    /// Hit points of an AI car.
    engine::Ref<VehicleHealth> health;
    /// Collectable bookkeeping of the session (no behaviour of its own).
    bool collectableIsDone = false;
    /// See collectableIsDone.
    int collectableRemainingItems = 0;
    /// See collectableIsDone.
    int collectableTotalItems = 0;

    /// The car's catalogue record, or null before the car was initialised.
    [[nodiscard]] std::shared_ptr<GameSettings::CarGameSetting> gameSetting() const { return gameSetting_; }
    /// The record's state (Unlocked without a record).
    [[nodiscard]] GameState currentState() const;
    /// The record's police flag (false without a record).
    [[nodiscard]] bool isPoliceCar() const;
    /// The record's unlock price in credits (0 without a record).
    [[nodiscard]] int credits() const;
    /// The record's catalogue position (0 without a record).
    [[nodiscard]] int index() const;
    /// The record's class (C without a record).
    [[nodiscard]] CarClass carClass() const;
    /// Vehicle audio's current gear (-1 reverse, 1..n; 0 without audio).
    [[nodiscard]] float currentGear() const;
    /// Vehicle audio's engine speed, rpm (0 without audio).
    [[nodiscard]] float engineRPM() const;
    /// Absolute forward speed, m/s (0 without a controller).
    [[nodiscard]] float speed() const;
    /// The controller's maximum drive force, the top of the instruments' engine scale.
    [[nodiscard]] float maxEngineRPM() const;

    /// A copy of `carTemplate` at the origin in `mode`, or nullptr when there is no template.
    static Car* InstantiateCar(const Car* carTemplate, Mode mode);
    /// A copy of `carTemplate` at a world pose (metres), under `parent` when given, in `mode`;
    /// the template's factory is asked for the role's form (InstantiateContext::variant).
    static Car* InstantiateCar(const Car* carTemplate, Mode mode, engine::Vector3 position,
                               engine::Quaternion rotation, engine::Transform* parent = nullptr);
    /// Strips the copy suffix, takes the catalogue record of `templateName` and sets `mode`.
    static void InitializeCar(Car& car, std::string_view templateName, Mode mode);

    /// Reduces the car to the role `newMode`; removals are permanent for this instance.
    void SetMode(Mode newMode);
    /// Unlocks the car in the catalogue; true when its record is now Unlocked.
    bool Unlock();
    /// Repairs the vehicle damage, when the car has it.
    void Repair();
    /// Teleports the car to a world pose (metres), stopped with neutral inputs.
    void ResetCar(engine::Vector3 position, engine::Quaternion rotation);
    /// Same as ResetCar keeping the position.
    void ResetCar1(engine::Quaternion rotation);

    /// Shows the interior and hides exterior and lights for the attached mode, and back.
    void OnCameraChanged(engine::VehicleCameraController::Mode cameraMode);
    /// Switches from the main camera to the rear-view camera.
    void RearViewCamera();
    /// Switches back to the camera remembered by RearViewCamera.
    void RestoreCurrentCamera();

    /// Lights the police light bar (not in the attached camera mode).
    void TurnOnPoliceLights();
    /// Switches the police light bar off.
    void TurnOffPoliceLights();
    /// Starts the siren when it is silent.
    void PlayPoliceSiren();
    /// Stops the siren when it plays.
    void StopPoliceSiren();
    /// True while the siren plays (false without a siren).
    [[nodiscard]] bool IsPoliceSirenPlaying() const;
    /// Siren with lights on or off; without a value a plain toggle.
    void TogglePoliceSiren(std::optional<bool> enable = std::nullopt);

    /// Starts the engine smoke when effects are enabled and it is not playing.
    void PlayEffects();
    /// Stops the engine smoke when it plays.
    void StopEffects();

    /// Level-of-detail reduction: keeps the levels listed in `indexLODs` with the matching
    /// heights (0..1) of `screenRelativeTransitionHeights`, destroys the renderers of the rest.
    static void SetLODs(engine::LODGroup& group, const std::vector<int>& indexLODs,
                        const std::vector<float>& screenRelativeTransitionHeights);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void OnCollisionStay(engine::Collision& collision) override;

private:
    void ConfigMode();
    void RemovePartsOutside(const CarRoleParts& keep);
    void RemoveNamedChildrenOutside(const CarRoleParts& keep);
    void ConfigPlayer();
    void ConfigGarage();
    void ConfigNotThePlayer();
    void ApplyEffectsPreference();
    void RemoveChild(std::string_view childName);
    void SetBrakeLights(bool on);
    void UpdateSmoke();
    void OnHealthDecrease(VehicleHealth* decreased);
    engine::Routine ResetCameraRoutine();

    std::shared_ptr<GameSettings::CarGameSetting> gameSetting_;
    engine::Ref<engine::Camera> currentCamera;
    std::vector<engine::Ref<engine::GameObject>> lods;
    bool playingEffects = false;
    engine::Ref<VehicleHealth> subscribedHealth_;
};

}  // namespace game
