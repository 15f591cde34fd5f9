#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

class Gameplay;

/// The challenges of the city: their panel, loading screen and the one being played. The game
/// scene carries it so that the session can keep or remove it per mode; its rules come with the
/// challenge work.
class ChallengeManager : public engine::Behaviour {
public:
    /// Binds the manager to the session; nothing else to set up until challenges exist.
    virtual void Init(Gameplay& gameplay) { (void)gameplay; }
};

}  // namespace game
