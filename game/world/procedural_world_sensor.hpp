#pragma once

#include "engine/core/async_operation.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/math/vector3.hpp"

#include <memory>
#include <string>

namespace engine {
class Collider;
class Image;
class Rigidbody;
class Text;
class Transform;
}  // namespace engine

namespace game {

/// A trigger volume at a border between areas of the world that streams one additive scene:
/// when the activator leaves the volume travelling along the sensor's forward axis the scene
/// is loaded in the background (activation held back until the build is through), when it
/// leaves travelling against it the scene is unloaded. Loads and unloads are the scene
/// manager's asynchronous operations, polled once a frame; an optional label and fill image
/// show the load's progress.
///
/// Per sensor: unloaded -> loading -> loaded -> unloading -> unloaded. A forward exit while
/// loading or loaded starts nothing; a backward exit while not loaded does nothing (a load in
/// progress is not cancelled). Main thread only.
class ProceduralWorldSensor : public engine::Behaviour {
public:
    /// What one exit of the activator means.
    enum class Crossing { None, Forward, Back };

    /// The sensor's volume; made a trigger at Start.
    engine::Ref<engine::Collider> coll;
    /// The scene this sensor loads and unloads.
    std::string additiveSceneName;
    /// Compare directions in the ground plane only (vertical parts zeroed, not renormalised).
    bool ignoreY = true;
    /// Optional label shown while loading.
    engine::Ref<engine::Text> loadingText;
    /// Optional fill image showing the load progress (fillAmount 0..1).
    engine::Ref<engine::Image> loadingImage;
    /// The only collider the sensor reacts to.
    engine::Ref<engine::Collider> activatorCollider;
    /// Forward axis used as the direction of travel when the body is at rest or missing.
    engine::Ref<engine::Transform> activatorTransform;
    /// Velocity used as the direction of travel when it is not zero.
    engine::Ref<engine::Rigidbody> activatorRigidbody;

    /// The additive scene: found by name at Start (valid only if already loaded), replaced by
    /// the scene of each load or unload notification.
    engine::Scene scene;
    /// The pending load or unload operation; empty when none is pending.
    std::shared_ptr<engine::AsyncOperation> asyncOperation;

    /// The direction of travel `velocity` (m/s, used when its length is not zero; a length of
    /// 1e-5 or less gives no direction) or else `forward` (the activator's forward axis;
    /// `hasForward` false when there is none), judged against the sensor's `sensorForward`.
    [[nodiscard]] static Crossing Classify(engine::Vector3 velocity, bool hasVelocity,
                                           engine::Vector3 forward, bool hasForward,
                                           engine::Vector3 sensorForward, bool ignoreY);

    /// True while the load sequence runs.
    [[nodiscard]] bool isLoading() const;
    /// Loads this sensor started since it was created.
    [[nodiscard]] int loadsStarted() const noexcept { return loadsStarted_; }
    /// Unloads this sensor asked for since it was created.
    [[nodiscard]] int unloadsStarted() const noexcept { return unloadsStarted_; }

    void Start() override;
    void OnDisable() override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    engine::Routine LoadSceneAsync();
    void OnSceneLoaded(engine::Scene loaded, engine::LoadSceneMode mode);
    void OnSceneUnloaded(engine::Scene unloaded);
    void Listen(bool loaded, bool unloaded);
    void StopListening();
    void ActivateUI(bool value);
    void UpdateLoadingProgress(float progress);
    [[nodiscard]] Crossing CrossingOfActivator() const;

    // The running load sequence; `loading_` says whether it still runs.
    engine::RoutineHandle loadHandle_;
    bool loading_ = false;
    bool listeningLoaded_ = false;
    bool listeningUnloaded_ = false;
    int loadsStarted_ = 0;
    int unloadsStarted_ = 0;
};

}  // namespace game
