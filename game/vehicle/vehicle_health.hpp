#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/image.hpp"

namespace game {

/// Hit points of an AI car: the police lose them in hard crashes, the thief while rammed.
/// Listeners hear every decrease and the moment the health runs out.
class VehicleHealth : public engine::Behaviour {
public:
    /// Full health (> 0).
    float maxHealth = 100.0f;
    /// Optional bar whose fill amount shows the normalized health.
    engine::Ref<engine::Image> healthBarImage;
    /// Raised on every Decrease (heals included).
    engine::Event<VehicleHealth*> onDecrease;
    /// Raised when a Decrease leaves the health at 0.
    engine::Event<VehicleHealth*> onDie;

    /// Current health, 0..maxHealth.
    [[nodiscard]] float currentHealth() const noexcept { return currentHealth_; }
    /// currentHealth / maxHealth, 0..1.
    [[nodiscard]] float currentNormalizedHealth() const noexcept { return currentHealth_ * invMaxHealth_; }

    /// Back to full health.
    void Reset();
    /// Takes `value` hit points (a negative value heals); true when the health is now 0.
    bool Decrease(float value);
    /// Takes the fraction clamp01(`value`) of maxHealth; true when the health is now 0.
    bool NormalizedDecrease(float value);

    void Start() override;

protected:
    float currentHealth_ = 100.0f;

private:
    void UpdateBar();

    float invMaxHealth_ = 0.01f;
};

}  // namespace game
