/*
 * Runs an orbiting camera from simulated arrow keys and checks the geometry that results. Keys set
 * on the input pass through the touch controls system to the orbit component, which moves the
 * camera on stepped frames. The tests measure distance and pitch from the two positions, so they
 * do not depend on the orbit's internal angles. The orbit component is added by the individual
 * tests, and its camera and target must be assigned before the first step, when it decides whether
 * it is ready.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/input/key_code.hpp"
#include "engine/input/touch_controls.hpp"
#include "engine/input/touch_controls_system.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/render/camera.hpp"
#include "game/vehicle/touch_pad_rotate_camera.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::KeyCode;
using engine::Vector3;
using game::TouchPadRotateCamera;

// A camera 10 m from a target at the origin, looking down at it at about 30 degrees; the axes
// come from the arrow keys through the touch controls.
class OrbitWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Input and touch control state is static and outlives a test, so it is cleared on both
        // sides; a key left down would turn the next test's camera.
        engine::Input::Reset();
        engine::TouchControls::Reset();
        runtime().AddSystem(&touchControls_);
        target = MakeObject("Target")->transform();
        camera = MakeObject("Camera")->AddComponent<engine::Camera>();
        // The offset has length sqrt(25 + 75) = 10, and its height of 5 over that length gives a
        // pitch of 30 degrees.
        camera->transform()->SetPosition({0.0f, 5.0f, -8.66f});
    }
    void TearDown() override {
        TestWorld::TearDown();
        engine::Input::Reset();
        engine::TouchControls::Reset();
    }

    // Pitch of the line from camera to target, in degrees, worked out from the positions and not
    // from the camera's own rotation.
    [[nodiscard]] float Pitch() const {
        const Vector3 toTarget = target->Position() - camera->transform()->Position();
        return engine::Quaternion::LookRotation(toTarget).EulerAngles().x;
    }
    [[nodiscard]] float Distance() const {
        return Vector3::Distance(camera->transform()->Position(), target->Position());
    }

    engine::TouchControlsSystem touchControls_;
    engine::Transform* target = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(OrbitWorld, TurnsAroundTheTargetAtAFixedDistance) {
    auto* orbit = MakeObject("Orbit")->AddComponent<TouchPadRotateCamera>();
    orbit->attachedCamera = camera;
    orbit->target = target;
    Step();
    ASSERT_TRUE(orbit->ready());
    const Vector3 start = camera->transform()->Position();
    engine::Input::SetKey(KeyCode::RightArrow, true);
    Step(60);
    const Vector3 moved = camera->transform()->Position();
    // Guards the checks below, which would also pass for a camera that had not moved.
    EXPECT_GT(Vector3::Distance(start, moved), 1.0f);
    EXPECT_NEAR(Distance(), 10.0f, 1e-3f);
    EXPECT_NEAR(moved.y, start.y, 1e-2f) << "a turn about the world up keeps the height";
    EXPECT_NEAR(Vector3::Angle(camera->transform()->Forward(), target->Position() - moved), 0.0f, 0.1f);
}

TEST_F(OrbitWorld, PitchStaysStrictlyInsideItsRange) {
    auto* orbit = MakeObject("Orbit")->AddComponent<TouchPadRotateCamera>();
    orbit->target = target;
    Step();
    ASSERT_EQ(orbit->attachedCamera.Get(), camera) << "the only enabled camera stands in for the main one";
    for (KeyCode key : {KeyCode::UpArrow, KeyCode::DownArrow}) {
        engine::Input::SetKey(key, true);
        // 600 frames are ten seconds with the key held, meant to push the pitch against its limit.
        // Checking inside the loop also catches a brief overshoot that a check at the end would
        // miss.
        for (int frame = 0; frame < 600; ++frame) {
            Step();
            ASSERT_GT(Pitch(), orbit->pitchMinAngle - 0.01f) << "frame " << frame;
            ASSERT_LT(Pitch(), orbit->pitchMaxAngle + 0.01f) << "frame " << frame;
        }
        // The key is released before the opposite one is pressed, so the two do not act at once.
        engine::Input::SetKey(key, false);
        EXPECT_NEAR(Distance(), 10.0f, 1e-2f);
    }
}

TEST_F(OrbitWorld, WithoutCameraOrTargetTheOrbitSwitchesItselfOff) {
    auto* noTarget = MakeObject("NoTarget")->AddComponent<TouchPadRotateCamera>();
    Step();
    EXPECT_FALSE(noTarget->ready());
    EXPECT_FALSE(noTarget->IsEnabled());

    camera->SetEnabled(false);
    auto* noCamera = MakeObject("NoCamera")->AddComponent<TouchPadRotateCamera>();
    noCamera->target = target;
    Step();
    EXPECT_FALSE(noCamera->ready());
    EXPECT_FALSE(noCamera->IsEnabled());
}

}  // namespace
