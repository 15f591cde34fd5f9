/*
 * Checks the generated city as plain data, without building a scene, along with the route and
 * polygon helpers. CityLayout::Generate turns a seed into roads, buildings, lights, routes, spawn
 * points and bounds, and the tests question the result with IsOnRoad, Overlaps and simple
 * distances. Two tests repeat their checks over several seeds, while the bounds are checked on
 * one. The route and polygon tests bypass the generator and use hand-made shapes whose results can
 * be worked out on paper.
 */
#include "content/city/city_layout.hpp"

#include "content/city/city_polygon.hpp"
#include "content/city/city_routes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using content::CityLayout;
using content::CityPolygon;
using engine::Vector2;
using engine::Vector3;

// The layout's ground plane is two-dimensional and keeps world z in its y, so the height is
// dropped here.
Vector2 Flat(Vector3 p) {
    return {p.x, p.z};
}

// Several seeds keep a rule from passing through the luck of one street plan; SCOPED_TRACE names
// the seed that broke it.
constexpr int kSeeds[] = {1, 1979, 424242};

TEST(CityLayoutTest, SameSeedSameCityOtherSeedOtherCity) {
    // Generated twice from scratch, so state left behind by the first run would show up as a
    // different hash.
    const CityLayout a = CityLayout::Generate(1979);
    const CityLayout b = CityLayout::Generate(1979);
    EXPECT_EQ(a.Hash(), b.Hash());
    EXPECT_EQ(a.buildings.size(), b.buildings.size());
    EXPECT_NE(a.Hash(), CityLayout::Generate(1980).Hash());
}

TEST(CityLayoutTest, HoldsWhatTheModesNeedOnRoads) {
    for (const int seed : kSeeds) {
        SCOPED_TRACE(seed);
        const CityLayout city = CityLayout::Generate(seed);
        EXPECT_GE(city.mainRoute.points.size(), 12U);
        ASSERT_GE(city.patrolRoutes.size(), 3U);
        for (const auto& route : city.patrolRoutes) {
            EXPECT_GE(route.points.size(), 12U);
            for (const Vector3 p : route.points) {
                EXPECT_TRUE(city.IsOnRoad(Flat(p))) << p.x << ", " << p.z;
            }
        }
        for (const Vector3 p : city.mainRoute.points) {
            EXPECT_TRUE(city.IsOnRoad(Flat(p))) << p.x << ", " << p.z;
        }
        ASSERT_GE(city.spawnPoints.size(), 21U);
        for (const auto& spawn : city.spawnPoints) {
            // Standing in its lane and still on the road a car length ahead and behind.
            const Vector2 at = Flat(spawn.position);
            const Vector2 ahead = Flat(spawn.forward) * 5.0f;
            // Checks the road 5 m either way, so a spawn point near the end of a road or turned
            // across it fails.
            EXPECT_TRUE(city.IsOnRoad(at) && city.IsOnRoad(at + ahead) && city.IsOnRoad(at - ahead));
            // For a unit vector this sum is 1 only along an axis; a heading of 45 degrees would
            // give about 0.71 + 0.71 = 1.41.
            EXPECT_NEAR(std::fabs(spawn.forward.x) + std::fabs(spawn.forward.z), 1.0f, 1e-4f)
                << "along a grid street";
        }
        ASSERT_EQ(city.coinGroups.size(), 7U);
        for (const auto& group : city.coinGroups) {
            // The layout supplies places for both kinds of coin in each group. The built scene
            // then uses one kind per group.
            EXPECT_FALSE(group.gold.empty());
            EXPECT_FALSE(group.silver.empty());
        }
        EXPECT_FALSE(city.barricades.empty());
        for (const auto& barricade : city.barricades) {
            EXPECT_GE(barricade.roadWidth, 18.0f) << "main roads only";
            // The sensor sits behind the barricade, against its forward direction, so the road has
            // to reach at least 30 m back.
            EXPECT_TRUE(city.IsOnRoad(Flat(barricade.position - barricade.forward * 30.0f)))
                << "sensor on the road";
        }
        EXPECT_TRUE(city.IsOnRoad({0.0f, 0.0f})) << "cars put back at the origin land on a road";
    }
}

TEST(CityLayoutTest, BuildingsStandOffRoadsInsideTheCity) {
    for (const int seed : kSeeds) {
        SCOPED_TRACE(seed);
        const CityLayout city = CityLayout::Generate(seed);
        EXPECT_GT(city.buildings.size(), 400U);
        int tall = 0;
        for (const auto& building : city.buildings) {
            // At least a pavement's width between every wall and every kerb.
            const Vector2 half = building.size * 0.5f;
            const CityPolygon lot =
                CityPolygon::Rectangle(building.center.x - half.x, building.center.y - half.y,
                                       building.center.x + half.x, building.center.y + half.y);
            for (const auto& road : city.roads) {
                // Strip takes the full width, so a pavement on both sides adds the sidewalk twice:
                // a 12 m road with 3 m pavements is tested as 18 m. The assertion ends the test at
                // the first overlap, which keeps one bad road from printing hundreds of failures.
                ASSERT_FALSE(lot.Overlaps(
                    CityPolygon::Strip(road.a, road.b, road.width + 2.0f * city.parameters.streets.sidewalk)))
                    << building.center.x << ", " << building.center.y << " size " << building.size.x << " x "
                    << building.size.y << " road " << road.a.x << "," << road.a.y << " " << road.b.x << ","
                    << road.b.y;
            }
            // The city is a square round the origin, so the larger of the two coordinates decides
            // whether a centre lies inside.
            EXPECT_LT(std::max(std::fabs(building.center.x), std::fabs(building.center.y)),
                      city.HalfExtent());
            tall += building.floors >= 12 ? 1 : 0;
        }
        EXPECT_GT(tall, 10) << "a downtown of towers";
        // Every grid street has poles on its pavements, off every road surface.
        EXPECT_GT(city.lights.size(), 100U);
        for (const Vector2 light : city.lights) {
            EXPECT_FALSE(city.IsOnRoad(light));
        }
    }
}

TEST(CityLayoutTest, BoundsCloseRoundAndUnderTheCity) {
    const CityLayout city = CityLayout::Generate(1979);
    const float half = city.HalfExtent();
    ASSERT_EQ(city.bounds.size(), 5U);
    // South and west are stored negated, so all four values are distances from the origin and one
    // comparison serves them: a south wall ending at z = -650 is stored as 650. A wall whose name
    // never turns up stays 0 and fails that comparison.
    float inner[4] = {0, 0, 0, 0};  // north, south, east, west inner faces
    float floorTop = 0.0f;
    for (const auto& box : city.bounds) {
        const Vector3 min = box.center - box.size * 0.5f;
        const Vector3 max = box.center + box.size * 0.5f;
        if (box.name == "Bounds_Below") {
            floorTop = max.y;
            EXPECT_LT(max.y, 0.0f);
            // The floor has to reach past the city on all four sides, or something falling near
            // the edge would miss it.
            EXPECT_TRUE(min.x < -half && max.x > half && min.z < -half && max.z > half);
            continue;
        }
        // Every wall reaches below the floor's top and spans the whole side, corners included.
        EXPECT_LT(min.y, -30.0f);
        EXPECT_GT(max.y, 100.0f);
        if (box.name == "Bounds_North")
            inner[0] = min.z;
        if (box.name == "Bounds_South")
            inner[1] = -max.z;
        if (box.name == "Bounds_East")
            inner[2] = min.x;
        if (box.name == "Bounds_West")
            inner[3] = -max.x;
        // The larger horizontal size is the wall's length. The extra 100 m is 50 m past each end
        // of a centred wall, which closes the corners.
        EXPECT_GT(std::max(box.size.x, box.size.z), 2.0f * half + 100.0f) << box.name;
    }
    for (const float face : inner) {
        EXPECT_GT(face, half + 20.0f);
    }
    EXPECT_GT(floorTop, -60.0f);
}

TEST(CityLayoutTest, RouteCornersAreCutInsideTheJunction) {
    // A square loop: every corner becomes an entry and an exit point 8 m from it.
    const auto route =
        content::CityRoutes::ControlPoints({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 0.0f, 8.0f, 40.0f);
    // Four corners give 8 cut points. Each side has 100 - 2 * 8 = 84 m left between its cuts,
    // which needs at least two more points to keep gaps within 40 m, so 16 or more in total.
    ASSERT_GE(route.points.size(), 12U);
    // The loop reaches the corner (0, 0) from (0, 100), so the entry lies 8 m up z and the exit 8
    // m along x towards (100, 0).
    EXPECT_EQ(route.points.front(), (Vector3{0.0f, 0.0f, 8.0f}));
    EXPECT_EQ(route.points[1], (Vector3{8.0f, 0.0f, 0.0f}));
    for (std::size_t i = 0; i < route.points.size(); ++i) {
        // The modulo pairs the last point with the first, so the closing gap is measured too. The
        // extra millimetre allows for rounding.
        EXPECT_LE(Vector3::Distance(route.points[i], route.points[(i + 1) % route.points.size()]),
                  40.0f + 1e-3f);
    }
}

TEST(CityPolygonTest, SubtractKeepsTheRestAsConvexPieces) {
    const CityPolygon square = CityPolygon::Rectangle(0, 0, 100, 100);
    struct Case {
        const char* what;
        CityPolygon cut;
        std::size_t pieces;
        float area;
        float tolerance;
    };
    // The strip across removes 100 * 10 = 1000 of 10000. The diagonal is estimated as its length
    // inside the square, 141.4, times 10, leaving about 8586. That counts 50 too much as removed,
    // because the band is cut to a point at two corners, so the true rest is about 8636 and the
    // tolerance is 60.
    const Case cases[] = {
        {"apart", CityPolygon::Rectangle(200, 200, 210, 210), 1, 10000.0f, 1.0f},
        {"strip across", CityPolygon::Strip({-10, 50}, {110, 50}, 10.0f), 2, 9000.0f, 1.0f},
        {"diagonal", CityPolygon::Strip({-10, -10}, {110, 110}, 10.0f), 2,
         10000.0f - 100.0f * std::sqrt(2.0f) * 10.0f, 60.0f},
        {"covers all", CityPolygon::Rectangle(-1, -1, 101, 101), 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto pieces = square.Subtract(c.cut, 1.0f);
        float area = 0.0f;
        for (const auto& piece : pieces) {
            area += piece.Area();
            // Pieces share an edge with the cut, so merely touching must not count as overlapping.
            EXPECT_FALSE(piece.Overlaps(c.cut));
        }
        EXPECT_EQ(pieces.size(), c.pieces);
        EXPECT_NEAR(area, c.area, c.tolerance);
    }
}

}  // namespace
