#pragma once

#include <memory>
#include <optional>

#include "game/core/app_const.hpp"
#include "game/settings/game_settings.hpp"

namespace game {

/// Parameters of the game scene, read by the session when the scene starts. Static only.
class GameScene {
public:
    GameScene() = delete;

    /// Name of the game scene.
    static constexpr const char* SCENE_NAME = "GameScene";

    /// The mode the next session plays; None until the first request and never reset, so a
    /// later load of the scene that bypasses `LoadSceneAsync` plays the same mode again.
    static inline AppConst::GameMode gameMode = AppConst::GameMode::None;
    /// Challenge mode: the race to start straight into (0..AppConst::raceCount-1); -1 drives freely.
    static inline int raceIndex = -1;
    /// With `raceIndex`: the opponents' level (0..1) of that race instead of the adaptive one.
    static inline std::optional<float> raceLevel;
    /// The car to test in CarTest mode; none otherwise.
    static inline std::shared_ptr<GameSettings::CarGameSetting> testCarSetting;

    /// Stores both parameters, shows the loading panel at 0 when `showLoadingPanel` and loads
    /// the game scene in the background (which shows the panel in any case).
    static void LoadSceneAsync(AppConst::GameMode mode, std::shared_ptr<GameSettings::CarGameSetting> testCar,
                               bool showLoadingPanel);
};

}  // namespace game
