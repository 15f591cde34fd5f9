#include "content/game_scene/game_scene_builder.hpp"

#include <memory>
#include <algorithm>
#include <vector>

#include "content/car_templates.hpp"
#include "content/city/city_districts.hpp"
#include "content/city/city_layout.hpp"
#include "content/city/city_meshes.hpp"
#include "content/city/city_scene.hpp"
#include "content/content_registry.hpp"
#include "content/diagnostics_overlay.hpp"
#include "content/mode_tuning_file.hpp"
#include "content/game_scene/camera_switch.hpp"
#include "content/game_scene/city_link.hpp"
#include "content/game_scene/coin_collector.hpp"
#include "content/game_scene/district_streaming.hpp"
#include "content/game_scene/game_scene_challenges.hpp"
#include "content/game_scene/game_scene_controls.hpp"
#include "content/game_scene/game_scene_hud.hpp"
#include "content/game_scene/game_scene_markers.hpp"
#include "content/game_scene/game_scene_minimap.hpp"
#include "content/game_scene/game_scene_pause.hpp"
#include "content/game_scene/game_scene_screens.hpp"
#include "content/game_scene/hud_layout.hpp"
#include "content/game_scene/marker_templates.hpp"
#include "content/game_scene/minimap_texture.hpp"
#include "content/game_scene/stand_in_floor.hpp"
#include "content/game_scene/touch_control_faces.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/touch_controls.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/vehicle/vehicle_camera_controller.hpp"
#include "game/core/app_settings_helper.hpp"
#include "game/core/bootstrapper.hpp"
#include "game/core/game_scene.hpp"
#include "game/core/loading_panel.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/online/in_room_time.hpp"
#include "game/online/photon_manager.hpp"
#include "game/online/wrapper_pause_advertising.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/race/challenge_manager.hpp"
#include "game/vehicle/game_manager.hpp"
#include "game/vehicle/vehicle_touch_input.hpp"
#include "game/world/simple_occlusion_culling.hpp"

namespace content {
namespace {

using engine::GameObject;

// Far enough to see across the city; fog hides the end.
constexpr float kFarClip = 1500.0f;
// The culling box of the camera, m: from just behind the camera (buildings there still cast
// shadows into view) to past the end of the fog (750 m), wide and high enough for the view.
constexpr float kCullBehind = 60.0f;
constexpr float kCullLength = 820.0f;
constexpr float kCullHalfHeight = 200.0f;
// Renderers tested per frame: the city's buildings have about 2200, so a pass takes about 15
// frames and a building the camera turns towards is back within a quarter of a second.
constexpr int kCullStep = 150;

// The camera's occlusion culling: it waits, disabled, for CityLink to hand it the buildings.
game::SimpleOcclusionCulling* BuildCulling(GameObject& camera) {
    camera.AddComponent<engine::BoxCollider>();
    auto* culling = camera.AddComponent<game::SimpleOcclusionCulling>();
    culling->offsetZ = -kCullBehind;
    culling->length = kCullLength;
    culling->size = kCullHalfHeight;
    culling->stepSize = kCullStep;
    culling->SetEnabled(false);
    return culling;
}

engine::VehicleCameraController* BuildCamera() {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform()->SetPosition({0.0f, 3.0f, -8.0f});
    camera->AddComponent<engine::Camera>()->farClipPlane = kFarClip;
    camera->AddComponent<engine::AudioListener>();
    BuildCulling(*camera);
    auto* follow = camera->AddComponent<engine::VehicleCameraController>();
    // The camera pulls in before walls, not before the people on the pavement.
    follow->collisionMask = static_cast<int>(~engine::LayerMask::Of(kPedestrianLayer).value);
    return follow;
}

// The touch input the session wires to the player's car; the controls are drawn as the player's
// option says (by default once a touch was seen), and keys and gamepad hold the same buttons.
game::VehicleTouchInput* BuildTouchInput(engine::VehicleCameraController* cameraController) {
    game::AppSettingsHelper::SetTouchControls(
        static_cast<game::AppSettingsHelper::TouchControls>(game::PlayerPrefsObject::touchControls()));
    GameObject* object = GameObject::Create("TouchInput");
    auto* input = object->AddComponent<game::VehicleTouchInput>();
    input->cameraController = cameraController;
    object->AddComponent<CameraSwitch>()->input = input;
    return input;
}

// Thickness of the stand-in floor, metres (its top is the ground plane).
constexpr float kFloorThickness = 1.0f;

void BuildStandInFloor(const CityLayout& city) {
    GameObject* floor = GameObject::Create("StandInFloor");
    // Lowered by half its thickness so that the top face lies at height 0: the centre is at -0.5
    // and the box reaches from -1 to 0.
    floor->transform()->SetPosition({0.0f, -0.5f * kFloorThickness, 0.0f});
    auto* box = floor->AddComponent<engine::BoxCollider>();
    // The floor is a square with the side length the minimap uses for the same layout, so the two
    // cover the same ground.
    const float extent = MinimapTexture::Extent(city);
    box->SetSize({extent, kFloorThickness, extent});
    box->SetMaterialName("Asphalt");
    floor->AddComponent<StandInFloor>();
}

void BuildPlaceholders(game::Gameplay& gameplay) {
    gameplay.gameManager = GameObject::Create("GameManager")->AddComponent<game::GameManager>();
    gameplay.gameManager->advertising = std::make_shared<game::WrapperPauseAdvertising>();
    GameObject* rooms = GameObject::Create("PhotonManager");
    gameplay.photonManager = rooms->AddComponent<game::PhotonManager>();
    rooms->AddComponent<game::InRoomTime>();
    gameplay.challengeManager = GameObject::Create("ChallengeManager")->AddComponent<game::ChallengeManager>();
}

// The dial and the right column follow the on-screen controls; the speed-limit sign heads
// the column (only thief mode keeps it), the side buttons follow.
void BuildLayout(engine::Canvas& canvas, game::Gameplay& gameplay, engine::RectTransform* steeringMode,
                 const std::vector<engine::RectTransform*>& sideButtons) {
    auto* layout = canvas.gameObject()->AddComponent<HudLayout>();
    layout->canvas = &canvas;
    layout->dial = gameplay.gaugePanel;
    layout->column.emplace_back(steeringMode);
    layout->column.emplace_back(gameplay.allowedMaxSpeedPanel);
    for (engine::RectTransform* button : sideButtons) {
        layout->column.emplace_back(button);
    }
    layout->Apply();
}

}  // namespace

GameSceneBuilder::Result GameSceneBuilder::Build(const CityGeneratorParameters& cityParameters,
                                                 bool developmentTools, const game::ModeTuning& tuning) {
    Result result;
    GameObject::Create("Bootstrapper")->AddComponent<game::Bootstrapper>();
    const CityLayout city = CityLayout::Generate(cityParameters);
    {
        CityMeshes meshes;
        result.markers = CityMarkers::Build(city, meshes);
    }
    engine::VehicleCameraController* cameraController = BuildCamera();
    game::VehicleTouchInput* input = BuildTouchInput(cameraController);

    engine::UiFactory::CreateEventSystem();
    result.canvas = engine::UiFactory::CreateCanvas("GameCanvas");
    result.canvas->gameObject()->tag = game::LoadingPanel::canvasTag;
    engine::Transform* canvas = result.canvas->transform();

    auto* gameplay = GameObject::Create("Gameplay")->AddComponent<game::Gameplay>();
    result.gameplay = gameplay;
    gameplay->ApplyModeTuning(tuning);
    gameplay->cameraController = cameraController;
    gameplay->input = input;
    BuildPlaceholders(*gameplay);
    BuildStandInFloor(city);
    TouchControlFaces::Build(*result.canvas);
    GameSceneHud::Build(canvas, *gameplay);
    GameSceneMinimap::Build(canvas, *gameplay, city);
    const std::vector<engine::RectTransform*> sideButtons =
        GameSceneScreens::Build(canvas, *gameplay, *input->GetComponent<CameraSwitch>());
    if (game::GameScene::gameMode == game::AppConst::GameMode::Challenge) {
        GameSceneChallenges::Build(canvas, *gameplay, city);
    }
    // Built after every other screen: the panel covers them all while it is up.
    GameScenePause::Build(canvas, *gameplay, *gameplay->gameManager);
    engine::RectTransform* steeringMode = GameSceneControls::Build(canvas, *gameplay, *cameraController);
    BuildLayout(*result.canvas, *gameplay, steeringMode, sideButtons);
    result.collector = GameSceneMarkers::Wire(result.markers, *gameplay);
    result.districts = DistrictStreaming::Build(city, *gameplay, canvas);
    // The city's own square needs no exemption: whatever reaches its bounds from it is leaving.
    gameplay->insidePlayableArea = [area = CityDistricts::PlayableBeyondWalls(city)](const engine::Vector3& point) {
        return std::any_of(area.begin(), area.end(), [&](const GroundRect& r) { return r.Contains(point); });
    };
    auto* link = gameplay->gameObject()->AddComponent<CityLink>();
    link->gameplay = gameplay;
    link->culling = cameraController->GetComponent<game::SimpleOcclusionCulling>();
    DiagnosticsOverlay::WatchSessionCar(DiagnosticsOverlay::Build(developmentTools), *gameplay);
    return result;
}

void RegisterGameScene(const ContentOptions& options, const CityGeneratorParameters& city) {
    MarkerTemplates::Register();
    // Read once: the start-up content check refuses a bad file, so a problem here means the
    // check was skipped (tests, tools) and the session plays the default tuning.
    const ModeTuningFile file = ModeTuningFile::Load(options.dataDir / "mode_tuning.json");
    if (!file.problems.empty()) {
        engine::LogError("content: the mode tuning is unusable, the sessions play the defaults:\n{}",
                         file.ProblemText());
    }
    engine::SceneManager::RegisterScene(
        GameSceneBuilder::kName, [dev = options.developmentTools, city, tuning = file.tuning](engine::Scene&) {
            GameSceneBuilder::Build(city, dev, tuning);
        });
}

}  // namespace content
