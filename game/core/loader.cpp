/*
 * Runs the hand-over as a routine begun in Start, which requests the menu scene and then covers
 * the screen with the loading panel.
 */
#include "game/core/loader.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "game/core/loading_panel.hpp"
#include "game/core/menu_scene.hpp"

namespace game {

void Loader::Start() { StartRoutine(LoadMenu()); }

engine::Routine Loader::LoadMenu() {
    engine::LogDebug("LevelLoad");
    // Checked before anything else, so on this path menuRequested_ stays false and no panel
    // appears.
    if (!engine::SceneManager::IsRegistered(MenuScene::SCENE_NAME)) {
        engine::LogInfo("Loader: this build has no scene \"{}\"; staying in the start-up scene", MenuScene::SCENE_NAME);
        co_return;
    }
    engine::SceneManager::LoadScene(MenuScene::SCENE_NAME, engine::LoadSceneMode::Single);
    menuRequested_ = true;
    LoadingPanel::Show(0.0f);
}

}  // namespace game
