#pragma once

#include <functional>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Collider;
}  // namespace engine

namespace game {

/// One coin of a coin group: turns about its vertical axis and reports the collider that
/// enters its trigger.
class CollectableItem : public engine::Behaviour {
public:
    /// Unique within its group, set in the template.
    int id = 0;
    /// Raised when a collider enters the coin's trigger.
    std::function<void(CollectableItem*, engine::Collider*)> onPickUp;
    /// Degrees per second about the vertical axis.
    float rotationSpeed = 0.0f;
};

}  // namespace game
