#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

/// The navigation agent of an AI car, on a child object of the car: plans paths over the
/// navigation mesh. It grows with the navigation work; `Car::SetMode` deactivates its object for
/// the player's car and removes it from remote and garage cars.
class VehicleNavMeshAgent : public engine::Behaviour {};

}  // namespace game
