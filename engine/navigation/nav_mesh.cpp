/*
 * Answers path, sampling, ray and edge queries on the navigation mesh of one agent type, and hands
 * loading, deferring and unloading to the registry kept by NavMeshInstance. The queries share one
 * route: clear the output, fetch the mesh, refuse non-finite input, turn the area mask into a
 * Detour filter, snap to a polygon, then ask Detour. Area costs sit beside the meshes in
 * NavMeshInstance and are shared by all agent types. CalculatePath works in static scratch
 * buffers, so two calls must not overlap.
 */
#include "engine/navigation/nav_mesh.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/navigation/nav_area.hpp"
#include "engine/navigation/nav_mesh_instance.hpp"

namespace engine {

namespace {

// Upper limit on the corners of one path; the corner buffer holds three floats for each, 6144 in
// all.
constexpr int kMaxCorners = 2048;
// In metres. It doubles as the "no edge found" mark, because Detour reports the full radius as the
// distance when no wall lies inside it.
constexpr float kEdgeSearchRadius = 100.0f;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Both ends snapped to the mesh; false when either is off it.
struct Ends {
    // 0 is Detour's null polygon reference, so an end that was never snapped reads as off the
    // mesh.
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    Vector3 start;
    Vector3 end;
};

// Both searches run even when the first one fails, so after false `ends` may be half filled and
// must not be used.
bool SnapEnds(const NavMeshInstance& mesh, Vector3 source, Vector3 target, const dtQueryFilter& filter, Ends& ends) {
    const Vector3 extents = mesh.QueryExtents();
    ends.startRef = mesh.FindNearest(source, extents, filter, ends.start);
    ends.endRef = mesh.FindNearest(target, extents, filter, ends.end);
    return ends.startRef != 0 && ends.endRef != 0;
}

}  // namespace

bool NavMesh::Load(const NavMeshData& data) {
    // The new mesh is built completely before the registry is touched, which is why a refused one
    // leaves the old mesh in service.
    std::shared_ptr<NavMeshInstance> instance = NavMeshInstance::Create(data);
    if (!instance) {
        return false;
    }
    // The polygon count has to be read here: the move into Set below leaves `instance` empty.
    LogInfo("navmesh '{}' (agent type {}): {} tiles, {} polygons", data.settings.name, data.settings.agentTypeID,
            data.tiles.size(), instance->polygonCount());
    NavMeshInstance::Set(std::move(instance));
    return true;
}

void NavMesh::Defer(int agentTypeID, std::function<void()> load) {
    // Remove also drops a load deferred earlier, so it must come first; in the reverse order it
    // would discard the callback just registered.
    NavMeshInstance::Remove(agentTypeID);
    NavMeshInstance::SetPending(agentTypeID, std::move(load));
}

// Asks the registry without Get, which would run the deferred load and change the answer.
bool NavMesh::IsDeferred(int agentTypeID) { return NavMeshInstance::IsPending(agentTypeID); }

void NavMesh::Unload(int agentTypeID) { NavMeshInstance::Remove(agentTypeID); }

void NavMesh::Clear() {
    NavMeshInstance::RemoveAll();
    // The costs do not belong to a mesh, so removing the meshes alone would carry them over to the
    // next ones loaded.
    std::fill(std::begin(NavMeshInstance::areaCosts), std::end(NavMeshInstance::areaCosts), 1.0f);
}

bool NavMesh::IsLoaded(int agentTypeID) { return NavMeshInstance::Get(agentTypeID) != nullptr; }

int NavMesh::PolygonCount(int agentTypeID) {
    const auto mesh = NavMeshInstance::Get(agentTypeID);
    return mesh ? mesh->polygonCount() : 0;
}

int NavMesh::GetAreaFromName(std::string_view name) { return NavArea::FromName(name); }

void NavMesh::SetAreaCost(int area, float cost) {
    // The finite test is needed beside the range test: NaN compares false with everything, so
    // `cost < 1.0f` alone would let it through.
    if (area < 0 || area >= NavArea::kCount || !std::isfinite(cost) || cost < 1.0f) {
        LogError("navmesh: area cost {} for area {} refused (areas 0..15, cost >= 1)", cost, area);
        return;
    }
    NavMeshInstance::areaCosts[area] = cost;
}

float NavMesh::GetAreaCost(int area) {
    // An id outside 0..15 gives 0, a value SetAreaCost refuses, so it can't be confused with a
    // cost set there.
    return area >= 0 && area < NavArea::kCount ? NavMeshInstance::areaCosts[area] : 0.0f;
}

bool NavMesh::CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path, int agentTypeID) {
    // Cleared before any check, so each early return leaves the caller no corners from a former
    // path.
    path.ClearCorners();
    const auto mesh = NavMeshInstance::Get(agentTypeID);
    if (!mesh || !Finite(source) || !Finite(target)) {
        return false;
    }
    const dtQueryFilter filter = NavMeshInstance::MakeFilter(areaMask);
    Ends ends;
    if (!SnapEnds(*mesh, source, target, filter, ends)) {
        return false;
    }
    // Kept between calls to save an allocation per plan; only the first `polyCount` entries belong
    // to the current call.
    static std::vector<dtPolyRef> polys(NavMeshInstance::kMaxPathPolys);
    bool complete = false;
    const int polyCount = mesh->search().Find(*mesh->mesh(), ends.startRef, ends.endRef, ends.start, ends.end, filter,
                                              polys.data(), NavMeshInstance::kMaxPathPolys, complete);
    if (polyCount == 0) {
        return false;
    }
    Vector3 end = ends.end;
    // The corridor leads to the target only if its last polygon is the one the target was snapped
    // to.
    const bool reached = polys[static_cast<std::size_t>(polyCount - 1)] == ends.endRef;
    if (!reached) {
        // For a corridor that stops short, the end moves to the point of its last polygon closest
        // to the wanted end, so the corners finish inside the corridor.
        mesh->query()->closestPointOnPoly(polys[static_cast<std::size_t>(polyCount - 1)], &ends.end.x, &end.x,
                                          nullptr);
    }
    static std::vector<float> straight(static_cast<std::size_t>(kMaxCorners) * 3);
    int cornerCount = 0;
    // Pulls the corridor tight into corners. Options 0 asks for corners at turns only, with no
    // extra points where the path crosses into another area or polygon.
    mesh->query()->findStraightPath(&ends.start.x, &end.x, polys.data(), polyCount, straight.data(), nullptr,
                                    nullptr, &cornerCount, kMaxCorners, 0);
    path.corners.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) {
        path.corners.push_back(ToVector3(&straight[static_cast<std::size_t>(i) * 3]));
    }
    const bool partial = !reached || !complete;
    path.status = partial ? NavMeshPath::Status::Partial : NavMeshPath::Status::Complete;
    return !path.corners.empty();
}

bool NavMesh::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask, int agentTypeID) {
    hit = NavMeshHit{};
    const auto mesh = NavMeshInstance::Get(agentTypeID);
    if (!mesh || !Finite(source) || !std::isfinite(maxDistance) || maxDistance <= 0.0f) {
        return false;
    }
    const dtQueryFilter filter = NavMeshInstance::MakeFilter(areaMask);
    Vector3 nearest;
    // The search volume is a box, whose corners lie farther away than maxDistance. With
    // maxDistance 2, a point offset by (1.5, 0, 1.5) fits in the box but is 2.12 m away, so the
    // distance test below rejects it.
    const dtPolyRef ref = mesh->FindNearest(source, Vector3{maxDistance, maxDistance, maxDistance}, filter, nearest);
    if (ref == 0) {
        return false;
    }
    const float distance = Vector3::Distance(source, nearest);
    if (distance > maxDistance) {
        return false;
    }
    hit.position = nearest;
    hit.normal = Vector3::up;
    hit.distance = distance;
    // The hit carries one area as a mask bit, not its id: Sidewalk, id 3, becomes 8.
    hit.mask = NavArea::Mask(mesh->AreaOf(ref));
    hit.hit = true;
    return true;
}

bool NavMesh::Raycast(Vector3 source, Vector3 target, NavMeshHit& hit, int areaMask, int agentTypeID) {
    hit = NavMeshHit{};
    const auto mesh = NavMeshInstance::Get(agentTypeID);
    if (!mesh || !Finite(source) || !Finite(target)) {
        // Without a usable mesh or input the ray counts as blocked at its source, so a caller that
        // tests only the result doesn't take the way as free.
        hit.position = source;
        hit.distance = 0.0f;
        hit.hit = true;
        return true;
    }
    const dtQueryFilter filter = NavMeshInstance::MakeFilter(areaMask);
    Vector3 start;
    const dtPolyRef startRef = mesh->FindNearest(source, mesh->QueryExtents(), filter, start);
    if (startRef == 0) {
        hit.position = source;
        hit.distance = 0.0f;
        hit.hit = true;
        return true;
    }
    constexpr int kMaxVisited = 256;
    dtPolyRef visited[kMaxVisited];
    int visitedCount = 0;
    float t = 0.0f;
    float normal[3] = {0, 0, 0};
    mesh->query()->raycast(startRef, &start.x, &target.x, &filter, &t, normal, visited, &visitedCount, kMaxVisited);
    // Detour sets t to FLT_MAX when the ray reaches its end, so a value up to 1 is the fraction
    // walked before a wall. From x = 0 to x = 10 with t = 0.4, the stop is at x = 4.
    const bool blocked = t <= 1.0f;
    Vector3 stop = blocked ? Vector3::Lerp(start, target, t) : target;
    const dtPolyRef last = visitedCount > 0 ? visited[visitedCount - 1] : startRef;
    // Detour casts the ray in the XZ plane, so the y of `stop` may lie above or below the ground.
    // The last polygon visited supplies the real height; if that lookup fails, the y already there
    // stays.
    float height = stop.y;
    if (dtStatusSucceed(mesh->query()->getPolyHeight(last, &stop.x, &height))) {
        stop.y = height;
    }
    hit.position = stop;
    hit.normal = ToVector3(normal);
    // Measured from the snapped start, not from `source`.
    hit.distance = Vector3::Distance(start, stop);
    hit.mask = NavArea::Mask(mesh->AreaOf(last));
    hit.hit = blocked;
    return blocked;
}

bool NavMesh::FindClosestEdge(Vector3 source, NavMeshHit& hit, int areaMask, int agentTypeID) {
    hit = NavMeshHit{};
    const auto mesh = NavMeshInstance::Get(agentTypeID);
    if (!mesh || !Finite(source)) {
        return false;
    }
    const dtQueryFilter filter = NavMeshInstance::MakeFilter(areaMask);
    Vector3 start;
    const dtPolyRef startRef = mesh->FindNearest(source, mesh->QueryExtents(), filter, start);
    if (startRef == 0) {
        return false;
    }
    float distance = 0.0f;
    float position[3] = {0, 0, 0};
    float normal[3] = {0, 0, 0};
    // A distance equal to the search radius means no wall was met, and `position` and `normal`
    // then describe no edge, so it is handled like a failure.
    if (dtStatusFailed(mesh->query()->findDistanceToWall(startRef, &start.x, kEdgeSearchRadius, &filter, &distance,
                                                         position, normal)) ||
        distance >= kEdgeSearchRadius) {
        return false;
    }
    hit.position = ToVector3(position);
    hit.normal = ToVector3(normal);
    hit.distance = distance;
    // The area is that of the polygon under the start point, which need not be the one the edge
    // belongs to.
    hit.mask = NavArea::Mask(mesh->AreaOf(startRef));
    hit.hit = true;
    return true;
}

}  // namespace engine
