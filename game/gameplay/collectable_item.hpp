#pragma once

#include <functional>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Collider;
}  // namespace engine

namespace game {

/// One coin of a coin group: turns about its vertical axis and reports the collider that
/// enters its trigger. The overridable handlers keep their order: creation, frame, trigger.
class CollectableItem : public engine::Behaviour {
public:
    /// Unique within its group, set in the template.
    int id = 0;
    /// Raised when a collider enters the coin's trigger (the group listens while enabled).
    std::function<void(CollectableItem*, engine::Collider*)> onPickUp;
    /// Its own collider, made a trigger when created.
    engine::Ref<engine::Collider> coll;
    /// Degrees per second about the vertical axis.
    float rotationSpeed = 0.0f;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
