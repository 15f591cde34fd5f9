#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "game/race/challenge.hpp"

#include <vector>

namespace game {

class ChallengeLoadingPanel;
class ChallengePanel;
class ChallengeSession;
class ChallengeTrigger;

/// The challenges of the city in a challenge session: it numbers them, places their markers,
/// opens the panel when the player's car enters a trigger, plays the chosen challenge, pays its
/// result when it is left and puts the car back where it stood. One per game scene.
class ChallengeManager : public engine::Behaviour {
public:
    /// Where the player is: driving freely, looking at a challenge's panel, or playing one.
    enum class ChallengeState { None = 0, ShowingPanel = 1, PlayingChallenge = 2 };

    // Configuration.
    /// Every challenge of the city, in the order of their numbers.
    std::vector<engine::Ref<Challenge>> challenges;
    engine::Ref<ChallengePanel> panel;
    engine::Ref<ChallengeLoadingPanel> loadingPanel;

    /// The challenge whose panel is open or which is being played; empty otherwise.
    engine::Ref<Challenge> active;

    /// Readies the manager for `host` (the session, which outlives the challenges): hides the
    /// panel, numbers the race challenges and places their markers. Without a host the session
    /// only needs the object removed (chase modes).
    void Init(ChallengeSession* host);
    /// Readies the manager without a session (the chase modes remove it right after).
    void Init() { Init(nullptr); }

    /// The player's car entered `trigger`: its panel opens, unless a challenge is being played.
    void TriggerChallengeEnter(ChallengeTrigger& trigger);
    /// The player's car left `trigger` (or the challenge was left): the panel closes.
    void TriggerChallengeExit(ChallengeTrigger& trigger);
    /// Plays the active challenge in `mode`: saves the car's pose, hides the other challenges
    /// and every marker.
    void Play(Challenge::ChallengePlayMode mode);
    /// Leaves the active challenge: its result is paid, the panel closes, every challenge and
    /// marker shows again.
    void Exit();
    /// Puts the player's car back to the pose saved by Play.
    void RestoreInitialCarState();

    /// Number of race challenges.
    [[nodiscard]] int challengeRaceCount() const noexcept { return challengeRaceCount_; }
    [[nodiscard]] ChallengeState challengeState() const noexcept { return challengeState_; }
    /// The session given to Init; nullptr before or without one.
    [[nodiscard]] ChallengeSession* session() const;
    /// The saved pose of the player's car.
    [[nodiscard]] engine::Vector3 lastPosition() const noexcept { return lastPosition_; }
    [[nodiscard]] engine::Quaternion lastRotation() const noexcept { return lastRotation_; }

    void Awake() override;
    void OnDestroy() override;

private:
    void ShowChallenges(bool visible, const Challenge* except);

    engine::Ref<engine::Behaviour> session_;
    ChallengeState challengeState_ = ChallengeState::None;
    int challengeRaceCount_ = 0;
    engine::Vector3 lastPosition_;
    engine::Quaternion lastRotation_ = engine::Quaternion::identity;
};

}  // namespace game
