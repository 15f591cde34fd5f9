#pragma once

#include "content/city/city_generator_parameters.hpp"
#include "content/city/city_markers.hpp"
#include "game/core/game_scene.hpp"
#include "game/gameplay/mode_tuning.hpp"

namespace engine {
class Canvas;
class VehicleCameraController;
}  // namespace engine

namespace game {
class Gameplay;
class VehicleTouchInput;
}  // namespace game

namespace content {

class CoinCollector;
class DistrictStreaming;
struct ContentOptions;

/// The scene "GameScene", where a driving session runs: one game::Gameplay with every scene
/// reference set, and around it
///
/// - the markers of the city (spawn points, patrol circuits, main spline,
///   barricades, coin groups; see CityMarkers and GameSceneMarkers), built here so that the
///   session finds them in its first frame, when it places the player's car while the city
///   itself still loads additively;
/// - "Bootstrapper" (the lifecycle object when the scene is the first one loaded);
/// - "StandInFloor" (StandInFloor): the ground the first cars stand on until the city is in;
/// - "Main Camera" with the vehicle camera controller and the occlusion culling of the city's
///   buildings (game::SimpleOcclusionCulling, enabled by CityLink once the city is in); CityLink
///   on the session's object also binds the city's bounding triggers to the session;
///   "TouchInput" (the touch input the
///   session wires to the player's car, on-screen controls drawn, keys and gamepad reaching
///   it through them, and the camera switch);
/// - "GameCanvas" (tagged "canvas", so the loading panel joins it): the faces of the on-screen
///   controls (TouchControlFaces), instruments (GameSceneHud), minimap and radar
///   (GameSceneMinimap), panels, splash screens and buttons (GameSceneScreens), and the
///   HudLayout that keeps the instruments clear of the controls;
/// - "DistrictSensors" (DistrictStreaming): the sensors that stream the outer districts;
/// - the diagnostics overlay (DiagnosticsOverlay: frame rate, version, and with development tools
///   the console showing the player car's speed);
/// - the placeholders the session keeps or removes per mode: "GameManager", "PhotonManager",
///   "ChallengeManager".
class GameSceneBuilder {
public:
    /// Scene name.
    static constexpr const char* kName = game::GameScene::SCENE_NAME;

    /// The main parts one build made.
    struct Result {
        /// The session.
        game::Gameplay* gameplay = nullptr;
        /// The screen canvas.
        engine::Canvas* canvas = nullptr;
        /// The city markers of the scene.
        CityMarkers::Result markers;
        /// Hands the player's car to the coin groups.
        CoinCollector* collector = nullptr;
        /// Streams the outer districts as the player's car crosses their sensors.
        DistrictStreaming* districts = nullptr;
    };

    /// Builds the scene's objects into the active scene (or the scene being built), with the
    /// markers of the city of `city`, the development tools too when asked for, and the session
    /// playing `tuning`. Main thread only.
    static Result Build(const CityGeneratorParameters& city, bool developmentTools = false,
                        const game::ModeTuning& tuning = {});
};

/// Registers the scene "GameScene", with the markers of the city of `city`, and the templates it
/// copies at run time (MarkerTemplates). Main thread only.
void RegisterGameScene(const ContentOptions& options, const CityGeneratorParameters& city);

}  // namespace content
