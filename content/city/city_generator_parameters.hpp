#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace content {

/// What shapes the procedural city (CityLayout::Generate), read from
/// content/data/city_generator.json. The defaults are the game's city: the same values give the
/// same layout, hash and cached navigation meshes. The ranges beside the fields are those a file
/// may give; the street grid itself (CityLayout::kLines lines per axis, every third a main road)
/// and the building kit (kerb, storey and window sizes) are fixed.
struct CityGeneratorParameters {
    /// The street grid.
    struct Streets {
        /// Distance from the centre to the centre line of the outer ring, metres (200..2000).
        float ringHalf = 560.0f;
        /// Relative spacing of neighbouring streets, drawn in [min, max) (0.1..10, min <= max).
        float spacingWeightMin = 0.8f;
        /// See spacingWeightMin.
        float spacingWeightMax = 1.2f;
        /// Narrowest main road, metres (6..40).
        float mainRoadWidth = 18.0f;
        /// Number of main-road widths, each `widthStep` wider than the last (1..10).
        int mainRoadWidthSteps = 3;
        /// Narrowest side street, metres (4..30).
        float sideStreetWidth = 10.0f;
        /// Number of side-street widths (1..10).
        int sideStreetWidthSteps = 2;
        /// Width added per step, metres (0..10).
        float widthStep = 2.0f;
        /// Width of the avenues and ring chamfers, metres (4..40).
        float diagonalWidth = 16.0f;
        /// Pavement width along every street, metres (0.5..10).
        float sidewalk = 3.0f;

        /// Equal when every field is.
        bool operator==(const Streets&) const = default;
    };

    /// The lots between the streets.
    struct Blocks {
        /// Share of lots that are parks, 0..1.
        float parkShare = 0.07f;
        /// Share of lots that are plazas, 0..1 (parks and plazas together at most 1).
        float plazaShare = 0.05f;
        /// Smallest pavement piece kept where a diagonal road cuts a lot, m² (1..10000).
        float minPieceArea = 40.0f;
        /// Trees tried per park piece; those off the piece are dropped (0..1000).
        int treeTries = 24;
        /// Distance of the trees from the park's pavement edge, beyond the sidewalk, metres (0..50).
        float treeInset = 2.0f;

        /// Equal when every field is.
        bool operator==(const Blocks&) const = default;
    };

    /// The buildings on the lots.
    struct Buildings {
        /// Gap between a lot's pavement edge and its buildings, metres (0..20).
        float setback = 1.0f;
        /// Space left round a building on its plot, drawn in [min, max) metres (0..10, min <= max).
        float gapMin = 0.5f;
        /// See gapMin.
        float gapMax = 2.0f;
        /// Plot length along the street, drawn in [min, max) metres (1..200, min <= max).
        float plotMin = 14.0f;
        /// See plotMin.
        float plotMax = 30.0f;
        /// Shortest plot; a shorter rest joins the last plot, metres (1..200).
        float plotShortest = 12.0f;
        /// Lots deeper than this get two rows of plots, metres (1..1000).
        float twoRowDepth = 44.0f;
        /// Storeys of the lowest building (1..50).
        int minFloors = 2;
        /// Extra storeys drawn at the city's edge, 1..100 (the spread is [0, edge + downtown·e^-(r/R)²)).
        float edgeFloorSpread = 4.0f;
        /// Extra storeys added in the centre, 0..100.
        float downtownFloorSpread = 22.0f;
        /// Radius R over which the downtown storeys fade, metres (1..5000).
        float downtownRadius = 380.0f;

        /// Equal when every field is.
        bool operator==(const Buildings&) const = default;
    };

    /// Street lights and zebra crossings.
    struct Furniture {
        /// Distance between the poles on one pavement, metres (2..1000); the two sides alternate.
        float lightSpacing = 50.0f;
        /// No pole within this distance of a cross street, metres (0..100).
        float lightJunctionClearance = 8.0f;
        /// Distance of a pole from the kerb, metres (0..10).
        float lightKerbOffset = 0.7f;
        /// No pole within this distance of any road but the street it stands beside, metres (0..10).
        float lightRoadClearance = 1.5f;
        /// Depth of a zebra crossing along its street, metres (0.5..10).
        float crossingDepth = 3.0f;
        /// Distance of a crossing from the junction's edge, metres (0..20).
        float crossingGap = 1.0f;

        /// Equal when every field is.
        bool operator==(const Furniture&) const = default;
    };

    /// The routes of the splines (main route and patrol circuits).
    struct Routes {
        /// Distance before and after a turning corner where the route cuts it, metres (0..50).
        float cornerCut = 8.0f;
        /// Longest distance between two control points, metres (5..500).
        float pointSpacing = 60.0f;

        /// Equal when every field is.
        bool operator==(const Routes&) const = default;
    };

    /// Seed of the city everybody drives in (any 32-bit integer).
    int seed = 1979;
    /// See Streets.
    Streets streets;
    /// See Blocks.
    Blocks blocks;
    /// See Buildings.
    Buildings buildings;
    /// See Furniture.
    Furniture furniture;
    /// See Routes.
    Routes routes;

    /// Equal when every field is.
    bool operator==(const CityGeneratorParameters&) const = default;
};

/// What a read of the city generator file gave: the parameters, and one line per problem found.
struct CityGeneratorFile {
    /// The file's parameters; all defaults when there is any problem (a city is never made of
    /// half a file).
    CityGeneratorParameters parameters;
    /// Problems, each naming the field: "streets.ringHalf: 50 is outside 200..2000 m". Empty when
    /// the file is sound.
    std::vector<std::string> problems;

    /// The problems, one per line ("" when there are none).
    [[nodiscard]] std::string ProblemText() const;
};

/// Reads a city generator text: {"seed": 1979, "streets": {...}, "blocks": {...},
/// "buildings": {...}, "furniture": {...}, "routes": {...}}. Every key is optional (a missing
/// one keeps its default); an unknown key, a value of the wrong type or outside its range, or
/// values that together leave no room for the lots are problems. Never throws.
CityGeneratorFile ParseCityGenerator(std::string_view text);

/// Reads the city generator `file`; a file that cannot be read gives one problem. Every problem
/// starts with the file's path. Logs nothing: callers report with their own context.
CityGeneratorFile LoadCityGenerator(const std::filesystem::path& file);

}  // namespace content
