/*
 * Checks the conversions between world, screen and viewport coordinates, and how the main camera
 * is chosen. Points are projected to the screen and back, so the two directions have to agree for
 * full-size and partial viewports. Fixed pixel values then pin down the scale, which a round trip
 * alone would not reveal.
 */
#include <gtest/gtest.h>

#include "tests/engine/render/render_fixture.hpp"

using namespace engine;

namespace {

class CameraTest : public RenderWorld {};

// Removes the part of the offset that runs along the ray and measures the rest. This needs a
// direction of length one.
float DistanceToRay(const Ray& ray, Vector3 p) {
    const Vector3 d = p - ray.origin;
    return (d - ray.direction * Vector3::Dot(d, ray.direction)).Magnitude();
}

TEST_F(CameraTest, ScreenPointsAndRaysRoundTrip) {
    const Rect viewports[] = {{0, 0, 1, 1}, {0.6f, 0.65f, 0.35f, 0.3f}};
    const Vector3 points[] = {{0, 1, 0}, {4, -2, 7}, {-12, 3, 30}, {0.5f, 8, -1}};
    for (const Rect& viewport : viewports) {
        Camera* camera = MakeCamera({3, 4, -10}, {0, 1, 0});
        camera->rect = viewport;
        camera->fieldOfView = 50.0f;
        for (const Vector3& p : points) {
            const Vector3 screen = camera->WorldToScreenPoint(p);
            ASSERT_GT(screen.z, 0.0f);
            const Ray ray = camera->ScreenPointToRay(screen);
            EXPECT_LT(DistanceToRay(ray, p), 1e-3f);
            // The distance is measured to the endless line, so a point behind the origin would
            // pass it too; the positive dot product rules that out.
            EXPECT_GT(Vector3::Dot(p - ray.origin, ray.direction), 0.0f);
            EXPECT_TRUE(Vector3::Approximately(camera->ScreenToWorldPoint(screen), p, 1e-3f));
        }
        camera->gameObject()->SetActive(false);
    }
}

TEST_F(CameraTest, ViewportMapsToThePixelRect) {
    Camera* camera = MakeCamera(Vector3::zero, Vector3::forward);
    camera->rect = Rect(0.5f, 0.5f, 0.5f, 0.5f);
    const Vector3 center = camera->WorldToScreenPoint({0, 0, 20});
    // The viewport covers the upper right quarter, so its centre lies at 0.75 of the screen: 960
    // of 1280 pixels across and 540 of 720 up.
    EXPECT_NEAR(center.x, 960.0f, 1e-2f);
    EXPECT_NEAR(center.y, 540.0f, 1e-2f);
    EXPECT_NEAR(center.z, 20.0f, 1e-4f);
    EXPECT_TRUE(Vector3::Approximately(camera->ViewportToWorldPoint({0.5f, 0.5f, 7}), {0, 0, 7}, 1e-4f));
    const Vector3 top = camera->ViewportToWorldPoint({0.5f, 1.0f, 10});
    // Half of the 60° vertical field is 30°, and tan(30°) * 10 puts the top edge about 5.77 units
    // up at distance 10.
    EXPECT_NEAR(top.y, std::tan(30.0f * 3.14159265f / 180.0f) * 10.0f, 1e-3f);
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -5}).z, 0.0f) << "points behind have negative depth";
    Screen::width = 640;
    // 0.75 * 640 = 480, without touching the camera after the width changed.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 20}).x, 480.0f, 1e-2f) << "screen size read per call";
}

TEST_F(CameraTest, MainIsTheEnabledTaggedCameraAndCamerasSortByDepth) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera(Vector3::zero, Vector3::forward, "Untagged");
    other->depth = 5;
    Camera* main = MakeCamera(Vector3::zero, Vector3::forward);
    main->depth = -1;
    EXPECT_EQ(Camera::main(), main);
    const std::vector<Camera*> ordered = Camera::AllCameras();
    ASSERT_EQ(ordered.size(), 2u);
    // The camera with depth -1 comes first although it was created second.
    EXPECT_EQ(ordered[0], main);
    main->SetEnabled(false);
    // The other camera is still enabled, but it is untagged and does not step in as main.
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::AllCameras().size(), 1u);
}

}  // namespace
