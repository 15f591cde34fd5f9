/*
 * Logs the watched car's speed every frame, writing 0 instead of skipping the line when the car
 * has no vehicle controller.
 */
#include "game/vehicle/test_scene.hpp"

#include "engine/vehicle/vehicle_controller.hpp"
#include "game/util/debugger.hpp"

namespace game {

void TestScene::Update() {
    const Car* car = testCar.Get();
    if (car == nullptr) {
        return;
    }
    const engine::VehicleController* controller = car->controller.Get();
    const float speed = controller != nullptr ? controller->speed() : 0.0f;
    Debugger::LogUI("Test car :: speed {0:0}", speed);
}

}  // namespace game
