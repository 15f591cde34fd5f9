#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace game {

/// Briefly raises the car's linear drag after it hits something on `mask`, so that a crash bleeds
/// off speed instead of sending the car sliding. Repeated hits extend the raised drag: it returns
/// to normal `restoreTime` after the last qualifying collision.
class RigidbodyDragModifier : public engine::Behaviour {
public:
    /// Layers whose hits raise the drag (empty by construction).
    engine::LayerMask mask;
    /// Linear drag while raised, 1/s.
    float collisionDrag = 2.0f;
    /// Seconds of real time the drag stays raised after the last hit.
    float restoreTime = 0.25f;

    void Awake() override;
    void OnCollisionEnter(engine::Collision& collision) override;

protected:
    /// The rigid body on the same object.
    engine::Ref<engine::Rigidbody> rb;
    /// Drag to restore, 1/s.
    float defaultDrag = 0.0f;
    /// The running restore sequence, or empty.
    engine::RoutineHandle restoreRoutine;

private:
    engine::Routine Restore();
};

}  // namespace game
