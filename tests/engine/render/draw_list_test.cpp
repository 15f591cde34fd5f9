/*
 * Checks how a 2D draw list turns quads, polygons and clips into vertices, triangle indices and
 * draw commands. Neighbouring shapes share a command while texture and clip stay the same, and a
 * change of either starts a new one, which keeps the painting order. Clips form a stack that
 * affects what is added after each push. The tests read the resulting lists directly and open no
 * window.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/draw_list_2d.hpp"
#include "engine/render/texture.hpp"

using namespace engine;

namespace {

const Rect kFull{0, 0, 1, 1};
const Color32 kWhite{255, 255, 255, 255};

TEST(DrawListTest, ConsecutiveSameTextureMergesAndOrderIsKept) {
    auto a = Texture::Create(4, 4);
    auto b = Texture::Create(4, 4);
    DrawList2D list;
    list.AddQuad(Rect(0, 0, 10, 10), kFull, kWhite, a.get());
    list.AddQuad(Rect(10, 0, 10, 10), kFull, kWhite, a.get());
    list.AddQuad(Rect(20, 0, 10, 10), kFull, kWhite, b.get());
    // Joining this quad to the first command would paint it before the quad that uses b, so it
    // needs a command of its own although the texture has been seen already.
    list.AddQuad(Rect(30, 0, 10, 10), kFull, kWhite, a.get());
    list.AddQuad(Rect(40, 0, 10, 10), kFull, kWhite, nullptr);
    const auto& cmds = list.Commands();
    ASSERT_EQ(cmds.size(), 4u);
    const Texture* expected[] = {a.get(), b.get(), a.get(), nullptr};
    // A quad takes 4 vertices and 6 indices. The two merged quads make 12, and five quads make 20
    // vertices and 30 indices. The commands must therefore start at 0, 12, 18 and 24, with no gap
    // between them.
    const std::uint32_t counts[] = {12, 6, 6, 6};
    std::uint32_t first = 0;
    for (std::size_t i = 0; i < cmds.size(); ++i) {
        EXPECT_EQ(cmds[i].texture, expected[i]) << i;
        EXPECT_EQ(cmds[i].firstIndex, first) << i;
        EXPECT_EQ(cmds[i].indexCount, counts[i]) << i;
        EXPECT_FALSE(cmds[i].clipped);
        first += counts[i];
    }
    EXPECT_EQ(list.Vertices().size(), 20u);
    EXPECT_EQ(list.Indices().size(), 30u);
    // Corners bottom-left, top-left, top-right, bottom-right in pixels, y up.
    EXPECT_EQ(list.Vertices()[1].position, Vector2(0, 10));
    EXPECT_EQ(list.Vertices()[3].uv, Vector2(1, 0));
    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_TRUE(list.Commands().empty());
}

TEST(DrawListTest, ClipRectsNestByIntersectionAndSplitCommands) {
    DrawList2D list;
    list.AddQuad(Rect(0, 0, 5, 5), kFull, kWhite, nullptr);
    list.PushClipRect(Rect(0, 0, 100, 100));
    list.AddQuad(Rect(0, 0, 5, 5), kFull, kWhite, nullptr);
    // This rectangle spans 50 to 150 on both axes; cut by the outer 0 to 100 it leaves 50 to 100,
    // which is position 50 and size 50.
    list.PushClipRect(Rect(50, 50, 100, 100));
    // The quad lies outside the active clip and is still recorded, as an upright clip is left to
    // the scissor and does not cut geometry.
    list.AddQuad(Rect(0, 0, 5, 5), kFull, kWhite, nullptr);
    list.AddQuad(Rect(5, 0, 5, 5), kFull, kWhite, nullptr);
    list.PopClipRect();
    // The clip equals that of the second command again, but another command lies between them, so
    // this quad starts a new one.
    list.AddQuad(Rect(0, 0, 5, 5), kFull, kWhite, nullptr);
    list.PopClipRect();
    list.PopClipRect();  // unmatched: ignored
    list.AddQuad(Rect(0, 0, 5, 5), kFull, kWhite, nullptr);
    const auto& cmds = list.Commands();
    ASSERT_EQ(cmds.size(), 5u);
    EXPECT_FALSE(cmds[0].clipped);
    EXPECT_EQ(cmds[1].clipRect, Rect(0, 0, 100, 100));
    EXPECT_EQ(cmds[2].clipRect, Rect(50, 50, 50, 50));
    EXPECT_EQ(cmds[2].indexCount, 12u) << "same clip merges";
    EXPECT_EQ(cmds[3].clipRect, Rect(0, 0, 100, 100));
    EXPECT_FALSE(cmds[4].clipped);
}

TEST(DrawListTest, ConvexPolygonsAreFannedAndCornerQuadsKeepUvs) {
    DrawList2D list;
    Vertex2D pentagon[5];
    for (int i = 0; i < 5; ++i) {
        pentagon[i] = {{static_cast<float>(i), static_cast<float>(i * i)}, {0, 0}, kWhite};
    }
    list.AddConvexPolygon(pentagon, nullptr);
    // A fan shares vertex 0, so n corners give n - 2 triangles: 5 corners make 3 triangles and 9
    // indices.
    const std::vector<std::uint32_t> fan = {0, 1, 2, 0, 2, 3, 0, 3, 4};
    EXPECT_EQ(list.Indices(), fan);
    list.AddConvexPolygon(std::span<const Vertex2D>(pentagon, 2), nullptr);
    EXPECT_EQ(list.Indices().size(), 9u) << "fewer than three vertices are ignored";
    const Vector2 corners[4] = {{0, 0}, {2, 8}, {10, 8}, {8, 0}};
    const Vector2 uvs[4] = {{0.25f, 0}, {0.25f, 1}, {0.5f, 1}, {0.5f, 0}};
    list.AddQuad(corners, uvs, Color32(1, 2, 3, 4), nullptr);
    ASSERT_EQ(list.Commands().size(), 1u);
    // The pentagon holds vertices 0 to 4 and the ignored pair adds none, so the quad has 5 to 8
    // and index 7 is its third corner.
    EXPECT_EQ(list.Vertices()[7].position, Vector2(10, 8));
    EXPECT_EQ(list.Vertices()[7].uv, Vector2(0.5f, 1));
    EXPECT_EQ(list.Vertices()[7].color, Color32(1, 2, 3, 4));
}

// A turned clip cannot be a scissor: the triangles are cut to it, uvs and colours following
// the cut, and the scissor is the clip's bounds.
TEST(DrawListTest, TurnedClipCutsTrianglesAndInterpolatesTheirUvs) {
    DrawList2D list;
    const Vector2 diamond[4] = {{50, 0}, {100, 50}, {50, 100}, {0, 50}};
    list.PushClip(ConvexPolygon2D::FromQuad(diamond));
    list.AddQuad(Rect(0, 0, 100, 100), kFull, kWhite, nullptr);
    ASSERT_EQ(list.Commands().size(), 1u);
    EXPECT_TRUE(list.Commands()[0].clipped);
    EXPECT_EQ(list.Commands()[0].clipRect, Rect(0, 0, 100, 100));
    float area = 0.0f;
    const auto& v = list.Vertices();
    const auto& idx = list.Indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vector2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        // Half the absolute cross product is a triangle's area, whichever way it winds.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    EXPECT_NEAR(area, 5000.0f, 0.01f) << "the diamond, half the square";
    for (const Vertex2D& vertex : v) {
        // The square maps 0 to 100 onto uv 0 to 1, so a cut corner at (50, 0) must carry uv (0.5,
        // 0).
        EXPECT_NEAR(vertex.uv.x, vertex.position.x / 100.0f, 1e-5f);
        EXPECT_NEAR(vertex.uv.y, vertex.position.y / 100.0f, 1e-5f);
    }
    // Wholly outside the diamond (its bounding square's corner): nothing is added.
    const std::size_t before = idx.size();
    // The diamond's lower left edge is x + y = 50, and the quad's nearest corner (20, 20) reaches
    // only 40.
    list.AddQuad(Rect(0, 0, 20, 20), kFull, kWhite, nullptr);
    EXPECT_EQ(list.Indices().size(), before);
    list.PopClipRect();
    list.AddQuad(Rect(0, 0, 20, 20), kFull, kWhite, nullptr);
    EXPECT_EQ(list.Indices().size(), before + 6) << "unclipped again";
}

}  // namespace
