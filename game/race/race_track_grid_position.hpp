#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

/// A grid slot of a race: its transform is where a car's position sensor stands and which way
/// the car faces before the start. Carries no data of its own.
class RaceTrackGridPosition : public engine::Behaviour {};

}  // namespace game
