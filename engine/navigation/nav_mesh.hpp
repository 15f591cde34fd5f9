#pragma once

#include <functional>
#include <string_view>

#include "engine/math/vector3.hpp"
#include "engine/navigation/nav_mesh_build_settings.hpp"
#include "engine/navigation/nav_mesh_data.hpp"
#include "engine/navigation/nav_mesh_hit.hpp"
#include "engine/navigation/nav_mesh_path.hpp"

namespace engine {

/// Queries over the loaded navigation meshes, one mesh per agent type.
///
/// Area masks hold one bit per NavArea id (AllAreas = every area). Positions are snapped to
/// the mesh within a search box of twice the agent radius (at least 2 m) horizontally and the
/// agent height (at least 2 m) vertically. Main thread only; a query on an agent type with no
/// loaded mesh, or from a point farther than NavMeshDataCheck::kMaxCoordinate (1000 km) along an
/// axis, finds nothing.
class NavMesh {
public:
    /// The mask of every area.
    static constexpr int AllAreas = -1;

    /// Loads `data` as the mesh of data.settings.agentTypeID (tiles added one at a time),
    /// replacing the one loaded before; false (logged, old mesh kept) when it fails
    /// NavMeshDataCheck or Detour refuses it.
    static bool Load(const NavMeshData& data);
    /// Defers the mesh of `agentTypeID`: `load` runs once, the first time a query, agent or
    /// IsLoaded needs that agent type, and is expected to call Load. Replaces the mesh loaded or
    /// deferred before; a later Load, Unload or Clear drops it unrun.
    static void Defer(int agentTypeID, std::function<void()> load);
    /// True while the mesh of `agentTypeID` is deferred and not yet needed.
    static bool IsDeferred(int agentTypeID);
    /// Unloads one agent type's mesh; agents on it stop.
    static void Unload(int agentTypeID);
    /// Unloads every mesh and resets the area costs.
    static void Clear();
    /// True when a mesh is loaded for `agentTypeID` (a deferred one is loaded first).
    static bool IsLoaded(int agentTypeID);
    /// Polygons of the loaded mesh of `agentTypeID` (0 when none).
    static int PolygonCount(int agentTypeID);

    /// The NavArea id of `name` ("Road", "Sidewalk", ...), or -1.
    static int GetAreaFromName(std::string_view name);
    /// Sets the path cost per metre of area `area` (0..15), >= 1; other values are refused.
    static void SetAreaCost(int area, float cost);
    /// The path cost per metre of `area` (1 by default).
    static float GetAreaCost(int area);

    /// Finds a path from `source` to `target` over the areas of `areaMask`. True with a
    /// Complete or Partial path; false with an Invalid, empty one when either end is off the mesh.
    static bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path,
                              int agentTypeID = NavMeshBuildSettings::kCarAgentType);
    /// Nearest mesh point within `maxDistance` metres of `source`; false (hit reset) when none.
    static bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask,
                               int agentTypeID = NavMeshBuildSettings::kCarAgentType);
    /// Walks straight along the mesh from `source` towards `target`. True when an edge blocks
    /// the walk (hit at the stop point, with the edge normal); false when the target is reached
    /// (hit.position = target on the mesh). A source off the mesh counts as blocked at once.
    static bool Raycast(Vector3 source, Vector3 target, NavMeshHit& hit, int areaMask,
                        int agentTypeID = NavMeshBuildSettings::kCarAgentType);
    /// Nearest mesh border (within 100 m) from the mesh point under `source`; false when none.
    static bool FindClosestEdge(Vector3 source, NavMeshHit& hit, int areaMask,
                                int agentTypeID = NavMeshBuildSettings::kCarAgentType);
};

}  // namespace engine
