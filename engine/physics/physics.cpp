/*
 * Answers ray, line, sphere-sweep and overlap queries against the current PhysicsWorld and keeps
 * the table of layer pairs that ignore each other. A query first lets the world apply its pending
 * changes, then runs a Bullet test whose callback maps each hit object back to a Collider and
 * filters it by layer and trigger rule. Bullet reports hits as fractions of the cast, which the
 * cast functions turn into distances in metres. Casts with a RaycastRegion replace Bullet's
 * broadphase walk by a cached list of nearby entries plus the world's active ones. The layer table
 * is global state with a generation counter that grows whenever the table is written.
 */
#include "engine/physics/physics.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

namespace {

// Rays without a finite length stop here (metres): far beyond any city.
constexpr float kLongestRay = 1e5f;

// Row `a` has bit `b` set when layers a and b ignore each other. Writers must set both rows, since
// readers look at one only. All zero means that every pair collides.
std::array<std::uint32_t, 32> gIgnored{};
// Lets a holder of data derived from the table notice that it is stale by comparing numbers
// instead of all 32 rows.
std::uint64_t gGeneration = 0;

// Guards both the array index and the bit shift: a shift of a 32-bit value by 32 or more, or by a
// negative count, is undefined.
bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

// An explicit Collide wins over the global flag; a value other than Collide and UseGlobal leaves
// triggers out.
bool HitsTriggers(QueryTriggerInteraction query) {
    return query == QueryTriggerInteraction::Collide ||
           (query == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

// Which colliders a query may report.
struct QueryFilter {
    // Bit n admits layer n. The public int masks are cast to unsigned, so -1 becomes all 32 bits
    // and admits every layer.
    std::uint32_t mask;
    bool triggers;
    [[nodiscard]] bool Accepts(const Collider* collider) const {
        // The null test must come first, because resolving a hit may yield no collider. With mask
        // 0b1000 a solid on layer 3 passes (1 << 3 is 8) and one on layer 2 does not.
        return collider != nullptr && (triggers || !collider->isTrigger()) &&
               (mask & (1U << static_cast<unsigned>(collider->gameObject()->layer()))) != 0;
    }
};

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Ray results resolved to colliders (compound children included), closest or all.
class RayCallback final : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(const PhysicsWorld& world, QueryFilter filter, bool all, const Rigidbody* ignored)
        : world_(world), filter_(filter), all_(all), ignored_(ignored) {}

    // Runs before the exact ray test. A body passes whatever the filter says, because its child
    // colliders can differ in layer and trigger flag; which child was hit is known only in
    // addSingleResult, where the filter is applied again.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const PhysicsEntry* entry = world_.EntryOf(object);
        if (entry == nullptr || !entry->hasShape || (ignored_ != nullptr && entry->body == ignored_)) {
            return false;
        }
        // A lone collider that the filter refuses would be dropped after its (costly) ray test.
        return entry->kind == PhysicsEntry::Kind::Body || filter_.Accepts(entry->collider);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child index in m_triangleIndex; without shape
        // info, -1 tells ColliderOf that there is no child to pick.
        const int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = world_.ColliderOf(result.m_collisionObject, child);
        // Returning the unchanged fraction makes a refused collider transparent: the ray is not
        // shortened, so an accepted collider behind it can still be found.
        if (!filter_.Accepts(collider)) {
            return m_closestHitFraction;
        }
        m_collisionObject = result.m_collisionObject;
        // The nearest hit is the first of the smallest fraction, as a sort of all hits gives.
        const bool keep = all_ || nearest.collider == nullptr || result.m_hitFraction < nearest.fraction;
        if (keep) {
            btVector3 normal = result.m_hitNormalLocal;
            // The basis holds the object's rotation, which is all that a direction needs; the
            // position must not be added.
            if (!normalInWorldSpace) {
                normal = result.m_collisionObject->getWorldTransform().getBasis() * normal;
            }
            const Hit hit{collider, result.m_hitFraction, FromBt(normal.normalized())};
            if (all_) {
                hits.push_back(hit);
            } else {
                nearest = hit;
            }
        }
        // Shortening the ray lets Bullet skip whatever lies farther away. When all hits are wanted
        // the fraction has to stay at its start value, or hits behind the first one found would be
        // lost.
        if (!all_) {
            m_closestHitFraction = result.m_hitFraction;
        }
        return m_closestHitFraction;
    }

    struct Hit {
        Collider* collider;
        float fraction;
        Vector3 normal;
    };
    /// Every hit (all) in the order found.
    std::vector<Hit> hits;
    /// The nearest hit (not all); no collider when none.
    Hit nearest{nullptr, 0.0f, {}};

private:
    const PhysicsWorld& world_;
    QueryFilter filter_;
    bool all_;
    const Rigidbody* ignored_;
};

// Shape and placement changes are queued in the world, so a query must flush them first or it
// would test outdated geometry. Returns null when there is no world, which callers treat as no
// hit.
PhysicsWorld* QueryWorld() {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (world != nullptr) {
        world->SyncPending();
    }
    return world;
}

// The ray's end and length for a query; false when the query cannot hit anything.
bool RayEnds(Vector3 origin, Vector3 direction, float maxDistance, Vector3& unit, float& length) {
    // `unit` is written even when the result is false, `length` only on success. An infinite
    // maxDistance is accepted and cut to kLongestRay, while NaN needs its own test because it
    // would pass the `<= 0` comparison.
    unit = direction.Normalized();
    if (!Finite(origin) || unit == Vector3::zero || std::isnan(maxDistance) || maxDistance <= 0.0f) {
        return false;
    }
    length = std::min(maxDistance, kLongestRay);
    return true;
}

void RunRay(PhysicsWorld& world, Vector3 origin, Vector3 unit, float length, RayCallback& callback) {
    // Bullet's default ray test against convex shapes (subsimplex) drifts by centimetres on
    // boxes hundreds of metres wide and misses outright on kilometre-wide ones; GJK stays exact.
    callback.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    world.dynamics().rayTest(ToBt(origin), ToBt(origin + unit * length), callback);
}

// Shared by the closest-hit queries that have no region. `hit` is written only on success, so the
// caller's value survives a miss.
bool CastNearest(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction query,
                 const Rigidbody* ignored, RaycastHit& hit) {
    PhysicsWorld* world = QueryWorld();
    Vector3 unit;
    float length = 0.0f;
    if (world == nullptr || !RayEnds(origin, direction, maxDistance, unit, length)) {
        return false;
    }
    RayCallback callback(*world, {static_cast<std::uint32_t>(layerMask), HitsTriggers(query)}, false, ignored);
    RunRay(*world, origin, unit, length, callback);
    const RayCallback::Hit& nearest = callback.nearest;
    if (nearest.collider == nullptr) {
        return false;
    }
    // The fraction is relative to the clamped length: 0.25 on a 40 m ray gives a distance of 10 m
    // and a point 10 m along `unit`.
    hit = {origin + unit * (length * nearest.fraction), nearest.normal, length * nearest.fraction, nearest.collider};
    return true;
}

// Returns at most one hit per collider, nearest first; a miss or an unusable ray gives an empty
// list.
std::vector<RaycastHit> CastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                QueryTriggerInteraction query) {
    std::vector<RaycastHit> out;
    PhysicsWorld* world = QueryWorld();
    Vector3 unit;
    float length = 0.0f;
    if (world == nullptr || !RayEnds(origin, direction, maxDistance, unit, length)) {
        return out;
    }
    RayCallback callback(*world, {static_cast<std::uint32_t>(layerMask), HitsTriggers(query)}, true, nullptr);
    RunRay(*world, origin, unit, length, callback);
    // Sorting must precede the duplicate check below, which keeps the first hit of each collider.
    // If a mesh is hit at 0.6 and 0.2 and a box at 0.4, the result is the mesh at 0.2, then the
    // box at 0.4. The order of equal fractions is unspecified.
    std::sort(callback.hits.begin(), callback.hits.end(),
              [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    for (const auto& hit : callback.hits) {
        const bool seen = std::any_of(out.begin(), out.end(), [&](const RaycastHit& h) { return h.collider == hit.collider; });
        if (!seen) {
            out.push_back({origin + unit * (length * hit.fraction), hit.normal, length * hit.fraction, hit.collider});
        }
    }
    return out;
}

// Metres added round a ray's box when a region is gathered: a car goes about this far before
// its suspension rays need a new one.
constexpr float kRegionMargin = 4.0f;

// Collects the slots of the watched entries (colliders that cannot move by themselves).
class GatherWatched final : public btBroadphaseAabbCallback {
public:
    GatherWatched(const PhysicsWorld& world, std::vector<int>& out) : world_(world), out_(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const PhysicsEntry* entry = world_.EntryOf(object);
        if (entry != nullptr && entry->watched) {
            // The user index is the entry's slot in the world, which CastInRegion later passes to
            // EntryAt. Slots are stored rather than pointers, so the list is good only while the
            // layout generation stays the same.
            out_.push_back(object->getUserIndex());
        }
        return true;
    }

private:
    const PhysicsWorld& world_;
    std::vector<int>& out_;
};

// The ray as Bullet's broadphase walks it (btSingleRayCallback): the same culling of each
// object's tree leaf, so the objects tested are those the broadphase would hand on.
struct BroadphaseRay {
    BroadphaseRay(const btVector3& from, const btVector3& to) : from(from) {
        const btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to an axis gets a huge inverse instead of a division by zero, which
            // the slab test in btRayAabb2 can work with.
            inverse[i] = direction[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[i];
            signs[i] = inverse[i] < 0.0 ? 1U : 0U;
        }
        // As `direction` has unit length, this is the length of the ray in metres, the far limit
        // for the box test.
        lambdaMax = direction.dot(to - from);
    }
    [[nodiscard]] bool Reaches(const btBroadphaseProxy* proxy) const {
        // The cast holds only for proxies made by a btDbvtBroadphase; another broadphase type in
        // the world would make it invalid. The leaf's box can be larger than the object's own
        // bounds, so true means only that the exact test is worth running.
        const btDbvtNode* leaf = static_cast<const btDbvtProxy*>(proxy)->leaf;
        if (leaf == nullptr) {
            return false;
        }
        btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
        btScalar tmin = 1.0f;
        return btRayAabb2(from, inverse, signs, bounds, tmin, 0.0f, lambdaMax);
    }
    btVector3 from;
    btVector3 inverse;
    unsigned int signs[3] = {0, 0, 0};
    btScalar lambdaMax = 0.0f;
};

// Bounds are inclusive, so a ray box that touches the edge of the region still counts as covered.
bool Inside(Vector3 low, Vector3 high, Vector3 outerLow, Vector3 outerHigh) {
    return low.x >= outerLow.x && low.y >= outerLow.y && low.z >= outerLow.z && high.x <= outerHigh.x &&
           high.y <= outerHigh.y && high.z <= outerHigh.z;
}

// Sphere sweep results resolved to colliders, skipping those the start sphere already overlaps.
class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(const PhysicsWorld& world, QueryFilter filter) : world_(world), filter_(filter) {}

    // The filter is not consulted here; addSingleResult applies it once the child collider is
    // known.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsEntry* entry = world_.EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return entry != nullptr && entry->hasShape;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = world_.ColliderOf(result.m_hitCollisionObject, child);
        // Fraction 0 means that the sphere touches the collider before it moves. Leaving the
        // closest fraction unchanged lets the sweep go on to what lies beyond it.
        if (!filter_.Accepts(collider) || result.m_hitFraction <= 0.0f) {
            return m_closestHitFraction;
        }
        btVector3 normal = result.m_hitNormalLocal;
        if (!normalInWorldSpace) {
            normal = result.m_hitCollisionObject->getWorldTransform().getBasis() * normal;
        }
        // No comparison with the earlier hit is needed: Bullet reports only hits that are no
        // farther than m_closestHitFraction, so the last accepted one is the nearest.
        m_closestHitFraction = result.m_hitFraction;
        // The distance stays 0 here because the callback does not know the sweep length;
        // SphereCast fills it in.
        hit = {FromBt(result.m_hitPointLocal), FromBt(normal.normalized()), 0.0f, collider};
        return m_closestHitFraction;
    }

    RaycastHit hit;

private:
    const PhysicsWorld& world_;
    QueryFilter filter_;
};

// Colliders that touch a query object.
class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const PhysicsWorld& world, QueryFilter filter) : world_(world), filter_(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsEntry* entry = world_.EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return entry != nullptr && entry->hasShape;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper* second, int, int index1) override {
        (void)first;
        // Bullet also reports near pairs with a positive gap; only touching or penetrating points
        // count as overlap.
        if (point.getDistance() > 0.0f) {
            return 0.0f;
        }
        Collider* collider = world_.ColliderOf(second->getCollisionObject(), index1);
        // One collider can produce several contact points, for instance one per triangle of a
        // mesh, so it is looked up before being added.
        if (filter_.Accepts(collider) && std::find(found.begin(), found.end(), collider) == found.end()) {
            found.push_back(collider);
        }
        return 0.0f;
    }

    std::vector<Collider*> found;

private:
    const PhysicsWorld& world_;
    QueryFilter filter_;
};

}  // namespace

namespace detail {

// A layer outside 0..31 yields an empty mask, meaning that it ignores nothing, rather than an
// error.
std::uint32_t IgnoredLayers(int layer) { return ValidLayer(layer) ? gIgnored[static_cast<std::size_t>(layer)] : 0U; }

std::uint64_t LayerMatrixGeneration() { return gGeneration; }

}  // namespace detail

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction query) {
    return CastNearest(origin, direction, maxDistance, layerMask, query, nullptr, hit);
}

bool Physics::RaycastIgnoring(Vector3 origin, Vector3 direction, const Rigidbody* ignored, RaycastHit& hit,
                              float maxDistance, int layerMask, QueryTriggerInteraction query, RaycastRegion* region) {
    // Without a region this is an ordinary cast through Bullet's broadphase; with one, the caller
    // keeps the region between calls so that its list can be reused.
    if (region == nullptr) {
        return CastNearest(origin, direction, maxDistance, layerMask, query, ignored, hit);
    }
    Vector3 unit;
    float length = 0.0f;
    // CastInRegion uses the world without a null check, so it has to be ruled out here.
    if (PhysicsWorld::Current() == nullptr || !RayEnds(origin, direction, maxDistance, unit, length)) {
        return false;
    }
    return CastInRegion(origin, unit, length, ignored, *region, layerMask, query, hit);
}

// Finds the closest hit among cached slots instead of walking the broadphase tree. Expects a
// current world, a unit direction and a positive, finite length, which RaycastIgnoring has
// established through RayEnds.
bool Physics::CastInRegion(Vector3 origin, Vector3 unit, float length, const Rigidbody* ignored, RaycastRegion& region,
                           int layerMask, QueryTriggerInteraction query, RaycastHit& hit) {
    // The flush has to come before the generation is compared below, so that the cached list is
    // judged against the world as it is after pending changes.
    PhysicsWorld* world = QueryWorld();
    const Vector3 end = origin + unit * length;
    const Vector3 low = Vector3::Min(origin, end);
    const Vector3 high = Vector3::Max(origin, end);
    // The list is reusable only for the same world, an unchanged layout and a ray box wholly
    // inside the gathered one. A ray from (0, 1, 0) to (0, 0, 0) gathers x -4..4 and y -4..5: the
    // same ray moved to x = 3 reuses the list, at x = 5 it gathers again.
    if (region.world_ != world || region.generation_ != world->layoutGeneration() ||
        !Inside(low, high, region.low_, region.high_)) {
        const Vector3 margin{kRegionMargin, kRegionMargin, kRegionMargin};
        region.world_ = world;
        region.generation_ = world->layoutGeneration();
        region.low_ = low - margin;
        region.high_ = high + margin;
        // GatherWatched only appends, so old slots must go first.
        region.entries_.clear();
        GatherWatched gather(*world, region.entries_);
        world->broadphase().aabbTest(ToBt(region.low_), ToBt(region.high_), gather);
    }
    RayCallback callback(*world, {static_cast<std::uint32_t>(layerMask), HitsTriggers(query)}, false, ignored);
    // As Cast: GJK stays exact on wide boxes.
    callback.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(end));
    const BroadphaseRay ray(from.getOrigin(), to.getOrigin());
    const auto test = [&](int index) {
        btCollisionObject* object = world->EntryAt(index).object.get();
        // Tests the slot as the broadphase would: one without an object or proxy is skipped, and
        // once a hit lies at fraction 0 nothing can be nearer. The cheap box test comes before the
        // filter and the exact test.
        const btBroadphaseProxy* proxy = object != nullptr ? object->getBroadphaseHandle() : nullptr;
        if (proxy == nullptr || callback.m_closestHitFraction == btScalar(0.0f) || !ray.Reaches(proxy) ||
            !callback.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) {
            return;
        }
        btCollisionWorld::rayTestSingle(from, to, object, object->getCollisionShape(), object->getWorldTransform(),
                                        callback);
    };
    for (const int index : region.entries_) {
        test(index);
    }
    // Read anew for each cast, because the cached list holds watched entries only. Both loops
    // share one callback, so a hit from the first already shortens the ray for the second.
    for (const int index : world->activeEntries()) {
        test(index);
    }
    const RayCallback::Hit& nearest = callback.nearest;
    if (nearest.collider == nullptr) {
        return false;
    }
    hit = {origin + unit * (length * nearest.fraction), nearest.normal, length * nearest.fraction, nearest.collider};
    return true;
}

// Yes-or-no form; the closest hit is still computed and then discarded.
bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction query) {
    RaycastHit hit;
    return CastNearest(origin, direction, maxDistance, layerMask, query, nullptr, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction query) {
    return CastAll(origin, direction, maxDistance, layerMask, query);
}

// The unnormalised difference serves as direction and the distance as the limit. Equal points give
// a zero direction, so the result is false even inside a collider.
bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask, QueryTriggerInteraction query) {
    return Raycast(start, end - start, hit, Vector3::Distance(start, end), layerMask, query);
}

bool Physics::Linecast(Vector3 start, Vector3 end, int layerMask, QueryTriggerInteraction query) {
    return Raycast(start, end - start, Vector3::Distance(start, end), layerMask, query);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction query) {
    PhysicsWorld* world = QueryWorld();
    const Vector3 unit = direction.Normalized();
    // Written as `!(radius > 0)` so that NaN is refused too; an infinite radius needs the separate
    // isfinite test.
    if (world == nullptr || !Finite(origin) || unit == Vector3::zero || !(radius > 0.0f) || !std::isfinite(radius) ||
        std::isnan(maxDistance) || maxDistance <= 0.0f) {
        return false;
    }
    const float length = std::min(maxDistance, kLongestRay);
    btSphereShape sphere(radius);
    SweepCallback callback(*world, {static_cast<std::uint32_t>(layerMask), HitsTriggers(query)});
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
    world->dynamics().convexSweepTest(&sphere, from, to, callback);
    if (callback.hit.collider == nullptr) {
        return false;
    }
    hit = callback.hit;
    // This is the travel of the sphere's centre, not the distance to the contact point. A sphere
    // of radius 0.5 swept 10 m at a wall 5 m ahead stops at fraction 0.45, so the distance is 4.5
    // m.
    hit.distance = length * callback.m_closestHitFraction;
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction query) {
    PhysicsWorld* world = QueryWorld();
    if (world == nullptr || !Finite(center) || !(radius >= 0.0f) || !std::isfinite(radius)) {
        return {};
    }
    // Radius 0 is allowed as a point query, but the shape gets a tiny positive size.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    // The probe borrows the shape and is never added to the world, so both can live on the stack
    // for the length of the call.
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback callback(*world, {static_cast<std::uint32_t>(layerMask), HitsTriggers(query)});
    world->dynamics().contactTest(&probe, callback);
    return callback.found;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        LogError("Physics::IgnoreLayerCollision: layers {} and {} must be 0..31", a, b);
        return;
    }
    // Applied to both rows to keep the table symmetric: ignoring 3 and 8 sets bit 8 in row 3 and
    // bit 3 in row 8. With a equal to b the same bit is written twice, which does no harm.
    const auto set = [ignore](std::uint32_t& bits, int layer) {
        const std::uint32_t bit = 1U << static_cast<unsigned>(layer);
        bits = ignore ? (bits | bit) : (bits & ~bit);
    };
    set(gIgnored[static_cast<std::size_t>(a)], b);
    set(gIgnored[static_cast<std::size_t>(b)], a);
    // Grows even when the bits were already as requested, so a repeated call also makes data tied
    // to the old number look stale.
    ++gGeneration;
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // One row is enough because the table is symmetric; the range checks come first to protect the
    // index and the shift. Invalid layers read as not ignored.
    return ValidLayer(a) && ValidLayer(b) && (gIgnored[static_cast<std::size_t>(a)] & (1U << static_cast<unsigned>(b))) != 0;
}

void Physics::ResetLayerCollisions() {
    gIgnored.fill(0U);
    // The counter goes on rather than back to 0, since a reused number could make stale data look
    // current.
    ++gGeneration;
}

}  // namespace engine
