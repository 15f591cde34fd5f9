#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace content {

/// What the executable knows when it registers the content.
struct ContentOptions {
    /// Requested game mode as typed on the command line ("thief", "police", "challenge",
    /// "cartest", "multiplayer"); empty = no mode, the start-up scene hands over to the menu.
    std::string mode;
    /// Catalogue name of the player's car; empty = the saved choice.
    std::string car;
    /// An AI drives the player's car.
    bool autopilot = false;
    /// The player's car tours the outer districts (DistrictTour).
    bool districtTour = false;
    /// Challenge mode: the race to start straight into (0..12); none drives freely.
    std::optional<int> race;
    /// With `race`: the opponents' level (0..1) instead of the adaptive one.
    std::optional<float> raceLevel;
    /// Seed of the one random generator; when set it replaces the clock-based seed the lifecycle
    /// object draws at start-up, so a seeded run is reproducible.
    std::optional<int> seed;
    /// Development tools in the scenes: the on-screen console and its test aids (--dev, or a
    /// development build).
    bool developmentTools = false;
    /// Challenge mode with the autopilot and without a race: put the car on the first
    /// challenge and take its offer (ChallengeTour; the --dev flag, not a development build).
    bool challengeTour = false;
    /// Open the garage first: to browse (no mode), or to pick the car for `mode` and play it.
    bool garage = false;
    /// Folder of the game's data files (game_settings.json, security.json, ...).
    std::filesystem::path dataDir = DefaultDataDir();
    /// Folders of navigation meshes baked when the game was built, tried in order before the
    /// data folder's cache (the city reads only files that are sound and of its own layout);
    /// empty = none.
    std::vector<std::filesystem::path> navigationDirs;
    /// Development aid: the house ad or shop to show once the ads are ready ("banner",
    /// "interstitial", "video", "shop", "store"); empty = none.
    std::string adPreview;
    /// Pedestrians placed in the city when it loads (>= 0).
    int pedestrians = 100;

    /// The data folder of this source tree: SIRENLINE_CONTENT_DIR + "/data".
    static std::filesystem::path DefaultDataDir();
};

/// Name of the start-up scene the executable loads first.
inline constexpr const char* kStartSceneName = "StartScene";

/// Registers every scene builder and template of the game, in build order: the start-up scene
/// "StartScene" (a Bootstrapper and the start-up launcher, which goes to the menu without a mode), the templates "Core/AppManager", "Game/GameSettings",
/// "UI/LoadingPanel" and "Game/Cars/<name>" for every catalogue car, the "TestGround" scene
/// where `--car` without a mode drives that car, "CityScene", and "GameScene" (where a requested
/// mode is played) with the marker templates it copies, "MenuScene", where a run without a
/// mode or a car starts, and last "GarageScene" with the template "UI/GarageCarouselItem" and
/// the source of the garage's thumbnails. Loads the pass-phrase setting from
/// `<dataDir>/security.json` and the term table from `<dataDir>/localization.csv` first (a
/// missing or bad file is logged: the default phrase stays, texts show their keys), and the
/// city's parameters from `<dataDir>/city_generator.json` (a bad file is logged: the default
/// city stands) for "CityScene" and the markers of "GameScene". Install the
/// save store before: the localization layer reads the saved language from it. Registering
/// again replaces the builders and templates (needed after an engine reset). Main thread only.
void RegisterContent(const ContentOptions& options);

}  // namespace content
