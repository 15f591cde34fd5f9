#include "game/race/challenge.hpp"

#include "engine/core/game_object.hpp"
#include "game/race/challenge_manager.hpp"
#include "game/race/challenge_session.hpp"
#include "game/race/challenge_trigger.hpp"
#include "game/vehicle/car.hpp"

namespace game {

void Challenge::Init(ChallengeManager& manager) {
    challengeManager = &manager;
    if (ChallengeSession* host = manager.session()) {
        playerCar = host->ChallengePlayerCar();
    }
    if (ChallengeTrigger* volume = trigger.Get()) {
        volume->challengeManager = &manager;
        volume->challenge = this;
        volume->playerCar = playerCar;
    }
}

void Challenge::Play(ChallengePlayMode mode) {
    updateCredits = false;
    earnedCredits = 0;
    playMode = mode;
    if (ChallengeTrigger* volume = trigger.Get()) {
        volume->gameObject()->SetActive(false);
    }
}

void Challenge::Exit() {
    if (ChallengeTrigger* volume = trigger.Get()) {
        volume->gameObject()->SetActive(true);
    }
}

void Challenge::PreparePanel() {
    leveledReward = 2 * price;
    leveledPrice = price;
}

ChallengeSession* Challenge::session() const {
    const ChallengeManager* manager = challengeManager.Get();
    return manager != nullptr ? manager->session() : nullptr;
}

}  // namespace game
