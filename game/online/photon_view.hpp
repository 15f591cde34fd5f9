#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

/// The network view of a networked object: its identity in a multiplayer room and the owner of
/// its per-tick state stream. It grows with the multiplayer work; `Car::SetMode` removes it from
/// AI and garage cars.
class PhotonView : public engine::Behaviour {};

}  // namespace game
