/*
 * Searches the polygon graph of a Detour mesh from a start polygon towards a target and returns
 * the chain of polygons crossed. Find seeds the open queue and pops the node with the lowest
 * estimated total until the target comes out or the queue runs dry, with Expand relaxing the
 * neighbours of each popped node. NearestSearched picks a substitute end when the target was not
 * reached, and Reconstruct follows parent links back into the caller's buffer. Find clears the
 * node pool and queue before use, so nodes do not outlive a search and two searches on one object
 * must not overlap.
 */
#include "engine/navigation/nav_path_search.hpp"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Midpoint of the edge `link` crosses, narrowed to the shared part on tile borders.
void PortalMidpoint(const dtMeshTile* tile, const dtPoly* poly, const dtLink& link, float* mid) {
    const float* va = &tile->verts[poly->verts[link.edge] * 3];
    // The last edge wraps round: edge 3 of a four-sided polygon joins vertices 3 and 0.
    const float* vb = &tile->verts[poly->verts[(link.edge + 1) % poly->vertCount] * 3];
    // Side 0xff marks a link inside one tile. On a border, bmin and bmax give the shared part in
    // 255ths of the edge: 51 and 153 are 0.2 and 0.6, so the midpoint lies at 0.4.
    if (link.side != 0xff && (link.bmin != 0 || link.bmax != 255)) {
        constexpr float kScale = 1.0f / 255.0f;
        float left[3];
        float right[3];
        dtVlerp(left, va, vb, static_cast<float>(link.bmin) * kScale);
        dtVlerp(right, va, vb, static_cast<float>(link.bmax) * kScale);
        dtVlerp(mid, left, right, 0.5f);
    } else {
        dtVlerp(mid, va, vb, 0.5f);
    }
}

// Distance, metres, from `pos` to polygon `ref`: the horizontal gap to its outline (0 above or
// below it) combined with the vertical gap to the height range of its corners.
float PolyDistance(const dtNavMesh& mesh, dtPolyRef ref, const float* pos) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    // The unchecked lookup is valid because `ref` comes from a node this search reached on the
    // same mesh.
    mesh.getTileAndPolyByRefUnsafe(ref, &tile, &poly);
    float verts[DT_VERTS_PER_POLYGON * 3];
    float edgeDistances[DT_VERTS_PER_POLYGON];
    float edgeParams[DT_VERTS_PER_POLYGON];
    const int count = poly->vertCount;
    float low = tile->verts[poly->verts[0] * 3 + 1];
    float high = low;
    for (int i = 0; i < count; ++i) {
        dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
        low = std::min(low, verts[i * 3 + 1]);
        high = std::max(high, verts[i * 3 + 1]);
    }
    float horizontalSqr = 0.0f;
    // True means `pos` is inside the outline seen from above, which leaves the horizontal gap at
    // 0. The edge distances are squared.
    if (!dtDistancePtPolyEdgesSqr(pos, verts, count, edgeDistances, edgeParams)) {
        horizontalSqr = *std::min_element(edgeDistances, edgeDistances + count);
    }
    const float vertical = pos[1] < low ? low - pos[1] : (pos[1] > high ? pos[1] - high : 0.0f);
    // A point 3 m outside the outline and 4 m above the highest corner is 5 m away.
    return std::sqrt(horizontalSqr + vertical * vertical);
}

}  // namespace

// Detour's node pool needs a power-of-two hash size: 16384 nodes give 4096 buckets. The lower
// limit of 1 keeps a tiny pool from asking for zero.
NavPathSearch::NavPathSearch(int maxNodes)
    : pool_(maxNodes, static_cast<int>(dtNextPow2(static_cast<unsigned int>(std::max(maxNodes / 4, 1))))),
      open_(maxNodes) {}

int NavPathSearch::Find(const dtNavMesh& mesh, dtPolyRef startRef, dtPolyRef endRef, Vector3 start, Vector3 end,
                        const dtQueryFilter& filter, dtPolyRef* path, int maxPath, bool& complete) {
    complete = false;
    // Zero is Detour's "no polygon". A non-zero startRef must belong to `mesh`, as Expand resolves
    // it unchecked; it is not tested against the filter.
    if (startRef == 0 || endRef == 0 || maxPath <= 0) {
        return 0;
    }
    const Goal goal{endRef, {end.x, end.y, end.z}};
    pool_.clear();
    open_.clear();
    dtNode* first = pool_.getNode(startRef);
    first->pos[0] = start.x;
    first->pos[1] = start.y;
    first->pos[2] = start.z;
    // Pool indices start at 1, so 0 means "no parent" and ends the walk in Reconstruct.
    first->pidx = 0;
    first->cost = 0.0f;
    first->total = dtVdist(first->pos, goal.pos) * kHeuristicWeight;
    first->id = startRef;
    first->flags = DT_NODE_OPEN;
    open_.push(first);
    const dtNode* last = nullptr;
    while (!open_.empty()) {
        dtNode* best = open_.pop();
        best->flags = static_cast<unsigned int>((best->flags & ~DT_NODE_OPEN) | DT_NODE_CLOSED);
        // Tested when popped, not when first reached, so a cheaper way in found meanwhile can
        // still replace the target's parent.
        if (best->id == endRef) {
            last = best;
            complete = true;
            break;
        }
        Expand(mesh, filter, *best, goal);
    }
    if (last == nullptr) {
        // Not null here: the start node is in the pool with its flags set.
        last = NearestSearched(mesh, goal);
    }
    return Reconstruct(*last, path, maxPath, complete);
}

const dtNode* NavPathSearch::NearestSearched(const dtNavMesh& mesh, const Goal& goal) {
    // Entry points say little about a long road polygon, so each polygon is measured whole. Ties
    // within a millimetre (a point on a shared edge) go to the cheaper corridor.
    constexpr float kTie = 1e-3f;
    const dtNode* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (int i = 1; i <= pool_.getNodeCount(); ++i) {
        const dtNode* node = pool_.getNodeAtIdx(static_cast<unsigned int>(i));
        if ((node->flags & (DT_NODE_OPEN | DT_NODE_CLOSED)) == 0) {
            continue;
        }
        const float distance = PolyDistance(mesh, node->id, goal.pos);
        // With the best so far at 2.0 m and cost 50, a polygon at 2.0005 m wins with cost 40 but
        // loses with cost 60; one at 1.9 m wins at any cost.
        if (nearest == nullptr || distance < nearestDistance - kTie ||
            (distance < nearestDistance + kTie && node->cost < nearest->cost)) {
            nearest = node;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void NavPathSearch::Expand(const dtNavMesh& mesh, const dtQueryFilter& filter, dtNode& best, const Goal& goal) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh.getTileAndPolyByRefUnsafe(best.id, &tile, &poly);
    const dtPolyRef parentRef = best.pidx != 0 ? pool_.getNodeAtIdx(best.pidx)->id : 0;
    const float leaveCost = filter.getAreaCost(poly->getArea());
    for (unsigned int i = poly->firstLink; i != DT_NULL_LINK; i = tile->links[i].next) {
        const dtLink& link = tile->links[i];
        const dtPolyRef nextRef = link.ref;
        if (nextRef == 0 || nextRef == parentRef) {
            continue;
        }
        const dtMeshTile* nextTile = nullptr;
        const dtPoly* nextPoly = nullptr;
        mesh.getTileAndPolyByRefUnsafe(nextRef, &nextTile, &nextPoly);
        // Detour's passFilter is not exported by the shared library; this is its rule.
        if ((nextPoly->flags & filter.getIncludeFlags()) == 0 || (nextPoly->flags & filter.getExcludeFlags()) != 0) {
            continue;
        }
        dtNode* node = pool_.getNode(nextRef);
        // The pool is full. Polygons that already have a node can still be improved, so the search
        // goes on with those.
        if (node == nullptr) {
            continue;
        }
        // Zero flags mean a new node. Its position stays at the first portal that reached it, and
        // later arrivals are costed to that same point.
        if (node->flags == 0) {
            PortalMidpoint(tile, poly, link, node->pos);
        }
        // Leaving a polygon of area cost 3 over 5 m from a node at cost 10 gives 25.
        float cost = best.cost + dtVdist(best.pos, node->pos) * leaveCost;
        float remaining = dtVdist(node->pos, goal.pos);
        // The last leg inside the target polygon is charged as real cost, so routes entering it by
        // different edges compare as whole routes.
        if (nextRef == goal.ref) {
            cost += remaining * filter.getAreaCost(nextPoly->getArea());
            remaining = 0.0f;
        }
        const float total = cost + remaining * kHeuristicWeight;
        // A closed node reached more cheaply passes this test and is opened again below; the
        // weighted heuristic makes that possible.
        if ((node->flags & (DT_NODE_OPEN | DT_NODE_CLOSED)) != 0 && total >= node->total) {
            continue;
        }
        node->pidx = pool_.getNodeIdx(&best);
        node->id = nextRef;
        node->cost = cost;
        node->total = total;
        if ((node->flags & DT_NODE_OPEN) != 0) {
            // The total has only gone down, which is the one change this reordering handles.
            open_.modify(node);
        } else {
            node->flags = DT_NODE_OPEN;
            // Pushed only when not already open, so a node is queued once at most and the queue's
            // capacity of maxNodes is enough.
            open_.push(node);
        }
    }
}

int NavPathSearch::Reconstruct(const dtNode& last, dtPolyRef* path, int maxPath, bool& complete) {
    const auto parent = [this](const dtNode* n) { return n->pidx != 0 ? pool_.getNodeAtIdx(n->pidx) : nullptr; };
    int length = 0;
    for (const dtNode* n = &last; n != nullptr; n = parent(n)) {
        ++length;
    }
    // A corridor longer than the buffer keeps its start: the agent follows it and asks again.
    int skip = std::max(length - maxPath, 0);
    int index = std::min(length, maxPath);
    // Fills from the back, since parents lead from end to start. With length 10 and maxPath 4, the
    // 6 nodes nearest the end are skipped and slots 3 to 0 are written.
    for (const dtNode* n = &last; n != nullptr; n = parent(n)) {
        if (skip > 0) {
            --skip;
            continue;
        }
        path[--index] = n->id;
    }
    if (length > maxPath) {
        complete = false;
    }
    return std::min(length, maxPath);
}

}  // namespace engine
