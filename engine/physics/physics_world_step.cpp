// PhysicsWorld: building rigid bodies, stepping and writing poses back.

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/contact_tracker.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/shape_factory.hpp"

namespace engine {

namespace {

// Bullet damps by v *= (1 - d)^dt; this d gives v *= exp(-drag * dt).
float Damping(float drag) { return 1.0f - std::exp(-std::max(0.0f, drag)); }

bool Frozen(RigidbodyConstraints set, RigidbodyConstraints flag) { return HasConstraint(set, flag); }

// Pose of one solid collider while BuildBody gathers a body. The pose is relative to the body's
// origin, because the centre of mass is only settled once all children are known.
struct ChildPose {
    Collider* collider;
    ShapeHolder holder;
    Vector3 position;
    Quaternion rotation;
    float volume;
};

// Removes the body's position and rotation from each collider pose but not its scale, which the
// shapes already carry. With an unrotated body at x = 10 and scale 2, a collider centred at world
// x = 14 gets x = 4, not 2.
std::vector<ChildPose> CollectChildren(Rigidbody& body) {
    std::vector<ChildPose> children;
    const Transform* bt = body.transform();
    const Vector3 origin = bt->Position();
    const Quaternion inverse = Quaternion::Inverse(bt->Rotation());
    for (Collider* collider : body.GetComponentsInChildren<Collider>()) {
        // A collider attached to a nested body belongs to that body's compound, so the
        // attachedRigidbody test keeps it out of this one.
        if (collider->isTrigger() || !collider->isActiveAndEnabled() || collider->attachedRigidbody() != &body) {
            continue;
        }
        const Transform* t = collider->transform();
        const Vector3 scale = t->LossyScale();
        ShapeHolder holder = MakeShape(*collider, scale, true);
        if (!holder.shape) {
            continue;
        }
        children.push_back({collider, std::move(holder), inverse * (t->TransformPoint(collider->center()) - origin),
                            inverse * t->Rotation(), ShapeVolume(*collider, scale)});
    }
    return children;
}

// Volume acts as mass, as if all colliders had equal density: volume 1 at x = 0 and volume 3 at x
// = 4 give 12 / 4 = 3. With no volume at all the result is the body's origin.
Vector3 WeightedCenter(const std::vector<ChildPose>& children) {
    Vector3 sum;
    float total = 0.0f;
    for (const ChildPose& child : children) {
        sum += child.position * child.volume;
        total += child.volume;
    }
    return total > 0.0f ? sum / total : Vector3::zero;
}

}  // namespace

// Builds the entry from scratch, replacing an existing one. Velocity and sleep survive the rebuild
// because they are read from the old Bullet body before DestroyEntry runs.
void PhysicsWorld::BuildBody(Rigidbody& body) {
    btVector3 linear = ToBt(body.velocity_);
    btVector3 angular = ToBt(body.angularVelocity_);
    bool sleeping = body.sleepRequested_;
    if (btRigidBody* old = BulletBody(&body)) {
        linear = old->getLinearVelocity();
        angular = old->getAngularVelocity();
        sleeping = old->getActivationState() == ISLAND_SLEEPING;
    }
    if (body.entry_ >= 0) {
        DestroyEntry(body.entry_);
    }
    std::vector<ChildPose> children = CollectChildren(body);
    const int index = NewEntry();
    // This reference points into a vector, so nothing below may add an entry while it is in use.
    PhysicsEntry& entry = entries_[static_cast<std::size_t>(index)];
    entry.kind = PhysicsEntry::Kind::Body;
    entry.body = &body;
    entry.layer = body.gameObject()->layer();
    entry.builtScale = body.transform()->LossyScale();
    // An automatic centre is written back to the component and recomputed at each rebuild;
    // otherwise the component's own value is kept.
    if (body.autoCenterOfMass_) {
        body.centerOfMass_ = WeightedCenter(children);
    }
    entry.com = body.centerOfMass_;
    entry.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(children.size()));
    for (ChildPose& child : children) {
        // Bullet puts a body's origin at its centre of mass, so children shift by it: a child at x
        // = 4 with the centre at x = 3 lands at x = 1. The compound holds a raw pointer only;
        // moving the holder into entry.shapes below keeps the shape at the same address.
        entry.compound->addChildShape(btTransform(ToBt(child.rotation), ToBt(child.position - entry.com)),
                                      child.holder.shape.get());
        // Pushed in the same order as addChildShape, so a child-shape index from Bullet also
        // indexes this list.
        entry.children.push_back(child.collider);
        child.collider->entry_ = index;
        entry.shapes.push_back(std::move(child.holder));
    }
    entry.hasShape = !children.empty();
    if (!entry.hasShape) {
        // A body needs some shape in Bullet; this one is filtered out of every pair.
        ShapeHolder placeholder;
        placeholder.shape = std::make_unique<btSphereShape>(0.05f);
        entry.compound->addChildShape(btTransform::getIdentity(), placeholder.shape.get());
        entry.shapes.push_back(std::move(placeholder));
    }
    // There is no motion state, so poses are read and written directly on the world transform.
    // Inertia stays zero until ApplyBodySettings computes it.
    btRigidBody::btRigidBodyConstructionInfo info(body.mass_, nullptr, entry.compound.get());
    auto rigid = std::make_unique<btRigidBody>(info);
    rigid->setUserIndex(index);
    // Bullet stores these per object, so the first collider's values are set for the whole
    // compound.
    if (!children.empty()) {
        rigid->setFriction(children.front().collider->friction());
        rigid->setRestitution(children.front().collider->bounciness());
    }
    entry.object = std::move(rigid);
    body.entry_ = index;
    // The pose has to be in place first, because ApplyBodySettings updates the world inertia
    // tensor from the body's current rotation.
    TeleportFromTransform(entry);
    ApplyBodySettings(entry);
    btRigidBody* rb = entry.Rigid();
    if (!body.isKinematic_) {
        rb->setLinearVelocity(linear);
        rb->setAngularVelocity(angular);
    }
    AddToWorld(entry);
    Track(index);
    // Sleep is restored last, since the teleport above wakes the body.
    if (sleeping && !body.isKinematic_) {
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->forceActivationState(ISLAND_SLEEPING);
    }
    body.sleepRequested_ = false;
}

void PhysicsWorld::ApplyBodySettings(PhysicsEntry& entry) {
    btRigidBody* rb = entry.Rigid();
    Rigidbody& body = *entry.body;
    int flags = rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (body.isKinematic_) {
        // Zero mass makes Bullet mark the body static, so the collision flags must be written
        // after this call to leave it kinematic only.
        rb->setMassProps(0.0f, btVector3(0, 0, 0));
        rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb->setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        entry.compound->calculateLocalInertia(body.mass_, inertia);
        rb->setMassProps(body.mass_, inertia);
        // Bullet's plain setActivationState refuses to leave DISABLE_DEACTIVATION, hence the
        // forced change when a body stops being kinematic. Other states, sleep included, are left
        // alone.
        if (rb->getActivationState() == DISABLE_DEACTIVATION) {
            rb->forceActivationState(ACTIVE_TAG);
        }
    }
    rb->updateInertiaTensor();
    // Drag 0 gives damping 0; drag 1 gives about 0.632, leaving 37% of the speed after one second.
    rb->setDamping(Damping(body.drag_), Damping(body.angularDrag_));
    const RigidbodyConstraints c = body.constraints_;
    using RC = RigidbodyConstraints;
    rb->setLinearFactor(btVector3(Frozen(c, RC::FreezePositionX) ? 0.0f : 1.0f, Frozen(c, RC::FreezePositionY) ? 0.0f : 1.0f,
                                  Frozen(c, RC::FreezePositionZ) ? 0.0f : 1.0f));
    rb->setAngularFactor(btVector3(Frozen(c, RC::FreezeRotationX) ? 0.0f : 1.0f, Frozen(c, RC::FreezeRotationY) ? 0.0f : 1.0f,
                                   Frozen(c, RC::FreezeRotationZ) ? 0.0f : 1.0f));
    // The flag is needed as well as the value: Bullet assigns the world's gravity to unflagged
    // dynamic bodies when they are added or when world gravity changes.
    if (body.useGravity_) {
        rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(dynamics_->getGravity());
    } else {
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
    }
    // The threshold is kinetic energy per unit mass, so v = sqrt(2E): 0.005 becomes 0.1, used for
    // both m/s and rad/s.
    const float threshold = std::sqrt(2.0f * std::max(0.0f, body.sleepThreshold));
    rb->setSleepingThresholds(threshold, threshold);
    // Fast bodies sweep a sphere inside their smallest extent so they do not tunnel thin walls.
    btVector3 lo;
    btVector3 hi;
    entry.compound->getAabb(btTransform::getIdentity(), lo, hi);
    // A smallest extent of 1 gives a motion threshold of 0.5 per step and a swept radius of 0.4.
    // The floor keeps the threshold above zero, which would switch the sweep off.
    const float smallest = std::max(0.01f, (hi - lo).minAxis() * 0.5f);
    rb->setCcdMotionThreshold(smallest);
    rb->setCcdSweptSphereRadius(smallest * 0.8f);
}

void PhysicsWorld::ApplyPendingImpulses(PhysicsEntry& entry) {
    btRigidBody* rb = entry.Rigid();
    Rigidbody& body = *entry.body;
    if (body.hasMovePosition_ || body.hasMoveRotation_) {
        // For a dynamic body a requested move is a teleport, with any part not requested taken
        // from the Transform. Kinematic requests stay queued for SetKinematicPose, and EndStep
        // clears them.
        if (!body.isKinematic_) {
            Transform* t = body.transform();
            t->SetPositionAndRotation(body.hasMovePosition_ ? body.movePosition_ : t->Position(),
                                      body.hasMoveRotation_ ? body.moveRotation_ : t->Rotation());
            TeleportFromTransform(entry);
            body.hasMovePosition_ = body.hasMoveRotation_ = false;
        }
    }
    if (body.isKinematic_) {
        return;
    }
    const btVector3 dv = ToBt(body.pendingVelocityChange_);
    // The angular change is already a velocity; the angular impulse becomes one through the
    // inverse world inertia.
    const btVector3 dw = ToBt(body.pendingAngularChange_) +
                         rb->getInvInertiaTensorWorld() * ToBt(body.pendingAngularImpulse_);
    // Skipping negligible changes lets a sleeping body stay asleep.
    if (!dv.fuzzyZero() || !dw.fuzzyZero()) {
        rb->activate(true);
        // Setting a velocity bypasses Bullet's factors, so they are applied by hand: a change of
        // (3, 2, 0) with X frozen adds (0, 2, 0).
        rb->setLinearVelocity(rb->getLinearVelocity() + dv * rb->getLinearFactor());
        rb->setAngularVelocity(rb->getAngularVelocity() + dw * rb->getAngularFactor());
    }
    body.pendingVelocityChange_ = body.pendingAngularChange_ = body.pendingAngularImpulse_ = Vector3::zero;
}

// Runs before each substep because stepSimulation clears applied forces when it finishes. A force
// of 10 over two substeps of 0.01 s gives 0.1 + 0.1 = 0.2 of impulse; applied once, it would give
// half.
void PhysicsWorld::ApplyPendingForces(PhysicsEntry& entry) {
    const Rigidbody& body = *entry.body;
    if (body.isKinematic_ || (body.pendingForce_ == Vector3::zero && body.pendingTorque_ == Vector3::zero)) {
        return;
    }
    btRigidBody* rb = entry.Rigid();
    rb->activate(true);
    rb->applyCentralForce(ToBt(body.pendingForce_));
    rb->applyTorque(ToBt(body.pendingTorque_));
}

// Blends from curPosition and curRotation, which stay unchanged until EndStep, so t is a fraction
// of the whole step. Moving from x = 0 to 1 in four substeps visits 0.25, 0.5, 0.75 and 1.
void PhysicsWorld::SetKinematicPose(PhysicsEntry& entry, float t) {
    Rigidbody& body = *entry.body;
    const Transform* tr = body.transform();
    const Vector3 targetPosition = body.hasMovePosition_ ? body.movePosition_ : tr->Position();
    const Quaternion targetRotation = body.hasMoveRotation_ ? body.moveRotation_ : tr->Rotation();
    const Vector3 position = Vector3::Lerp(entry.curPosition, targetPosition, t);
    const Quaternion rotation = Quaternion::Slerp(entry.curRotation, targetRotation, t);
    // Bullet wants the centre of mass, so the local offset is rotated and added; EndStep undoes
    // this.
    entry.Rigid()->setWorldTransform(btTransform(ToBt(rotation), ToBt(position + rotation * entry.com)));
}

// Velocity changes go in once, before the substeps, while forces and kinematic poses are renewed
// in each one. The substep count must be at least 1, as it divides dt.
void PhysicsWorld::Step(float dt, int substeps) {
    SyncForStep();
    for (int index : active_) {
        PhysicsEntry& entry = entries_[static_cast<std::size_t>(index)];
        if (entry.kind == PhysicsEntry::Kind::Body) {
            const btRigidBody* rb = entry.Rigid();
            // Captured before pending impulses are added, so those do not count in the pre-step
            // velocities.
            entry.preLinear = FromBt(rb->getLinearVelocity());
            entry.preAngular = FromBt(rb->getAngularVelocity());
            ApplyPendingImpulses(entry);
        }
    }
    const float h = dt / static_cast<float>(substeps);
    for (int i = 0; i < substeps; ++i) {
        const float t = static_cast<float>(i + 1) / static_cast<float>(substeps);
        for (int index : active_) {
            PhysicsEntry& entry = entries_[static_cast<std::size_t>(index)];
            if (entry.kind == PhysicsEntry::Kind::Body) {
                if (entry.body->isKinematic_) {
                    SetKinematicPose(entry, t);
                } else {
                    ApplyPendingForces(entry);
                }
            }
        }
        // maxSubSteps 0: exactly one internal step of h, so every fixed step runs the same count.
        dynamics_->stepSimulation(h, 0, h);
    }
    for (int index : active_) {
        PhysicsEntry& entry = entries_[static_cast<std::size_t>(index)];
        if (entry.kind == PhysicsEntry::Kind::Body) {
            EndStep(entry);
        }
    }
    // Scanned once per step, after the poses are written back; callbacks wait for
    // DispatchContacts.
    contacts_->Scan();
}

void PhysicsWorld::DispatchContacts() { contacts_->Dispatch(); }

void PhysicsWorld::EndStep(PhysicsEntry& entry) {
    Rigidbody& body = *entry.body;
    btRigidBody* rb = entry.Rigid();
    // Cleared only now because every substep reads these requests again.
    body.pendingForce_ = body.pendingTorque_ = Vector3::zero;
    body.hasMovePosition_ = body.hasMoveRotation_ = false;
    btTransform pose = rb->getWorldTransform();
    if (!body.isKinematic_) {
        const btVector3 w = rb->getAngularVelocity();
        const float limit = std::max(0.0f, body.maxAngularVelocity);
        // Scales the spin down without changing its axis: (0, 9, 12) has length 15, so a limit of
        // 7 gives (0, 4.2, 5.6).
        if (w.length() > limit) {
            rb->setAngularVelocity(w.normalized() * limit);
        }
        // Solver drift along frozen axes is removed outright.
        const Quaternion rotation = FromBt(pose.getRotation());
        // Freezing holds the Transform's origin, not the centre of mass, so the origin is
        // recovered first and the centre rebuilt from it after pinning.
        Vector3 origin = FromBt(pose.getOrigin()) - rotation * entry.com;
        using RC = RigidbodyConstraints;
        const RC c = body.constraints_;
        const RC axes[3] = {RC::FreezePositionX, RC::FreezePositionY, RC::FreezePositionZ};
        bool fixed = false;
        for (int k = 0; k < 3; ++k) {
            if (Frozen(c, axes[k])) {
                origin[k] = entry.frozenPosition[k];
                fixed = true;
            }
        }
        if (fixed) {
            pose.setOrigin(ToBt(origin + rotation * entry.com));
            rb->setWorldTransform(pose);
        }
    }
    const Quaternion rotation = FromBt(pose.getRotation());
    const Vector3 origin = FromBt(pose.getOrigin()) - rotation * entry.com;
    entry.prevPosition = entry.curPosition;
    entry.prevRotation = entry.curRotation;
    entry.curPosition = origin;
    entry.curRotation = rotation;
    Transform* t = body.transform();
    t->SetPositionAndRotation(origin, rotation);
    // Read back from the Transform rather than computed from the pose, so that WriteInterpolated's
    // exact comparison holds until something else moves it.
    entry.lastMatrix = t->LocalToWorldMatrix();
}

void PhysicsWorld::WriteInterpolated(float frameTime, float fixedTime, float dt) {
    if (dt <= 0.0f) {
        return;
    }
    // With dt 0.02, fixed time 1.02 and frame time 1.03, alpha is 0.5, halfway between the last
    // two simulated poses. The shown pose therefore trails the simulation by up to one step.
    const float alpha = std::clamp((frameTime - fixedTime) / dt, 0.0f, 1.0f);
    for (int index : active_) {
        PhysicsEntry& entry = entries_[static_cast<std::size_t>(index)];
        if (entry.kind != PhysicsEntry::Kind::Body ||
            entry.body->interpolation_ != RigidbodyInterpolation::Interpolate || entry.body->isKinematic_) {
            continue;
        }
        Transform* t = entry.body->transform();
        if (!(t->LocalToWorldMatrix() == entry.lastMatrix)) {
            continue;  // moved by game code: the next step teleports the body there
        }
        t->SetPositionAndRotation(Vector3::LerpUnclamped(entry.prevPosition, entry.curPosition, alpha),
                                  Quaternion::Slerp(entry.prevRotation, entry.curRotation, alpha));
        // Without this update the next call would mistake the interpolated pose for a move by game
        // code.
        entry.lastMatrix = t->LocalToWorldMatrix();
    }
}

}  // namespace engine
