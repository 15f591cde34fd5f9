#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

/// A test driver that moves a networked car without a player, for trying multiplayer rooms
/// alone. It grows with the vehicle AI work; `Car::SetMode` removes it from AI, remote and
/// garage cars.
class VehicleNetworkTestAI : public engine::Behaviour {};

}  // namespace game
