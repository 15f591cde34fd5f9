/*
 * Carries a race challenge from the loading of its scene to its unloading. Play works out level,
 * price and reward and requests the scene; OnSceneLoaded then starts Prepare, which fills the grid
 * over several frames and leads to the controller's Init. The controller's events drive the rest:
 * onInit starts the countdown, onRaceStart frees the controls. Exit settles the result while
 * driver and controller still exist, then ExitRace clears the race and OnSceneUnloaded hands the
 * controls back. Steps tied to the loading panel are passed to it as callbacks, or run at once
 * when there is no panel.
 */
#include "game/race/challenge_race.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/spline/spline.hpp"
#include "engine/math/mathf.hpp"
#include "engine/text/text_format.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/ai/vehicle_ai.hpp"
#include "game/ai/vehicle_race_driver_ai.hpp"
#include "game/online/leaderboards_helper.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "game/persistence/player_prefs_helper_objects.hpp"
#include "game/settings/game_settings_json.hpp"
#include "game/race/challenge_loading_panel.hpp"
#include "game/race/challenge_manager.hpp"
#include "game/race/challenge_session.hpp"
#include "game/race/race_controller.hpp"
#include "game/race/race_driver.hpp"
#include "game/race/race_entry.hpp"
#include "game/race/race_hud.hpp"
#include "game/util/random_helper.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/car_prefabs.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace game {

namespace {

// The largest float stands for "no time yet", so a real time compares as smaller.
constexpr float kNoRecord = std::numeric_limits<float>::max();

// A stored time is a positive finite number of seconds; anything else reads as none.
float StoredTime(const std::string& key, std::optional<float> value) {
    // A given value is written unchecked. A failed write is logged and the value is still
    // returned.
    if (value) {
        if (!PlayerPrefsHelper::SetFloat(key, *value)) {
            engine::LogWarn("challenge: the record '{}' could not be stored", key);
        }
        return *value;
    }
    const float stored = PlayerPrefsHelper::GetFloat(key, kNoRecord);
    // The test turns NaN, infinity, zero and negatives into kNoRecord; a stored kNoRecord is
    // itself finite and positive, so it reads back unchanged.
    return std::isfinite(stored) && stored > 0.0f ? stored : kNoRecord;
}

ChallengeLoadingPanel* LoadingPanelOf(const Challenge& challenge) {
    const ChallengeManager* manager = challenge.challengeManager.Get();
    return manager != nullptr ? manager->loadingPanel.Get() : nullptr;
}

}  // namespace

int ChallengeRace::LeveledPrice(int price, float level, CarClass carClass) {
    // The surcharge is rounded before it is multiplied by k. Price 10 at level 0.25 in class A
    // gives 2.5, rounded to 2, so 10 + 2 x 3 = 16.
    const int k = std::abs(static_cast<int>(carClass) - 3);
    const int r = engine::Mathf::RoundToInt(level * static_cast<float>(price));
    return price + r * k;
}

int ChallengeRace::EarnedValue(int reward, int finalPosition) {
    float share = 0.0f;
    switch (finalPosition) {
        case 1: return reward;
        case 2: share = 0.55f; break;
        case 3: share = 0.35f; break;
        case 4: share = -0.1f; break;
        case 5: share = -0.15f; break;
        case 6: share = -0.2f; break;
        default: return 0;
    }
    // Flooring lowers gains and deepens penalties: with reward 1006, third place gets 352 (from
    // 352.1) and fourth loses 101 (from -100.6).
    const float product = static_cast<float>(reward) * share;
    return engine::Mathf::FloorToInt(product);
}

std::string ChallengeRace::RecordKey(int index, std::string_view record) {
    // Stored times are found again through this exact text, so changing the format or a race's
    // index loses its records.
    return engine::Format("challengeRace_{0}_{1}", index, std::string(record));
}

float ChallengeRace::historicBestLapTime(int index, std::optional<float> value) {
    return StoredTime(RecordKey(index, "bestLapTime"), value);
}

float ChallengeRace::historicBestRaceTime(int index, std::optional<float> value) {
    return StoredTime(RecordKey(index, "bestRaceTime"), value);
}

int ChallengeRace::GetEarnedValue(int finalPosition) const {
    return EarnedValue(leveledReward, finalPosition);
}

// Must run before anything reads the three opponent values: PreparePanel prices with the level,
// AddOpponents applies friction and curve shape.
void ChallengeRace::SetGameplayLevelPanel() {
    GameSettings::GetLevel(gameLevel, levels, defaultStartingLevel, defaultMinTireFriction, defaultMaxTireFriction,
                           defaultMinForceCurveShape, defaultMaxForceCurveShape, opponentLevel,
                           opponentTireFriction, opponentForceCurveShape);
}

// The level comes first because the price depends on it. A leveled price of 1500 makes the reward
// 3000, so second place gets 1650, a little more than the entry price. A missing car is priced as
// class C.
void ChallengeRace::PreparePanel() {
    SetGameplayLevelPanel();
    const Car* car = playerCar.Get();
    const CarClass carClass = car != nullptr ? car->carClass() : CarClass::C;
    leveledPrice = LeveledPrice(price, opponentLevel, carClass);
    leveledReward = 2 * leveledPrice;
}

// Pays out when the mode is Compete and both the race and the player's driver have reached Finish.
// Leaving early or practising takes the other branch, whatever the rank passed in.
void ChallengeRace::FinalizeRace(int finalPosition) {
    const RaceController* race = raceController.Get();
    const RaceDriver* player = race != nullptr ? race->playerRaceDriver() : nullptr;
    if (playMode == ChallengePlayMode::Compete && race != nullptr && player != nullptr &&
        race->raceState() == RaceController::RaceState::Finish &&
        player->driverState == RaceDriver::DriverState::Finish) {
        earnedCredits = GetEarnedValue(finalPosition);
        updateCredits = true;
        // The driver received the stored records in AddPlayer; its values are written back here
        // without a further comparison.
        historicBestLapTime(index, player->historicBestLapTime);
        historicBestRaceTime(index, player->historicBestRaceTime);
        // Keeps the "no time" marker from being reported as a lap time.
        if (player->historicBestLapTime != std::numeric_limits<float>::max()) {
            LeaderboardsHelper::GameServicesReportScore_ChallengeRaceBestLap(index, player->historicBestLapTime);
        }
        LeaderboardsHelper::SaveGamesServices(AppConst::GameMode::Challenge);
        // Built from the level just raced, so it has to come before SetGameplayLevelPanel below
        // recomputes opponentLevel. Ranks 1 to 3 pass true.
        gameLevel = GameSettings::CreateGameLevel(opponentLevel, finalPosition < 4);
        // The key holds no race index: the races write to one stored record, while gameLevel
        // belongs to this object.
        if (!PlayerPrefsHelper::SetObject(gameLevelKey, *gameLevel)) {
            engine::LogWarn("challenge: the level record could not be stored");
        }
        engine::LogInfo("challenge race {}: finished {} at level {:.2f}, {} credits", index, finalPosition,
                        opponentLevel, earnedCredits);
    } else {
        // Clears what an earlier finished race may have left in these fields.
        earnedCredits = 0;
        updateCredits = false;
    }
    // Refreshes the difficulty only; leveledPrice and leveledReward keep their old values until
    // PreparePanel runs again.
    SetGameplayLevelPanel();
}

// The object can be destroyed between a scene request and its event, while one of these
// subscriptions is still open.
void ChallengeRace::OnDestroy() {
    engine::SceneManager::sceneLoaded.Unsubscribe(this, &ChallengeRace::OnSceneLoaded);
    engine::SceneManager::sceneUnloaded.Unsubscribe(this, &ChallengeRace::OnSceneUnloaded);
}

void ChallengeRace::Play(ChallengePlayMode mode) {
    Challenge::Play(mode);
    opponentLevel = 0.0f;
    opponentTireFriction = 0.0f;
    opponentForceCurveShape = 0.0f;
    PreparePanel();
    // The callback may run after this object is gone, so it holds a Ref and checks it instead of
    // capturing this.
    const engine::Ref<ChallengeRace> self(this);
    const auto load = [self] {
        ChallengeRace* live = self.Get();
        if (live == nullptr) {
            return;
        }
        // Subscribed before the request so that the event cannot be missed, and withdrawn if the
        // request is refused.
        engine::SceneManager::sceneLoaded.Subscribe(live, &ChallengeRace::OnSceneLoaded);
        if (!engine::SceneManager::LoadSceneAsync(live->sceneName, engine::LoadSceneMode::Additive)) {
            engine::SceneManager::sceneLoaded.Unsubscribe(live, &ChallengeRace::OnSceneLoaded);
            live->Abort("its scene could not be loaded");
        }
    };
    if (ChallengeLoadingPanel* loading = LoadingPanelOf(*this)) {
        loading->Show(load, 0.0f);
    } else {
        load();
    }
}

void ChallengeRace::OnSceneLoaded(engine::Scene scene, engine::SceneManager::LoadSceneMode mode) {
    (void)mode;
    // The event also reports other scenes. The subscription is dropped only for this race's own
    // scene, so Prepare starts once per load.
    if (scene.name() != sceneName) {
        return;
    }
    engine::SceneManager::sceneLoaded.Unsubscribe(this, &ChallengeRace::OnSceneLoaded);
    StartRoutine(Prepare());
}

void ChallengeRace::Abort(const char* why) {
    engine::LogError("challenge race {} ('{}') cannot be played: {}", index, sceneName, why);
    if (ChallengeManager* manager = challengeManager.Get()) {
        manager->Exit();
    }
}

void ChallengeRace::SetProgress(float value) const {
    if (ChallengeLoadingPanel* loading = LoadingPanelOf(*this)) {
        loading->SetProgressBarValue(value);
    }
}

void ChallengeRace::SetPlayerControls(bool enabled) const {
    if (ChallengeSession* host = session()) {
        host->SetPlayerControlsEnabled(enabled);
    }
}

engine::Routine ChallengeRace::Prepare() {
    const int steps = 2;
    RaceController* race = engine::GameObject::FindObjectOfType<RaceController>();
    const int grid = race != nullptr ? static_cast<int>(race->gridPositions.size()) : 0;
    // At least one slot is needed because the player takes the last one.
    if (race == nullptr || grid < 1 || playerCar.Get() == nullptr) {
        Abort(race == nullptr ? "its scene holds no race" : "no grid or no player's car");
        co_return;
    }
    raceController = race;
    // Must be set before RaceController::Init, which reads it when linking the splits.
    race->direction = direction;
    const bool compete = playMode == ChallengePlayMode::Compete;
    // With 6 slots a competitive race moves in steps of 1/8: 0.125 at first, 0.75 after five
    // opponents, then 1 at the end. Practice starts at 0.5.
    const float step = compete ? 1.0f / static_cast<float>(steps + grid) : 1.0f / static_cast<float>(steps);
    float progress = step;
    SetProgress(progress);
    co_await engine::NextFrame{};
    if (compete) {
        RandomHelper::Seed(RandomHelper::SeedType::Realtime);
        // Stops one short of the grid size to leave the last slot for the player. The wait in each
        // pass spreads the car creation over frames.
        for (int i = 0; i < grid - 1; ++i) {
            AddOpponents(*race, i);
            progress += step;
            SetProgress(progress);
            co_await engine::NextFrame{};
        }
    }
    // Either object may have been destroyed during the waits above, and the code below uses both
    // unchecked.
    if (raceController.Get() == nullptr || playerCar.Get() == nullptr) {
        co_return;
    }
    AddPlayer(*race, grid);
    // Practice gets a lap count that is not reached in play, so it lasts until the player leaves.
    race->laps = compete ? laps : std::numeric_limits<int>::max();
    if (ChallengeSession* host = session()) {
        if (RaceHUD* hud = host->ChallengeRaceHUD().Get()) {
            // Comes after AddPlayer, which sets playerDriver_.
            hud->SetRaceController(race, playerDriver_.Get());
            hud->gameObject()->SetActive(true);
        }
    }
    SetProgress(1.0f);
    co_await engine::Seconds{1.0f};
    SetProgress(0.0f);
    const engine::Ref<RaceController> controller(race);
    // Init raises onInit, and with it the countdown, so it is handed to the panel's Hide rather
    // than called while the panel is still up.
    const auto init = [controller] {
        if (RaceController* live = controller.Get()) {
            live->Init();
        }
    };
    if (ChallengeLoadingPanel* loading = LoadingPanelOf(*this)) {
        loading->Hide(init);
    } else {
        init();
    }
}

void ChallengeRace::AddOpponents(RaceController& race, int i) {
    const Car* player = playerCar.Get();
    const std::vector<CarClass> allowed =
        GameSettings::GetAllowedCarClasses(player != nullptr ? player->carClass() : CarClass::C, opponentLevel);
    std::vector<std::shared_ptr<GameSettings::CarGameSetting>> candidates;
    for (const auto& setting : GameSettings::GetCarSettings()) {
        if (setting && std::find(allowed.begin(), allowed.end(), setting->carClass) != allowed.end()) {
            candidates.push_back(setting);
        }
    }
    // Here and on a failed creation below, the slot stays empty and the race goes on with fewer
    // cars.
    if (candidates.empty()) {
        engine::LogError("challenge race {}: the catalogue holds no opponent car of an allowed class", index);
        return;
    }
    // Relies on Range leaving out its upper bound: 4 candidates must give 0 to 3. The check above
    // rules out an empty range.
    const auto& pick = candidates[static_cast<std::size_t>(RandomHelper::Range(0, static_cast<int>(candidates.size())))];
    Car* opponent = Car::InstantiateCar(CarPrefabs::GetCarPrefab(pick->name), Car::Mode::Race);
    if (opponent == nullptr) {
        engine::LogError("challenge race {}: opponent '{}' could not be created", index, pick->name);
        return;
    }
    // Names count from 0 and grid slots from 1: i = 0 gives "Driver_0" in slot 1.
    const std::string name = "Driver_" + std::to_string(i);
    opponent->gameObject()->name = engine::Format("#{0} - {1}", i, name);
    // Remembered so that ExitRace can destroy the car.
    opponents_.emplace_back(opponent);
    if (ChallengeSession* host = session()) {
        host->AddDriverMarker(*opponent);
    }
    RaceEntry::Enter(race, *opponent, i + 1, name, false);
    if (auto* ai = opponent->GetComponent<VehicleRaceDriverAI>()) {
        // AI and vehicle controller get the same two values, which are shared by the opponents of
        // one race.
        ai->overrideControllerSetup = true;
        ai->tireFriction = opponentTireFriction;
        ai->forceCurveShape = opponentForceCurveShape;
        if (engine::VehicleController* controller = opponent->controller.Get()) {
            controller->tireFriction = opponentTireFriction;
            controller->forceCurveShape = opponentForceCurveShape;
        }
    }
}

// Needs a live player car; Prepare checks this just before the call. Controls stay off from here
// until OnRaceStart.
void ChallengeRace::AddPlayer(RaceController& race, int gridPosition) {
    Car& car = *playerCar.Get();
    SetPlayerControls(false);
    car.ResetCar(engine::Vector3{}, engine::Quaternion::identity);
    RaceDriver* driver =
        RaceEntry::Enter(race, car, gridPosition, "PlayerCar_" + std::to_string(gridPosition - 1), true);
    driver->SetHistoricRecords(historicBestLapTime(index), historicBestRaceTime(index));
    playerDriver_ = driver;
    // These subscriptions must be in place before Prepare triggers Init, or onInit would pass
    // unheard and no countdown would start.
    race.onRaceStart.Subscribe(this, &ChallengeRace::OnRaceStart);
    race.onInit.Subscribe(this, &ChallengeRace::OnRaceInit);
    race.onDriverRaceEnd.Subscribe(this, &ChallengeRace::OnDriverRaceEnd);
}

void ChallengeRace::OnRaceInit() {
    if (RaceController* race = raceController.Get()) {
        race->StartCountdown(countdownSeconds);
    }
}

void ChallengeRace::OnRaceStart() {
    SetPlayerControls(true);
}

void ChallengeRace::OnDriverRaceEnd(RaceDriver* driver) {
    // The event is raised for opponents too; only the player's finish sets the reward text, which
    // is negative for ranks 4 to 6.
    if (driver == nullptr || !driver->isPlayer) {
        return;
    }
    if (ChallengeSession* host = session()) {
        if (RaceHUD* hud = host->ChallengeRaceHUD().Get()) {
            hud->SetFinalRewardText(GetEarnedValue(driver->finalPosition));
        }
    }
}

void ChallengeRace::Exit() {
    const RaceDriver* player = playerDriver_.Get();
    // Comes first because it reads the driver and controller that ExitRace later removes. A
    // missing driver counts as rank 0, which earns nothing.
    FinalizeRace(player != nullptr ? player->finalPosition : 0);
    Challenge::Exit();
    const engine::Ref<ChallengeRace> self(this);
    const auto leave = [self] {
        if (ChallengeRace* live = self.Get()) {
            live->StartRoutine(live->ExitRace());
        }
    };
    if (ChallengeLoadingPanel* loading = LoadingPanelOf(*this)) {
        loading->Show(leave, 0.0f);
    } else {
        leave();
    }
}

engine::Routine ChallengeRace::ExitRace() {
    co_await engine::NextFrame{};
    if (playMode == ChallengePlayMode::Compete) {
        for (const engine::Ref<Car>& opponent : opponents_) {
            if (Car* car = opponent.Get()) {
                engine::Object::Destroy(car->gameObject());
            }
        }
    }
    opponents_.clear();
    // Only the driver component is destroyed, not the car's object as for opponents: the player's
    // car lives on and is restored below.
    if (RaceDriver* driver = playerDriver_.Get()) {
        engine::Object::Destroy(driver);
    }
    playerDriver_.Reset();
    if (ChallengeSession* host = session()) {
        if (RaceHUD* hud = host->ChallengeRaceHUD().Get()) {
            hud->gameObject()->SetActive(false);
        }
    }
    if (ChallengeManager* manager = challengeManager.Get()) {
        manager->RestoreInitialCarState();
    }
    raceController.Reset();
    engine::SceneManager::sceneUnloaded.Subscribe(this, &ChallengeRace::OnSceneUnloaded);
    if (!engine::SceneManager::UnloadSceneAsync(sceneName)) {
        engine::SceneManager::sceneUnloaded.Unsubscribe(this, &ChallengeRace::OnSceneUnloaded);
        engine::LogWarn("challenge race {}: the scene '{}' was not loaded", index, sceneName);
        // With no unload under way no event will come, so the handler is called directly to finish
        // the exit.
        OnSceneUnloaded(engine::Scene{});
    }
}

void ChallengeRace::OnSceneUnloaded(engine::Scene scene) {
    // The invalid scene passed by ExitRace's fallback is let through; a valid scene of another
    // name is ignored.
    if (scene.IsValid() && scene.name() != sceneName) {
        return;
    }
    engine::SceneManager::sceneUnloaded.Unsubscribe(this, &ChallengeRace::OnSceneUnloaded);
    SetProgress(0.0f);
    const engine::Ref<ChallengeRace> self(this);
    const auto enable = [self] {
        if (const ChallengeRace* live = self.Get()) {
            // Needed even if the race never started: leaving during the countdown would otherwise
            // keep the controls off.
            live->SetPlayerControls(true);
        }
    };
    if (ChallengeLoadingPanel* loading = LoadingPanelOf(*this)) {
        loading->Hide(enable);
    } else {
        enable();
    }
}

}  // namespace game
