#pragma once

#include "engine/navigation/nav_mesh_data.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace engine {

/// Decides whether baked mesh data read from outside (the cache) is safe to hand to Detour.
///
/// Detour's addTile trusts every count and index in a tile: a raised link count or vertex count
/// makes it write past the tile's bytes. These checks recompute the tile's size from its header
/// exactly as Detour lays the tile out, and check every index (polygon vertices and neighbours,
/// detail sub-meshes and triangles, bounding-volume nodes, off-mesh connections) against the
/// counts, every float for finiteness, and the mesh parameters against Detour's 32-bit
/// polygon-reference limits, so that data passing them cannot make Detour touch memory outside it.
class NavMeshDataCheck {
public:
    /// Most tiles a mesh may declare (Detour allocates one record per tile up front).
    static constexpr int kMaxTiles = 1 << 14;
    /// Bits of a polygon reference left for the tile and polygon indices (Detour needs >= 10 salt bits).
    static constexpr int kMaxIndexBits = 22;

    /// Empty when `data` is sound: capacities are powers of two within Detour's limits, the grid
    /// is finite and every tile passes TileProblem at its own cell. Otherwise what is wrong.
    static std::string Problem(const NavMeshData& data);
    /// Empty when `bytes` is a sound Detour tile at grid cell (x, z), layer 0, holding at most
    /// `maxPolys` polygons; otherwise what is wrong.
    static std::string TileProblem(std::span<const std::uint8_t> bytes, int x, int z, int maxPolys);
};

}  // namespace engine
