#include <gtest/gtest.h>

#include <cmath>

#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_builder.hpp"
#include "engine/navigation/nav_mesh_source.hpp"
#include "tests/engine/navigation/test_town.hpp"

using engine::NavArea;
using engine::NavMesh;
using engine::NavMeshPath;
using engine::Vector3;

namespace {

float FlatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Three road islands that touch nothing else, metres, y 0. The home island is a 200 m road
// x [0,200], z [0,10] with a 10 m stub north at its west end, x [0,10], z [10,20]; unbounded
// edge length bakes the long road into few long polygons, entered far from their other end.
// Island B x [150,250], z [150,160] lies north-east of it, island C x [-120,-100], z [0,100]
// west. Car meshes are eroded by the car's 1.5 m radius, so the home island's drivable part is
// x [1.5,198.5], z [1.5,8.5] plus the stub up to z 18.5.
class NavPathSearchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::NavMeshSource source;
        source.AddRectangle(0.0f, 0.0f, 200.0f, 10.0f, 0.0f, NavArea::kRoad);
        source.AddRectangle(0.0f, 10.0f, 10.0f, 20.0f, 0.0f, NavArea::kRoad);
        source.AddRectangle(150.0f, 150.0f, 250.0f, 160.0f, 0.0f, NavArea::kRoad);
        source.AddRectangle(-120.0f, 0.0f, -100.0f, 100.0f, 0.0f, NavArea::kRoad);
        islands = new auto(engine::NavMeshBuilder::Bake(source, test_town::CarSettings()));
    }
    static void TearDownTestSuite() { delete islands; }
    void SetUp() override {
        NavMesh::Clear();
        ASSERT_TRUE(islands->has_value());
        ASSERT_TRUE(NavMesh::Load(**islands));
    }
    void TearDown() override { NavMesh::Clear(); }

    static inline std::optional<engine::NavMeshData>* islands = nullptr;
};

// A target on another island is driven towards: the path ends at the point of the home island
// nearest the target, wherever on the island the car starts and however the road's polygons
// lie between.
TEST_F(NavPathSearchTest, UnreachableTargetPathEndsAtTheReachablePointNearestIt) {
    struct Case {
        const char* name;
        Vector3 source;
        Vector3 target;
        Vector3 nearest;
    };
    const Case cases[] = {
        {"nearest point in the start polygon", {100, 0, 5}, {160, 0, 155}, {160, 0, 8.5f}},
        {"out of the stub and along the road", {5, 0, 15}, {160, 0, 155}, {160, 0, 8.5f}},
        {"the road's far corner", {5, 0, 15}, {240, 0, 155}, {198.5f, 0, 8.5f}},
        {"back along the whole road to the stub", {190, 0, 5}, {-110, 0, 50}, {1.5f, 0, 18.5f}},
    };
    // The bake's voxels (0.5 m) and border simplification move the eroded edges this much.
    constexpr float kBakeTolerance = 1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath(c.source, c.target, NavMesh::AllAreas, path));
        EXPECT_EQ(path.status, NavMeshPath::Status::Partial);
        ASSERT_GE(path.corners.size(), 2u);
        EXPECT_LT(FlatDistance(path.corners.front(), c.source), 0.1f);
        const Vector3 end = path.corners.back();
        EXPECT_LT(FlatDistance(end, c.nearest), kBakeTolerance)
            << "ends at " << end.x << ", " << end.z << ", " << FlatDistance(end, c.target) << " m from the target";
    }
}

}  // namespace
