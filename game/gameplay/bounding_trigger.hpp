#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"

namespace engine {
class Collider;
}  // namespace engine

namespace game {

/// A trigger volume at the edge of the playable space that reports every collider entering it.
/// The scene binds `onTrigger` to the handler that deals with what got there
/// (Gameplay::OnBoundingTrigger for the city's bounds).
class BoundingTrigger final : public engine::Behaviour {
public:
    /// The contact phase reported; only `Enter` is raised.
    enum class Type { Enter = 0, Stay = 1, Exit = 2 };

    /// Makes the object's own collider a trigger.
    void Start() override;
    /// Raises `onTrigger(this, Enter, other)`.
    void OnTriggerEnter(engine::Collider* other) override;

    /// Raised with this trigger, the phase and the collider that entered.
    engine::Event<BoundingTrigger*, Type, engine::Collider*> onTrigger;
};

}  // namespace game
