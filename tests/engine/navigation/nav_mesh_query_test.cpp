/*
 * Runs path, sampling, raycast and edge queries against meshes baked from the test town and
 * compares the results with positions worked out from the town's layout. The bakes are made once
 * for the suite and kept in static pointers, while each test loads them afresh into NavMesh's
 * global state. Two meshes are loaded side by side under different agent types: the cars' own,
 * which queries use when no agent type is passed, and a mixed one that adds sidewalks. Later tests
 * replace or defer the car mesh to check what queries do without it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_builder.hpp"
#include "tests/engine/navigation/test_town.hpp"

using engine::NavArea;
using engine::NavMesh;
using engine::NavMeshHit;
using engine::NavMeshPath;
using engine::Vector3;

namespace {

// Must differ from the car agent type, or loading the mixed mesh would take the car mesh's place.
constexpr int kMixedAgentType = 7;

// Ignores height, and the borders count as inside.
bool Inside(Vector3 p, float minX, float minZ, float maxX, float maxZ) {
    return p.x >= minX && p.x <= maxX && p.z >= minZ && p.z <= maxZ;
}

float FlatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class NavMeshQueryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const engine::NavMeshSource town = test_town::Build();
        // A failed bake is kept as an empty optional and only reported by SetUp, so the pointer is
        // valid either way. The heap copy is released in TearDownTestSuite.
        carMesh = new auto(engine::NavMeshBuilder::Bake(town, test_town::CarSettings()));
        // Roads and sidewalks in one mesh, to show what area masks select.
        engine::NavMeshBuildSettings mixed = test_town::CarSettings();
        mixed.agentTypeID = kMixedAgentType;
        mixed.name = "Mixed";
        // Adds sidewalks to the areas cars may already use, so the road part of the town stays
        // walkable.
        mixed.walkableAreaMask |= NavArea::Mask(NavArea::kSidewalk);
        mixedMesh = new auto(engine::NavMeshBuilder::Bake(town, mixed));
    }
    static void TearDownTestSuite() {
        delete carMesh;
        delete mixedMesh;
    }
    void SetUp() override {
        NavMesh::Clear();
        // Has to come before the loads, which dereference both the pointer and the optional. A
        // fatal failure here makes gtest skip the test body.
        ASSERT_TRUE(carMesh->has_value() && mixedMesh->has_value());
        ASSERT_TRUE(NavMesh::Load(**carMesh));
        ASSERT_TRUE(NavMesh::Load(**mixedMesh));
    }
    void TearDown() override { NavMesh::Clear(); }

    static inline std::optional<engine::NavMeshData>* carMesh = nullptr;
    static inline std::optional<engine::NavMeshData>* mixedMesh = nullptr;
};

TEST_F(NavMeshQueryTest, PathsTurnAtJunctionsReachDeadEndsAndReportUnreachableTargets) {
    // The return value and the status are separate: a target on the island returns true with a
    // Partial path, while an end that is not on the mesh returns false with Invalid.
    struct Case {
        const char* name;
        Vector3 source;
        Vector3 target;
        bool found;
        NavMeshPath::Status status;
    };
    const Case cases[] = {
        {"around block A", {5, 0, 25}, {25, 0, 45}, true, NavMeshPath::Status::Complete},
        {"into the dead end", {45, 0, 5}, {115, 0, 45}, true, NavMeshPath::Status::Complete},
        {"island", {5, 0, 5}, {210, 0, 5}, true, NavMeshPath::Status::Partial},
        {"off every mesh", {5, 0, 5}, {500, 0, 500}, false, NavMeshPath::Status::Invalid},
        {"source inside a building", {25, 0, 25}, {5, 0, 5}, false, NavMeshPath::Status::Invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshPath path;
        // A stale corner shows that the path is reset: it must be gone after a failure, and after
        // a success the first corner must lie at the source.
        path.corners.push_back({1, 2, 3});
        EXPECT_EQ(NavMesh::CalculatePath(c.source, c.target, NavMesh::AllAreas, path), c.found);
        EXPECT_EQ(path.status, c.status);
        if (!c.found) {
            EXPECT_TRUE(path.corners.empty());
            continue;
        }
        ASSERT_GE(path.corners.size(), 2u);
        EXPECT_LT(FlatDistance(path.corners.front(), c.source), 0.1f);
        // Every leg stays on the drivable mesh (sampled each metre): no shortcut through a block.
        for (std::size_t i = 1; i < path.corners.size(); ++i) {
            const float length = Vector3::Distance(path.corners[i - 1], path.corners[i]);
            // Rounding up keeps the samples less than a metre apart: a 16.9 m leg gets 17 steps of
            // 0.99 m. The added 1 also keeps the division below from dividing by zero on a leg
            // shorter than a metre.
            const int samples = static_cast<int>(length) + 1;
            for (int k = 0; k <= samples; ++k) {
                const Vector3 p = Vector3::Lerp(path.corners[i - 1], path.corners[i], static_cast<float>(k) / samples);
                NavMeshHit hit;
                ASSERT_TRUE(NavMesh::SamplePosition(p, hit, 0.3f, NavMesh::AllAreas)) << p.x << ", " << p.z;
            }
        }
        // Checked in both directions: a Complete path must end at the target, and a Partial one
        // must not.
        const bool reachesTarget = FlatDistance(path.corners.back(), c.target) < 0.5f;
        EXPECT_EQ(reachesTarget, c.status == NavMeshPath::Status::Complete);
    }
}

TEST_F(NavMeshQueryTest, PathAroundABlockCornersAtTheJunction) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({5, 0, 25}, {25, 0, 45}, NavMesh::AllAreas, path));
    ASSERT_GE(path.corners.size(), 3u);
    // The turn hugs block A's corner, eroded (and chamfered) by the 1.5 m radius, inside the junction.
    for (std::size_t i = 1; i + 1 < path.corners.size(); ++i) {
        const Vector3 corner = path.corners[i];
        EXPECT_TRUE(Inside(corner, 7.5f, 39.5f, 10, 42.5f)) << corner.x << ", " << corner.z;
    }
    // Block A's corner (10, 40) moves out to (8.5, 41.5) when eroded. Each leg then spans 3.5 m by
    // 16.5 m, about 16.9 m, so the whole path is about 33.7 m.
    EXPECT_NEAR(path.Length(), 2.0f * std::hypot(3.5f, 16.5f), 1.0f);
}

TEST_F(NavMeshQueryTest, AreaMaskKeepsCarsOffTheSidewalkSquare) {
    // Both points lie on roads at z 32, on either side of block B, with 40 m of straight line
    // between them. The 42 m limit below therefore only fits a path that cuts across the square.
    const Vector3 west{45, 0, 32};
    const Vector3 east{85, 0, 32};
    NavMeshPath across;
    ASSERT_TRUE(NavMesh::CalculatePath(west, east, NavMesh::AllAreas, across, kMixedAgentType));
    EXPECT_EQ(across.status, NavMeshPath::Status::Complete);
    EXPECT_LT(across.Length(), 42.0f);

    const int roadsOnly = NavMesh::AllAreas & ~NavArea::Mask(NavArea::kSidewalk);
    NavMeshPath around;
    ASSERT_TRUE(NavMesh::CalculatePath(west, east, roadsOnly, around, kMixedAgentType));
    EXPECT_EQ(around.status, NavMeshPath::Status::Complete);
    // The detour past the block corners (50, 40) and (80, 40) is 2 * hypot(5, 8) + 30, about 48.9
    // m.
    EXPECT_GT(around.Length(), 47.0f);
    for (const Vector3& corner : around.corners) {
        // The box is block B shrunk by 1 m on each side, so corners that hug the edge of the
        // square are still accepted.
        EXPECT_FALSE(Inside(corner, 51, 11, 79, 39)) << corner.x << ", " << corner.z;
    }
    // The cars' own mesh has no sidewalk at all.
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({65, test_town::kSidewalkY, 25}, hit, 1.0f, NavMesh::AllAreas));
}

TEST_F(NavMeshQueryTest, SamplePositionSnapsToTheNearestDrivablePoint) {
    struct Case {
        const char* name;
        Vector3 source;
        float maxDistance;
        bool found;
        Vector3 expected;
    };
    // The sidewalk case starts at x 11 and the drivable road ends at 10 - 1.5 = 8.5, so the snap
    // is about 2.5 m, within its 5 m limit. From the building's centre the nearest road is over 16
    // m away, far past 2 m. A zero distance finds nothing even for a point on the road.
    const Case cases[] = {
        {"above the road", {25, 1.5f, 5}, 3.0f, true, {25, 0, 5}},
        {"on the sidewalk by the road", {11, test_town::kSidewalkY, 25}, 5.0f, true, {8.5f, 0, 25}},
        {"inside a building", {25, 0, 25}, 2.0f, false, {}},
        {"zero distance", {25, 0, 5}, 0.0f, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.source, hit, c.maxDistance, NavMesh::AllAreas), c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (c.found) {
            EXPECT_NEAR(hit.position.x, c.expected.x, 0.6f);
            EXPECT_NEAR(hit.position.y, c.expected.y, 0.25f);
            EXPECT_NEAR(hit.position.z, c.expected.z, 0.6f);
            // The distance is measured in three dimensions, so the point above the road reports
            // its 1.5 m of height.
            EXPECT_NEAR(hit.distance, Vector3::Distance(c.source, hit.position), 1e-4f);
            EXPECT_EQ(hit.mask, NavArea::Mask(NavArea::kRoad));
        } else {
            // A miss must overwrite the hit with a zero position and an infinite distance.
            EXPECT_EQ(hit.position, Vector3::zero);
            EXPECT_TRUE(std::isinf(hit.distance));
        }
    }
    NavMeshHit hit;
    // The point lies on the road, but the mask leaves out the road area and the car mesh has no
    // sidewalk to offer instead.
    const int sidewalkOnly = NavArea::Mask(NavArea::kSidewalk);
    EXPECT_FALSE(NavMesh::SamplePosition({25, 0, 5}, hit, 3.0f, sidewalkOnly));
}

TEST_F(NavMeshQueryTest, RaycastStopsAtABuildingAndPassesAlongTheRoad) {
    NavMeshHit hit;
    // Raycast returns true when something blocks the ray. The drivable road ends at x 8.5, 3.5 m
    // from the start, and the normal points back towards the start, along negative x.
    EXPECT_TRUE(NavMesh::Raycast({5, 0, 25}, {45, 0, 25}, hit, NavMesh::AllAreas));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, 8.5f, 0.6f);
    EXPECT_NEAR(hit.position.z, 25.0f, 0.1f);
    EXPECT_NEAR(hit.distance, 3.5f, 0.6f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 0.05f);

    // An open ray returns false and reports the target as its position.
    EXPECT_FALSE(NavMesh::Raycast({5, 0, 15}, {5, 0, 35}, hit, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
    EXPECT_NEAR(hit.position.z, 35.0f, 0.01f);

    EXPECT_TRUE(NavMesh::FindClosestEdge({5, 0, 25}, hit, NavMesh::AllAreas));
    // x 5 is the middle of the road, with edges near 1.5 and 8.5, so either side may be the
    // closest and only the distance is checked.
    EXPECT_NEAR(hit.distance, 3.5f, 0.6f);
}

TEST_F(NavMeshQueryTest, QueriesOnAnUnloadedAgentTypeFindNothing) {
    // Only the car mesh goes: the same path request is still answered for the mixed agent type
    // below.
    NavMesh::Unload(engine::NavMeshBuildSettings::kCarAgentType);
    NavMeshPath path;
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::CalculatePath({5, 0, 25}, {25, 0, 45}, NavMesh::AllAreas, path));
    EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 25}, hit, 5.0f, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::CalculatePath({5, 0, 25}, {25, 0, 45}, NavMesh::AllAreas, path, kMixedAgentType));
    EXPECT_EQ(NavMesh::GetAreaFromName("Sidewalk"), NavArea::kSidewalk);
    EXPECT_EQ(NavMesh::GetAreaFromName("Walkable"), NavArea::kRoad);
    EXPECT_EQ(NavMesh::GetAreaFromName("Lava"), -1);
}

// A deferred mesh loads on the first query that needs it, once: a failed load is not retried
// by every later query, and a Load or Unload before the first use drops it unrun.
TEST_F(NavMeshQueryTest, DeferredMeshLoadsOnceOnFirstUse) {
    constexpr int kCar = engine::NavMeshBuildSettings::kCarAgentType;
    int runs = 0;
    // The callback has to call NavMesh::Load itself, and the query that triggered it then uses the
    // result. The second query below must not run it again.
    NavMesh::Defer(kCar, [&runs] {
        ++runs;
        NavMesh::Load(**carMesh);
    });
    EXPECT_TRUE(NavMesh::IsDeferred(kCar));
    EXPECT_EQ(runs, 0) << "deferring replaces the loaded mesh without loading";
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath({5, 0, 25}, {25, 0, 45}, NavMesh::AllAreas, path));
    EXPECT_TRUE(NavMesh::CalculatePath({5, 0, 25}, {25, 0, 45}, NavMesh::AllAreas, path));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(NavMesh::IsDeferred(kCar));

    // This callback loads nothing, so the query fails, and the deferral is used up all the same.
    NavMesh::Defer(kCar, [&runs] { ++runs; });
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 25}, hit, 5.0f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::IsLoaded(kCar));
    EXPECT_EQ(runs, 2) << "a load that loads nothing runs once";

    // Covers both ways of dropping a deferral. The count stays at 2 from the steps above, which
    // proves that neither callback ran.
    for (const bool unload : {false, true}) {
        NavMesh::Defer(kCar, [&runs] { ++runs; });
        if (unload) {
            NavMesh::Unload(kCar);
            EXPECT_FALSE(NavMesh::IsLoaded(kCar));
        } else {
            ASSERT_TRUE(NavMesh::Load(**carMesh));
            EXPECT_TRUE(NavMesh::IsLoaded(kCar));
        }
        EXPECT_FALSE(NavMesh::IsDeferred(kCar));
        EXPECT_EQ(runs, 2) << (unload ? "unloaded" : "loaded") << " before first use";
    }
}

// Detour turns query boxes into tile indices with float-to-int casts (undefined past the int
// range) and squares distances in floats: points past the world find nothing, and a radius
// larger than the world is cut to it instead of finding nothing.
TEST_F(NavMeshQueryTest, FarAwayPointsFindNothingAndHugeRadiiStillFind) {
    // The square of 1e20 is 1e40, past the float maximum of about 3.4e38. The radius of 3e20 used
    // below would reach the town on paper, yet nothing may be found.
    const Vector3 far{1e20f, 0.0f, 25.0f};
    NavMeshHit hit;
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::SamplePosition(far, hit, 3e20f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::CalculatePath(far, {5, 0, 25}, NavMesh::AllAreas, path));
    // A ray that starts off the mesh counts as blocked, so the result is true here where the other
    // queries return false.
    EXPECT_TRUE(NavMesh::Raycast(far, {5, 0, 25}, hit, NavMesh::AllAreas)) << "blocked at once";
    EXPECT_FALSE(NavMesh::FindClosestEdge(far, hit, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({25, 1.5f, 5}, hit, 3e38f, NavMesh::AllAreas)) << "a huge radius still finds";
    EXPECT_NEAR(hit.position.x, 25.0f, 0.6f);
}

}  // namespace
