#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

/// Fills the image on the same object completely (fill amount 1) whenever it is enabled.
class FillAmount : public engine::Behaviour {
public:
    void OnEnable() override;
};

}  // namespace game
