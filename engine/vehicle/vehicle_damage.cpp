/*
 * Turns collision speed into accumulated damage and, when enabled, into dents in the body mesh. A
 * collision is reduced to one speed, point and direction; the impact is scored first and dents the
 * mesh only if it added damage. Dents are written into the live mesh, so a snapshot of the
 * vertices is kept, both to limit later dents and to undo them on repair.
 */
#include "engine/vehicle/vehicle_damage.hpp"

#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/physics/collision.hpp"
#include "engine/render/mesh.hpp"

#include <cmath>

namespace engine {

namespace {

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

float VehicleDamage::AddImpact(float relativeSpeed) {
    // NaN would pass the `excess <= 0` test below, since comparisons with it are false, and would
    // then stick in damage_ until Repair.
    if (!std::isfinite(relativeSpeed)) {
        return 0.0f;
    }
    const float excess = relativeSpeed - Mathf::Max(minImpactSpeed, 0.0f);
    if (excess <= 0.0f) {
        return 0.0f;
    }
    const float added = excess * Mathf::Max(damagePerSpeed, 0.0f);
    damage_ += added;
    meshDamage_ = Mathf::Min(meshDamage_ + added, Mathf::Max(maxMeshDamage, 0.0f));
    ++impactCount_;
    return added;
}

float VehicleDamage::AddImpact(float relativeSpeed, Vector3 point, Vector3 inward) {
    const float added = AddImpact(relativeSpeed);
    if (added > 0.0f) {
        Deform(point, inward, relativeSpeed - Mathf::Max(minImpactSpeed, 0.0f));
    }
    return added;
}

void VehicleDamage::Deform(Vector3 point, Vector3 inward, float excessSpeed) {
    Mesh* mesh = bodyMesh.get();
    const float radius = deformRadius;
    const float limit = Mathf::Max(maxDeformation, 0.0f);
    // A near-zero `inward`, as when opposing contact normals cancel out, gives no direction to
    // push along. The negated test also rejects a NaN radius.
    if (!deformMesh || mesh == nullptr || !(radius > 0.0f) || !Finite(point) || !Finite(inward) ||
        inward.SqrMagnitude() < 1e-12f) {
        return;
    }
    // Retaken only for another mesh or vertex count; a new snapshot per impact would let repeated
    // dents creep past maxDeformation.
    if (dentedMesh_ != bodyMesh || originalPositions_.size() != mesh->positions.size()) {
        dentedMesh_ = bodyMesh;
        originalPositions_ = mesh->positions;
    }
    const Transform* frame = bodyMeshTransform.Get();
    frame = frame != nullptr ? frame : transform();
    const Vector3 centre = frame->InverseTransformPoint(point);
    const Vector3 push = frame->InverseTransformDirection(inward).Normalized();
    // With the defaults, 13 m/s is 10 over the threshold and dents 0.08 m; from 28 m/s on the
    // depth stays at 0.2 m.
    const float depth = Mathf::Min(excessSpeed * Mathf::Max(deformPerSpeed, 0.0f), limit);
    for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
        Vector3& vertex = mesh->positions[i];
        const float distance = Vector3::Distance(vertex, centre);
        if (distance >= radius) {
            continue;
        }
        // Smoothstep falloff: halfway to the radius t is 0.5 and the vertex moves by half the
        // depth, so the dent has no sharp rim.
        const float t = 1.0f - distance / radius;
        vertex += push * (depth * t * t * (3.0f - 2.0f * t));
        // Dents add up over impacts, so the total offset is shortened to the limit, keeping its
        // direction.
        const Vector3 offset = vertex - originalPositions_[i];
        if (offset.SqrMagnitude() > limit * limit) {
            vertex = originalPositions_[i] + offset.Normalized() * limit;
        }
    }
    mesh->Apply();
}

void VehicleDamage::Repair() {
    damage_ = 0.0f;
    meshDamage_ = 0.0f;
    impactCount_ = 0;
    // Works on dentedMesh_ because bodyMesh may have been reassigned since the dent.
    if (dentedMesh_ && dentedMesh_->positions.size() == originalPositions_.size()) {
        dentedMesh_->positions = originalPositions_;
        dentedMesh_->Apply();
    }
    dentedMesh_.reset();
    originalPositions_.clear();
}

void VehicleDamage::OnCollisionEnter(Collision& collision) {
    const float speed = collision.relativeVelocity.Magnitude();
    if (collision.contacts.empty()) {
        AddImpact(speed);
        return;
    }
    Vector3 point;
    Vector3 inward;
    for (const ContactPoint& contact : collision.contacts) {
        point += contact.point;
        inward += contact.normal;
    }
    // `inward` can stay a sum because Deform normalizes it.
    point /= static_cast<float>(collision.contacts.size());
    // Contact normals point from the other collider into this car: the way the body gives.
    AddImpact(speed, point, inward);
}

}  // namespace engine
