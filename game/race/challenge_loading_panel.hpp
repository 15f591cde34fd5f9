#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"

namespace game {

/// The full-screen fade that covers loading a race scene. Present in the game scene so that the
/// session can close or remove it; its fade and progress bar come with the challenge work.
class ChallengeLoadingPanel : public engine::Behaviour {
public:
    /// Hides the panel at once.
    virtual void Close() { gameObject()->SetActive(false); }
};

}  // namespace game
