/*
 * Keeps a clamped hit-point count and refreshes the bar after each change; both ways of losing
 * health end in Decrease, which raises the events.
 */
#include "game/vehicle/vehicle_health.hpp"

#include "engine/math/mathf.hpp"

namespace game {

void VehicleHealth::Start() {
    invMaxHealth_ = 1.0f / maxHealth;
    Reset();
}

void VehicleHealth::Reset() {
    currentHealth_ = maxHealth;
    UpdateBar();
}

bool VehicleHealth::Decrease(float value) {
    currentHealth_ = engine::Mathf::Clamp(currentHealth_ - value, 0.0f, maxHealth);
    UpdateBar();
    onDecrease.Invoke(this);
    // Read after the onDecrease listeners ran, so a Reset made by one of them prevents onDie.
    const bool dead = currentHealth_ <= 0.0f;
    if (dead) {
        onDie.Invoke(this);
    }
    return dead;
}

bool VehicleHealth::NormalizedDecrease(float value) { return Decrease(engine::Mathf::Clamp01(value) * maxHealth); }

void VehicleHealth::UpdateBar() {
    if (engine::Image* bar = healthBarImage.Get()) {
        bar->fillAmount = currentNormalizedHealth();
    }
}

}  // namespace game
