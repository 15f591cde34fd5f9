#pragma once

namespace content {

/// The menu scene "MenuScene": the camera circling over the city (MenuBackdrop), and one
/// canvas with the main buttons (game::Menu), their tooltips and the help button, the social
/// button, the options panel, the leaderboards panel and the local leaderboard screen. Laid out
/// on the 1280 × 720 reference canvas so that it holds from 640 × 480 to 2560 × 1440.
class MenuSceneBuilder {
public:
    /// Scene name.
    static constexpr const char* kName = "MenuScene";

    /// Builds the scene into the active scene (or the scene being built). Main thread only.
    static void Build();
    /// Registers the scene builder under kName.
    static void Register();
};

}  // namespace content
