/*
 * Checks the orbit motion of Rotate: its default values, a timed turn about a pivot, and a halt
 * while game time is stopped. The two world tests place a pivot and an object, take one step to
 * get going, record the position and compare it after more steps.
 */
#include "game/world/rotate.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "tests/support/test_world.hpp"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using engine::Vector3;

TEST(RotateDefaults, SpinTenDegreesASecondAboutY) {
    const Rotate rotate;
    EXPECT_EQ(rotate.speed, Vector3(0.0f, 10.0f, 0.0f));
    EXPECT_EQ(rotate.yawAxis, Vector3(0.0f, 1.0f, 0.0f));
}

class RotateTest : public TestWorld {};

TEST_F(RotateTest, TurnsAroundThePivotBySpeedYPerSecondOfGameTime) {
    engine::GameObject* pivot = MakeObject("Pivot");
    pivot->transform()->SetPosition({5.0f, 1.0f, 5.0f});
    engine::GameObject* object = MakeObject("Sign");
    object->transform()->SetPosition({15.0f, 1.0f, 5.0f});
    auto* rotate = object->AddComponent<Rotate>();
    rotate->pivot = pivot->transform();
    rotate->speed = {500.0f, 90.0f, -300.0f};
    Step();
    // Measured after the first step, so the object may already be a little past its starting
    // place. If that step turned it 1.5 degrees, the differences come out near -10.26 and -9.73,
    // which the 0.3 tolerance accepts.
    const Vector3 start = object->transform()->Position();
    StepSeconds(1.0f);
    const Vector3 end = object->transform()->Position();
    EXPECT_NEAR((end - pivot->transform()->Position()).Magnitude(), 10.0f, 1e-3f);
    EXPECT_NEAR(end.y, 1.0f, 1e-4f);
    // A quarter turn to the right (seen from above) takes +X to -Z.
    EXPECT_NEAR(end.x - start.x, -10.0f, 0.3f);
    EXPECT_NEAR(end.z - start.z, -10.0f, 0.3f);
}

TEST_F(RotateTest, StandsStillWhileGameTimeIsStopped) {
    engine::GameObject* object = MakeObject("Sign");
    object->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    auto* rotate = object->AddComponent<Rotate>();
    rotate->pivot = MakeObject("Pivot")->transform();
    rotate->speed = {0.0f, 90.0f, 0.0f};
    Step();
    const Vector3 start = object->transform()->Position();
    engine::Time::timeScale = 0.0f;
    Step(30);
    // The scale is a static that outlives the test, so it goes back to 1 before the check.
    engine::Time::timeScale = 1.0f;
    EXPECT_EQ(object->transform()->Position(), start);
}

}  // namespace
}  // namespace game::testing
