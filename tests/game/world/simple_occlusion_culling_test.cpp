/*
 * Drives the culling component frame by frame and counts which renderers stay enabled. The fixture
 * assembles an inactive camera object, each test adjusts it and then activates it, and the steps
 * after that work through a queue of renderers, at most 20 a frame. The cases cover the timing of
 * a pass, the state after enabling and disabling, a switched-off camera and the shape of the box.
 */
#include "game/world/simple_occlusion_culling.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "tests/support/test_world.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace game::testing {
namespace {

using engine::MeshRenderer;
using engine::Vector3;

constexpr Vector3 kInside{0.0f, 0.0f, 50.0f};
constexpr Vector3 kOutside{0.0f, 0.0f, -50.0f};

// A camera at the origin looking north with the culling box (default shape: 0..150 m ahead)
// managing `count` renderers under one root, each at `at`.
class SimpleOcclusionCullingTest : public TestWorld {
protected:
    void Build(int count, Vector3 at) {
        engine::GameObject* root = MakeObject("Props");
        for (int i = 0; i < count; ++i) {
            engine::GameObject* prop = MakeObject("Prop", root->transform());
            prop->transform()->SetPosition(at);
            renderers.push_back(prop->AddComponent<MeshRenderer>());
        }
        camera = MakeObject("Camera");
        // Inactive while it is assembled, so the root is already in `objects` when SetActive(true)
        // enables the component. No Camera is added here; the test that needs one adds its own.
        camera->SetActive(false);
        camera->AddComponent<engine::BoxCollider>();
        culling = camera->AddComponent<SimpleOcclusionCulling>();
        culling->objects.emplace_back(root);
    }

    [[nodiscard]] int CountOn() const {
        int on = 0;
        for (const MeshRenderer* renderer : renderers) {
            on += renderer->IsEnabled() ? 1 : 0;
        }
        return on;
    }

    void MoveAll(Vector3 to) {
        for (MeshRenderer* renderer : renderers) {
            renderer->transform()->SetPosition(to);
        }
    }

    engine::GameObject* camera = nullptr;
    SimpleOcclusionCulling* culling = nullptr;
    std::vector<MeshRenderer*> renderers;
};

TEST_F(SimpleOcclusionCullingTest, AHundredRenderersLeavingTheBoxAreOffWithinSixFrames) {
    Build(100, kInside);
    camera->SetActive(true);
    ASSERT_EQ(culling->renderers().size(), 100U);
    // This frame uses up the first 20 entries while they are still inside, so 80 remain to be
    // tested after the move and the first 20 keep their old state until the next pass.
    Step();
    EXPECT_EQ(CountOn(), 100);
    MoveAll(kOutside);
    Step(4);
    EXPECT_EQ(CountOn(), 20) << "four frames of 20 tests reach the rest of the first pass";
    Step();
    EXPECT_EQ(CountOn(), 20) << "the drained queue swaps on a frame of its own";
    Step();
    EXPECT_EQ(CountOn(), 0) << "the second pass reaches the first 20 on the sixth frame";
    // The second pass has already spent its first 20 tests, so the next five frames turn on the
    // other 80 and then swap the queue.
    MoveAll(kInside);
    Step(5);
    EXPECT_EQ(CountOn(), 80) << "the first 20 wait for the next pass";
    Step();
    EXPECT_EQ(CountOn(), 100);
}

TEST_F(SimpleOcclusionCullingTest, AnOffRendererInsideTheBoxIsOnAtOnceWhenEnabled) {
    Build(3, kInside);
    renderers[1]->SetEnabled(false);
    camera->SetActive(true);
    EXPECT_TRUE(renderers[1]->IsEnabled());
}

TEST_F(SimpleOcclusionCullingTest, DisablingSwitchesEveryManagedRendererBackOn) {
    Build(30, kOutside);
    camera->SetActive(true);
    // Thirty renderers need two frames, 20 and then 10, so three steps cover the whole list.
    Step(3);
    ASSERT_EQ(CountOn(), 0);
    culling->SetEnabled(false);
    EXPECT_EQ(CountOn(), 30);
}

TEST_F(SimpleOcclusionCullingTest, WhileItsCameraIsOffEveryRendererIsOnAndThePassesResumeAfter) {
    Build(10, kOutside);
    auto* eye = camera->AddComponent<engine::Camera>();
    camera->SetActive(true);
    Step(2);
    ASSERT_EQ(CountOn(), 0);
    eye->SetEnabled(false);
    Step();
    EXPECT_EQ(CountOn(), 10) << "the rear view sees what lies behind";
    Step(3);
    EXPECT_EQ(CountOn(), 10);
    eye->SetEnabled(true);
    // Leaves one frame for a queue swap and one to test all ten.
    Step(2);
    EXPECT_EQ(CountOn(), 0);
}

TEST_F(SimpleOcclusionCullingTest, TheBoxFollowsTheScreenAspectAndStaysOutOfPhysics) {
    Build(1, kInside);
    culling->offsetZ = 10.0f;
    camera->SetActive(true);
    const engine::Bounds box = culling->BoxBounds();
    // The default box spans 0 to 150 m with its centre at 75, and the offset of 10 moves that to
    // 85.
    EXPECT_NEAR(box.center.z, 85.0f, 1e-3f);
    EXPECT_NEAR(box.extents.y, 50.0f, 1e-3f);
    EXPECT_NEAR(box.extents.x / box.extents.y,
                static_cast<float>(engine::Screen::width) / static_cast<float>(engine::Screen::height),
                1e-3f);
    EXPECT_FALSE(camera->GetComponent<engine::BoxCollider>()->IsEnabled());
}

}  // namespace
}  // namespace game::testing
