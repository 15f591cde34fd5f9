#pragma once

#include "engine/math/vector3.hpp"

#include <string>
#include <vector>

namespace content {

/// A point on or beside a race track with the way it faces (world space, metres; unit forward
/// in the ground plane).
struct RaceTrackPose {
    engine::Vector3 position;
    engine::Vector3 forward{0.0f, 0.0f, 1.0f};
};

/// One race of the city as plain data: the closed race line along the streets and the
/// overtaking line beside it (control points of centripetal Catmull-Rom splines), the gates in
/// driving order (gate 0 is the start and finish line, at the line's first point), the grid
/// slots behind it (slot k is grid position k + 1) and the start light beside the line.
struct RaceTrackPlan {
    /// How the track drives.
    enum class Character {
        /// About 1 km round side streets, short straights and many corners.
        Technical,
        /// 3-4 km round the main roads.
        Fast,
        /// Two loops that cross at one junction, passed once along each street.
        FigureEight,
    };

    /// Race number, 0..RaceTrackPlanner::kTracks-1.
    int index = 0;
    Character character = Character::Technical;
    /// +1: the race runs along the line's own order.
    int direction = 1;
    /// Control points of the race line, in driving order; the last joins the first.
    std::vector<engine::Vector3> line;
    /// Control points of the overtaking line, beside `line` point for point.
    std::vector<engine::Vector3> alternative;
    /// Gates in driving order.
    std::vector<RaceTrackPose> gates;
    /// Distance of each gate along the line from the start, metres (gate 0 at 0).
    std::vector<float> gateDistances;
    /// Full width of every gate across the road, metres.
    float gateWidth = 16.0f;
    /// Grid slots, front first, facing the race direction.
    std::vector<RaceTrackPose> grid;
    /// The start light, beside the start line facing the grid.
    RaceTrackPose startLight;
    /// Length of the race line's polygon, metres.
    float length = 0.0f;
    /// Narrowest street the track uses, full width in metres.
    float narrowestRoad = 0.0f;
    /// Tightest corner of the line, radius in metres.
    float tightestTurn = 0.0f;

    /// "Technical", "Fast" or "FigureEight".
    [[nodiscard]] static const char* CharacterName(Character character);
};

/// The race line's polygon, sampled: points with their distance from the start, metres.
struct RaceTrackSample {
    engine::Vector3 point;
    float distance = 0.0f;
};

/// Samples the closed polygon `points` every `step` metres (and at every point).
std::vector<RaceTrackSample> SampleClosedLine(const std::vector<engine::Vector3>& points, float step);

}  // namespace content
