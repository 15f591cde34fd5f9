#pragma once

// Internal to engine/navigation: this header includes Detour and is only included by the
// library's own .cpp files.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <functional>
#include <memory>

#include "engine/math/vector3.hpp"
#include "engine/navigation/nav_mesh_build_settings.hpp"
#include "engine/navigation/nav_mesh_data.hpp"
#include "engine/navigation/nav_path_search.hpp"

namespace engine {

/// A loaded Detour mesh with its query object, shared by NavMesh, agents and crowds.
///
/// The registry holds one per agent type; a crowd keeps its own reference, so replacing or
/// unloading a mesh never leaves a crowd pointing at freed memory.
class NavMeshInstance {
public:
    /// Nodes of the A* search pool (a path across a 1.2 km city fits easily).
    static constexpr int kMaxNodes = 16384;
    /// Longest polygon corridor of one path.
    static constexpr int kMaxPathPolys = 4096;

    /// Builds the Detour mesh from `data`, adding its tiles one at a time; nullptr (logged) on failure.
    static std::shared_ptr<NavMeshInstance> Create(const NavMeshData& data);
    ~NavMeshInstance();
    NavMeshInstance(const NavMeshInstance&) = delete;
    NavMeshInstance& operator=(const NavMeshInstance&) = delete;

    /// The mesh registered for `agentTypeID`, running its pending load first; nullptr when none.
    static std::shared_ptr<NavMeshInstance> Get(int agentTypeID);
    /// Registers `instance` for its agent type, replacing any other and its pending load.
    static void Set(std::shared_ptr<NavMeshInstance> instance);
    /// Registers `load` to run (once) when `agentTypeID`'s mesh is first asked for.
    static void SetPending(int agentTypeID, std::function<void()> load);
    /// True while a load of `agentTypeID` waits to be needed.
    static bool IsPending(int agentTypeID);
    /// Drops the registration and pending load of `agentTypeID`.
    static void Remove(int agentTypeID);
    /// Drops every registration and pending load.
    static void RemoveAll();
    /// Cost per metre of each area, applied to every filter MakeFilter builds.
    static float areaCosts[16];

    /// A filter passing the polygons whose area bit is in `areaMask`, with the area costs.
    static dtQueryFilter MakeFilter(int areaMask);
    /// Half extents of the snapping box for this mesh's agent, metres.
    [[nodiscard]] Vector3 QueryExtents() const;
    /// Nearest polygon to `point` within `extents`; 0 when none or when the point lies past
    /// NavMeshDataCheck::kMaxCoordinate. `nearest` gets the point on it.
    dtPolyRef FindNearest(Vector3 point, Vector3 extents, const dtQueryFilter& filter, Vector3& nearest) const;
    /// NavArea id of polygon `ref` (-1 for a bad reference).
    [[nodiscard]] int AreaOf(dtPolyRef ref) const;

    /// The Detour mesh.
    [[nodiscard]] dtNavMesh* mesh() const noexcept { return mesh_; }
    /// The query object (not thread-safe: main thread only).
    [[nodiscard]] dtNavMeshQuery* query() const noexcept { return query_; }
    /// The path search (main thread only).
    [[nodiscard]] NavPathSearch& search() const noexcept { return *search_; }
    /// The bake settings.
    [[nodiscard]] const NavMeshBuildSettings& settings() const noexcept { return settings_; }
    /// Polygons over every tile.
    [[nodiscard]] int polygonCount() const noexcept { return polygonCount_; }

private:
    NavMeshInstance() = default;

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<NavPathSearch> search_;
    NavMeshBuildSettings settings_;
    int polygonCount_ = 0;
};

/// Detour uses float[3]; these move between it and Vector3.
inline Vector3 ToVector3(const float* v) { return Vector3{v[0], v[1], v[2]}; }

}  // namespace engine
