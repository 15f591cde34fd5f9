/*
 * Takes the game from the start-up scene to whatever the launch options ask for. `Start` launches
 * one routine, which waits for the lifecycle object, seeds the generators, insists on a car
 * catalogue and then follows a single branch: garage, test drive, loader or game scene. Choices
 * reach the next scene through shared state such as `AppConst::garageScene()` and the static
 * fields of `GameScene`, so these are written before `LoadScene`.
 */
#include "content/startup_launcher.hpp"

#include "content/autopilot.hpp"
#include "content/district_tour.hpp"
#include "content/launch_car.hpp"
#include "content/test_ground.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/math/random.hpp"
#include "game/core/app_manager.hpp"
#include "game/core/loader.hpp"
#include "game/settings/game_settings.hpp"
#include "game/util/random_helper.hpp"

namespace content {

void StartupLauncher::Start() { StartRoutine(HandOver()); }

engine::Routine StartupLauncher::HandOver() {
    // The lifecycle object woke with this scene; its start-up (and clock seeding) runs in the
    // Start phase of this frame, possibly after this one.
    if (!game::AppManager::initialized()) {
        co_await engine::NextFrame{};
    }
    // Runs after the wait because the clock seeding would otherwise overwrite the requested seed.
    if (seed) {
        engine::Random::InitState(*seed);
        game::RandomHelper::SetRunSeed(*seed);
        engine::LogInfo("start: random seed {}", *seed);
    }
    // Every mode and the credits default need the catalogue merged with the saved car
    // states; creating it here also records a fresh player's cars on the first start. Without
    // a usable catalogue there is no game to start.
    if (const engine::Expected<game::GameSettings*> settings = game::GameSettings::instance(); !settings) {
        engine::LogError("start: no game without a car catalogue: {}", settings.error());
        co_return;
    }
    // Set past the catalogue check, so it stays false when that fails, and ahead of the branches,
    // so it is true even when the launcher then stays in this scene.
    handedOver_ = true;
    if (garage) {
        OpenGarage();
        co_return;
    }
    // A car named in a build without the test ground falls through to the loader below.
    const bool testDrive = !car.empty() && engine::SceneManager::IsRegistered(kTestGroundSceneName);
    if (mode == game::AppConst::GameMode::None && testDrive) {
        engine::LogInfo("start: test-driving car '{}' on \"{}\"", car, kTestGroundSceneName);
        engine::SceneManager::LoadScene(kTestGroundSceneName);
        co_return;
    }
    if (mode == game::AppConst::GameMode::None) {
        gameObject()->AddComponent<game::Loader>();
        co_return;
    }
    const std::string_view modeName = game::AppConst::GameModeName(mode);
    if (!engine::SceneManager::IsRegistered(gameSceneName)) {
        engine::LogWarn("start: mode '{}' requested, but this build has no scene \"{}\" yet; staying in the "
                        "start-up scene",
                        modeName, gameSceneName);
        co_return;
    }
    engine::LogInfo("start: playing mode '{}' (car '{}', autopilot {})", modeName, car, autopilot);
    if (!car.empty()) {
        LaunchCar::Select(car);
    }
    LaunchCar::SelectDefaultFor(mode);
    if (autopilot) {
        engine::GameObject* pilot = engine::GameObject::Create("Autopilot");
        pilot->AddComponent<Autopilot>();
        // Without this the scene load at the end of the routine would destroy the object just
        // created.
        engine::SceneManager::DontDestroyOnLoad(pilot);
    }
    if (!districtTour.empty()) {
        engine::GameObject* tour = engine::GameObject::Create("DistrictTour");
        tour->AddComponent<DistrictTour>()->districts = districtTour;
        engine::SceneManager::DontDestroyOnLoad(tour);
    }
    game::GameScene::gameMode = mode;
    // The race counts in Challenge mode only: Challenge with race 4 gives 4, while Police with
    // race 4, or Challenge without a race, gives -1.
    game::GameScene::raceIndex = mode == game::AppConst::GameMode::Challenge && race ? *race : -1;
    engine::SceneManager::LoadScene(gameSceneName);
}

// Thief, for example, gives play = true with the Civil garage; None gives play = false with the
// Normal one.
game::GarageScene StartupLauncher::GarageFor(game::AppConst::GameMode mode) {
    using Mode = game::AppConst::GameMode;
    using GarageMode = game::GarageScene::GarageMode;
    game::GarageScene params;
    params.gameMode = mode;
    params.play = mode != Mode::None;
    params.garageMode = mode == Mode::Police ? GarageMode::Police : mode == Mode::Thief ? GarageMode::Civil : GarageMode::Normal;
    return params;
}

void StartupLauncher::OpenGarage() {
    if (!engine::SceneManager::IsRegistered(game::GarageScene::SCENE_NAME)) {
        engine::LogWarn("start: the garage was asked for, but this build has no scene \"{}\"",
                        game::GarageScene::SCENE_NAME);
        return;
    }
    if (!car.empty()) {
        LaunchCar::Select(car);
    }
    // Filled in before the load so that the garage scene finds its parameters when it starts.
    game::AppConst::garageScene() = GarageFor(mode);
    engine::LogInfo("start: opening the garage (mode '{}')", game::AppConst::GameModeName(mode));
    engine::SceneManager::LoadScene(game::GarageScene::SCENE_NAME);
}

}  // namespace content
