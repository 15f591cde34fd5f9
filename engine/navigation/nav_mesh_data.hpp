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
        int x = 0;
        int z = 0;
        std::vector<std::uint8_t> bytes;
    };

    /// The settings the mesh was baked with (agent type, radius, height, climb).
    NavMeshBuildSettings settings;
    /// World position of the tile grid's minimum corner, metres.
    Vector3 origin;
    /// Tile width (x) and depth (z) in metres.
    float tileWidth = 0.0f;
    float tileDepth = 0.0f;
    /// Capacity of the Detour mesh: tiles and polygons per tile (powers of two).
    int maxTiles = 0;
    int maxPolysPerTile = 0;
    std::vector<Tile> tiles;
};

}  // namespace engine
