#include "game/core/scene_params.hpp"

#include "game/core/loading_panel.hpp"
#include "game/core/scene_loader.hpp"

namespace game {

void SceneParams::LoadSceneAsync(bool showLoadingPanel) const {
    // The flag is accepted for the callers' symmetry with the other loads; the background
    // loader covers the switch with the panel in every case.
    (void)showLoadingPanel;
    LoadingPanel::Show(0.0f);
    SceneLoader::LoadSceneAsync(sceneName);
}

}  // namespace game
