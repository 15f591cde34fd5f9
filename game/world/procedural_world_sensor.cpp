/*
 * Loads a named scene additively when the activator leaves the trigger volume along the sensor's
 * forward direction, and unloads it when it leaves the other way. OnTriggerExit decides by
 * Classify; LoadSceneAsync then runs as a routine over several frames and drives the loading
 * display. That routine does not set `scene`, the scene manager's events do, so `loading_` guards
 * against a second load meanwhile, and the listeners must be in place before a load or unload
 * starts.
 */
#include "game/world/procedural_world_sensor.hpp"

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace game {
namespace {

// The scene manager holds a background load here until activation is allowed.
constexpr float kActivationProgress = 0.9f;

}  // namespace

// The sign of the dot product decides: velocity (0, 0, -5) against a sensor facing (0, 0, 1) gives
// -1, so Back. The activator's facing stands in when there is no body or its velocity is exactly
// zero. Travel at a right angle to the sensor gives 0 and None.
ProceduralWorldSensor::Crossing ProceduralWorldSensor::Classify(engine::Vector3 velocity, bool hasVelocity,
                                                                engine::Vector3 forward, bool hasForward,
                                                                engine::Vector3 sensorForward, bool ignoreY) {
    engine::Vector3 travel;
    if (hasVelocity && velocity != engine::Vector3::zero) {
        // A velocity of 1e-5 m/s or less normalises to zero: no direction, nothing happens.
        travel = velocity.Normalized();
    } else if (hasForward) {
        travel = forward;
    } else {
        return Crossing::None;
    }
    // The flattened vectors need no renormalising, as only the sign is used. Purely vertical
    // travel becomes zero here and ends as None.
    if (ignoreY) {
        travel.y = 0.0f;
        sensorForward.y = 0.0f;
    }
    const float d = engine::Vector3::Dot(travel, sensorForward);
    if (d > 0.0f) {
        return Crossing::Forward;
    }
    return d < 0.0f ? Crossing::Back : Crossing::None;
}

bool ProceduralWorldSensor::isLoading() const {
    return loading_;
}

void ProceduralWorldSensor::Start() {
    if (engine::Collider* volume = coll.Get()) {
        volume->SetIsTrigger(true);
    }
    // Adopts a scene that is already loaded, so a first forward crossing does not load it again.
    scene = engine::SceneManager::GetSceneByName(additiveSceneName);
    if (!scene.isLoaded()) {
        scene = {};
    }
    ActivateUI(false);
}

void ProceduralWorldSensor::OnDisable() {
    StopListening();
    // Routines stop with the behaviour; a stopped load sequence is no longer running.
    loading_ = false;
    loadHandle_ = {};
}

ProceduralWorldSensor::Crossing ProceduralWorldSensor::CrossingOfActivator() const {
    const engine::Rigidbody* body = activatorRigidbody.Get();
    const engine::Transform* from = activatorTransform.Get();
    return Classify(body != nullptr ? body->velocity() : engine::Vector3::zero, body != nullptr,
                    from != nullptr ? from->Forward() : engine::Vector3::zero, from != nullptr,
                    transform()->Forward(), ignoreY);
}

void ProceduralWorldSensor::OnTriggerExit(engine::Collider* other) {
    // Without the null test, a null `other` would match an unset activatorCollider.
    if (other == nullptr || other != activatorCollider.Get()) {
        return;
    }
    switch (CrossingOfActivator()) {
        case Crossing::Forward:
            if (!scene.isLoaded() && !loading_) {
                // Set first: the sequence runs up to its first wait inside StartRoutine.
                loading_ = true;
                loadHandle_ = StartRoutine(LoadSceneAsync());
            }
            break;
        case Crossing::Back:
            // Leaving backwards while the scene is still loading does nothing here, as `scene` is
            // not loaded yet; the load goes on.
            if (scene.isLoaded()) {
                Listen(false, true);
                asyncOperation = engine::SceneManager::UnloadSceneAsync(scene);
                if (asyncOperation != nullptr) {
                    ++unloadsStarted_;
                } else {
                    // No unload began, so no event would come to remove the listener.
                    StopListening();
                }
            }
            break;
        case Crossing::None:
            break;
    }
}

engine::Routine ProceduralWorldSensor::LoadSceneAsync() {
    Listen(true, false);
    asyncOperation = engine::SceneManager::LoadSceneAsync(additiveSceneName, engine::LoadSceneMode::Additive);
    // This copy keeps the operation alive after OnSceneLoaded resets the member.
    std::shared_ptr<engine::AsyncOperation> operation = asyncOperation;
    if (operation == nullptr) {
        engine::LogWarn("{}: no scene \"{}\" to stream in", gameObject()->name, additiveSceneName);
        StopListening();
        loading_ = false;
        co_return;
    }
    ++loadsStarted_;
    // Holding activation keeps the scene from appearing until the loop below has seen progress
    // reach 0.9 and the bar is set to full.
    operation->allowSceneActivation = false;
    ActivateUI(true);
    co_await engine::NextFrame{};
    while (operation->progress() < kActivationProgress) {
        UpdateLoadingProgress(operation->progress());
        co_await engine::NextFrame{};
    }
    UpdateLoadingProgress(1.0f);
    operation->allowSceneActivation = true;
    co_await engine::NextFrame{};
    ActivateUI(false);
    loading_ = false;
}

void ProceduralWorldSensor::OnSceneLoaded(engine::Scene loaded, engine::LoadSceneMode /*mode*/) {
    // The event reports every scene that loads, so others are passed over by name.
    if (loaded.name() != additiveSceneName) {
        return;
    }
    StopListening();
    asyncOperation.reset();
    scene = loaded;
}

void ProceduralWorldSensor::OnSceneUnloaded(engine::Scene unloaded) {
    if (unloaded.name() != additiveSceneName) {
        return;
    }
    StopListening();
    asyncOperation.reset();
    scene = unloaded;
}

// Only adds subscriptions; the flags keep a repeated call from subscribing twice and tell
// StopListening what to remove.
void ProceduralWorldSensor::Listen(bool loaded, bool unloaded) {
    if (loaded && !listeningLoaded_) {
        engine::SceneManager::sceneLoaded.Subscribe(this, &ProceduralWorldSensor::OnSceneLoaded);
        listeningLoaded_ = true;
    }
    if (unloaded && !listeningUnloaded_) {
        engine::SceneManager::sceneUnloaded.Subscribe(this, &ProceduralWorldSensor::OnSceneUnloaded);
        listeningUnloaded_ = true;
    }
}

void ProceduralWorldSensor::StopListening() {
    if (listeningLoaded_) {
        engine::SceneManager::sceneLoaded.Unsubscribe(this, &ProceduralWorldSensor::OnSceneLoaded);
        listeningLoaded_ = false;
    }
    if (listeningUnloaded_) {
        engine::SceneManager::sceneUnloaded.Unsubscribe(this, &ProceduralWorldSensor::OnSceneUnloaded);
        listeningUnloaded_ = false;
    }
}

void ProceduralWorldSensor::ActivateUI(bool value) {
    if (engine::Text* text = loadingText.Get()) {
        text->gameObject()->SetActive(value);
    }
    if (engine::Image* image = loadingImage.Get()) {
        image->gameObject()->SetActive(value);
        // Emptied on hiding, so the next load does not open with the full bar of the last one.
        if (!value) {
            image->fillAmount = 0.0f;
        }
    }
}

void ProceduralWorldSensor::UpdateLoadingProgress(float progress) {
    if (engine::Image* image = loadingImage.Get()) {
        image->fillAmount = progress;
    }
}

}  // namespace game
