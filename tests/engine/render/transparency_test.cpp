/*
 * Checks the list of see-through draws that the render queue builds for one camera view. The
 * fixture places panes, glows and particles at known depths, and Build runs a fresh queue over the
 * scene and returns the view. The tests then read the sorted draws, whose kind says which of the
 * view's arrays the index points into, and check what is left out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/glow_sprite.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_queue.hpp"
#include "engine/render/render_view.hpp"
#include "tests/engine/render/render_fixture.hpp"

using namespace engine;

namespace {

using Kind = TransparentDraw::Kind;

// A camera at the origin looking down +Z: depth is the z of what it sees.
class TransparencyTest : public RenderWorld {
protected:
    void SetUp() override {
        RenderWorld::SetUp();
        camera = MakeCamera({0, 0, 0}, {0, 0, 1});
    }

    static ParticleSystem* Smoke(Vector3 position, int count) {
        GameObject* object = MakeObject("Smoke");
        object->transform()->SetPosition(position);
        auto* smoke = object->AddComponent<ParticleSystem>();
        // The system must not start by itself, or there could be more particles than count; with
        // no start speed they are expected to stay at the emitter's depth.
        smoke->playOnAwake = false;
        smoke->startSpeed = 0.0f;
        smoke->Emit(count);
        return smoke;
    }

    static GlowSprite* Glow(Vector3 position) {
        GameObject* object = MakeObject("Glow");
        object->transform()->SetPosition(position);
        return object->AddComponent<GlowSprite>();
    }

    // Uses a new queue per call, so a test can build again after changing the scene. The returned
    // view outlives the queue.
    RenderView Build() {
        RenderQueue queue;
        queue.BeginFrame(1);
        RenderView view;
        queue.BuildView(*camera, view);
        return view;
    }

    Camera* camera = nullptr;
};

TEST_F(TransparencyTest, SeeThroughMeshesParticlesAndGlowsRunBackToFrontApartFromTheOpaqueBatches) {
    auto pane = Material::Create(Color(0.2f, 0.4f, 1.0f, 0.5f));
    MeshRenderer* farPane = MakeRenderer({0, 0, 30}, box, pane);
    MeshRenderer* nearPane = MakeRenderer({1, 0, 8}, box, pane);
    MakeRenderer({0, 0, 15});  // opaque
    GlowSprite* glow = Glow({0, 1, 20});
    ParticleSystem* farSmoke = Smoke({0, 0, 25}, 2);
    ParticleSystem* nearSmoke = Smoke({0, 0, 12}, 3);

    const RenderView view = Build();
    ASSERT_EQ(view.batches.size(), 1u) << "only the opaque box is batched";
    EXPECT_EQ(view.batches[0].instanceCount, 1u);
    // Both panes use the same mesh and material yet stay in two batches, since smoke and glow have
    // to be drawn between them.
    ASSERT_EQ(view.transparentBatches.size(), 2u);
    // By depth: pane 30, two particles 25, glow 20, three particles 12, pane 8.
    const std::vector<Kind> expected{Kind::Mesh,     Kind::Particle, Kind::Particle, Kind::Glow, Kind::Particle,
                                     Kind::Particle, Kind::Particle, Kind::Mesh};
    ASSERT_EQ(view.transparent.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(view.transparent[i].kind, expected[i]) << i;
        if (i > 0) {
            EXPECT_GE(view.transparent[i - 1].depth, view.transparent[i].depth) << i;
        }
    }
    // Each entry leads back to its source.
    EXPECT_EQ(view.transparentBatches[view.transparent.front().index].material, farPane->material.get());
    EXPECT_EQ(view.transparentBatches[view.transparent.back().index].material, nearPane->material.get());
    EXPECT_EQ(view.particles[view.transparent[1].index], farSmoke);
    EXPECT_EQ(view.glows[view.transparent[3].index], glow);
    EXPECT_EQ(view.particles[view.transparent[4].index], nearSmoke);
    EXPECT_NEAR(view.transparent[3].depth, 20.0f, 1e-4f);
    const RenderBatch& last = view.transparentBatches[view.transparent.back().index];
    // The panes share a material, so the x of 1 in the instance matrix is what tells the near one
    // from the far one.
    EXPECT_NEAR(view.instances[last.firstInstance].MultiplyPoint3x4(Vector3::zero).x, 1.0f, 1e-5f);
}

TEST_F(TransparencyTest, WhatTheCameraCannotSeeOrDrawsNoEffectsIsLeftOut) {
    MakeRenderer({0, 0, -10}, box, Material::Create(Color(1, 1, 1, 0.5f)));  // behind the camera
    Glow({0, 0, 10})->brightness = 0.0f;
    Smoke({0, 0, 10}, 0);
    EXPECT_TRUE(Build().transparent.empty());
    Glow({0, 0, 10});
    Smoke({0, 0, 10}, 2);
    // One glow and two particles; the dark glow, the empty smoke and the pane behind the camera
    // still add nothing.
    EXPECT_EQ(Build().transparent.size(), 3u);
    // The pane is out of view anyway, so the empty list shows the effect of this switch on glows
    // and particles, not on meshes.
    camera->drawEffects = false;
    EXPECT_TRUE(Build().transparent.empty());
}

}  // namespace
