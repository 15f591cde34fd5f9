#pragma once

#include <cstdint>
#include <memory>

#include "game/core/app_const.hpp"
#include "game/core/scene_params.hpp"
#include "game/settings/game_settings.hpp"

namespace game {

/// Parameters of the garage scene, kept in `AppConst::garageScene()`: whoever opens the garage
/// stores a filled-in record there and calls `LoadSceneAsync`; the garage reads it.
struct GarageScene : SceneParams {
    /// Name of the garage scene.
    static constexpr const char* SCENE_NAME = "GarageScene";

    /// Which cars the garage offers; stored as a 32-bit signed integer. Declared with the scene
    /// parameters that carry it, so opening the garage needs nothing of the garage itself.
    enum class GarageMode : std::int32_t {
        /// Every car of the catalogue.
        Normal = 0,
        /// Civil cars only (thief mode).
        Civil = 1,
        /// Police cars only (police mode).
        Police = 2,
    };

    /// A record for the garage scene with every field at its idle value.
    GarageScene() { sceneName = SCENE_NAME; }

    /// The garage was opened to pick a car and then play `gameMode`.
    bool play = false;
    /// The mode to play after the choice.
    AppConst::GameMode gameMode = AppConst::GameMode::None;
    /// The garage is reopened after a test drive.
    bool fromTestCar = false;
    /// The car to preselect (the tested car); none for the saved choice.
    std::shared_ptr<GameSettings::CarGameSetting> selectedCarSetting;
    /// Which cars the garage offers.
    GarageMode garageMode = GarageMode::Normal;
    /// The garage is opened to give a car away.
    bool toGift = false;
};

}  // namespace game
