#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

/// A road barrier that can close in front of the player during a thief-mode chase.
class Barricade : public engine::Behaviour {
public:
    /// Chance 0..1 that the barrier closes when triggered.
    float activationRatio = 0.15f;
    /// The barrier is up.
    bool isShown = false;
};

}  // namespace game
