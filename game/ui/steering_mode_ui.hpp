#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

/// Shows the stored touch steering mode (the "steeringMode" record: 0 buttons, 1 tilt) in the
/// drop-down list on its object whenever it is enabled. Choosing an option is wired by the
/// scene to the session's steering-mode switch.
class SteeringModeUI : public engine::Behaviour {
public:
    void OnEnable() override;
};

}  // namespace game
