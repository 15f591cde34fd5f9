/*
 * Checks that combining static renderers under a root keeps the picture while cutting draw calls.
 * Tests place sources with MakeStatic, call Combine and then inspect the batch meshes, or draw
 * headless frames and read the statistics. They cover merged geometry, the link from each source
 * to its batch, culling per grid cell, and which renderers may share a batch.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quaternion.hpp"
#include "engine/render/lod_group.hpp"
#include "engine/render/static_batching.hpp"
#include "tests/engine/render/render_fixture.hpp"

using namespace engine;

namespace {

class StaticBatchingTest : public RenderWorld {
protected:
    void SetUp() override {
        RenderWorld::SetUp();
        // Shadow passes would add draw calls of their own and blur the counts checked below.
        RenderSettings::shadows = false;
        root = MakeObject("City");
    }

    /// A static renderer under the root at `position`, turned `yaw` degrees and scaled.
    MeshRenderer* MakeStatic(Vector3 position, std::shared_ptr<Mesh> mesh, float yaw = 0.0f, Vector3 scale = Vector3::one,
                             std::shared_ptr<Material> material = nullptr) {
        GameObject* go = MakeObject("Prop", root->transform());
        // This position is in world space, so moving the root before the sources are made does not
        // shift them.
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(Quaternion::Euler(0, yaw, 0));
        go->transform()->SetLocalScale(scale);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->material = material ? material : grey;
        r->isStatic = true;
        return r;
    }

    void Draw() { renderer->RenderFrame(Screen::width, Screen::height); }

    /// A camera clearing to a colour, so only mesh draws are counted.
    static Camera* MakeView(Vector3 position, Vector3 target) {
        Camera* camera = MakeCamera(position, target);
        camera->clearFlags = Camera::ClearFlags::SolidColor;
        return camera;
    }

    GameObject* root = nullptr;
};

TEST_F(StaticBatchingTest, CombinedMeshKeepsTrianglesWorldPositionsAndNormals) {
    root->transform()->SetPosition({5, 0, 5});  // batches live in the root's space
    std::vector<MeshRenderer*> sources = {
        MakeStatic({10, 1, 10}, box, 0.0f, {2, 4, 2}),
        MakeStatic({20, 0, 12}, MeshBuilder::Cylinder(0.5f, 3.0f, 12), 30.0f),
        MakeStatic({14, 2, 30}, box, 90.0f, {1, 1, 6}),
    };
    std::size_t triangles = 0;
    // Starts as a point at the first source's position. The box is centred there, so the seed lies
    // inside it and cannot widen the result.
    Bounds expected(sources[0]->transform()->Position(), Vector3::zero);
    for (MeshRenderer* r : sources) {
        triangles += r->mesh->TriangleCount();
        for (const Vector3& p : r->mesh->positions) {
            // Each vertex is transformed on its own, because turning a mesh's bounding box would
            // give a larger box than the turned mesh needs.
            expected.Encapsulate(r->transform()->LocalToWorldMatrix().MultiplyPoint3x4(p));
        }
    }
    const StaticBatching::Result result = StaticBatching::Combine(root);
    ASSERT_EQ(result.batches.size(), 1u);
    EXPECT_EQ(result.sourceRenderers, 3u);
    EXPECT_EQ(result.triangles, triangles);
    MeshRenderer* batch = result.batches[0];
    EXPECT_EQ(batch->mesh->TriangleCount(), triangles);
    const Bounds got = batch->WorldBounds();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(got.Min()[axis], expected.Min()[axis], 1e-3f) << axis;
        EXPECT_NEAR(got.Max()[axis], expected.Max()[axis], 1e-3f) << axis;
    }
    // Vertex by vertex the third source (turned and stretched) lands where its transform put it.
    const Mesh& merged = *batch->mesh;
    // Vertices are expected in source order, so the third source starts after the vertex counts of
    // the first two.
    const std::size_t offset = sources[0]->mesh->VertexCount() + sources[1]->mesh->VertexCount();
    const Matrix4x4& model = sources[2]->transform()->LocalToWorldMatrix();
    // Merged positions are local to the batch and need its matrix before they can be compared in
    // world space.
    const Matrix4x4& batchModel = batch->transform()->LocalToWorldMatrix();
    for (std::size_t i = 0; i < box->VertexCount(); ++i) {
        const Vector3 want = model.MultiplyPoint3x4(box->positions[i]);
        const Vector3 have = batchModel.MultiplyPoint3x4(merged.positions[offset + i]);
        EXPECT_LT(Vector3::Distance(want, have), 1e-3f) << i;
        // The uneven scale does not tilt the box's normals, since they lie along its axes; it only
        // changes their length, which Normalized restores. Merged normals are compared directly
        // because the root is moved but not turned.
        const Vector3 wantNormal = model.MultiplyVector(box->normals[i]).Normalized();
        EXPECT_GT(Vector3::Dot(wantNormal, merged.normals[offset + i]), 0.999f) << i;
    }
    for (MeshRenderer* r : sources) {
        EXPECT_EQ(r->staticBatch(), batch);
    }
}

TEST_F(StaticBatchingTest, DrawCallsDropAndSourcesFollowTheirBatch) {
    MakeView({15, 30, -30}, {15, 0, 15});
    std::vector<std::shared_ptr<Mesh>> meshes;
    for (int i = 0; i < 5; ++i) {
        // Five different heights give five distinct meshes, so instancing alone cannot go below
        // five draw calls.
        meshes.push_back(MeshBuilder::Box({1, static_cast<float>(i + 1), 1}));
    }
    std::vector<MeshRenderer*> sources;
    for (int i = 0; i < 50; ++i) {
        // Lays out 10 columns by 5 rows, 3 m apart: x runs from 1 to 28 and z from 1 to 13, so no
        // source comes near the edge of a 64 m cell.
        sources.push_back(MakeStatic({1.0f + static_cast<float>(i % 10) * 3.0f, 0, 1.0f + static_cast<float>(i / 10) * 3.0f},
                                     meshes[static_cast<std::size_t>(i % 5)]));
    }
    Draw();
    // A copy, so the numbers survive the next Draw and can be compared with the batched frame.
    const Renderer::Stats before = renderer->stats();
    EXPECT_EQ(before.drawCalls, 5u) << "one instanced call per distinct mesh";
    const StaticBatching::Result result = StaticBatching::Combine(root);
    ASSERT_EQ(result.batches.size(), 1u) << "all inside one 64 m cell";
    Draw();
    EXPECT_EQ(renderer->stats().drawCalls, 1u);
    EXPECT_EQ(renderer->stats().triangles, before.triangles);
    // The batch does the drawing, but each source must still report itself visible.
    for (MeshRenderer* r : sources) {
        EXPECT_TRUE(r->isVisible());
    }
    EXPECT_TRUE(StaticBatching::Combine(root).batches.empty()) << "already batched sources stay as they are";
    // Destroying the batch must also release its sources, or they would stay hidden with nothing
    // drawn in their place.
    Object::DestroyImmediate(result.batches[0]->gameObject());
    Draw();
    EXPECT_EQ(renderer->stats().drawCalls, 5u) << "without their batch the sources draw themselves again";
}

TEST_F(StaticBatchingTest, CellsAreCulledOnTheirOwn) {
    Camera* camera = MakeView({0, 20, -60}, {0, 0, 0});
    camera->farClipPlane = 300.0f;
    // With 64 m cells, z = 1000 falls in cell 15, beyond the far plane at 300. The source at (-20,
    // -20) needs a cell of its own, so negative coordinates must round down; rounding towards zero
    // would merge it with the one at (10, 10).
    MeshRenderer* near = MakeStatic({10, 0, 10}, box);
    MeshRenderer* far = MakeStatic({10, 0, 1000}, box);
    MakeStatic({-20, 0, -20}, box);
    const StaticBatching::Result result = StaticBatching::Combine(root);
    ASSERT_EQ(result.batches.size(), 3u) << "three cells";
    Draw();
    EXPECT_EQ(renderer->stats().visibleRenderers, 2u);
    EXPECT_TRUE(near->isVisible());
    EXPECT_FALSE(far->isVisible());
    camera->transform()->LookAt(Vector3{0, 20, -200});  // looking away from the city
    Draw();
    EXPECT_EQ(renderer->stats().visibleRenderers, 0u);
    EXPECT_EQ(renderer->stats().drawCalls, 0u);
    EXPECT_FALSE(near->isVisible());
}

TEST_F(StaticBatchingTest, OnlyStaticRenderersWithoutLodShareABatchPerMaterialAndFlags) {
    MakeView({0, 20, -40}, {0, 0, 0});
    auto red = Material::Create(Color::red);
    // The renderers stand 1 m apart in one cell and each differs from this one in a single
    // respect, so a split or a refusal can come only from that difference.
    MeshRenderer* plain = MakeStatic({1, 0, 1}, box);
    MeshRenderer* otherMaterial = MakeStatic({2, 0, 1}, box, 0.0f, Vector3::one, red);
    MeshRenderer* noShadows = MakeStatic({3, 0, 1}, box);
    noShadows->castShadows = false;
    MeshRenderer* moving = MakeStatic({4, 0, 1}, box);
    moving->isStatic = false;
    MeshRenderer* disabled = MakeStatic({5, 0, 1}, box);
    disabled->SetEnabled(false);
    MeshRenderer* lod = MakeStatic({6, 0, 1}, box);
    // Its group may hide this renderer at some distances, which a merged mesh could not do for one
    // part.
    lod->gameObject()->AddComponent<LODGroup>()->SetLODs({{0.01f, {Ref<MeshRenderer>(lod)}}});
    // Fits in every way except that it is not under the root.
    GameObject* outside = MakeObject("Elsewhere");
    auto* foreign = outside->AddComponent<MeshRenderer>();
    foreign->mesh = box;
    foreign->material = grey;
    foreign->isStatic = true;

    const StaticBatching::Result result = StaticBatching::Combine(root);
    EXPECT_EQ(result.batches.size(), 3u) << "grey, red, grey without shadows";
    EXPECT_EQ(result.sourceRenderers, 3u);
    EXPECT_NE(plain->staticBatch(), nullptr);
    EXPECT_NE(otherMaterial->staticBatch(), plain->staticBatch());
    EXPECT_NE(noShadows->staticBatch(), plain->staticBatch());
    EXPECT_FALSE(noShadows->staticBatch()->castShadows);
    for (const MeshRenderer* left : {moving, disabled, lod, foreign}) {
        EXPECT_EQ(left->staticBatch(), nullptr);
    }
    // A null root gives an empty result instead of a failure.
    EXPECT_TRUE(StaticBatching::Combine(nullptr).batches.empty());
    EXPECT_TRUE(StaticBatching::Combine(root, {-1.0f}).batches.empty()) << "a bad cell size falls back, nothing left";
}

}  // namespace
