/*
 * Checks which renderers count as visible, from whole frames down to the frustum arithmetic. The
 * scene cases place boxes around a camera, render, and compare the renderer's per-camera answer,
 * the flag on each object and the frame statistics. Visibility is a result of rendering, so a
 * change to the scene shows only after the next RenderFrame. The last case tests bounds and planes
 * directly, without a scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/frustum.hpp"
#include "tests/engine/render/render_fixture.hpp"

using namespace engine;

namespace {

class CullingTest : public RenderWorld {};

// Camera at the origin looking along +Z, 60° vertical field, 16:9, near 0.3, far 1000.
struct CullCase {
    const char* name;
    Vector3 position;
    bool visible;
};

TEST_F(CullingTest, BoxesInsideAndOutsideTheFrustum) {
    Camera* camera = MakeCamera(Vector3::zero, Vector3::forward);
    // Half the view width at distance 10: tan(30°) * 16/9 * 10, about 10.26. For a box with half
    // extent 0.5, an offset of 0.4 leaves the near side just inside the edge, while 1.2 leaves it
    // 0.7 outside.
    const float halfWidthAt10 = std::tan(30.0f * 3.14159265f / 180.0f) * (16.0f / 9.0f) * 10.0f;
    const CullCase cases[] = {
        {"ahead", {0, 0, 10}, true},
        {"behind", {0, 0, -10}, false},
        {"far right", {100, 0, 10}, false},
        {"above", {0, 50, 10}, false},
        {"beyond far plane", {0, 0, 1002}, false},
        {"straddling the near plane", {0, 0, 0.2f}, true},
        {"straddling the right edge", {halfWidthAt10 + 0.4f, 0, 10}, true},
        {"just past the right edge", {halfWidthAt10 + 1.2f, 0, 10}, false},
    };
    std::vector<MeshRenderer*> renderers;
    for (const CullCase& c : cases) {
        renderers.push_back(MakeRenderer(c.position));
    }
    renderer->RenderFrame(Screen::width, Screen::height);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // With a single camera, the answer for that camera and the flag on the renderer must
        // agree.
        EXPECT_EQ(renderer->IsVisible(*renderers[i], *camera), cases[i].visible) << cases[i].name;
        EXPECT_EQ(renderers[i]->isVisible(), cases[i].visible) << cases[i].name;
    }
    // Three of the cases expect true: the one ahead and the two that straddle a plane.
    EXPECT_EQ(renderer->stats().visibleRenderers, 3u);
}

TEST_F(CullingTest, DisabledLayerMaskedAndMeshlessRenderersAreNotDrawn) {
    Camera* camera = MakeCamera(Vector3::zero, Vector3::forward);
    MeshRenderer* disabled = MakeRenderer({0, 0, 10});
    disabled->SetEnabled(false);
    MeshRenderer* masked = MakeRenderer({1, 0, 10});
    masked->gameObject()->SetLayer(5);
    // Clears bit 5 alone, so the object moved to layer 5 is hidden and the others stay eligible.
    camera->cullingMask = LayerMask(~(1u << 5));
    MeshRenderer* meshless = MakeRenderer({-1, 0, 10});
    meshless->mesh = nullptr;
    // The control object: without it, a frame that drew nothing would pass the other checks.
    MeshRenderer* shown = MakeRenderer({0, 1, 10});
    renderer->RenderFrame(Screen::width, Screen::height);
    EXPECT_FALSE(disabled->isVisible());
    EXPECT_FALSE(masked->isVisible());
    EXPECT_FALSE(renderer->IsVisible(*masked, *camera));
    EXPECT_FALSE(meshless->isVisible());
    EXPECT_TRUE(shown->isVisible());
}

TEST_F(CullingTest, VisibilityFollowsEveryCameraAndTheLastFrame) {
    MakeCamera(Vector3::zero, Vector3::forward);
    Camera* rear = MakeCamera(Vector3::zero, Vector3::back, "Untagged");
    rear->rect = Rect(0.35f, 0.8f, 0.3f, 0.2f);
    MeshRenderer* behind = MakeRenderer({0, 0, -10});
    renderer->RenderFrame(Screen::width, Screen::height);
    // The front camera cannot see this box, so being seen by the rear one is enough to set the
    // flag.
    EXPECT_TRUE(behind->isVisible());
    EXPECT_EQ(renderer->stats().cameras, 2u);
    rear->SetEnabled(false);
    renderer->RenderFrame(Screen::width, Screen::height);
    EXPECT_FALSE(behind->isVisible());
    behind->transform()->SetPosition({0, 0, 10});
    EXPECT_FALSE(behind->isVisible()) << "isVisible reports the last rendered frame";
    renderer->RenderFrame(Screen::width, Screen::height);
    EXPECT_TRUE(behind->isVisible());
}

TEST(FrustumTest, RotatedAndScaledBoundsStayConservative) {
    const Bounds unit(Vector3::zero, Vector3::one);
    const Matrix4x4 m = Matrix4x4::TRS({5, 0, 0}, Quaternion::Euler(0, 45, 0), {2, 1, 2});
    const Bounds world = TransformBounds(unit, m);
    EXPECT_NEAR(world.center.x, 5.0f, 1e-5f);
    // Scaling gives half extents of 1 in x and z. Turned by 45°, the box reaches cos 45° + sin 45°
    // = √2 along x, while y stays at 0.5.
    EXPECT_NEAR(world.extents.x, std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(world.extents.y, 0.5f, 1e-5f);
    const Frustum f = Frustum::FromMatrix(Matrix4x4::Perspective(60, 1, 1, 100) *
                                          Matrix4x4::LookAt({0, 0, -10}, Vector3::zero, Vector3::up));
    EXPECT_TRUE(f.Contains(Vector3::zero));
    // The camera sits at z = -10 and looks towards the origin, so this point is behind it.
    EXPECT_FALSE(f.Contains({0, 0, -10.5f}));
    // The box starts at about 5 - 1.41 = 3.59, inside the half width of about 5.77 at that
    // distance, although its far side sticks out.
    EXPECT_TRUE(f.Intersects(world));
}

}  // namespace
