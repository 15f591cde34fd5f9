/*
 * Checks that TestScene writes its watched car's speed to the debug console. The console object
 * also carries a Text, and the test reads the written lines back from there.
 */
#include "game/vehicle/test_scene.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/text/text_format.hpp"
#include "engine/ui/text.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/core/debug_ui_console.hpp"
#include "tests/game/vehicle/car_fixture.hpp"

namespace game::testing {
namespace {

class TestSceneTest : public CarTest {
protected:
    // The singleton is reset before the new console is added, so one left from an earlier test
    // cannot take its place.
    void SetUp() override {
        CarTest::SetUp();
        DebugUIConsole::ResetSingleton();
        engine::GameObject* object = MakeObject("Console");
        lines = object->AddComponent<engine::Text>();
        object->AddComponent<DebugUIConsole>()->opened = true;
    }
    void TearDown() override {
        CarTest::TearDown();
        DebugUIConsole::ResetSingleton();
    }

    engine::Text* lines = nullptr;
};

TEST_F(TestSceneTest, WritesTheWatchedCarsSpeedEveryFrame) {
    Car* car = MakeCarInMode(Car::Mode::Player, false);
    car->GetComponent<engine::Rigidbody>()->SetVelocity(car->transform()->Forward() * 12.4f);
    auto* watcher = MakeObject("TestScene")->AddComponent<TestScene>();
    Step();
    EXPECT_EQ(lines->text, "") << "nothing to watch yet";
    watcher->testCar = car;
    for (int frame = 0; frame < 3; ++frame) {
        Step();
        // Read between the two steps: the text after the second step is compared with the speed
        // from before it, rounded to a whole number.
        const float speed = car->controller->speed();
        Step();
        EXPECT_EQ(lines->text, engine::Format("Test car :: speed {0:0}\n", speed)) << "frame " << frame;
    }
    // Guards against a standing car, for which a constant 0 would pass the loop.
    EXPECT_NE(lines->text, "Test car :: speed 0\n") << "the car moves";
}

}  // namespace
}  // namespace game::testing
