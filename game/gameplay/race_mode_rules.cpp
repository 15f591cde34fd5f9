#include "game/gameplay/race_mode_rules.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "game/core/app_const.hpp"
#include "game/core/game_scene.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/race/race_controller.hpp"
#include "game/race/race_driver.hpp"
#include "game/race/race_entry.hpp"
#include "game/race/race_track_grid_position.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/car_prefabs.hpp"

#include <string>

namespace game {

void RaceModeRules::Start() {
    const int index = GameScene::raceIndex;
    if (index < 0 || index >= AppConst::raceCount || started_) {
        return;
    }
    started_ = true;
    outcome_.index = index;
    outcome_.laps = kLaps;
    const std::string name = AppConst::RaceSceneName(index);
    if (!engine::SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Additive)) {
        engine::LogError("race: the race scene '{}' could not be loaded", name);
    }
}

RaceController* RaceModeRules::race() const {
    return race_.Get();
}

void RaceModeRules::Update() {
    if (!started_) {
        return;
    }
    if (!setUp_) {
        Car* player = session_.playerCar.Get();
        RaceController* race = engine::GameObject::FindObjectOfType<RaceController>();
        if (!session_.citySceneLoaded || player == nullptr || race == nullptr) {
            return;
        }
        setUp_ = true;
        if (!SetUp(*race, *player)) {
            return;
        }
    }
    const RaceDriver* player = player_.Get();
    if (player == nullptr) {
        return;
    }
    if (player->driverState == RaceDriver::DriverState::Racing && player->lap >= 1 && player->position < lastPosition_) {
        outcome_.overtakes += lastPosition_ - player->position;
    }
    lastPosition_ = player->position;
    if (player->driverState == RaceDriver::DriverState::Finish && outcome_.rank == 0) {
        outcome_.rank = player->finalPosition;
        outcome_.raceTime = player->raceElapsedTime();
        outcome_.bestLap = player->bestLapTime;
        engine::LogInfo("race {}: the player finished {} in {:.2f} s (best lap {:.2f} s, {} overtakes)",
                        outcome_.index, outcome_.rank, outcome_.raceTime, outcome_.bestLap, outcome_.overtakes);
    }
}

bool RaceModeRules::SetUp(RaceController& race, Car& player) {
    const int slots = static_cast<int>(race.gridPositions.size());
    if (slots < kOpponents + 1) {
        engine::LogError("race {}: {} grid slots for {} cars; not racing", outcome_.index, slots, kOpponents + 1);
        return false;
    }
    race_ = &race;
    const Car* carTemplate = CarPrefabs::GetSelectedCarPrefab();
    for (int k = 1; k <= kOpponents && carTemplate != nullptr; ++k) {
        const RaceTrackGridPosition* slot = race.gridPositions[static_cast<std::size_t>(k - 1)].Get();
        Car* opponent = Car::InstantiateCar(carTemplate, Car::Mode::Race, slot->transform()->Position(),
                                            slot->transform()->Rotation());
        if (opponent == nullptr) {
            engine::LogError("race {}: opponent {} could not be created", outcome_.index, k);
            continue;
        }
        opponents_.emplace_back(opponent);
        RaceEntry::Enter(race, *opponent, k, "Driver " + std::to_string(k), false);
    }
    player_ = RaceEntry::Enter(race, player, kOpponents + 1, "Player", true);
    lastPosition_ = kOpponents + 1;
    race.laps = kLaps;
    race.onInit.Subscribe([&race] { race.StartCountdown(kCountdownSeconds); });
    race.Init();
    engine::LogInfo("race {}: {} cars on the grid, {} laps", outcome_.index, race.raceDrivers().size(), kLaps);
    return true;
}

}  // namespace game
