#pragma once

namespace game {

/// Parameters of the menu scene. Static only.
class MenuScene {
public:
    MenuScene() = delete;

    /// Name of the menu scene.
    static constexpr const char* SCENE_NAME = "MenuScene";

    /// The caller's request to show an interstitial advertisement once the menu has loaded;
    /// stored for the menu to read.
    static inline bool showInterstitialAtLoaded = false;

    /// Stores the request, shows the loading panel at 0 (always: the background loader shows
    /// it anyway) and loads the menu in the background.
    static void LoadSceneAsync(bool showInterstitial, bool showLoadingPanel);
    /// Stores the request, shows the loading panel at 0 when `showLoadingPanel` and loads the
    /// menu as the single scene at the end of this frame, without the background loader.
    static void LoadScene(bool showInterstitial, bool showLoadingPanel);
};

}  // namespace game
