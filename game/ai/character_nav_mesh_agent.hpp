#pragma once

#include "game/ai/pelda_nav_mesh_agent.hpp"

namespace game {

/// The navigation agent of a pedestrian: a `PeldaNavMeshAgent` under its own name, for the
/// character templates.
class CharacterNavMeshAgent : public PeldaNavMeshAgent {};

}  // namespace game
