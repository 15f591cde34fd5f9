#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

class Rigidbody;

/// Freezes the car's rigid body while the game is paused and gives it back its motion on
/// resume: the body turns kinematic with its velocities saved, so a paused car neither falls
/// asleep in mid-air nor drifts. It follows `Time::timeScale == 0` when `followTimeScale` is
/// set (a manual Pause stays until Resume); Pause/Resume work directly as well. Disabling the component
/// resumes.
class VehicleRigidbodyPause : public Behaviour {
public:
    /// Pause automatically while Time::timeScale is 0.
    bool followTimeScale = true;

    /// Freezes the body, saving its velocities; does nothing when already paused.
    void Pause();
    /// Restores the body's kinematic flag and velocities; does nothing when not paused.
    void Resume();
    /// True while paused.
    [[nodiscard]] bool IsPaused() const noexcept { return paused_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    Ref<Rigidbody> rigidbody_;
    Vector3 savedVelocity_;
    Vector3 savedAngularVelocity_;
    bool savedKinematic_ = false;
    bool paused_ = false;
    // The pause came from the time scale, so the time scale may end it.
    bool pausedByTime_ = false;
};

}  // namespace engine
