#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

/// Sends the local car's motion and inputs to a multiplayer room and replays those of remote
/// cars. It grows with the multiplayer work; `Car::SetMode` removes it from AI and garage cars.
class CarPhotonViewController : public engine::Behaviour {};

}  // namespace game
