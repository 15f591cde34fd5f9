#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

/// The race screen (laps, clocks, position, countdown). Present in the game scene so that the
/// session can show, hide or remove it; its content comes with the race work.
class RaceHUD : public engine::Behaviour {};

}  // namespace game
