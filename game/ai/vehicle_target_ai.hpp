#pragma once

#include "engine/core/ref.hpp"
#include "game/ai/vehicle_ai.hpp"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

/// A test driver that chases a transform over the navigation mesh; it drives as soon as it
/// runs and, without a target, brakes to a stop and holds.
class VehicleTargetAI : public VehicleAI {
public:
    /// What to chase; empty = stand still.
    engine::Ref<engine::Transform> target;

    /// Enables driving and plans a navigation path to the target (the zero vector without one).
    bool UpdateDestination() override;
};

}  // namespace game
