/*
 * Checks generated meshes by their geometry: triangle counts, bounds, winding, normals and
 * colours. A table of shapes runs through one common loop, where each triangle's cross product is
 * compared with the stored normals and, for convex solids, with the direction away from the
 * centre. Separate tests measure the cap area of a concave outline and cover several shapes built
 * into one mesh, including a later edit followed by Apply.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/mesh_builder.hpp"

using namespace engine;

namespace {

struct ShapeCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> build;
    std::size_t triangles;
    Vector3 center;
    Vector3 size;
    bool convex;  // every face must point away from the centre
};

// The outline's x and y become x and z, and the extrusion rises from y = 0, which gives the centre
// {1, 1.5, 1}.
std::shared_ptr<Mesh> Square() {
    const Vector2 outline[] = {{0, 0}, {0, 2}, {2, 2}, {2, 0}};  // clockwise: the builder fixes winding
    return MeshBuilder::Extrusion(outline, 3.0f);
}

// The corner at (1, 1) is concave. Six walls of 2 triangles plus two caps of 4 make the 20
// triangles expected in the table.
std::shared_ptr<Mesh> LShape() {
    const Vector2 outline[] = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};
    return MeshBuilder::Extrusion(outline, 2.0f);
}

TEST(MeshBuilderTest, ShapesHaveExpectedTrianglesBoundsAndOutwardFaces) {
    // A cylinder has 4 triangles per side, two in the wall and one in each cap: 16 sides give 64,
    // and the clamped one 12. With 3 sides its corners lie at x = 1 and x = -0.5, hence the centre
    // at 0.25 and the width of 1.5.
    const ShapeCase cases[] = {
        {"box", [] { return MeshBuilder::Box({2, 4, 6}); }, 12, {0, 0, 0}, {2, 4, 6}, true},
        {"cylinder", [] { return MeshBuilder::Cylinder(1, 3, 16); }, 64, {0, 1.5f, 0}, {2, 3, 2}, true},
        {"cylinder clamped to 3 sides", [] { return MeshBuilder::Cylinder(1, 1, 1); }, 12, {0.25f, 0.5f, 0}, {1.5f, 1, 1.7320508f}, true},
        {"plane", [] { return MeshBuilder::Plane({10, 20}, 4); }, 32, {0, 0, 0}, {10, 0, 20}, false},
        {"quad", [] { return MeshBuilder::Quad({2, 1}); }, 2, {0, 0, 0}, {2, 1, 0}, false},
        {"square prism", Square, 12, {1, 1.5f, 1}, {2, 3, 2}, true},
        {"L prism", LShape, 20, {2, 1, 1.5f}, {4, 2, 3}, false},
    };
    for (const ShapeCase& c : cases) {
        const auto mesh = c.build();
        EXPECT_EQ(mesh->TriangleCount(), c.triangles) << c.name;
        EXPECT_TRUE(Vector3::Approximately(mesh->bounds.center, c.center, 1e-4f)) << c.name;
        if (c.size.x > 0) {
            EXPECT_TRUE(Vector3::Approximately(mesh->bounds.Size(), c.size, 1e-4f)) << c.name;
        }
        ASSERT_EQ(mesh->normals.size(), mesh->positions.size()) << c.name;
        for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
            const Vector3 a = mesh->positions[mesh->indices[i]];
            const Vector3 b = mesh->positions[mesh->indices[i + 1]];
            const Vector3 d = mesh->positions[mesh->indices[i + 2]];
            const Vector3 face = Vector3::Cross(b - a, d - a);
            // The cross product's length is twice the triangle's area. A near-zero one has no
            // usable direction, so this stops the test before the direction checks.
            ASSERT_GT(face.Magnitude(), 1e-6f) << c.name << " triangle " << i / 3 << " is degenerate";
            EXPECT_GT(Vector3::Dot(face, mesh->normals[mesh->indices[i]]), 0.0f) << c.name << " triangle " << i / 3;
            // Flat shapes would give a dot product of 0 here. The L prism would fail too: its
            // inner wall at x = 1 faces +X, towards the centre at x = 2.
            if (c.convex) {
                EXPECT_GT(Vector3::Dot(face, (a + b + d) / 3.0f - mesh->bounds.center), 0.0f) << c.name << " triangle " << i / 3;
            }
        }
    }
}

TEST(MeshBuilderTest, ConcaveCapsCoverExactlyTheOutline) {
    const auto mesh = LShape();
    float topArea = 0.0f;
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
        const Vector3 a = mesh->positions[mesh->indices[i]];
        const Vector3 b = mesh->positions[mesh->indices[i + 1]];
        const Vector3 c = mesh->positions[mesh->indices[i + 2]];
        const Vector3 n = Vector3::Cross(b - a, c - a);
        // Keeps upward triangles lying wholly at the extrusion height. Walls are left out because
        // their normals have no y part.
        if (n.y > 0.0f && a.y == 2.0f && b.y == 2.0f && c.y == 2.0f) {
            topArea += n.Magnitude() * 0.5f;
        }
    }
    EXPECT_NEAR(topArea, 6.0f, 1e-4f) << "4 × 1 plus 1 × 2";
    // Two points enclose no area, so the builder must add nothing.
    const Vector2 tooFew[] = {{0, 0}, {1, 1}};
    EXPECT_EQ(MeshBuilder().AddExtrusion(tooFew, 0, 1).TriangleCount(), 0u);
}

TEST(MeshBuilderTest, CombinedShapesShareOneMeshWithTheirColours) {
    // A colour applies to the shapes added after it, so the first vertex is red and the last blue.
    MeshBuilder builder;
    builder.SetColor(Color32(255, 0, 0, 255)).AddBox({0, 0.5f, 0}, Vector3::one);
    builder.SetColor(Color32(0, 0, 255, 255)).AddCylinder({3, 0, 0}, 0.5f, 2, 8);
    const auto mesh = builder.Build("Combined");
    EXPECT_EQ(mesh->TriangleCount(), 12u + 32u);
    EXPECT_EQ(mesh->colors.front(), Color32(255, 0, 0, 255));
    EXPECT_EQ(mesh->colors.back(), Color32(0, 0, 255, 255));
    EXPECT_TRUE(Vector3::Approximately(mesh->bounds.Min(), {-0.5f, 0, -0.5f}, 1e-4f));
    EXPECT_TRUE(Vector3::Approximately(mesh->bounds.Max(), {3.5f, 2, 0.5f}, 1e-4f));
    const std::uint64_t before = mesh->revision();
    // The new vertex belongs to no triangle, yet Apply must give it a normal, widen the bounds to
    // it and raise the revision.
    mesh->positions.push_back({10, 0, 0});
    mesh->Apply();
    EXPECT_GT(mesh->revision(), before);
    EXPECT_EQ(mesh->normals.size(), mesh->positions.size());
    EXPECT_FLOAT_EQ(mesh->bounds.Max().x, 10.0f);
}

}  // namespace
