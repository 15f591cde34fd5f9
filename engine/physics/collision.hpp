#pragma once

#include <vector>

#include "engine/math/vector3.hpp"
#include "engine/physics/contact_point.hpp"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// What OnCollisionEnter/Stay/Exit receive: the other side of a touching pair and the contacts
/// of this fixed step (none on exit). Pointers are valid during the callback only.
struct Collision {
    /// Velocity of the other side minus this side at the contact (m/s, world), taken before the
    /// step resolved the contact: an impact at 22 m/s into a wall reads about 22 m/s.
    Vector3 relativeVelocity;
    /// Contact points, seen from the receiving side.
    std::vector<ContactPoint> contacts;
    /// The other collider.
    Collider* collider = nullptr;
    /// The other collider's rigid body, or nullptr when it is static.
    Rigidbody* rigidbody = nullptr;
    /// The other collider's game object.
    GameObject* gameObject = nullptr;
    /// The other collider's Transform.
    Transform* transform = nullptr;
    /// Total impulse of this step's contacts on the receiving side, N·s (world).
    Vector3 impulse;

    /// Number of contact points.
    [[nodiscard]] int contactCount() const noexcept { return static_cast<int>(contacts.size()); }
    /// Contact `index` (0..contactCount()-1); out of range returns an empty contact.
    [[nodiscard]] ContactPoint GetContact(int index) const {
        return index >= 0 && index < contactCount() ? contacts[static_cast<std::size_t>(index)] : ContactPoint{};
    }
};

}  // namespace engine
