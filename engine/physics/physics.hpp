#pragma once

#include <vector>

#include "engine/math/mathf.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/physics/raycast_region.hpp"

namespace engine {

class Collider;
class Rigidbody;

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// Scene queries and global settings of the physics world run by PhysicsSystem.
///
/// Queries see the world as of the last physics step plus colliders added or moved since
/// (they are synced first). Without a PhysicsSystem every query misses. Directions need not be
/// unit length; a zero or non-finite direction misses. `layerMask` is a bit set of layers
/// (-1 = all). Distances in metres.
class Physics {
public:
    /// Gravity acceleration, m/s² (default (0, -9.81, 0)); read at every step.
    static inline Vector3 gravity{0.0f, -9.81f, 0.0f};
    /// True when queries hit triggers by default (QueryTriggerInteraction::UseGlobal).
    static inline bool queriesHitTriggers = true;

    /// Nearest hit of the ray from origin along direction within maxDistance; true when hit.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = -1, QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    /// Raycast that passes through every collider of `ignored` (nullptr: ignores none), as a
    /// car's suspension ray that may start inside the car's own body. With a `region` (kept by
    /// the caller between calls) the resting colliders come from it instead of the broadphase.
    static bool RaycastIgnoring(Vector3 origin, Vector3 direction, const Rigidbody* ignored, RaycastHit& hit,
                                float maxDistance, int layerMask, QueryTriggerInteraction query,
                                RaycastRegion* region = nullptr);
    /// True when the ray hits anything within maxDistance.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity, int layerMask = -1,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    /// Every hit of the ray within maxDistance, nearest first (one per collider).
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                              int layerMask = -1,
                                              QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    /// Nearest hit of the segment start→end; true when hit.
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask = -1,
                         QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    /// True when the segment start→end hits anything.
    static bool Linecast(Vector3 start, Vector3 end, int layerMask = -1,
                         QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    /// Nearest hit of a sphere of `radius` swept from origin along direction; colliders already
    /// overlapping the start sphere are skipped. True when hit.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, int layerMask = -1,
                           QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    /// Colliders touching or inside the sphere (each once).
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = -1,
                                                QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);

    /// Makes colliders on layers a and b (0..31) pass through each other (or collide again).
    /// Out-of-range layers are refused with an error. Takes effect at the next step.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    /// True when layers a and b ignore each other (false for out-of-range layers).
    static bool GetIgnoreLayerCollision(int a, int b);
    /// Every layer pair collides again (tests).
    static void ResetLayerCollisions();

private:
    static bool CastInRegion(Vector3 origin, Vector3 unit, float length, const Rigidbody* ignored, RaycastRegion& region,
                             int layerMask, QueryTriggerInteraction query, RaycastHit& hit);
};

}  // namespace engine
