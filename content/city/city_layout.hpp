#pragma once

#include "content/city/city_generator_parameters.hpp"
#include "content/city/city_polygon.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace content {

/// A straight road: a strip along its centre line (ground plane, metres).
struct CityRoad {
    /// Start of the centre line (x, z).
    engine::Vector2 a;
    /// End of the centre line (x, z).
    engine::Vector2 b;
    /// Full width in metres, kerb to kerb.
    float width = 12.0f;
    /// Main road (about 20 m) rather than a side street (about 12 m).
    bool main = false;
    /// Runs at an angle to the grid (avenue or ring chamfer).
    bool diagonal = false;

    /// The road's surface as a polygon.
    [[nodiscard]] CityPolygon Surface() const { return CityPolygon::Strip(a, b, width); }
};

/// One lot between streets: its rectangle and the convex pieces left after diagonal roads cut it.
struct CityBlock {
    /// What stands on the block.
    enum class Kind { Buildings, Park, Plaza };

    /// Grid column (between street columns `column` and `column + 1`).
    int column = 0;
    /// Grid row.
    int row = 0;
    /// What stands on it.
    Kind kind = Kind::Buildings;
    /// Raised pavement pieces (kerb height `CityLayout::kKerbHeight`), convex, counter-clockwise.
    std::vector<CityPolygon> pieces;
};

/// A building: an upright box standing on the pavement.
struct CityBuilding {
    /// Centre of the footprint (x, z), metres.
    engine::Vector2 center;
    /// Footprint edges along x and z, metres (whole multiples of the window spacing).
    engine::Vector2 size;
    /// Storeys, each `CityLayout::kFloorHeight` metres.
    int floors = 3;
    /// Facade style: index of a window pattern of the atlas (0..kFacadeStyles-1).
    int style = 0;
    /// Height in metres above the pavement.
    [[nodiscard]] float Height() const;
};

/// A zebra crossing on a street next to a junction.
struct CityCrossing {
    /// Centre (x, z), metres.
    engine::Vector2 center;
    /// Extent along x and z, metres.
    engine::Vector2 size;
    /// True when the crossed street runs along z (the stripes then run along z too).
    bool streetAlongZ = false;
};

/// A point with a facing, for spawn points and barricades (world space, metres).
struct CityPose {
    /// Position.
    engine::Vector3 position;
    /// Unit forward in the ground plane.
    engine::Vector3 forward{0.0f, 0.0f, 1.0f};
    /// Width of the road it stands on, metres.
    float roadWidth = 0.0f;
};

/// The control points of one closed route along the streets (world space, metres).
struct CityRoute {
    /// Control points in travel order; the last joins the first.
    std::vector<engine::Vector3> points;
};

/// The coins of one collectable group.
struct CityCoinGroup {
    /// Gold coin positions.
    std::vector<engine::Vector3> gold;
    /// Silver coin positions.
    std::vector<engine::Vector3> silver;
};

/// A named axis-aligned box (the trigger volumes that catch what leaves the city).
struct CityBox {
    /// Object name ("Bounds_North", ...).
    std::string name;
    /// Centre, metres.
    engine::Vector3 center;
    /// Full edge lengths, metres.
    engine::Vector3 size;
};

/// The whole procedural city as plain data, generated deterministically from a seed and the
/// generator's parameters (CityGeneratorParameters): street
/// grid with main roads and side streets, two diagonal avenues and a ring whose corners are cut
/// by chamfers, lots with buildings, parks and plazas, crossings, street lights, the routes of
/// the splines, spawn points, barricades, coin groups and the bounding volumes. Road surfaces
/// lie at y = 0, pavements at y = kKerbHeight. The origin is a main-road junction.
struct CityLayout {
    /// Pavement height above the road, metres.
    static constexpr float kKerbHeight = 0.15f;
    /// Storey height, metres.
    static constexpr float kFloorHeight = 3.2f;
    /// Horizontal spacing of facade windows, metres.
    static constexpr float kWindowSpacing = 3.0f;
    /// Number of facade styles (window patterns).
    static constexpr int kFacadeStyles = 4;
    /// Street lines per axis; every third is a main road (the avenues, chamfers and routes
    /// join the main-road junctions by index).
    static constexpr int kLines = 13;

    /// Seed it was generated from (its parameters' seed).
    int seed = 0;
    /// The parameters it was generated from.
    CityGeneratorParameters parameters;
    /// X of the street columns, ascending (kLines entries; the middle one is 0).
    std::vector<float> columns;
    /// Full width of each column street, metres.
    std::vector<float> columnWidths;
    /// Z of the street rows, ascending (the middle one is 0).
    std::vector<float> rows;
    /// Full width of each row street, metres.
    std::vector<float> rowWidths;
    /// Every road: first the columns, then the rows, then the diagonals.
    std::vector<CityRoad> roads;
    /// Every lot.
    std::vector<CityBlock> blocks;
    /// Every building.
    std::vector<CityBuilding> buildings;
    /// Zebra crossings.
    std::vector<CityCrossing> crossings;
    /// Street light poles (x, z) on the pavements.
    std::vector<engine::Vector2> lights;
    /// Trees (x, z) in the parks.
    std::vector<engine::Vector2> trees;
    /// The main route through the city (the thief's spline).
    CityRoute mainRoute;
    /// The police patrol circuits.
    std::vector<CityRoute> patrolRoutes;
    /// Player spawn points on the roads, facing along them.
    std::vector<CityPose> spawnPoints;
    /// Barricades on main roads, facing the way a chased car drives into them.
    std::vector<CityPose> barricades;
    /// Seven coin groups.
    std::vector<CityCoinGroup> coinGroups;
    /// Trigger boxes around and below the city.
    std::vector<CityBox> bounds;

    /// The city of `parameters`.
    static CityLayout Generate(const CityGeneratorParameters& parameters);
    /// The city of `seed` with the default parameters otherwise.
    static CityLayout Generate(int seed);

    /// Junction of column `i` and row `j` (x, z).
    [[nodiscard]] engine::Vector2 Node(int i, int j) const;
    /// True when (x, z) lies on a road surface, within `margin` metres of its border counted as on it.
    [[nodiscard]] bool IsOnRoad(engine::Vector2 point, float margin = 0.0f) const;
    /// True when (x, z) lies on a diagonal road.
    [[nodiscard]] bool IsOnDiagonal(engine::Vector2 point, float margin = 0.0f) const;
    /// Half the edge of the square that holds every road and lot, metres.
    [[nodiscard]] float HalfExtent() const;
    /// FNV-1a 64 over every generated number: equal layouts hash equal.
    [[nodiscard]] std::uint64_t Hash() const;
};

}  // namespace content
