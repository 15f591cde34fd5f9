#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

/// The pause, driving-aids and exit panel of the game scene. Present so that the session can
/// reach it; the panel's rules come with the pause-menu work.
class GameManager : public engine::Behaviour {};

}  // namespace game
