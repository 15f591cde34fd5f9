#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

/// Marks a car as city traffic. It carries no driving of its own and never touches the
/// car's controller.
class VehicleTrafficAI : public engine::Behaviour {};

}  // namespace game
