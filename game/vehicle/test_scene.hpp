#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "game/vehicle/car.hpp"

namespace game {

/// A test-scene aid: each frame writes the test car's speed to the on-screen console as
/// "Test car :: speed 12" (the vehicle controller's signed speed, m/s, no decimals).
class TestScene : public engine::Behaviour {
public:
    /// The car to watch; nothing is written while it is not set.
    engine::Ref<Car> testCar;

    void Update() override;
};

}  // namespace game
