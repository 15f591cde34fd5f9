#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace game {

class Car;
class ChallengeManager;
class ChallengeSession;
class ChallengeTrigger;
class MapMarker;

/// One challenge placed in the city: a trigger on the road, a marker on the map, a base price.
/// The manager opens its panel when the player's car enters the trigger and plays it when the
/// player chooses; a kind of challenge overrides the four operations (ChallengeRace).
class Challenge : public engine::Behaviour {
public:
    /// Kinds of challenge.
    enum class ChallengeType { Race = 0 };
    /// How a challenge is played: against opponents for credits, or alone for practice.
    enum class ChallengePlayMode { Compete = 0, Practice = 1 };

    // Configuration.
    ChallengeType type = ChallengeType::Race;
    /// Base price in credits (>= 0).
    int price = 0;
    /// The challenge's marker on the minimap; may be empty.
    engine::Ref<MapMarker> mapMarker;
    /// The trigger volume that offers the challenge.
    engine::Ref<ChallengeTrigger> trigger;

    // Run-time values.
    engine::Ref<ChallengeManager> challengeManager;
    engine::Ref<Car> playerCar;
    ChallengePlayMode playMode = ChallengePlayMode::Compete;
    /// A result is due when the challenge is left.
    bool updateCredits = false;
    /// The result's credits (negative: a penalty).
    int earnedCredits = 0;
    /// Place among the race challenges, from 0.
    int index = 0;
    /// The reward for first place and the price after the difficulty scaling, credits.
    int leveledReward = 0;
    int leveledPrice = 0;

    /// Keeps the manager and the session's player car and hands them to the trigger.
    void Init(ChallengeManager& manager);
    /// Starts the challenge: no result due yet; the trigger is switched off.
    virtual void Play(ChallengePlayMode mode);
    /// Leaves the challenge: the trigger is switched on again.
    virtual void Exit();
    /// Computes the price and reward shown on the panel: reward = 2 x price.
    virtual void PreparePanel();
    /// Computes the difficulty of the next play; nothing for the base.
    virtual void SetGameplayLevelPanel() {}

protected:
    /// The session of the manager; nullptr without one.
    [[nodiscard]] ChallengeSession* session() const;
};

}  // namespace game
