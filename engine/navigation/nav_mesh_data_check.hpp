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
/// counts, every coordinate against the world's bounds, every detail mesh for a boundary edge,
/// every polygon for the shape Detour's ray walk needs to end (convex, wound alike, sharing each
/// inner edge with the neighbour it names, border edges on the tile border, the tile on its grid
/// cell), and the mesh parameters against Detour's 32-bit polygon-reference limits, so that data
/// passing them cannot make Detour touch memory outside it, follow a null pointer or loop forever.
class NavMeshDataCheck {
public:
    /// Most tiles a mesh may declare (Detour allocates one record per tile up front).
    static constexpr int kMaxTiles = 1 << 14;
    /// Bits of a polygon reference left for the tile and polygon indices (Detour needs >= 10 salt bits).
    static constexpr int kMaxIndexBits = 22;
    /// Largest world coordinate of mesh data and of query points, metres: Detour squares
    /// distances in floats, and an infinite one makes it follow a null pointer.
    static constexpr float kMaxCoordinate = 1.0e6f;
    /// Smallest tile width and depth, metres (Detour's tile index of a point must fit an int).
    static constexpr float kMinTileSize = 0.01f;

    /// Empty when `data` is sound: capacities are powers of two within Detour's limits, the grid
    /// lies within the world and every tile passes TileProblem at its own cell. Otherwise what is wrong.
    static std::string Problem(const NavMeshData& data);
    /// Empty when `bytes` is a sound Detour tile of `mesh` (whose grid and capacities are sound)
    /// at grid cell (x, z), layer 0; otherwise what is wrong.
    static std::string TileProblem(std::span<const std::uint8_t> bytes, const NavMeshData& mesh, int x,
                                   int z);
};

}  // namespace engine
