/*
 * Makes the rigid body kinematic on pause and puts its saved state back on resume. Awake has to
 * find the body before a pause can take hold. Update ends only pauses it began itself, so a manual
 * pause outlasts changes of the time scale.
 */
#include "engine/vehicle/vehicle_rigidbody_pause.hpp"

#include "engine/core/time.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

void VehicleRigidbodyPause::Awake() {
    rigidbody_ = GetComponent<Rigidbody>();
}

void VehicleRigidbodyPause::Pause() {
    Rigidbody* rb = rigidbody_.Get();
    if (paused_ || rb == nullptr) {
        return;
    }
    savedVelocity_ = rb->velocity();
    savedAngularVelocity_ = rb->angularVelocity();
    savedKinematic_ = rb->isKinematic();
    rb->SetIsKinematic(true);
    paused_ = true;
}

void VehicleRigidbodyPause::Resume() {
    if (!paused_) {
        return;
    }
    paused_ = false;
    pausedByTime_ = false;
    Rigidbody* rb = rigidbody_.Get();
    if (rb == nullptr) {
        return;
    }
    // The flag goes back first, so the velocities reach a body that is dynamic again.
    rb->SetIsKinematic(savedKinematic_);
    if (!savedKinematic_) {
        rb->SetVelocity(savedVelocity_);
        rb->SetAngularVelocity(savedAngularVelocity_);
    }
}

void VehicleRigidbodyPause::Update() {
    if (!followTimeScale) {
        return;
    }
    if (Time::timeScale == 0.0f && !paused_) {
        Pause();
        // Pause does nothing without a body; copying paused_ avoids claiming a pause that never
        // happened.
        pausedByTime_ = paused_;
    } else if (Time::timeScale != 0.0f && pausedByTime_) {
        Resume();
    }
}

void VehicleRigidbodyPause::OnDisable() {
    Resume();
}

}  // namespace engine
