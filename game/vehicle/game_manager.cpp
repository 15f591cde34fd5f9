#include "game/vehicle/game_manager.hpp"

#include <memory>

#include "engine/core/log.hpp"
#include "game/core/app_const.hpp"
#include "game/core/game_scene.hpp"
#include "game/core/garage_scene.hpp"
#include "game/core/menu_scene.hpp"
#include "game/settings/game_settings.hpp"

namespace game {

void GameManager::Exit() {
    switch (GameScene::gameMode) {
        case AppConst::GameMode::CarTest:
            ExitCarTest();
            break;
        case AppConst::GameMode::Multiplayer:
            MenuScene::LoadSceneAsync(true, true);
            break;
        default:
            MenuScene::LoadSceneAsync(false, true);
            break;
    }
}

void GameManager::ExitCarTest() {
    // The garage keeps how it was opened (its mode, and the game to play after the choice), so
    // that the player can play the tested car once it is bought.
    GarageScene params = AppConst::garageScene();
    params.fromTestCar = true;
    params.toGift = false;
    params.selectedCarSetting =
        GameScene::testCarSetting ? GameScene::testCarSetting : GameSettings::GetSelectedCarSetting();
    engine::LogInfo("car test: back to the garage with '{}'",
                    params.selectedCarSetting ? params.selectedCarSetting->name : std::string("the saved choice"));
    AppConst::garageScene() = params;
    AppConst::garageScene().LoadSceneAsync(true);
}

}  // namespace game
