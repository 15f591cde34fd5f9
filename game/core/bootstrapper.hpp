#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

/// Placed in every scene of the game: makes sure the lifecycle object exists and starts the
/// scene unfrozen.
///
/// When it wakes: the first time in the run it creates the lifecycle object (AppManager); every
/// time it sets the time scale to 1 and the master volume to the `volume` record clamped to 0..1,
/// so a scene entered while a pause panel had frozen time starts running.
class Bootstrapper : public engine::Behaviour {
public:
    /// True once some Bootstrapper of this run created the lifecycle object.
    static inline bool initializedOnce = false;

    void Awake() override;
};

}  // namespace game
