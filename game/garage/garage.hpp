#pragma once

#include "game/core/garage_scene.hpp"

namespace game {

/// The garage screen. Only its mode type exists so far, declared with the scene parameters that
/// open the garage.
class Garage {
public:
    /// Which cars the garage offers.
    using GarageMode = GarageScene::GarageMode;
};

}  // namespace game
