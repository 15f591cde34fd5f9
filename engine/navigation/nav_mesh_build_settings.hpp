#pragma once

#include <string>

#include "engine/navigation/nav_area.hpp"

namespace engine {

/// How one agent type's navigation mesh is baked (Recast parameters in world units).
///
/// Every field except `threadCount` shapes the result and is part of the cache key.
struct NavMeshBuildSettings {
    /// Agent type id of agents and queries that use this mesh.
    static constexpr int kCarAgentType = 0;
    /// Agent type id of the walkers' mesh.
    static constexpr int kWalkerAgentType = 1;

    /// Agent type this mesh serves (NavMeshAgent::agentTypeID, query argument).
    int agentTypeID = kCarAgentType;
    /// Display name, also part of the cache file name (letters, digits, '-' and '_' kept).
    std::string name = "Car";
    /// Agent radius in metres (> 0): walkable ground is eroded by it from every edge.
    float agentRadius = 1.5f;
    /// Agent height in metres (> 0): lower clearance is unwalkable.
    float agentHeight = 2.0f;
    /// Highest step the agent climbs, metres (>= 0).
    float agentClimb = 0.3f;
    /// Steepest walkable slope in degrees (0..90).
    float agentSlope = 30.0f;
    /// Horizontal voxel size in metres (> 0).
    float cellSize = 0.5f;
    /// Vertical voxel size in metres (> 0).
    float cellHeight = 0.2f;
    /// Tile side in cells (>= 16), or 0 for one tile over the whole world. Large tiles split
    /// fewer roads at tile borders; a mesh addresses at most 16384 tiles.
    int tileSize = 256;
    /// Regions smaller than this many square metres are dropped.
    float minRegionArea = 4.0f;
    /// Regions smaller than this many square metres merge into neighbours.
    float mergeRegionArea = 100.0f;
    /// Longest polygon edge along the border, metres (0 = unlimited). Unlimited keeps a road
    /// between junctions to a few long polygons: a smaller graph and faster path searches.
    float maxEdgeLength = 0.0f;
    /// Largest distance of a simplified border from the voxel outline, in cells.
    float maxSimplificationError = 1.3f;
    /// Detail mesh sampling distance in cells (0 = no detail samples).
    float detailSampleDistance = 6.0f;
    /// Largest height error of the detail mesh, in cell heights.
    float detailSampleMaxError = 1.0f;
    /// NavArea mask of the areas walkable for this agent type; other areas only block.
    int walkableAreaMask = NavArea::Mask(NavArea::kRoad) | NavArea::Mask(NavArea::kCrossing);
    /// Worker threads of a tiled bake (0 = NavMeshBuilder's default); never changes the result.
    int threadCount = 0;

    /// Cars: roads and crossings, radius 1.5 m, sidewalks and buildings unwalkable.
    static NavMeshBuildSettings Car();
    /// Walkers: sidewalks, crossings and plazas, radius 0.4 m, height 1.8 m.
    static NavMeshBuildSettings Walker();
    /// Empty when usable, else what is wrong (for the log).
    [[nodiscard]] std::string Validate() const;
};

}  // namespace engine
