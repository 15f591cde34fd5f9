#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"

#include <memory>
#include <vector>

namespace engine {

class Mesh;
class Transform;

/// Accumulates a car's damage from hard impacts: every collision that starts with a relative
/// speed above `minImpactSpeed` adds the speed beyond it, times `damagePerSpeed`, to `damage`
/// and to `meshDamage` (the visible deformation, capped at `maxMeshDamage`; the car's engine
/// smoke starts above 1.5). `Repair` clears both.
///
/// With `deformMesh` on and a `bodyMesh` set, such an impact also dents the mesh: vertices
/// within `deformRadius` of the contact move along the impact direction (into the car), by
/// the excess speed times `deformPerSpeed`, fading to nothing at the radius; no vertex ever
/// strays more than `maxDeformation` from where it started. The mesh is edited in place, so
/// each car needs its own copy. `Repair` puts the original vertices back exactly.
class VehicleDamage : public Behaviour {
public:
    /// Impacts at or below this relative speed do no harm, m/s (>= 0).
    float minImpactSpeed = 3.0f;
    /// Damage per m/s of impact speed beyond minImpactSpeed (>= 0).
    float damagePerSpeed = 0.1f;
    /// Upper bound of meshDamage (>= 0).
    float maxMeshDamage = 3.0f;

    /// Dents bodyMesh on impacts.
    bool deformMesh = false;
    /// The body mesh dented (this car's own copy); empty = no deformation.
    std::shared_ptr<Mesh> bodyMesh;
    /// The transform whose local frame bodyMesh's vertices are in (unscaled); empty = this car.
    Ref<Transform> bodyMeshTransform;
    /// Reach of a dent around the contact point, metres (> 0).
    float deformRadius = 0.6f;
    /// Dent depth at the contact per m/s of impact speed beyond minImpactSpeed, metres.
    float deformPerSpeed = 0.008f;
    /// Farthest any vertex moves from its original position, metres (>= 0).
    float maxDeformation = 0.2f;

    /// Total damage since the last repair (unbounded, >= 0).
    [[nodiscard]] float damage() const noexcept { return damage_; }
    /// Visible deformation since the last repair, 0..maxMeshDamage.
    [[nodiscard]] float meshDamage() const noexcept { return meshDamage_; }
    /// Impacts that did damage since the last repair.
    [[nodiscard]] int impactCount() const noexcept { return impactCount_; }

    /// Adds the damage of one impact at `relativeSpeed` m/s; returns the damage added (0 when
    /// at or below the threshold or not finite).
    float AddImpact(float relativeSpeed);
    /// As AddImpact(relativeSpeed), and dents the body mesh (when enabled) around the world
    /// `point`, pushing along the world direction `inward` (into the car; need not be unit).
    float AddImpact(float relativeSpeed, Vector3 point, Vector3 inward);
    /// Clears all damage and restores the body mesh's original vertices.
    void Repair();

    void OnCollisionEnter(Collision& collision) override;

private:
    void Deform(Vector3 point, Vector3 inward, float excessSpeed);

    float damage_ = 0.0f;
    float meshDamage_ = 0.0f;
    int impactCount_ = 0;
    // Vertices of `dentedMesh_` before its first dent since the last repair.
    std::vector<Vector3> originalPositions_;
    std::shared_ptr<Mesh> dentedMesh_;
};

}  // namespace engine
