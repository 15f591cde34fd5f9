/*
 * Counts draw calls, triangles and shadow casters to show which objects the renderer merges into
 * one batch. Each case fills the scene, renders a frame and reads the statistics of that frame.
 * Sharing both mesh and material is what allows merging; shadows and overlay commands add their
 * own calls.
 */
#include <gtest/gtest.h>

#include "engine/render/light.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderer.hpp"
#include "tests/engine/render/render_fixture.hpp"

using namespace engine;

namespace {

class BatchingTest : public RenderWorld {
protected:
    void SetUp() override {
        RenderWorld::SetUp();
        camera = MakeCamera({0, 30, -40}, {0, 0, 10});
        camera->clearFlags = Camera::ClearFlags::SolidColor;
        // Shadows start switched off so the counts cover the colour pass; a test that wants them
        // turns them on itself.
        RenderSettings::shadows = false;
    }

    // Lays the boxes out in rows of ten, three units apart. For i = 37, x is 7 * 3 - 15 = 6 and z
    // is 3 * 3 = 9. The callback chooses the material for each index.
    std::vector<MeshRenderer*> Grid(int count, const std::function<std::shared_ptr<Material>(int)>& material) {
        std::vector<MeshRenderer*> out;
        for (int i = 0; i < count; ++i) {
            out.push_back(MakeRenderer({static_cast<float>(i % 10) * 3.0f - 15.0f, 0.0f, static_cast<float>(i / 10) * 3.0f},
                                       box, material(i)));
        }
        return out;
    }

    Camera* camera = nullptr;
};

TEST_F(BatchingTest, IdenticalBoxesShareOneDrawCall) {
    Grid(100, [this](int) { return grey; });
    renderer->RenderFrame(Screen::width, Screen::height);
    const Renderer::Stats& s = renderer->stats();
    EXPECT_EQ(s.visibleRenderers, 100u);
    EXPECT_EQ(s.drawCalls, 1u);
    // A box has 12 triangles, so 100 boxes give 1200 even though they share one call.
    EXPECT_EQ(s.triangles, 1200u);
}

TEST_F(BatchingTest, BatchesFollowDistinctMaterialsAndShadowsAddOnePass) {
    auto red = Material::Create(Color::red);
    // The two materials alternate, so two draw calls are possible only if batches are grouped by
    // material and not by creation order.
    Grid(100, [&](int i) { return i % 2 == 0 ? grey : red; });
    MakeObject("Sun")->AddComponent<Light>()->transform()->SetRotation(Quaternion::Euler(50, 30, 0));
    renderer->RenderFrame(Screen::width, Screen::height);
    EXPECT_EQ(renderer->stats().drawCalls, 2u);
    EXPECT_EQ(renderer->stats().shadowCasters, 0u) << "shadows switched off";
    RenderSettings::shadows = true;
    renderer->RenderFrame(Screen::width, Screen::height);
    EXPECT_EQ(renderer->stats().drawCalls, 4u) << "two shadow batches plus two colour batches";
    EXPECT_EQ(renderer->stats().shadowCasters, 100u);
    // The 1200 triangles are counted once in the shadow pass and once in the colour pass.
    EXPECT_EQ(renderer->stats().triangles, 2400u);
}

TEST_F(BatchingTest, DistinctMeshesCannotBatch) {
    for (int i = 0; i < 10; ++i) {
        // Each call builds a separate mesh. Equal shape is not enough to batch; the mesh object
        // must be the same.
        MakeRenderer({static_cast<float>(i) * 3.0f - 15.0f, 0, 10}, MeshBuilder::Box());
    }
    renderer->RenderFrame(Screen::width, Screen::height);
    EXPECT_EQ(renderer->stats().drawCalls, 10u);
}

TEST_F(BatchingTest, RenderSystemDrawsTheOverlayAndClearsIt) {
    Grid(4, [this](int) { return grey; });
    RenderSystem system(*renderer);
    runtime().AddSystem(&system);
    ASSERT_EQ(Renderer::Current(), renderer.get());
    auto texture = Texture::Create(2, 2);
    Renderer::Current()->Overlay().AddQuad(Rect(0, 0, 10, 10), Rect(0, 0, 1, 1), Color32(255, 255, 255, 255), nullptr);
    Renderer::Current()->Overlay().AddQuad(Rect(0, 0, 10, 10), Rect(0, 0, 1, 1), Color32(255, 255, 255, 255), texture.get());
    Step();
    EXPECT_EQ(renderer->stats().drawCalls, 3u) << "one mesh batch and two overlay commands";
    EXPECT_TRUE(renderer->Overlay().Empty());
    // Nothing is added to the overlay before this step, so just the mesh batch remains.
    Step();
    EXPECT_EQ(renderer->stats().drawCalls, 1u);
    // The runtime holds a pointer to this local object, so it must be removed before the scope
    // ends.
    runtime().RemoveSystem(&system);
}

}  // namespace
