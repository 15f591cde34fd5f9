/*
 * Checks how a Billboard turns and scales itself against the main camera. A test places a
 * billboard, steps the world and reads back its depth, local scale and rotation. Depth is measured
 * along the camera's view direction, not as a straight distance, and can be zero or negative.
 */
#include "game/world/billboard.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "tests/support/test_world.hpp"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using engine::Vector3;

// The main camera at (0, 2, 0) looking north; billboards with a (1, 2, 1) local scale.
class BillboardTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::GameObject* eye = MakeObject("Main Camera");
        eye->tag = "MainCamera";
        eye->transform()->SetPosition({0.0f, 2.0f, 0.0f});
        camera = eye->AddComponent<engine::Camera>();
    }

    // The transform is set before the component is added, so the starting scale is in place
    // whenever the component reads it.
    Billboard* Make(Vector3 at, bool scaling) {
        engine::GameObject* object = MakeObject("Glow");
        object->transform()->SetPosition(at);
        object->transform()->SetLocalScale({1.0f, 2.0f, 1.0f});
        auto* billboard = object->AddComponent<Billboard>();
        billboard->scaling = scaling;
        billboard->scale = 0.5f;
        return billboard;
    }

    engine::Camera* camera = nullptr;
};

TEST_F(BillboardTest, ScaleFollowsTheDepthOnAndBehindTheCameraPlane) {
    struct Case {
        Vector3 at;
        float depth;
    };
    // At z = 20 the factor is 0.5 * 20 = 10, so the scale is (10, 20, 10) with the starting y of
    // 2. The second point is 30 m to the side yet has depth 0 and shrinks to nothing. The third
    // lies 8 m behind, and its scale turns negative: (-4, -8, -4).
    const Case cases[] = {
        {{0.0f, 2.0f, 20.0f}, 20.0f}, {{30.0f, -4.0f, 0.0f}, 0.0f}, {{3.0f, 2.0f, -8.0f}, -8.0f}};
    for (const Case& c : cases) {
        Billboard* billboard = Make(c.at, true);
        Step();
        EXPECT_NEAR(billboard->depth(), c.depth, 1e-4f);
        const Vector3 scale = billboard->transform()->LocalScale();
        EXPECT_NEAR(scale.x, 0.5f * c.depth, 1e-4f);
        EXPECT_NEAR(scale.y, 0.5f * c.depth * 2.0f, 1e-4f);
        EXPECT_NEAR(scale.z, 0.5f * c.depth, 1e-4f);
    }
}

TEST_F(BillboardTest, FacesTheWayTheCameraLooksAndKeepsItsScaleWithoutScaling) {
    camera->transform()->SetRotation(engine::Quaternion::Euler(20.0f, 35.0f, 0.0f));
    Billboard* billboard = Make({10.0f, 5.0f, 40.0f}, false);
    Step();
    const Vector3 forward = billboard->transform()->Forward();
    const Vector3 expected = camera->transform()->Forward();
    EXPECT_NEAR(forward.x, expected.x, 1e-4f);
    EXPECT_NEAR(forward.y, expected.y, 1e-4f);
    EXPECT_NEAR(forward.z, expected.z, 1e-4f);
    // Matching forward axes would still allow a roll about them; the up axes must agree as well.
    EXPECT_NEAR(Vector3::Dot(billboard->transform()->Up(), camera->transform()->Up()), 1.0f, 1e-4f);
    EXPECT_EQ(billboard->transform()->LocalScale(), Vector3(1.0f, 2.0f, 1.0f));
}

TEST_F(BillboardTest, OnlyWhenSeenItStaysPutWhileNoneOfItsRenderersIsDrawn) {
    // The camera is turned so that a billboard that did follow it would leave the identity
    // rotation.
    camera->transform()->SetRotation(engine::Quaternion::Euler(0.0f, 60.0f, 0.0f));
    Billboard* billboard = Make({0.0f, 2.0f, 30.0f}, false);
    billboard->onlyWhenSeen = true;
    engine::GameObject::Create("Card", billboard->transform())->AddComponent<engine::MeshRenderer>();
    Step(3);
    EXPECT_EQ(billboard->transform()->Rotation(), engine::Quaternion::identity)
        << "nothing is drawn headless";
}

}  // namespace
}  // namespace game::testing
