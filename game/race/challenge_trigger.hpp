#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Collider;
}  // namespace engine

namespace game {

class Car;
class Challenge;
class ChallengeManager;

/// The trigger volume on the road that offers one challenge: the player's car entering it opens
/// the challenge's panel, leaving it closes the panel. Other colliders, and cars in any other
/// role, are ignored.
class ChallengeTrigger : public engine::Behaviour {
public:
    /// Set by the challenge's Init.
    engine::Ref<Car> playerCar;
    engine::Ref<ChallengeManager> challengeManager;
    engine::Ref<Challenge> challenge;
    /// The volume; made a trigger when the component wakes.
    engine::Ref<engine::Collider> trigger;

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    /// The player's car the collider belongs to (on its object or a parent); nullptr for any
    /// other collider.
    [[nodiscard]] static Car* PlayerCarOf(const engine::Collider* other);
};

}  // namespace game
