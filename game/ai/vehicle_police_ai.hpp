#pragma once

#include "game/ai/vehicle_ai.hpp"

namespace game {

/// The AI driver of a police car: patrols, chases and intercepts the thief or the player. It
/// sits on every car template and grows its driving with the police AI work; `Car::SetMode`
/// removes it from every car that is not a police car.
class VehiclePoliceAI : public VehicleAI {};

}  // namespace game
