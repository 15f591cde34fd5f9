/*
 * Turns the executable's options into what the game can load later: scene builders, object
 * templates and the process-wide settings behind them. RegisterContent reads the data files first
 * and registers afterwards; the start scene and the settings template carry copies of what they
 * need, because their builders run after the call. The city parameters are loaded once and handed
 * to the city, the races, the game scene and the districts, so that all of them work from the same
 * layout. A data file that cannot be used is logged and registration goes on. The order of
 * registration fixes the scenes' build indices.
 */
#include "content/content_registry.hpp"

#include <utility>

#include "content/car_templates.hpp"
#include "content/city/city_generator_parameters.hpp"
#include "content/city/city_districts.hpp"
#include "content/city/city_scene.hpp"
#include "content/city/district_scene.hpp"
#include "content/game_scene/game_scene_builder.hpp"
#include "content/menu_scene_builder.hpp"
#include "content/garage/garage_scene_builder.hpp"
#include "content/online_services.hpp"
#include "content/race/race_scene.hpp"
#include "content/startup_launcher.hpp"
#include "content/ui_templates.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/localization/localization_manager.hpp"
#include "game/core/app_const.hpp"
#include "game/core/app_manager.hpp"
#include "game/core/bootstrapper.hpp"
#include "game/core/project_app_manager.hpp"
#include "game/online/leaderboard_ids.hpp"
#include "game/online/leaderboards_helper.hpp"
#include "game/persistence/security_helper.hpp"
#include "game/race/challenge_race.hpp"
#include "game/settings/game_settings.hpp"

namespace content {
namespace {

// Settings of the lifecycle object's template.
constexpr const char* kContactUsAddress = "support@sirenline.example";
constexpr const char* kContactUsSubjectKey = "CONTACT_US_SUBJECT";
constexpr const char* kContactUsBodyKey = "CONTACT_US_BODY";

// The launcher's request; an unknown mode word is reported and stands for no mode.
struct LaunchRequest {
    game::AppConst::GameMode mode = game::AppConst::GameMode::None;
    std::string car;
    bool autopilot = false;
    std::optional<int> seed;
    // Stays empty in ReadRequest; RegisterContent fills it, since the plan needs the generated
    // city layout.
    std::vector<CityDistrict> districtTour;
    // Races count from 0, so an empty optional, not 0, stands for "no race".
    std::optional<int> race;
    std::optional<float> raceLevel;
    bool challengeTour = false;
    bool garage = false;
};

LaunchRequest ReadRequest(const ContentOptions& options) {
    // Filled by position: a field added to LaunchRequest needs its value at the same place here.
    // The {} is the district tour, and the mode stays None until the word has been parsed.
    LaunchRequest request{game::AppConst::GameMode::None, options.car, options.autopilot, options.seed, {}, options.race,
                          options.raceLevel, options.challengeTour, options.garage};
    if (const auto mode = game::AppConst::ParseGameMode(options.mode)) {
        request.mode = *mode;
    } else {
        engine::LogError("content: unknown mode '{}' (expected thief, police, challenge, cartest or "
                         "multiplayer); starting without a mode",
                         options.mode);
    }
    return request;
}

// The request is captured by value because the builder runs after this function has returned. It
// copies from the captured request and never moves out of it, so building the scene again gives
// the launcher the same values.
void RegisterStartScene(LaunchRequest request) {
    engine::SceneManager::RegisterScene(kStartSceneName, [request](engine::Scene&) {
        engine::GameObject::Create("Bootstrapper")->AddComponent<game::Bootstrapper>();
        auto* launcher = engine::GameObject::Create("Loader")->AddComponent<StartupLauncher>();
        launcher->mode = request.mode;
        launcher->car = request.car;
        launcher->autopilot = request.autopilot;
        launcher->districtTour = request.districtTour;
        launcher->seed = request.seed;
        launcher->race = request.race;
        launcher->raceLevel = request.raceLevel;
        launcher->challengeTour = request.challengeTour;
        launcher->garage = request.garage;
    });
}

// Puts both managers on one root object. The address is literal text, while the subject and the
// body are localization keys, so those two follow the chosen language.
engine::GameObject* BuildAppManager(const engine::InstantiateContext&) {
    engine::GameObject* root = engine::GameObject::Create("AppManager");
    auto* manager = root->AddComponent<game::AppManager>();
    manager->_contactUsAddress = kContactUsAddress;
    manager->_contactUsSubjectLocalizationKey = kContactUsSubjectKey;
    manager->_contactUsBodyLocalizationKey = kContactUsBodyKey;
    manager->onInitializedCallback = game::ProjectAppManager::initializedMessage;
    root->AddComponent<game::ProjectAppManager>();
    return root;
}

// The city of `<dataDir>/city_generator.json`; an unusable file is logged and the default city
// stands (CheckContent keeps the game from starting with one).
CityGeneratorParameters LoadCityParameters(const std::filesystem::path& dataDir) {
    const CityGeneratorFile file = LoadCityGenerator(dataDir / "city_generator.json");
    if (!file.problems.empty()) {
        engine::LogError("content: the city generator file is unusable; building the default city:\n{}",
                         file.ProblemText());
    }
    // Returned on both paths; after a problem these are the default city's values, so callers need
    // no check of their own.
    return file.parameters;
}

// The leaderboards of `<dataDir>/leaderboards.json`; an unusable file is logged and the boards
// stay without ids (nothing is reported). The races' best laps feed their boards.
void LoadLeaderboards(const std::filesystem::path& dataDir) {
    engine::Expected<game::LeaderboardIds> ids = game::LeaderboardIds::LoadFile(dataDir / "leaderboards.json");
    if (ids) {
        game::LeaderboardIds::Use(std::move(*ids));
    } else {
        engine::LogError("content: the leaderboards file is unusable; no scores are reported:\n{}", ids.error());
        // Installing an empty set also replaces ids left by an earlier registration, so a bad file
        // cannot leave old ones in use.
        game::LeaderboardIds::Use(game::LeaderboardIds());
    }
    // Set whether or not the ids could be loaded; the lap time is looked up at each call, not
    // fixed here.
    game::LeaderboardsHelper::bestLapTime = [](int index) { return game::ChallengeRace::historicBestLapTime(index); };
}

}  // namespace

std::filesystem::path ContentOptions::DefaultDataDir() { return std::filesystem::path(SIRENLINE_CONTENT_DIR) / "data"; }

void RegisterContent(const ContentOptions& options) {
    if (!game::SecurityHelper::LoadPassPhraseSetting(options.dataDir / "security.json")) {
        engine::LogWarn("content: no pass-phrase setting in {}; keeping the pass phrase in use",
                        options.dataDir.string());
    }
    if (!engine::LocalizationManager::LoadTermsFromFile(options.dataDir / "localization.csv")) {
        engine::LogWarn("content: no term table in {}; texts show their keys", options.dataDir.string());
    }
    LoadLeaderboards(options.dataDir);
    const CityGeneratorParameters city = LoadCityParameters(options.dataDir);
    LaunchRequest request = ReadRequest(options);
    // Planned from the same parameters that RegisterCity gets below, so the tour's roads and
    // sensors match the city that is built. Without the option no layout is generated here and the
    // launcher gets an empty list.
    if (options.districtTour) {
        request.districtTour = CityDistricts::Plan(CityLayout::Generate(city));
    }
    RegisterStartScene(std::move(request));
    engine::Resources::Register(game::AppManager::RESOURCE_NAME, BuildAppManager);
    // Only the path is captured, by value, as `options` is a reference that need not outlive this
    // call. The settings file is therefore read when the template is instantiated, unlike the city
    // file, which was read above.
    engine::Resources::Register(game::GameSettings::RESOURCE_NAME,
                                [file = options.dataDir / "game_settings.json"](const engine::InstantiateContext&) {
                                    return game::GameSettings::CreateFromFile(file);
                                });
    RegisterUiTemplates();
    RegisterOnlineServices(options);
    RegisterCarTemplates(options);
    // From here on the scenes are registered in build order; a new scene placed between these
    // calls would shift the index of each one after it.
    RegisterCity(city, options.navigationDirs, options.pedestrians);
    RegisterRaces(city);
    RegisterGameScene(options, city);
    // Last, so that the scenes registered before keep their build indices.
    RegisterDistricts(city);
    // Where a run without a mode starts; after the districts, whose build indices stay.
    MenuSceneBuilder::Register();
    // The garage and its thumbnails, after every other scene for the same reason.
    RegisterGarageScene();
}

}  // namespace content
