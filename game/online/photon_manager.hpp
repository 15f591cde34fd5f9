#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

/// The multiplayer room manager of the game scene. The session destroys it outside
/// multiplayer; the rooms come with the multiplayer work.
class PhotonManager : public engine::Behaviour {};

}  // namespace game
