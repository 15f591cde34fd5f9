/*
 * Resolves a hit's collider to the body and Transform it belongs to. When the collider is attached
 * to a body, the body's Transform wins over the collider's own.
 */
#include "engine/physics/raycast_hit.hpp"

#include "engine/core/transform.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const { return collider != nullptr ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit::transform() const {
    if (collider == nullptr) {
        return nullptr;
    }
    Rigidbody* body = rigidbody();
    return body != nullptr ? body->transform() : collider->transform();
}

}  // namespace engine
