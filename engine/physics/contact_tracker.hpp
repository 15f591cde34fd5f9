#pragma once

// Private to engine/physics (uses Bullet through physics_world.hpp).

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/contact_point.hpp"

namespace engine {

class Collider;
class PhysicsWorld;
class Rigidbody;

/// Turns Bullet's contact manifolds after a fixed step into enter/stay/exit callbacks by
/// comparing this step's touching collider pairs with the previous step's.
class ContactTracker {
public:
    explicit ContactTracker(PhysicsWorld& world) : world_(world) {}

    /// Reads the manifolds of the step just run into the current set of touching pairs.
    void Scan();
    /// Raises enter/stay/exit for the difference to the previous step, then keeps the current set.
    void Dispatch();
    /// Forgets every pair without raising callbacks.
    void Clear() { previous_.clear(); current_.clear(); }

    /// Separation (metres) below which two shapes count as touching.
    static constexpr float kTouchDistance = 0.01f;

private:
    enum class Phase { Enter, Stay, Exit };
    using Key = std::pair<std::uint64_t, std::uint64_t>;

    // A touching pair seen from side a (the lower object id).
    struct Pair {
        Ref<Collider> a;
        Ref<Collider> b;
        bool trigger = false;
        std::vector<ContactPoint> contacts;
        Vector3 impulse;
        Vector3 relativeVelocity;
        float deepest = 1e30f;
    };

    // One side of a contact: the collider and the body its Bullet object belongs to (or nullptr).
    struct Side {
        Collider* collider;
        const Rigidbody* body;
    };

    void AddPoint(Side first, Side second, Vector3 point, Vector3 normalOnSecond, float distance, float impulse);
    void Raise(const Pair& pair, Phase phase);
    void RaiseCollision(const Pair& pair, Phase phase, bool sideA);
    [[nodiscard]] Vector3 PointVelocity(Collider* collider, Vector3 point, bool preStep) const;
    [[nodiscard]] Vector3 PointVelocity(const Rigidbody* body, Vector3 point, bool preStep) const;

    PhysicsWorld& world_;
    std::map<Key, Pair> previous_;
    std::map<Key, Pair> current_;
};

}  // namespace engine
