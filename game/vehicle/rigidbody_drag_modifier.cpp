/*
 * Raises the drag on a qualifying hit and starts a timed routine that puts the old value back. A
 * further hit during the wait replaces the routine: with 0.25 s, hits at 0 and 0.1 s end the
 * raised drag at 0.35 s.
 */
#include "game/vehicle/rigidbody_drag_modifier.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/rigidbody.hpp"

namespace game {
namespace {

// Layer of the other party: its rigid body's object when it has one, else the collider's.
int OtherLayer(const engine::Collision& collision) {
    engine::GameObject* other =
        collision.collider != nullptr ? collision.collider->gameObject() : collision.gameObject;
    if (other == nullptr) {
        return -1;
    }
    if (const engine::Rigidbody* body = other->GetComponentInParent<engine::Rigidbody>(true)) {
        return body->gameObject()->layer();
    }
    return other->layer();
}

}  // namespace

void RigidbodyDragModifier::Awake() { rb = GetComponent<engine::Rigidbody>(); }

void RigidbodyDragModifier::OnCollisionEnter(engine::Collision& collision) {
    engine::Rigidbody* body = rb.Get();
    if (body == nullptr || !mask.Contains(OtherLayer(collision))) {
        return;
    }
    // A pending restore means the drag is already raised; saving it again would store
    // `collisionDrag` as the normal value and the car would never get its own drag back.
    if (restoreRoutine) {
        StopRoutine(restoreRoutine);
    } else {
        defaultDrag = body->drag();
        body->SetDrag(collisionDrag);
    }
    restoreRoutine = StartRoutine(Restore());
}

engine::Routine RigidbodyDragModifier::Restore() {
    co_await engine::RealSeconds{restoreTime};
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetDrag(defaultDrag);
    }
    // Emptying the handle lets the next hit save and raise the drag afresh.
    restoreRoutine = {};
}

}  // namespace game
