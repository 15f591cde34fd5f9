#pragma once

#include <string>

namespace game {

/// Base of the scene parameter records: which scene a record opens.
struct SceneParams {
    /// Name of the scene to load.
    std::string sceneName;

    /// Shows the loading panel at progress 0 (always: the scene loader shows it anyway, so
    /// `showLoadingPanel` changes nothing) and loads `sceneName` in the background.
    void LoadSceneAsync(bool showLoadingPanel) const;
};

}  // namespace game
