#pragma once

#include <optional>

#include "engine/navigation/nav_mesh_build_settings.hpp"
#include "engine/navigation/nav_mesh_data.hpp"
#include "engine/navigation/nav_mesh_source.hpp"

namespace engine {

/// Bakes a NavMeshSource into Detour tiles with Recast.
///
/// Per tile: triangles are rasterised with their area (walkable for the agent type, else
/// blocking), steep ones are cleared (`rcClearUnwalkableTriangles`, which keeps area ids),
/// ledges and low clearance filtered, the walkable ground eroded by the agent radius, split
/// into regions (watershed), traced and turned into polygons. Each polygon keeps its NavArea
/// id as its Detour area and gets the flag bit 1 << area, so query area masks select by area.
/// Tiles are independent, so a pool of worker threads builds them; the result is identical for
/// any thread count. Safe to call from any thread; touches no engine state.
class NavMeshBuilder {
public:
    /// The baked mesh, or nullopt (logged) for an empty source, bad settings, a world too big
    /// for the tile size, or a Recast failure.
    static std::optional<NavMeshData> Bake(const NavMeshSource& source, const NavMeshBuildSettings& settings);
    /// Worker threads of every bake whose settings leave `threadCount` at 0 (0, the default,
    /// = hardware concurrency; 1 keeps bakes on the calling thread, as a benchmark needs).
    static void SetDefaultThreadCount(int threads);
};

}  // namespace engine
