#pragma once

#include "engine/core/behaviour.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/car_part.hpp"

namespace game {

/// Sends the local car's motion and inputs to a multiplayer room and replays those of remote
/// cars. It grows with the multiplayer work; `Car::SetMode` removes it from AI and garage cars.
class CarPhotonViewController : public engine::Behaviour, public CarPart {
public:
    /// Stays on the cars whose role is networked (the player's and remote cars).
    void FitRole(Car::Mode /*role*/, const CarRoleParts& keep) override {
        if (!keep.network) {
            engine::Destroy(this);
        }
    }
};

}  // namespace game
