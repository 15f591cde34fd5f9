#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vector3.hpp"
#include "engine/navigation/nav_mesh_build_settings.hpp"

namespace engine {

/// A baked navigation mesh: Detour tile blobs and the tiled-mesh parameters, ready for
/// NavMesh::Load or the cache. Tiles are in row order (z, then x), empty tiles left out.
struct NavMeshData {
    /// One Detour tile at grid cell (x, z).
    struct Tile {
        /// Grid column.
        int x = 0;
        /// Grid row.
        int z = 0;
        /// Detour tile data (dtCreateNavMeshData output).
        std::vector<std::uint8_t> bytes;
    };

    /// The settings the mesh was baked with (agent type, radius, height, climb).
    NavMeshBuildSettings settings;
    /// World position of the tile grid's minimum corner, metres.
    Vector3 origin;
    /// Tile width along x, metres.
    float tileWidth = 0.0f;
    /// Tile depth along z, metres.
    float tileDepth = 0.0f;
    /// Tiles the Detour mesh has room for (a power of two).
    int maxTiles = 0;
    /// Polygons per tile the Detour mesh has room for (a power of two).
    int maxPolysPerTile = 0;
    /// The non-empty tiles.
    std::vector<Tile> tiles;
};

}  // namespace engine
