#pragma once

#include <string>
#include <utility>

#include "engine/core/behaviour.hpp"
#include "engine/math/bounds.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

class PhysicsWorld;
class Rigidbody;

/// A collision shape on a game object. With a Rigidbody on the object or an ancestor (and no
/// nearer one) it is part of that body; otherwise it is static. Enabling adds it to the physics
/// world, disabling or destroying removes it. The object's scale applies to the shape; the
/// layer of the object picks the collision filter (see Physics::IgnoreLayerCollision).
/// Triggers have no contact response and report OnTriggerEnter/Stay/Exit instead of collisions.
class Collider : public Behaviour {
public:
    ~Collider() override;

    /// True for a trigger (overlaps reported, nothing pushed).
    [[nodiscard]] bool isTrigger() const noexcept { return isTrigger_; }
    /// Makes the collider a trigger or a solid.
    void SetIsTrigger(bool trigger);
    /// Offset of the shape's centre in the object's local frame (metres, scaled with the object).
    [[nodiscard]] Vector3 center() const noexcept { return center_; }
    /// Sets the local centre offset.
    void SetCenter(Vector3 center);
    /// Coulomb friction coefficient, 0..(about 2), default 0.6; pairs combine by the mean.
    [[nodiscard]] float friction() const noexcept { return friction_; }
    /// Sets the friction (negative clamps to 0).
    void SetFriction(float friction);
    /// Restitution 0..1 (0 = no bounce), default 0; pairs combine by the mean.
    [[nodiscard]] float bounciness() const noexcept { return bounciness_; }
    /// Sets the restitution (clamped to 0..1).
    void SetBounciness(float bounciness);
    /// Free-form surface name (e.g. "Asphalt"), for ground effects; no physical meaning.
    [[nodiscard]] const std::string& materialName() const noexcept { return materialName_; }
    /// Sets the surface name.
    void SetMaterialName(std::string name) { materialName_ = std::move(name); }

    /// The rigid body this collider belongs to, or nullptr for a static collider.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;
    /// World-space axis-aligned bounds of the shape (from the Transform when not yet simulated).
    [[nodiscard]] Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;
    /// Call after a shape parameter changed: the shape is rebuilt before the next step or query.
    void Changed();
    /// Local bounds of the shape around its centre, unscaled (metres).
    [[nodiscard]] virtual Bounds LocalShapeBounds() const = 0;

private:
    friend class PhysicsWorld;

    Vector3 center_;
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    bool isTrigger_ = false;
    std::string materialName_;
    // Index of the entry in the physics world, -1 while not registered.
    int entry_ = -1;
};

}  // namespace engine
