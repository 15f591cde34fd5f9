#pragma once

#include "game/ai/vehicle_ai.hpp"

namespace game {

/// The AI driver of a race opponent following a spline track. It sits on every car template
/// and grows its driving with the race work; `Car::SetMode` removes it from every car that is
/// not a race opponent.
class VehicleRaceDriverAI : public VehicleAI {};

}  // namespace game
