#include "engine/vehicle/vehicle_damage.hpp"

#include "engine/math/mathf.hpp"
#include "engine/physics/collision.hpp"

#include <cmath>

namespace engine {

float VehicleDamage::AddImpact(float relativeSpeed) {
    if (!std::isfinite(relativeSpeed)) {
        return 0.0f;
    }
    const float excess = relativeSpeed - Mathf::Max(minImpactSpeed, 0.0f);
    if (excess <= 0.0f) {
        return 0.0f;
    }
    const float added = excess * Mathf::Max(damagePerSpeed, 0.0f);
    damage_ += added;
    meshDamage_ = Mathf::Min(meshDamage_ + added, Mathf::Max(maxMeshDamage, 0.0f));
    ++impactCount_;
    return added;
}

void VehicleDamage::Repair() {
    damage_ = 0.0f;
    meshDamage_ = 0.0f;
    impactCount_ = 0;
}

void VehicleDamage::OnCollisionEnter(Collision& collision) {
    AddImpact(collision.relativeVelocity.Magnitude());
}

}  // namespace engine
