#pragma once

#include "game/ai/vehicle_ai.hpp"

namespace game {

/// The AI driver of the thief car fleeing the player's police car. It sits on every car
/// template and grows its driving with the vehicle AI work; `Car::SetMode` removes it from
/// every car that is not the thief.
class VehicleThiefAI : public VehicleAI {};

}  // namespace game
