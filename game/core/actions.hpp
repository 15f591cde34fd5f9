#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

/// Operations for scene controls to call.
class Actions : public engine::Behaviour {
public:
    /// Reloads the scene that holds this component, by its build index, at the end of the frame.
    void RestartScene();
};

}  // namespace game
