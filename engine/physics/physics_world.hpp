#pragma once

// Private to engine/physics: the only header with Bullet types. Never include it from a
// header outside this folder (Bullet's include path is private to the physics library).

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/math/matrix4x4.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

class Collider;
class ContactTracker;
class GameObject;
class Rigidbody;
class Transform;

namespace detail {
/// Bit set of the layers that layer `layer` ignores (see Physics::IgnoreLayerCollision).
std::uint32_t IgnoredLayers(int layer);
/// Bumped whenever the layer collision matrix changes.
std::uint64_t LayerMatrixGeneration();
}  // namespace detail

/// Conversions between engine and Bullet values (same axes and quaternion layout).
inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

/// One shape made for a collider, with the mesh data it points into.
struct ShapeHolder {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
};

/// One Bullet collision object and what it stands for.
struct PhysicsEntry {
    enum class Kind { Static, Trigger, Body };

    Kind kind = Kind::Static;
    bool used = false;
    /// Static and trigger entries: their collider. Body entries: nullptr.
    Collider* collider = nullptr;
    /// Body entries: the body; trigger entries: the attached body or nullptr.
    Rigidbody* body = nullptr;
    /// Body entries: the compound's children in child-shape order.
    std::vector<Collider*> children;
    std::vector<ShapeHolder> shapes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionObject> object;
    int layer = 0;
    bool hasShape = false;
    /// World matrix of the owning Transform when last synced or written by the physics step.
    Matrix4x4 lastMatrix;
    /// Scale the shapes were built with.
    Vector3 builtScale;
    /// Body entries: centre of mass used by Bullet, local frame.
    Vector3 com;
    /// Body entries: velocities before the current step (m/s, rad/s), for relative velocities.
    Vector3 preLinear;
    Vector3 preAngular;
    /// Body entries: simulated origin poses of the previous and the last step (interpolation).
    Vector3 prevPosition;
    Quaternion prevRotation;
    Vector3 curPosition;
    Quaternion curRotation;
    /// Frozen world coordinates of the origin for constrained axes.
    Vector3 frozenPosition;
    /// Slot in PhysicsWorld's watched list (watched) or active list (otherwise); -1 when in neither.
    int slot = -1;
    bool watched = false;
    /// Static entries only: held in the broadphase alone, outside Bullet's object array.
    bool detached = false;
    /// Static and trigger spheres centred on their Transform: turning that Transform alone
    /// moves nothing (spinning pick-ups), so a sync first checks what places the centre.
    bool turnFree = false;
    /// turnFree entries: the parent's world matrix and the local position and scale when the
    /// centre was last placed, and whether that parent scales uniformly.
    Matrix4x4 lastParentMatrix;
    Vector3 lastLocalPosition;
    Vector3 lastLocalScale;
    bool parentUniform = false;

    [[nodiscard]] btRigidBody* Rigid() const { return kind == Kind::Body ? static_cast<btRigidBody*>(object.get()) : nullptr; }
};

/// The Bullet world behind PhysicsSystem: entries for bodies, static colliders and triggers,
/// kept in step with the components that registered (enabled) themselves.
///
/// Components register with the static registry whether or not a world exists; a world builds
/// entries for everything registered and rebuilds what was marked dirty before each step and
/// each query.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world of the current PhysicsSystem, or nullptr.
    static PhysicsWorld* Current();

    static void RegisterCollider(Collider* collider);
    static void UnregisterCollider(Collider* collider);
    static void RegisterBody(Rigidbody* body);
    static void UnregisterBody(Rigidbody* body);
    static void MarkDirty(Collider* collider);
    static void MarkDirty(Rigidbody* body);
    [[nodiscard]] static bool IsRegistered(const Rigidbody* body);

    /// The Bullet body of a built rigid body, or nullptr.
    static btRigidBody* BulletBody(const Rigidbody* body);
    /// The entry of a built rigid body, or nullptr.
    static PhysicsEntry* BodyEntry(const Rigidbody* body);
    /// The collider owning child `index` of the entry's shape (or its single collider).
    [[nodiscard]] Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    /// The entry of a Bullet object of this world, or nullptr.
    [[nodiscard]] PhysicsEntry* EntryOf(const btCollisionObject* object) const;

    /// Builds dirty entries (queries call this; it does not poll Transforms).
    void SyncPending();
    /// Full sync before a step: dirty entries, moved Transforms, layers, gravity, filters.
    void SyncForStep();
    /// Advances by dt in `substeps` equal steps and writes poses back.
    void Step(float dt, int substeps);
    /// Raises the contact and trigger callbacks of the last step.
    void DispatchContacts();
    /// Writes interpolated poses of interpolating bodies for the frame time captured last.
    void WriteInterpolated(float frameTime, float fixedTime, float dt);
    /// Pushes mass, drag, gravity, constraints and sleep settings of a body entry to Bullet.
    void ApplyBodySettings(PhysicsEntry& entry);
    /// Applies the body's Bullet pose from its Transform (teleport) and wakes it.
    void TeleportFromTransform(PhysicsEntry& entry);

    [[nodiscard]] btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }
    /// The broadphase holding every entry's box.
    [[nodiscard]] btDbvtBroadphase& broadphase() { return *broadphase_; }
    /// Changes whenever an entry is made or destroyed, enters or leaves the broadphase, or a
    /// watched entry (one that cannot move by itself) is moved: what was gathered of the
    /// watched entries under one value holds while it stays.
    [[nodiscard]] std::uint64_t layoutGeneration() const noexcept { return layoutGeneration_; }
    /// Entries checked every step: bodies and the triggers they carry.
    [[nodiscard]] const std::vector<int>& activeEntries() const noexcept { return active_; }
    /// The entry in slot `index` (0 .. entries made so far).
    [[nodiscard]] const PhysicsEntry& EntryAt(int index) const { return entries_[static_cast<std::size_t>(index)]; }
    [[nodiscard]] int ObjectCount() const { return dynamics_->getNumCollisionObjects() + detachedCount_; }
    /// True when the broadphase may pair the two entries (layers, statics, same body).
    [[nodiscard]] bool MayCollide(const PhysicsEntry& a, const PhysicsEntry& b) const;

private:
    void ProcessDirty();
    void DestroyEntry(int index);
    int NewEntry();
    void BuildStatic(Collider& collider);
    void BuildBody(Rigidbody& body);
    void AddToWorld(PhysicsEntry& entry);
    void RemoveFromWorld(PhysicsEntry& entry);
    void ReAdd(PhysicsEntry& entry);
    void SyncTransforms();
    void SyncWatched();
    void SyncPose(PhysicsEntry& entry);
    static bool OnlyTurned(PhysicsEntry& entry, const Transform& transform);
    void Track(int index);
    void Untrack(PhysicsEntry& entry);
    void ApplyPendingImpulses(PhysicsEntry& entry);
    void ApplyPendingForces(PhysicsEntry& entry);
    void EndStep(PhysicsEntry& entry);
    void SetKinematicPose(PhysicsEntry& entry, float t);

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<ContactTracker> contacts_;
    std::vector<PhysicsEntry> entries_;
    std::vector<int> freeEntries_;
    Vector3 gravity_;
    std::uint64_t filterGeneration_ = 0;
    // Kinematic bodies: pose at the start of the step and the target pose.
    std::vector<std::pair<int, btTransform>> kinematicStart_;

    // An entry that cannot move by itself (static collider, trigger on no body): synced only
    // when its Transform reports a change, so a step costs nothing per resting static.
    struct Watch {
        Transform* transform;
        const GameObject* object;
        int entry;
        int layer;
    };
    // Watched entries, and the entries checked every step (bodies and triggers they carry).
    std::vector<Watch> watched_;
    std::vector<int> active_;
    // Watched entries whose Transform changed this step (reused buffer).
    std::vector<int> changed_;
    // Next watched slot for the rolling pose check that catches changes whose flag was cleared.
    std::size_t rollingCursor_ = 0;
    // Static objects kept in the broadphase but not in Bullet's object array.
    int detachedCount_ = 0;
    std::uint64_t layoutGeneration_ = 1;

    friend class ContactTracker;
};

}  // namespace engine
