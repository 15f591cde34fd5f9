#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

/// Quits the application in the frame the Escape key (the device's back button) goes down.
class QuitOnEscapeOrBack : public engine::Behaviour {
public:
    void Update() override;
};

}  // namespace game
