/*
 * Parks the session's parameters in statics, which outlive the scene switch, then hands the load
 * to SceneLoader.
 */
#include "game/core/game_scene.hpp"

#include <utility>

#include "game/core/loading_panel.hpp"
#include "game/core/scene_loader.hpp"

namespace game {

void GameScene::LoadSceneAsync(AppConst::GameMode mode, std::shared_ptr<GameSettings::CarGameSetting> testCar,
                               bool showLoadingPanel) {
    gameMode = mode;
    // A null car is stored too, clearing one left by an earlier test.
    testCarSetting = std::move(testCar);
    if (showLoadingPanel) {
        LoadingPanel::Show(0.0f);
    }
    SceneLoader::LoadSceneAsync(SCENE_NAME);
}

}  // namespace game
