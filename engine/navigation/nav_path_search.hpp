#pragma once

// Internal to engine/navigation: includes Detour; only the library's .cpp files include it.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourNode.h>

#include "engine/math/vector3.hpp"

namespace engine {

/// Weighted A* over the polygons of a Detour mesh.
///
/// Detour's own search scales its heuristic by 0.999; on a grid city every staircase between
/// two far corners costs the same, so it expands nearly every polygon in the rectangle between
/// them. Here the straight-line heuristic is weighted by kHeuristicWeight, which drives the
/// search along the way to the target; the path found costs at most that factor more than
/// the cheapest (on a street grid it is almost always one of the cheapest staircases). Step
/// costs follow Detour: distance between polygon portal midpoints times the area cost of the
/// polygon being left. Main thread only.
class NavPathSearch {
public:
    /// Weight of the heuristic (>= 1; 1 is plain A*).
    static constexpr float kHeuristicWeight = 2.0f;

    /// A search with room for `maxNodes` polygons (<= 65535).
    explicit NavPathSearch(int maxNodes);

    /// Polygon corridor from `startRef` (at `start`) towards `endRef` (at `end`) into `path`;
    /// returns its length (0 when start is refused). When the target is unreachable or the
    /// node pool runs out, the corridor ends at the searched polygon whose closest point lies
    /// nearest `end` (the cheaper one on a tie) and `complete` is false.
    int Find(const dtNavMesh& mesh, dtPolyRef startRef, dtPolyRef endRef, Vector3 start, Vector3 end,
             const dtQueryFilter& filter, dtPolyRef* path, int maxPath, bool& complete);

private:
    // The target polygon and position.
    struct Goal {
        dtPolyRef ref = 0;
        float pos[3] = {0, 0, 0};
    };

    void Expand(const dtNavMesh& mesh, const dtQueryFilter& filter, dtNode& best, const Goal& goal);
    // The searched node whose polygon comes nearest the goal position (partial paths).
    const dtNode* NearestSearched(const dtNavMesh& mesh, const Goal& goal);
    int Reconstruct(const dtNode& last, dtPolyRef* path, int maxPath, bool& complete);

    dtNodePool pool_;
    dtNodeQueue open_;
};

}  // namespace engine
