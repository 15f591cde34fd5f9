/*
 * Supplies the car and walker bake presets and checks settings before a bake divides by them or
 * sizes grids from them.
 */
#include "engine/navigation/nav_mesh_build_settings.hpp"

#include <cmath>

namespace engine {

NavMeshBuildSettings NavMeshBuildSettings::Car() { return NavMeshBuildSettings{}; }

NavMeshBuildSettings NavMeshBuildSettings::Walker() {
    NavMeshBuildSettings settings;
    settings.agentTypeID = kWalkerAgentType;
    settings.name = "Walker";
    settings.agentRadius = 0.4f;
    settings.agentHeight = 1.8f;
    settings.agentClimb = 0.4f;
    settings.agentSlope = 45.0f;
    // Finer voxels than the car's keep the small radius meaningful: 0.4 m is 2 cells here, but
    // would be less than one car cell. A tile is 128 x 0.2 = 25.6 m wide.
    settings.cellSize = 0.2f;
    settings.cellHeight = 0.1f;
    settings.tileSize = 128;
    settings.minRegionArea = 1.0f;
    settings.mergeRegionArea = 16.0f;
    settings.walkableAreaMask = NavArea::Mask(NavArea::kSidewalk) | NavArea::Mask(NavArea::kCrossing) |
                                NavArea::Mask(NavArea::kPlaza);
    return settings;
}

// Returns the first problem found. The isfinite tests matter because NaN would pass a plain "less
// than" check.
std::string NavMeshBuildSettings::Validate() const {
    const auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
    if (!positive(agentRadius) || !positive(agentHeight)) {
        return "agent radius and height must be positive";
    }
    if (!std::isfinite(agentClimb) || agentClimb < 0.0f) {
        return "agent climb must be >= 0";
    }
    if (!std::isfinite(agentSlope) || agentSlope < 0.0f || agentSlope > 90.0f) {
        return "agent slope must be within 0..90 degrees";
    }
    if (!positive(cellSize) || !positive(cellHeight)) {
        return "cell size and height must be positive";
    }
    if (tileSize != 0 && tileSize < 16) {
        return "tile size must be 0 or at least 16 cells";
    }
    // Only the low 16 bits count, since a baked polygon carries its area as a 16-bit flag. A mask
    // of -1 passes; one with only higher bits set is refused.
    if ((walkableAreaMask & 0xffff) == 0) {
        return "no walkable area";
    }
    return {};
}

}  // namespace engine
