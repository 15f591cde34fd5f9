/*
 * Filters collider contacts down to the player's car and passes them to the challenge manager,
 * which receives this trigger as the argument. Without a manager, contacts have no effect.
 */
#include "game/race/challenge_trigger.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "game/race/challenge_manager.hpp"
#include "game/vehicle/car.hpp"

namespace game {

void ChallengeTrigger::Awake() {
    // A collider assigned beforehand wins over the one on this object.
    if (!trigger) {
        trigger = GetComponent<engine::Collider>();
    }
    if (engine::Collider* volume = trigger.Get()) {
        volume->SetIsTrigger(true);
    }
}

Car* ChallengeTrigger::PlayerCarOf(const engine::Collider* other) {
    if (other == nullptr) {
        return nullptr;
    }
    // Searches parents too, since the collider may sit on a child of the car; a car in another
    // mode gives nullptr.
    Car* car = other->gameObject()->GetComponentInParent<Car>();
    return car != nullptr && car->mode == Car::Mode::Player ? car : nullptr;
}

void ChallengeTrigger::OnTriggerEnter(engine::Collider* other) {
    Car* car = PlayerCarOf(other);
    engine::LogDebug("challenge trigger '{}': player's car {}", gameObject()->name, car != nullptr);
    if (car == nullptr) {
        return;
    }
    if (ChallengeManager* manager = challengeManager.Get()) {
        manager->TriggerChallengeEnter(*this);
    }
}

void ChallengeTrigger::OnTriggerExit(engine::Collider* other) {
    if (PlayerCarOf(other) == nullptr) {
        return;
    }
    if (ChallengeManager* manager = challengeManager.Get()) {
        manager->TriggerChallengeExit(*this);
    }
}

}  // namespace game
