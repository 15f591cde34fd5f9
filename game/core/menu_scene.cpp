/*
 * Stores the advertisement request before either kind of load starts, so the menu can read it on
 * arrival. The background path goes through SceneLoader; the direct path calls the engine's scene
 * manager.
 */
#include "game/core/menu_scene.hpp"

#include "engine/core/scene_manager.hpp"
#include "game/core/loading_panel.hpp"
#include "game/core/scene_loader.hpp"

namespace game {

void MenuScene::LoadSceneAsync(bool showInterstitial, bool showLoadingPanel) {
    (void)showLoadingPanel;
    showInterstitialAtLoaded = showInterstitial;
    LoadingPanel::Show(0.0f);
    SceneLoader::LoadSceneAsync(SCENE_NAME);
}

void MenuScene::LoadScene(bool showInterstitial, bool showLoadingPanel) {
    showInterstitialAtLoaded = showInterstitial;
    if (showLoadingPanel) {
        LoadingPanel::Show(0.0f);
    }
    engine::SceneManager::LoadScene(SCENE_NAME, engine::LoadSceneMode::Single);
}

}  // namespace game
