#pragma once

#include "engine/core/behaviour.hpp"

namespace engine {

/// Accumulates a car's damage from hard impacts: every collision that starts with a relative
/// speed above `minImpactSpeed` adds the speed beyond it, times `damagePerSpeed`, to `damage`
/// and to `meshDamage` (the visible deformation, capped at `maxMeshDamage`; the car's engine
/// smoke starts above 1.5). `Repair` clears both.
class VehicleDamage : public Behaviour {
public:
    /// Impacts at or below this relative speed do no harm, m/s (>= 0).
    float minImpactSpeed = 3.0f;
    /// Damage per m/s of impact speed beyond minImpactSpeed (>= 0).
    float damagePerSpeed = 0.1f;
    /// Upper bound of meshDamage (>= 0).
    float maxMeshDamage = 3.0f;

    /// Total damage since the last repair (unbounded, >= 0).
    [[nodiscard]] float damage() const noexcept { return damage_; }
    /// Visible deformation since the last repair, 0..maxMeshDamage.
    [[nodiscard]] float meshDamage() const noexcept { return meshDamage_; }
    /// Impacts that did damage since the last repair.
    [[nodiscard]] int impactCount() const noexcept { return impactCount_; }

    /// Adds the damage of one impact at `relativeSpeed` m/s; returns the damage added (0 when
    /// at or below the threshold or not finite).
    float AddImpact(float relativeSpeed);
    /// Clears all damage.
    void Repair();

    void OnCollisionEnter(Collision& collision) override;

private:
    float damage_ = 0.0f;
    float meshDamage_ = 0.0f;
    int impactCount_ = 0;
};

}  // namespace engine
