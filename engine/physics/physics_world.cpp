/*
 * Keeps a Bullet world in line with the engine's enabled colliders and bodies. Enabling or
 * changing a component only records it in a process-wide registry, and ProcessDirty later turns
 * the dirty lists into entries. An entry ties components to a Bullet object through an index
 * stored on both sides. Tracked entries sit either in active_, compared on every step, or in
 * watched_, checked through Transform::hasChanged and a rolling sample. SyncForStep runs the whole
 * sequence and processes dirty items twice, because syncing poses can itself mark a rescaled item
 * dirty.
 */
#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/contact_tracker.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/shape_factory.hpp"
#include "engine/physics/sphere_collider.hpp"

namespace engine {

namespace {

// Components that are enabled, whether or not a world runs; dirty ones wait for a rebuild.
struct Registry {
    // The iteration order of these sets is not stable, so whatever is built from them has to be
    // sorted first.
    std::unordered_set<Collider*> colliders;
    std::unordered_set<Rigidbody*> bodies;
    // The dirty lists may hold a pointer several times; ProcessDirty removes the repeats.
    // Unregistering erases the component here too, so a rebuild does not touch one that has left.
    std::vector<Collider*> dirtyColliders;
    std::vector<Rigidbody*> dirtyBodies;
};

Registry& Reg() {
    // Created on the first call, so components can register before any world exists, whatever the
    // static initialization order.
    static Registry registry;
    return registry;
}

// Build order by creation order (instance ids), not by address: the order objects enter the
// Bullet world decides its pair and solver order, so it must not depend on the heap layout.
template <class T>
void SortByCreation(std::vector<T*>& list) {
    std::sort(list.begin(), list.end(), [](const T* a, const T* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    // Equal pointers are adjacent after the sort, as std::unique needs: ids 7, 3, 7 become 3, 7.
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

// True when `object`'s broadphase box differs from the box its world pose gives now (as
// btCollisionWorld::updateSingleAabb computes it). A trigger sphere spinning in place keeps its
// box; updating it anyway would move it from Bullet's resting tree to the moving one every step.
bool BroadphaseBoxChanged(const btCollisionObject& object) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (proxy == nullptr) {
        return true;
    }
    btVector3 low;
    btVector3 high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    // updateSingleAabb widens the box by this margin before storing it; without the same margin
    // here, a resting object would compare as changed on every call.
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    low -= threshold;
    high += threshold;
    return !(low == proxy->m_aabbMin && high == proxy->m_aabbMax);
}

template <class T>
void EraseAll(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Broadphase filter: static pairs, pairs inside one body and ignored layers never pair up.
class LayerFilter final : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const PhysicsWorld& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        // EntryOf gives null for an object that no live entry owns, and such an object pairs with
        // nothing.
        const PhysicsEntry* ea = world_.EntryOf(a);
        const PhysicsEntry* eb = world_.EntryOf(b);
        return ea != nullptr && eb != nullptr && world_.MayCollide(*ea, *eb);
    }

private:
    const PhysicsWorld& world_;
};

// Walks from the collider's own object up to the root and returns the nearest registered body. An
// unregistered body is passed over, so the collider can belong to one further up.
Rigidbody* FindOwner(const Collider& collider) {
    for (Transform* t = collider.transform(); t != nullptr; t = t->parent()) {
        for (Rigidbody* body : t->gameObject()->GetComponents<Rigidbody>()) {
            if (PhysicsWorld::IsRegistered(body)) {
                return body;
            }
        }
    }
    return nullptr;
}

Transform* OwnerTransform(const PhysicsEntry& entry) {
    return entry.kind == PhysicsEntry::Kind::Body ? entry.body->transform() : entry.collider->transform();
}

// The centre is a local offset, so TransformPoint applies the object's scale to it as well. With
// scale 2, no rotation and centre (1, 0, 0), the pose lies 2 m along x from the object's position.
btTransform ColliderPose(const Collider& collider) {
    const Transform* t = collider.transform();
    return btTransform(ToBt(t->Rotation()), ToBt(t->TransformPoint(collider.center())));
}

// The tolerance keeps rounding noise in the lossy scale from causing shape rebuilds.
bool ScaleChanged(Vector3 a, Vector3 b) { return !Vector3::Approximately(a, b, 1e-5f); }

}  // namespace

PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          configuration_.get())),
      filter_(std::make_unique<LayerFilter>(*this)),
      contacts_(std::make_unique<ContactTracker>(*this)) {
    // Installed before any object enters the broadphase, so no pair is formed without the layer
    // rules.
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    // Static objects are moved only through SyncTransforms, which refreshes their bounds itself.
    dynamics_->setForceUpdateAllAabbs(false);
    gravity_ = Physics::gravity;
    dynamics_->setGravity(ToBt(gravity_));
    filterGeneration_ = detail::LayerMatrixGeneration();
    // Components enabled before this world existed have no entry here yet; marking them dirty
    // makes the next ProcessDirty build them.
    for (Collider* collider : Reg().colliders) {
        Reg().dirtyColliders.push_back(collider);
    }
    for (Rigidbody* body : Reg().bodies) {
        Reg().dirtyBodies.push_back(body);
    }
}

PhysicsWorld::~PhysicsWorld() {
    // Entries leave while the dispatcher, broadphase and dynamics world still exist, because
    // RemoveFromWorld calls into them.
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
        if (entries_[static_cast<std::size_t>(i)].used) {
            DestroyEntry(i);
        }
    }
    // DestroyEntry resets only the indices that point back at its entry. Resetting every
    // registered component as well ensures that a later world does not take an old index for one
    // of its own.
    for (Collider* collider : Reg().colliders) {
        collider->entry_ = -1;
    }
    for (Rigidbody* body : Reg().bodies) {
        body->entry_ = -1;
    }
}

PhysicsWorld* PhysicsWorld::Current() {
    PhysicsSystem* system = PhysicsSystem::Current();
    return system != nullptr ? &system->world() : nullptr;
}

void PhysicsWorld::RegisterCollider(Collider* collider) {
    Reg().colliders.insert(collider);
    MarkDirty(collider);
}

void PhysicsWorld::UnregisterCollider(Collider* collider) {
    Registry& reg = Reg();
    // Erase returns 0 for a collider that is not registered, so a repeated call does nothing.
    if (reg.colliders.erase(collider) == 0) {
        return;
    }
    EraseAll(reg.dirtyColliders, collider);
    PhysicsWorld* world = Current();
    if (world == nullptr || collider->entry_ < 0) {
        collider->entry_ = -1;
        return;
    }
    PhysicsEntry& entry = world->entries_[static_cast<std::size_t>(collider->entry_)];
    if (entry.kind == PhysicsEntry::Kind::Body) {
        // The slot is set to null rather than removed: Bullet's compound still has its old child
        // indices until the rebuild, and ColliderOf uses them to look into children.
        std::replace(entry.children.begin(), entry.children.end(), collider, static_cast<Collider*>(nullptr));
        MarkDirty(entry.body);
    } else {
        world->DestroyEntry(collider->entry_);
    }
    collider->entry_ = -1;
}

void PhysicsWorld::RegisterBody(Rigidbody* body) {
    Reg().bodies.insert(body);
    MarkDirty(body);
    // Colliders below it that were static or part of a body further up now belong to it.
    for (Collider* collider : body->GetComponentsInChildren<Collider>()) {
        MarkDirty(collider);
    }
}

void PhysicsWorld::UnregisterBody(Rigidbody* body) {
    Registry& reg = Reg();
    if (reg.bodies.erase(body) == 0) {
        return;
    }
    EraseAll(reg.dirtyBodies, body);
    PhysicsWorld* world = Current();
    if (world == nullptr) {
        body->entry_ = -1;
        return;
    }
    // The children are copied out first, because DestroyEntry resets the entry and its list with
    // it.
    std::vector<Collider*> orphans;
    if (body->entry_ >= 0) {
        const PhysicsEntry& entry = world->entries_[static_cast<std::size_t>(body->entry_)];
        for (Collider* child : entry.children) {
            if (child != nullptr) {
                orphans.push_back(child);
            }
        }
        world->DestroyEntry(body->entry_);
    }
    // Triggers carried by the body have entries of their own and are not among its children. They
    // are found in active_, where Track puts entries that have a body.
    for (int index : world->active_) {
        PhysicsEntry& entry = world->entries_[static_cast<std::size_t>(index)];
        if (entry.kind == PhysicsEntry::Kind::Trigger && entry.body == body) {
            // The entry lives on until the next rebuild, so its pointer to the departing body is
            // dropped at once. Its watched flag stays false, so Untrack still takes it out of
            // active_.
            entry.body = nullptr;
            orphans.push_back(entry.collider);
        }
    }
    body->entry_ = -1;
    // The body has already left the registry, so FindOwner will give these colliders to a body
    // further up or to none.
    for (Collider* collider : orphans) {
        MarkDirty(collider);
    }
}

void PhysicsWorld::MarkDirty(Collider* collider) {
    // Changes to an unregistered collider queue nothing; registering it later marks it dirty
    // anyway.
    if (Reg().colliders.count(collider) != 0) {
        Reg().dirtyColliders.push_back(collider);
    }
}

void PhysicsWorld::MarkDirty(Rigidbody* body) {
    if (Reg().bodies.count(body) != 0) {
        Reg().dirtyBodies.push_back(body);
    }
}

bool PhysicsWorld::IsRegistered(const Rigidbody* body) {
    return Reg().bodies.count(const_cast<Rigidbody*>(body)) != 0;
}

// Look the entry up afresh instead of keeping the pointer: a rebuild can reset the slot or hand it
// to another component.
PhysicsEntry* PhysicsWorld::BodyEntry(const Rigidbody* body) {
    PhysicsWorld* world = Current();
    if (world == nullptr || body->entry_ < 0) {
        return nullptr;
    }
    return &world->entries_[static_cast<std::size_t>(body->entry_)];
}

btRigidBody* PhysicsWorld::BulletBody(const Rigidbody* body) {
    PhysicsEntry* entry = BodyEntry(body);
    return entry != nullptr ? entry->Rigid() : nullptr;
}

PhysicsEntry* PhysicsWorld::EntryOf(const btCollisionObject* object) const {
    const int index = object->getUserIndex();
    if (index < 0 || index >= static_cast<int>(entries_.size())) {
        return nullptr;
    }
    auto* entry = const_cast<PhysicsEntry*>(&entries_[static_cast<std::size_t>(index)]);
    // The index alone is not proof, since a freed slot can be reused; the entry must also own this
    // very object.
    return entry->used && entry->object.get() == object ? entry : nullptr;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    const PhysicsEntry* entry = EntryOf(object);
    if (entry == nullptr) {
        return nullptr;
    }
    if (entry->kind != PhysicsEntry::Kind::Body) {
        return entry->collider;
    }
    // An index outside the list, such as -1, names no child. With a single collider the answer is
    // still clear; with several it is null. A valid index can also give null when that collider
    // has been unregistered and the body not yet rebuilt.
    if (childIndex < 0 || childIndex >= static_cast<int>(entry->children.size())) {
        return entry->children.size() == 1 ? entry->children[0] : nullptr;
    }
    return entry->children[static_cast<std::size_t>(childIndex)];
}

bool PhysicsWorld::MayCollide(const PhysicsEntry& a, const PhysicsEntry& b) const {
    if (!a.hasShape || !b.hasShape) {
        return false;
    }
    const bool aBody = a.kind == PhysicsEntry::Kind::Body;
    const bool bBody = b.kind == PhysicsEntry::Kind::Body;
    // Something must move: a body, or a trigger carried by one.
    if (a.body == nullptr && b.body == nullptr) {
        return false;
    }
    // Keeps a body from pairing with the triggers it carries, as their entries name the same body.
    if (a.body != nullptr && a.body == b.body) {
        return false;
    }
    if (!aBody && !bBody && a.kind == PhysicsEntry::Kind::Trigger && b.kind == PhysicsEntry::Kind::Trigger) {
        return false;
    }
    // Each bit stands for one layer: if a's layer ignores layers 0 and 3, the mask is 9, and for b
    // on layer 3 the test 9 & 8 gives 8, so the pair is refused. Only a's mask is read, so the
    // matrix must be symmetric, and the shift needs a layer in 0..31.
    return (detail::IgnoredLayers(a.layer) & (1U << static_cast<unsigned>(b.layer))) == 0;
}

int PhysicsWorld::NewEntry() {
    int index;
    // Freed slots are reused and live entries keep their index, which components and Bullet
    // objects store.
    if (!freeEntries_.empty()) {
        index = freeEntries_.back();
        freeEntries_.pop_back();
    } else {
        index = static_cast<int>(entries_.size());
        entries_.emplace_back();
    }
    PhysicsEntry& entry = entries_[static_cast<std::size_t>(index)];
    entry = PhysicsEntry{};
    entry.used = true;
    // Raised when an entry is created, destroyed, added, removed or, if watched, moved. A saved
    // copy that still matches means none of these has happened since.
    ++layoutGeneration_;
    return index;
}

void PhysicsWorld::DestroyEntry(int index) {
    PhysicsEntry& entry = entries_[static_cast<std::size_t>(index)];
    if (!entry.used) {
        return;
    }
    // Both calls need the slot, the flags and the object, so they come before the entry is reset.
    Untrack(entry);
    RemoveFromWorld(entry);
    if (entry.kind == PhysicsEntry::Kind::Body) {
        for (Collider* child : entry.children) {
            // The index is cleared only if it still points here, so a collider already built into
            // another entry keeps its new link.
            if (child != nullptr && child->entry_ == index) {
                child->entry_ = -1;
            }
        }
        if (entry.body != nullptr && entry.body->entry_ == index) {
            entry.body->entry_ = -1;
        }
    } else if (entry.collider != nullptr && entry.collider->entry_ == index) {
        entry.collider->entry_ = -1;
    }
    // The reset releases the Bullet object and its shapes, which is allowed now that the world no
    // longer refers to them.
    entry = PhysicsEntry{};
    freeEntries_.push_back(index);
    ++layoutGeneration_;
}

void PhysicsWorld::AddToWorld(PhysicsEntry& entry) {
    // A broadphase handle means the object is already in the world, so adding twice does nothing.
    // RemoveFromWorld uses the opposite test.
    if (!entry.object || entry.object->getBroadphaseHandle() != nullptr) {
        return;
    }
    ++layoutGeneration_;
    if (entry.kind == PhysicsEntry::Kind::Static) {
        // Only the broadphase needs a static: kept out of Bullet's object array, it costs the
        // per-object passes of every step (bounds, islands, kinematic state) nothing. The filter
        // is the one addCollisionObject gives; -1 is the island tag of a static.
        btCollisionObject* object = entry.object.get();
        btVector3 lo;
        btVector3 hi;
        object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
        object->setIslandTag(-1);
        object->setCompanionId(-2);
        object->setBroadphaseHandle(broadphase_->createProxy(
            lo, hi, object->getCollisionShape()->getShapeType(), object, btBroadphaseProxy::StaticFilter,
            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter, dispatcher_.get()));
        // Tells RemoveFromWorld to take the proxy out by hand, since Bullet's world does not list
        // this object.
        entry.detached = true;
        ++detachedCount_;
        return;
    }
    if (btRigidBody* body = entry.Rigid()) {
        dynamics_->addRigidBody(body);
        // addRigidBody gives the body the world's gravity, so it can be zeroed only after that
        // call.
        if (!entry.body->useGravity()) {
            body->setGravity(btVector3(0, 0, 0));
        }
    } else {
        dynamics_->addCollisionObject(entry.object.get());
    }
}

void PhysicsWorld::RemoveFromWorld(PhysicsEntry& entry) {
    if (!entry.object || entry.object->getBroadphaseHandle() == nullptr) {
        return;
    }
    ++layoutGeneration_;
    if (entry.detached) {
        btBroadphaseProxy* proxy = entry.object->getBroadphaseHandle();
        // Frees the cached contact data of every pair naming this proxy before the proxy itself
        // goes, the order Bullet uses for its own objects.
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
        broadphase_->destroyProxy(proxy, dispatcher_.get());
        entry.object->setBroadphaseHandle(nullptr);
        entry.detached = false;
        --detachedCount_;
        return;
    }
    if (btRigidBody* body = entry.Rigid()) {
        dynamics_->removeRigidBody(body);
    } else {
        dynamics_->removeCollisionObject(entry.object.get());
    }
}

// Bullet asks the filter when a pair is formed, not while it lasts. A fresh proxy makes the pairs
// form again under the current layers.
void PhysicsWorld::ReAdd(PhysicsEntry& entry) {
    RemoveFromWorld(entry);
    AddToWorld(entry);
}

// Builds the entry of a collider with its own Bullet object: a solid one without a body, or a
// trigger, even one that a body carries.
void PhysicsWorld::BuildStatic(Collider& collider) {
    const int index = NewEntry();
    PhysicsEntry& entry = entries_[static_cast<std::size_t>(index)];
    entry.kind = collider.isTrigger() ? PhysicsEntry::Kind::Trigger : PhysicsEntry::Kind::Static;
    entry.collider = &collider;
    entry.body = collider.isTrigger() ? FindOwner(collider) : nullptr;
    entry.builtScale = collider.transform()->LossyScale();
    entry.lastMatrix = collider.transform()->LocalToWorldMatrix();
    entry.layer = collider.gameObject()->layer();
    ShapeHolder holder = MakeShape(collider, entry.builtScale, false);
    // Without a shape the entry stays as a placeholder with no object and is not tracked; the
    // collider is tried again when it is next marked dirty.
    entry.hasShape = holder.shape != nullptr;
    if (!entry.hasShape) {
        collider.entry_ = index;
        return;
    }
    if (entry.kind == PhysicsEntry::Kind::Trigger) {
        entry.object = std::make_unique<btGhostObject>();
        entry.object->setCollisionFlags(entry.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    } else {
        entry.object = std::make_unique<btCollisionObject>();
        entry.object->setCollisionFlags(entry.object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    }
    // Nothing to simulate on a static: it sleeps unless a body carries it.
    entry.object->forceActivationState(entry.body != nullptr ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    entry.object->setCollisionShape(holder.shape.get());
    entry.object->setWorldTransform(ColliderPose(collider));
    // A sphere centred on its object looks the same after a turn, so SyncPose may skip pure
    // rotations. With an offset centre, a turn would move it.
    entry.turnFree = dynamic_cast<const SphereCollider*>(&collider) != nullptr && collider.center() == Vector3::zero;
    entry.object->setFriction(collider.friction());
    entry.object->setRestitution(collider.bounciness());
    // Must be set before AddToWorld, because creating the proxy can already run the pair filter,
    // which finds the entry by this index.
    entry.object->setUserIndex(index);
    // The Bullet object holds only a raw shape pointer, so the entry keeps the holder alive
    // alongside it.
    entry.shapes.push_back(std::move(holder));
    collider.entry_ = index;
    AddToWorld(entry);
    Track(index);
}

void PhysicsWorld::Track(int index) {
    PhysicsEntry& entry = entries_[static_cast<std::size_t>(index)];
    // Bodies and carried triggers are expected to move and are compared on every step; the rest go
    // to the cheaper watched list.
    entry.watched = entry.kind != PhysicsEntry::Kind::Body && entry.body == nullptr;
    if (entry.watched) {
        entry.slot = static_cast<int>(watched_.size());
        // The pointers and the layer are copied so that SyncWatched can pass over unchanged
        // colliders without reading entries_.
        watched_.push_back({entry.collider->transform(), entry.collider->gameObject(), index, entry.layer});
    } else {
        entry.slot = static_cast<int>(active_.size());
        active_.push_back(index);
    }
}

void PhysicsWorld::Untrack(PhysicsEntry& entry) {
    if (entry.slot < 0) {
        return;
    }
    const auto slot = static_cast<std::size_t>(entry.slot);
    if (entry.watched) {
        // The last item fills the gap and its entry learns the new slot. Removing slot 1 from A,
        // B, C, D moves D there and sets D's slot to 1; removing the last item needs no
        // correction.
        watched_[slot] = watched_.back();
        watched_.pop_back();
        if (slot < watched_.size()) {
            entries_[static_cast<std::size_t>(watched_[slot].entry)].slot = static_cast<int>(slot);
        }
    } else {
        active_[slot] = active_.back();
        active_.pop_back();
        if (slot < active_.size()) {
            entries_[static_cast<std::size_t>(active_[slot])].slot = static_cast<int>(slot);
        }
    }
    entry.slot = -1;
}

void PhysicsWorld::ProcessDirty() {
    Registry& reg = Reg();
    if (reg.dirtyColliders.empty() && reg.dirtyBodies.empty()) {
        return;
    }
    std::vector<Collider*> colliders;
    // Swapping the lists out means that anything marked dirty during the rebuild waits for the
    // next call instead of changing a list being walked.
    colliders.swap(reg.dirtyColliders);
    std::vector<Rigidbody*> bodies;
    bodies.swap(reg.dirtyBodies);
    SortByCreation(colliders);
    for (Collider* collider : colliders) {
        if (collider->entry_ >= 0) {
            PhysicsEntry& entry = entries_[static_cast<std::size_t>(collider->entry_)];
            if (entry.kind == PhysicsEntry::Kind::Body) {
                std::replace(entry.children.begin(), entry.children.end(), collider, static_cast<Collider*>(nullptr));
                // The former body is rebuilt even if the collider now belongs elsewhere, or its
                // compound would keep the old child.
                bodies.push_back(entry.body);
            } else {
                DestroyEntry(collider->entry_);
            }
            collider->entry_ = -1;
        }
        Rigidbody* owner = FindOwner(*collider);
        // Triggers keep an object of their own even under a body; a solid collider enters its
        // owner's shape when the body is rebuilt below.
        if (collider->isTrigger() || owner == nullptr) {
            BuildStatic(*collider);
        } else {
            bodies.push_back(owner);
        }
    }
    // Bodies come after all colliders, and repeats are dropped, so a body with five dirty
    // colliders is rebuilt once.
    SortByCreation(bodies);
    for (Rigidbody* body : bodies) {
        if (IsRegistered(body)) {
            BuildBody(*body);
        }
    }
}

void PhysicsWorld::SyncPending() { ProcessDirty(); }

void PhysicsWorld::SyncForStep() {
    ProcessDirty();
    if (!Vector3::Approximately(gravity_, Physics::gravity, 0.0f)) {
        gravity_ = Physics::gravity;
        dynamics_->setGravity(ToBt(gravity_));
    }
    const std::uint64_t generation = detail::LayerMatrixGeneration();
    // One changed layer pair can affect any entry, so all are re-added. The refreshed layers are
    // copied into watched_, or SyncWatched could see a difference and re-add the same entries
    // again.
    if (generation != filterGeneration_) {
        filterGeneration_ = generation;
        for (PhysicsEntry& entry : entries_) {
            if (entry.used) {
                entry.layer = OwnerTransform(entry)->gameObject()->layer();
                ReAdd(entry);
            }
        }
        for (Watch& watch : watched_) {
            watch.layer = entries_[static_cast<std::size_t>(watch.entry)].layer;
        }
    }
    SyncTransforms();
    SyncWatched();
    // Rebuilds whatever the two syncs found rescaled, so the coming step already uses the new
    // shapes.
    ProcessDirty();
}

void PhysicsWorld::SyncTransforms() {
    // SyncPose only queues rebuilds and ReAdd leaves tracking alone, so active_ does not change
    // during this walk.
    for (int index : active_) {
        PhysicsEntry& entry = entries_[static_cast<std::size_t>(index)];
        const int layer = OwnerTransform(entry)->gameObject()->layer();
        if (layer != entry.layer) {
            entry.layer = layer;
            ReAdd(entry);
        }
        SyncPose(entry);
    }
}

void PhysicsWorld::SyncWatched() {
    // Watched entries per step for the rolling check: a pose change hidden by other code clearing
    // Transform::hasChanged is still picked up within size / kRollingChecks steps.
    constexpr std::size_t kRollingChecks = 32;
    changed_.clear();
    const std::size_t count = watched_.size();
    // The flags live in thousands of scattered objects: fetch ahead to overlap the misses.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            __builtin_prefetch(&watched_[i + kAhead].transform->hasChanged);
        }
        Watch& watch = watched_[i];
        if (const int layer = watch.object->layer(); layer != watch.layer) {
            PhysicsEntry& entry = entries_[static_cast<std::size_t>(watch.entry)];
            entry.layer = watch.layer = layer;
            ReAdd(entry);
        }
        if (watch.transform->hasChanged) {
            changed_.push_back(static_cast<int>(i));
        }
    }
    for (std::size_t k = 0; k < std::min(kRollingChecks, count); ++k) {
        // With 3200 watched entries, 32 per step reach each one once in 100 steps. An empty list
        // skips the loop, so the modulo never divides by zero.
        rollingCursor_ = (rollingCursor_ + 1) % count;
        changed_.push_back(static_cast<int>(rollingCursor_));
    }
    // An index may appear twice, from its flag and from the rolling check; the second SyncPose
    // finds the matrix already recorded and returns.
    for (int i : changed_) {
        SyncPose(entries_[static_cast<std::size_t>(watched_[static_cast<std::size_t>(i)].entry)]);
    }
    // Cleared only after every entry was synced: several colliders may share one Transform.
    for (int i : changed_) {
        watched_[static_cast<std::size_t>(i)].transform->hasChanged = false;
    }
}

// If the parent matrix, local position and local scale match the last ones seen, only the local
// rotation can differ. Otherwise the new values are stored and false sends SyncPose through its
// full check.
bool PhysicsWorld::OnlyTurned(PhysicsEntry& entry, const Transform& transform) {
    const Transform* parent = transform.parent();
    const Matrix4x4& parentMatrix = parent != nullptr ? parent->LocalToWorldMatrix() : Matrix4x4::identity;
    if (parentMatrix == entry.lastParentMatrix && transform.LocalPosition() == entry.lastLocalPosition &&
        transform.LocalScale() == entry.lastLocalScale) {
        // Under a non-uniform scale a turn changes the lossy scale, and with it the radius.
        return entry.parentUniform;
    }
    entry.lastParentMatrix = parentMatrix;
    entry.lastLocalPosition = transform.LocalPosition();
    entry.lastLocalScale = transform.LocalScale();
    // The lengths of the three transformed axes are the parent's scale along each. Lengths 2, 2, 2
    // give a spread of 0 and count as uniform; 2, 2, 3 give 1, far above the limit of 0.00003, so
    // turns are not skipped.
    const float x = parentMatrix.MultiplyVector(Vector3::right).Magnitude();
    const float y = parentMatrix.MultiplyVector(Vector3::up).Magnitude();
    const float z = parentMatrix.MultiplyVector(Vector3::forward).Magnitude();
    const float spread = std::max({x, y, z}) - std::min({x, y, z});
    entry.parentUniform = spread <= 1e-5f * std::max({x, y, z});
    return false;
}

void PhysicsWorld::SyncPose(PhysicsEntry& entry) {
    if (!entry.object) {
        return;
    }
    Transform* t = OwnerTransform(entry);
    // Leaves lastMatrix as it was, so the sphere's next real move still shows up as a difference.
    if (entry.turnFree && entry.kind != PhysicsEntry::Kind::Body && OnlyTurned(entry, *t)) {
        return;
    }
    const Matrix4x4& matrix = t->LocalToWorldMatrix();
    if (matrix == entry.lastMatrix) {
        return;
    }
    if (entry.kind != PhysicsEntry::Kind::Body) {
        // Recorded before the scale test, so that one rescale queues one rebuild.
        entry.lastMatrix = matrix;
        if (ScaleChanged(t->LossyScale(), entry.builtScale)) {
            MarkDirty(entry.collider);
            return;
        }
        entry.object->setWorldTransform(ColliderPose(*entry.collider));
        // A carried trigger moves along with its body and does not count as a layout change.
        if (entry.watched) {
            ++layoutGeneration_;
        }
        if (BroadphaseBoxChanged(*entry.object)) {
            dynamics_->updateSingleAabb(entry.object.get());
        }
        return;
    }
    if (ScaleChanged(t->LossyScale(), entry.builtScale)) {
        entry.lastMatrix = matrix;
        MarkDirty(entry.body);
        return;
    }
    // A kinematic body is not teleported here, and its lastMatrix stays as it was.
    if (!entry.body->isKinematic()) {
        TeleportFromTransform(entry);
    }
}

void PhysicsWorld::TeleportFromTransform(PhysicsEntry& entry) {
    btRigidBody* body = entry.Rigid();
    if (body == nullptr) {
        return;
    }
    const Transform* t = entry.body->transform();
    const Vector3 position = t->Position();
    const Quaternion rotation = t->Rotation();
    // Bullet places a body by its centre of mass, so the offset is rotated and added. Position (0,
    // 1, 0), no rotation and com (0, -0.5, 0) give Bullet (0, 0.5, 0).
    const btTransform pose(ToBt(rotation), ToBt(position + rotation * entry.com));
    // Only the pose changes; the body keeps its velocities.
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    // A sleeping body is not simulated, so one moved into the air would hang there unless woken.
    body->activate(true);
    if (body->getBroadphaseHandle() != nullptr) {
        dynamics_->updateSingleAabb(body);
    }
    // Recorded so that the next sync does not take this same pose for another move.
    entry.lastMatrix = t->LocalToWorldMatrix();
    // Both ends of the blend get the new pose, so the body appears there at once instead of
    // sliding across from the old place.
    entry.prevPosition = entry.curPosition = position;
    entry.prevRotation = entry.curRotation = rotation;
    entry.frozenPosition = position;
}

}  // namespace engine
