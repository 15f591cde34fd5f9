#pragma once

#include "engine/core/behaviour.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/car_part.hpp"

namespace game {

/// Sends the local car's motion and inputs to a multiplayer room and replays those of remote
/// cars. It grows with the multiplayer work; `Car::SetMode` removes it from AI and garage cars.
class CarPhotonViewController : public engine::Behaviour, public CarPart {
public:
    /// Stays on the player's and remote cars.
    void FitRole(Car::Mode role) override {
        if (role != Car::Mode::Player && role != Car::Mode::Remote) {
            engine::Destroy(this);
        }
    }
};

}  // namespace game
