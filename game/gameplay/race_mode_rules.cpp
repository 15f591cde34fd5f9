/*
 * Carries one race from start to exit, driven by Update. Start accepts the race number, Begin
 * plays the challenge once the city and the player's car are there, later frames follow the
 * player's rank, and Leave exits when the results have been shown long enough. The flags started_,
 * begun_ and left_ keep each step from running twice, and a rank other than 0 marks the finish.
 */
#include "game/gameplay/race_mode_rules.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "game/core/app_const.hpp"
#include "game/core/game_scene.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/gameplay/session_credits.hpp"
#include "game/race/challenge_manager.hpp"
#include "game/race/challenge_race.hpp"
#include "game/race/race_controller.hpp"
#include "game/race/race_driver.hpp"
#include "game/vehicle/car.hpp"

namespace game {

void RaceModeRules::Start() {
    const int index = GameScene::raceIndex;
    // An index out of range leaves started_ false, so Update stays idle. A second call keeps the
    // race already taken.
    if (index < 0 || index >= AppConst::raceCount || started_) {
        return;
    }
    started_ = true;
    outcome_.index = index;
    outcome_.laps = kLaps;
}

RaceController* RaceModeRules::race() const {
    const ChallengeRace* challenge = challenge_.Get();
    return challenge != nullptr ? challenge->raceController.Get() : nullptr;
}

ChallengeRace* RaceModeRules::FindChallenge() const {
    const ChallengeManager* manager = session_.challengeManager.Get();
    if (manager == nullptr) {
        return nullptr;
    }
    for (const engine::Ref<Challenge>& ref : manager->challenges) {
        auto* race = dynamic_cast<ChallengeRace*>(ref.Get());
        // The cast gives null for an empty reference and for other kinds of challenge, so both are
        // passed over.
        if (race != nullptr && race->index == outcome_.index) {
            return race;
        }
    }
    return nullptr;
}

void RaceModeRules::Begin() {
    // Set before the lookup, so a missing challenge is logged once and not again in every frame.
    begun_ = true;
    ChallengeManager* manager = session_.challengeManager.Get();
    ChallengeRace* challenge = FindChallenge();
    if (manager == nullptr || challenge == nullptr) {
        engine::LogError("race {}: the city offers no such challenge race; not racing", outcome_.index);
        return;
    }
    challenge_ = challenge;
    // The level and the active challenge are in place before Play starts the challenge.
    challenge->fixedLevel = GameScene::raceLevel;
    manager->active = challenge;
    manager->Play(Challenge::ChallengePlayMode::Compete);
}

void RaceModeRules::Update() {
    if (!started_) {
        return;
    }
    if (!begun_) {
        if (!session_.citySceneLoaded || !session_.playerCar) {
            return;
        }
        Begin();
    }
    RaceController* controller = race();
    const RaceDriver* player = controller != nullptr ? controller->playerRaceDriver() : nullptr;
    if (player == nullptr) {
        return;
    }
    outcome_.laps = controller->laps;
    // 0 means no position has been seen yet; the grid position then serves as the starting point.
    if (lastPosition_ == 0) {
        lastPosition_ = player->gridPosition;
    }
    // Places gained are added up: going from 5th to 3rd adds 2. Falling back subtracts nothing,
    // and regaining a lost place counts again.
    if (player->driverState == RaceDriver::DriverState::Racing && player->lap >= 1 && player->position < lastPosition_) {
        outcome_.overtakes += lastPosition_ - player->position;
    }
    lastPosition_ = player->position;
    // The rank is still 0 only until the finish is recorded, so the results and the leaving time
    // are taken once.
    if (player->driverState == RaceDriver::DriverState::Finish && outcome_.rank == 0) {
        outcome_.rank = player->finalPosition;
        outcome_.raceTime = player->raceElapsedTime();
        outcome_.bestLap = player->bestLapTime;
        leaveAt_ = engine::Time::time + kResultsSeconds;
        RecordField(*controller);
        engine::LogInfo("race {}: the player finished {} in {:.2f} s (best lap {:.2f} s, {} overtakes)",
                        outcome_.index, outcome_.rank, outcome_.raceTime, outcome_.bestLap, outcome_.overtakes);
    }
    if (outcome_.rank != 0 && !left_ && engine::Time::time >= leaveAt_) {
        Leave();
    }
}

void RaceModeRules::RecordField(const RaceController& controller) {
    if (const ChallengeRace* challenge = challenge_.Get()) {
        outcome_.level = challenge->opponentLevel;
    }
    outcome_.fieldBestLaps.clear();
    for (const engine::Ref<RaceDriver>& ref : controller.raceDrivers()) {
        const RaceDriver* driver = ref.Get();
        // A driver without a completed lap still holds the placeholder time and is left out.
        if (driver != nullptr && !driver->isPlayer && driver->bestLapTime < RaceDriver::kPlaceholderTime) {
            outcome_.fieldBestLaps.push_back(driver->bestLapTime);
        }
    }
}

void RaceModeRules::Leave() {
    // Set first, so Update does not call this again even when there is no manager to exit through.
    left_ = true;
    ChallengeManager* manager = session_.challengeManager.Get();
    if (manager == nullptr) {
        return;
    }
    // The balance is read on both sides of the exit, which settles the race: 1000 before and 850
    // after give -150.
    const int before = session_.credits().Balance();
    manager->Exit();
    outcome_.creditsDelta = session_.credits().Balance() - before;
    const ChallengeRace* challenge = challenge_.Get();
    engine::LogInfo("race {}: left with {} credits earned by the rules, {} on the balance; next level {:.2f}",
                    outcome_.index, challenge != nullptr ? challenge->earnedCredits : 0, outcome_.creditsDelta,
                    challenge != nullptr ? challenge->opponentLevel : 0.0f);
}

}  // namespace game
