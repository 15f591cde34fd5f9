/*
 * Keeps a body's settings and passes them on to its Bullet counterpart while the physics world has
 * one. Getters of simulated state read Bullet when a body is built and otherwise fall back to the
 * stored fields or the Transform, so calls work in both states. Light changes go through Changed,
 * while changes to the kinematic mode or centre of mass mark the body dirty in the world. Forces
 * and Move targets are only collected here, in pending fields that the world reads as a friend
 * class.
 */
#include "engine/physics/rigidbody.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

namespace {

constexpr float kMinMass = 1e-4f;

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Rigidbody::Rigidbody() = default;

// Unregisters here as well as in OnDisable, so the world does not keep a pointer to a destroyed
// body.
Rigidbody::~Rigidbody() { PhysicsWorld::UnregisterBody(this); }

void Rigidbody::OnEnable() { PhysicsWorld::RegisterBody(this); }

void Rigidbody::OnDisable() {
    // The live velocities must be saved before unregistering: afterwards velocity() and
    // angularVelocity() can only return these stored fields.
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
    PhysicsWorld::UnregisterBody(this);
}

// Does nothing while the body has no entry; the setters have already stored their value in the
// fields by then.
void Rigidbody::Changed() {
    if (PhysicsEntry* entry = PhysicsWorld::BodyEntry(this)) {
        PhysicsWorld::Current()->ApplyBodySettings(*entry);
    }
}

bool Rigidbody::Finite(Vector3 v, const char* what) const {
    if (IsFinite(v)) {
        return true;
    }
    LogWarn("Rigidbody on '{}': non-finite {} ignored", gameObject()->name, what);
    return false;
}

void Rigidbody::SetMass(float mass) {
    // Tested before the clamp because NaN < kMinMass is false, so a NaN would otherwise pass
    // through and be stored. The clamp also keeps mass_ above zero for the division in QueueForce.
    if (!std::isfinite(mass)) {
        LogWarn("Rigidbody on '{}': non-finite mass ignored", gameObject()->name);
        return;
    }
    if (mass < kMinMass) {
        LogWarn("Rigidbody on '{}': mass {} kg clamped to {} kg", gameObject()->name, mass, kMinMass);
        mass = kMinMass;
    }
    mass_ = mass;
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    // A non-finite drag keeps the old value. Without the test, std::max(0.0f, NaN) would yield 0
    // and quietly remove the drag.
    drag_ = std::isfinite(drag) ? std::max(0.0f, drag) : drag_;
    Changed();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::isfinite(drag) ? std::max(0.0f, drag) : angularDrag_;
    Changed();
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    Changed();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Returning early on an unchanged value avoids marking the body dirty for nothing.
    if (kinematic == isKinematic_) {
        return;
    }
    isKinematic_ = kinematic;
    if (kinematic) {
        velocity_ = angularVelocity_ = Vector3::zero;
    }
    PhysicsWorld::MarkDirty(this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    if (PhysicsEntry* entry = PhysicsWorld::BodyEntry(this)) {
        // Records where the body stands now, as simulated, as the position that frozen axes refer
        // to.
        entry->frozenPosition = position();
        btRigidBody* rb = entry->Rigid();
        // Must come before the factors are read below, so that the velocities are multiplied by
        // the new factors. A frozen axis has factor 0, which clears its component; a free axis has
        // 1 and keeps it.
        Changed();
        rb->setLinearVelocity(rb->getLinearVelocity() * rb->getLinearFactor());
        rb->setAngularVelocity(rb->getAngularVelocity() * rb->getAngularFactor());
    }
}

void Rigidbody::SetInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }

void Rigidbody::SetCenterOfMass(Vector3 local) {
    if (!Finite(local, "centre of mass")) {
        return;
    }
    centerOfMass_ = local;
    // Turns the automatic centre off so that the value given here stays in force.
    autoCenterOfMass_ = false;
    PhysicsWorld::MarkDirty(this);
}

void Rigidbody::ResetCenterOfMass() {
    autoCenterOfMass_ = true;
    PhysicsWorld::MarkDirty(this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (const btRigidBody* rb = PhysicsWorld::BulletBody(this)) {
        return FromBt(rb->getCenterOfMassPosition());
    }
    return transform()->Position() + transform()->Rotation() * centerOfMass_;
}

Vector3 Rigidbody::inertiaTensor() const {
    if (const btRigidBody* rb = PhysicsWorld::BulletBody(this)) {
        const btVector3 inv = rb->getInvInertiaDiagLocal();
        // Bullet stores the inverse inertia. An inverse of 0 stands for an axis that torque cannot
        // turn, and it is reported as 0 instead of dividing by zero; 0.5 becomes 2 kg·m².
        const auto invert = [](float v) { return v > 0.0f ? 1.0f / v : 0.0f; };
        if (!isKinematic_) {
            return {invert(inv.x()), invert(inv.y()), invert(inv.z())};
        }
    }
    return Vector3::zero;
}

void Rigidbody::ResetInertiaTensor() { Changed(); }

Vector3 Rigidbody::velocity() const {
    if (const btRigidBody* rb = PhysicsWorld::BulletBody(this)) {
        return FromBt(rb->getLinearVelocity());
    }
    return velocity_;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (isKinematic_ || !Finite(velocity, "velocity")) {
        return;
    }
    velocity_ = velocity;
    if (btRigidBody* rb = PhysicsWorld::BulletBody(this)) {
        // Bullet does not integrate a sleeping body, so it has to be woken for the new velocity to
        // have an effect.
        rb->activate(true);
        // The factor removes the components along frozen axes.
        rb->setLinearVelocity(ToBt(velocity) * rb->getLinearFactor());
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (const btRigidBody* rb = PhysicsWorld::BulletBody(this)) {
        return FromBt(rb->getAngularVelocity());
    }
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity) {
    if (isKinematic_ || !Finite(angularVelocity, "angular velocity")) {
        return;
    }
    angularVelocity_ = angularVelocity;
    if (btRigidBody* rb = PhysicsWorld::BulletBody(this)) {
        rb->activate(true);
        rb->setAngularVelocity(ToBt(angularVelocity) * rb->getAngularFactor());
    }
}

Vector3 Rigidbody::position() const {
    if (const PhysicsEntry* entry = PhysicsWorld::BodyEntry(this)) {
        const btTransform& pose = entry->Rigid()->getWorldTransform();
        // Bullet's pose sits at the centre of mass, so the rotated offset is taken off to get the
        // origin. With com (0, 1, 0), no rotation and a Bullet position of (0, 5, 0), the origin
        // is (0, 4, 0).
        return FromBt(pose.getOrigin()) - FromBt(pose.getRotation()) * entry->com;
    }
    return transform()->Position();
}

Quaternion Rigidbody::rotation() const {
    if (const btRigidBody* rb = PhysicsWorld::BulletBody(this)) {
        return FromBt(rb->getWorldTransform().getRotation());
    }
    return transform()->Rotation();
}

void Rigidbody::SetPosition(Vector3 position) {
    if (!Finite(position, "position")) {
        return;
    }
    // The Transform is written first because the teleport below takes the pose from it.
    transform()->SetPosition(position);
    if (PhysicsEntry* entry = PhysicsWorld::BodyEntry(this)) {
        PhysicsWorld::Current()->TeleportFromTransform(*entry);
    }
}

void Rigidbody::SetRotation(Quaternion rotation) {
    transform()->SetRotation(Quaternion::Normalize(rotation));
    if (PhysicsEntry* entry = PhysicsWorld::BodyEntry(this)) {
        PhysicsWorld::Current()->TeleportFromTransform(*entry);
    }
}

void Rigidbody::MovePosition(Vector3 position) {
    if (Finite(position, "MovePosition target")) {
        // Only the target is kept, so a second call before the step replaces the first, unlike
        // forces, which add up.
        movePosition_ = position;
        hasMovePosition_ = true;
    }
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    moveRotation_ = Quaternion::Normalize(rotation);
    hasMoveRotation_ = true;
}

// Sorts each mode into the accumulator that matches its units. Linear parts are converted at once
// with the current mass_: with 2 kg, an acceleration of 3 m/s² is queued as 6 N, and an impulse of
// 10 N·s as a change of 5 m/s.
void Rigidbody::QueueForce(Vector3 force, Vector3 torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            pendingTorque_ += torque;
            break;
        case ForceMode::Acceleration:
            pendingForce_ += force * mass_;
            // An angular acceleration becomes the speed gained in one fixed step, which needs no
            // inertia tensor: 10 rad/s² over 0.02 s gives 0.2 rad/s.
            pendingAngularChange_ += torque * Time::fixedDeltaTime;
            break;
        case ForceMode::Impulse:
            pendingVelocityChange_ += force / mass_;
            // Kept apart from the angular velocity changes, since turning N·m·s into rad/s takes
            // the inertia tensor.
            pendingAngularImpulse_ += torque;
            break;
        case ForceMode::VelocityChange:
            pendingVelocityChange_ += force;
            pendingAngularChange_ += torque;
            break;
    }
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (Finite(force, "force")) {
        QueueForce(force, Vector3::zero, mode);
    }
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode) {
    if (Finite(force, "force") && Finite(worldPosition, "force position")) {
        // The lever arm starts at the centre of mass, not at the origin, so a force aimed through
        // that centre adds no torque.
        QueueForce(force, Vector3::Cross(worldPosition - worldCenterOfMass(), force), mode);
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (Finite(torque, "torque")) {
        QueueForce(Vector3::zero, torque, mode);
    }
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    // Adds the spin part, angular velocity × arm. With (0, 2, 0) rad/s and a point 1 m along x
    // from the centre of mass, it contributes (0, 0, -2) m/s.
    return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::GetRelativePointVelocity(Vector3 localPoint) const {
    return GetPointVelocity(position() + rotation() * localPoint);
}

void Rigidbody::Sleep() {
    velocity_ = angularVelocity_ = Vector3::zero;
    if (btRigidBody* rb = PhysicsWorld::BulletBody(this)) {
        if (!isKinematic_) {
            rb->setLinearVelocity(btVector3(0, 0, 0));
            rb->setAngularVelocity(btVector3(0, 0, 0));
            // Forced, because Bullet's plain setActivationState leaves a body alone when its
            // deactivation is disabled.
            rb->forceActivationState(ISLAND_SLEEPING);
        }
    } else {
        // Without a Bullet body the request is remembered; IsSleeping reports it and WakeUp
        // cancels it.
        sleepRequested_ = true;
    }
}

void Rigidbody::WakeUp() {
    sleepRequested_ = false;
    if (btRigidBody* rb = PhysicsWorld::BulletBody(this)) {
        if (!isKinematic_) {
            rb->forceActivationState(ACTIVE_TAG);
            // Also resets Bullet's deactivation timer, so the body does not drop back to sleep on
            // time it had already counted.
            rb->activate(true);
        }
    }
}

bool Rigidbody::IsSleeping() const {
    if (const btRigidBody* rb = PhysicsWorld::BulletBody(this)) {
        return rb->getActivationState() == ISLAND_SLEEPING;
    }
    return sleepRequested_;
}

}  // namespace engine
