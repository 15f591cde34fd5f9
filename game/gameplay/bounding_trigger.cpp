/*
 * Makes the object's own collider, when it has one, a trigger and passes each non-null collider
 * entering it to onTrigger's listeners.
 */
#include "game/gameplay/bounding_trigger.hpp"

#include "engine/physics/collider.hpp"

namespace game {

void BoundingTrigger::Start() {
    if (auto* collider = GetComponent<engine::Collider>()) {
        collider->SetIsTrigger(true);
    }
}

void BoundingTrigger::OnTriggerEnter(engine::Collider* other) {
    if (other != nullptr) {
        onTrigger.Invoke(this, Type::Enter, other);
    }
}

}  // namespace game
