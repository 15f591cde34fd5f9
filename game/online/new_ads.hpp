#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

/// Asks for an interstitial each time its object is enabled (a screen that opens with one).
class NewADS : public engine::Behaviour {
public:
    void OnEnable() override;
};

}  // namespace game
