/*
 * Copies the target's current position into the base class's destination on each call, then lets
 * the base plan.
 */
#include "game/ai/vehicle_target_ai.hpp"

#include "engine/core/transform.hpp"

namespace game {

bool VehicleTargetAI::UpdateDestination() {
    start = true;
    const engine::Transform* chased = target.Get();
    destination = chased != nullptr ? chased->Position() : engine::Vector3::zero;
    return VehicleAI::UpdateDestination();
}

}  // namespace game
