/*
 * Bakes small inputs with NavMeshBuilder and checks the result directly or after loading it into
 * NavMesh. NavMesh is used through static calls, so the loaded meshes outlive a test body; the
 * fixture clears them before and after each test to keep one bake from answering another test's
 * queries. Bake returns an optional, so a refused input shows up as an empty result, and the tests
 * check for a value before they load it.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_builder.hpp"
#include "tests/engine/navigation/test_town.hpp"

using engine::NavArea;
using engine::NavMesh;
using engine::NavMeshBuilder;
using engine::Vector3;

namespace {

class NavMeshBuilderTest : public ::testing::Test {
protected:
    void SetUp() override { NavMesh::Clear(); }
    void TearDown() override { NavMesh::Clear(); }
};

// Tiles are compared by index, so tile order must not depend on which thread finishes first. The
// size assertion comes before the loop because the loop indexes both tile lists.
TEST_F(NavMeshBuilderTest, ParallelTiledBakeMatchesOneThreadAndFindsPaths) {
    engine::NavMeshBuildSettings settings = test_town::CarSettings();
    settings.tileSize = 32;
    settings.threadCount = 1;
    const auto serial = NavMeshBuilder::Bake(test_town::Build(), settings);
    // The source and the other settings stay the same, so a difference in bytes can come only from
    // the thread count.
    settings.threadCount = 4;
    const auto parallel = NavMeshBuilder::Bake(test_town::Build(), settings);
    ASSERT_TRUE(serial && parallel);
    ASSERT_GT(parallel->tiles.size(), 8u);
    ASSERT_EQ(parallel->tiles.size(), serial->tiles.size());
    for (std::size_t i = 0; i < parallel->tiles.size(); ++i) {
        EXPECT_EQ(parallel->tiles[i].bytes, serial->tiles[i].bytes) << "tile " << i;
    }
    ASSERT_TRUE(NavMesh::Load(*parallel));
    engine::NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({5, 0, 25}, {115, 0, 45}, NavMesh::AllAreas, path));
    // CalculatePath also returns true for a partial path, so the status has to be checked
    // separately.
    EXPECT_EQ(path.status, engine::NavMeshPath::Status::Complete);
    EXPECT_NEAR(path.corners.back().x, 115.0f, 0.5f);
}

TEST_F(NavMeshBuilderTest, DownwardFacingGroundIsTurnedUp) {
    engine::NavMeshSource source;
    // Wound clockwise seen from below: its face normal points down.
    ASSERT_TRUE(source.AddQuad({0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}, NavArea::kRoad));
    const auto data = NavMeshBuilder::Bake(source, test_town::CarSettings());
    ASSERT_TRUE(data.has_value());
    ASSERT_TRUE(NavMesh::Load(*data));
    engine::NavMeshHit hit;
    // The sample point is 10 m from each edge of the quad, so shrinking the mesh by the car's
    // radius cannot explain a miss.
    EXPECT_TRUE(NavMesh::SamplePosition({10, 0, 10}, hit, 0.5f, NavMesh::AllAreas));
}

TEST_F(NavMeshBuilderTest, BadInputIsRefusedWithoutLosingWhatWasAdded) {
    engine::NavMeshSource source;
    ASSERT_TRUE(source.AddRectangle(0, 0, 20, 20, 0, NavArea::kRoad));
    const std::array<Vector3, 3> triangle{Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 0, 1}};
    // Index 3 is one past the end of a three-vertex list.
    const std::array<int, 3> outOfRange{0, 1, 3};
    const std::array<int, 2> notWhole{0, 1};
    const std::array<int, 3> good{0, 1, 2};
    EXPECT_FALSE(source.AddTriangles(triangle, outOfRange, NavArea::kRoad));
    EXPECT_FALSE(source.AddTriangles(triangle, notWhole, NavArea::kRoad));
    EXPECT_FALSE(source.AddTriangles(triangle, good, 16));
    const std::array<Vector3, 3> notFinite{Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, std::numeric_limits<float>::infinity(), 1}};
    EXPECT_FALSE(source.AddTriangles(notFinite, good, NavArea::kRoad));
    // The rectangle gave two triangles and four vertices. Unchanged counts show that the four
    // refused calls left no partial data behind.
    EXPECT_EQ(source.TriangleCount(), 2);
    EXPECT_EQ(source.vertices().size(), 4u);

    EXPECT_FALSE(NavMeshBuilder::Bake(engine::NavMeshSource{}, test_town::CarSettings()).has_value());
    engine::NavMeshBuildSettings broken = test_town::CarSettings();
    broken.cellSize = 0.0f;
    EXPECT_FALSE(NavMeshBuilder::Bake(source, broken).has_value());
    engine::NavMeshSource walls;
    // The box has faces, but none of them are walkable, so the bake yields no value even though
    // the source is not empty.
    walls.AddBox({0, 0, 0}, {10, 3, 10}, NavArea::kNotWalkable);
    EXPECT_FALSE(NavMeshBuilder::Bake(walls, test_town::CarSettings()).has_value());
}

}  // namespace
