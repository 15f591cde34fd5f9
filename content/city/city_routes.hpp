#pragma once

#include "engine/math/vector2.hpp"

#include <utility>
#include <vector>

namespace content {

struct CityLayout;
struct CityRoute;
class CityRandom;

/// Plans what runs along the streets of a laid-out city: the closed main route and patrol
/// circuits (control points of the splines), the player spawn points, the barricades and the
/// coin groups. Pure data, deterministic for a given random stream.
class CityRoutes {
public:
    /// Control points of the main route.
    static constexpr int kMinRoutePoints = 12;
    /// Patrol circuits planned.
    static constexpr int kPatrolCircuits = 4;
    /// Spawn points planned (the session's first spawn uses element 20).
    static constexpr int kSpawnPoints = 24;
    /// Barricades planned.
    static constexpr int kBarricades = 6;
    /// Coin groups planned (CollectableGroup_0 … CollectableGroup_6).
    static constexpr int kCoinGroups = 7;

    /// Fills mainRoute, patrolRoutes, spawnPoints, barricades and coinGroups of `city`, whose
    /// streets and lots are already laid out.
    static void Plan(CityLayout& city, CityRandom& random);

    /// Control points of the closed polyline `corners` (x, z) at height `y`: corners where the
    /// way turns are replaced by two points `cornerCut` metres before and after them (so a
    /// centripetal Catmull-Rom curve turns inside the junction), and straight legs are split so
    /// no two points lie more than `maxSpacing` metres apart.
    static CityRoute ControlPoints(const std::vector<engine::Vector2>& corners, float y, float cornerCut,
                                   float maxSpacing);
};

}  // namespace content
