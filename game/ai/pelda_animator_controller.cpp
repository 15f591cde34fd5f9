/*
 * Copies the animator's root motion into fields on each OnAnimatorMove and then raises onMove,
 * whose listeners do the actual moving. The speed parameter is reached through a hash computed
 * once in the constructor. Without an animator the setters and the capture do nothing.
 */
#include "game/ai/pelda_animator_controller.hpp"

#include "engine/animation/animator.hpp"
#include "engine/core/transform.hpp"

namespace game {

PeldaAnimatorController::PeldaAnimatorController()
    : speedMultiplierHash_(engine::Animator::StringToHash("speedMultiplier")) {}

float PeldaAnimatorController::speedMultiplier() const {
    const engine::Animator* own = animator.Get();
    return own != nullptr ? own->GetFloat(speedMultiplierHash_) : 1.0f;
}

void PeldaAnimatorController::SetSpeedMultiplier(float value) {
    if (engine::Animator* own = animator.Get()) {
        own->SetFloat(speedMultiplierHash_, value);
    }
}

void PeldaAnimatorController::Awake() {
    if (!animator) {
        animator = GetComponent<engine::Animator>();
    }
}

void PeldaAnimatorController::Start() {
    tr = transform();
    if (engine::Animator* own = animator.Get()) {
        own->speed = animatorSpeed;
    }
}

void PeldaAnimatorController::OnAnimatorMove() {
    const engine::Animator* own = animator.Get();
    if (own == nullptr) {
        return;
    }
    // All four values are stored before the event, because listeners read them back through the
    // getters while Invoke runs.
    deltaPosition_ = own->deltaPosition();
    deltaRotation_ = own->deltaRotation();
    rootPosition_ = own->rootPosition();
    rootRotation_ = own->rootRotation();
    onMove.Invoke();
}

}  // namespace game
