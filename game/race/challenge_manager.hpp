#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

/// The challenges of the city: their panel, loading screen and the one being played. The game
/// scene carries it so that the session can keep or remove it per mode; its rules come with the
/// challenge work.
class ChallengeManager : public engine::Behaviour {
public:
    /// Readies the manager when a mode starts; nothing to set up until challenges exist (they
    /// are to plug into the session as mode rules, so the challenges need not know the session).
    virtual void Init() {}
};

}  // namespace game
