#pragma once

#include "engine/core/behaviour.hpp"

namespace content {

/// A development tool for playing a challenge unattended in a window (`--mode challenge
/// --autopilot --dev`, without `--race`): once the session has started it puts the player's car
/// on the first challenge's trigger, so that the challenge's offer opens; after `kOfferSeconds`
/// it takes the offer as a player would (pays and competes when the balance allows, practises
/// otherwise); the autopilot races the car; `kResultsSeconds` after the player's finish (or
/// `kPracticeSeconds` into a practice) it presses the exit button, which puts the car back
/// into free driving. Once only. Game seconds; main thread only.
class ChallengeTour : public engine::Behaviour {
public:
    /// Seconds the offer stays open before it is taken.
    static constexpr float kOfferSeconds = 4.0f;
    /// Seconds the results show before the race is left.
    static constexpr float kResultsSeconds = 10.0f;
    /// Seconds a practice runs before it is left.
    static constexpr float kPracticeSeconds = 90.0f;

    /// Seconds after which a car put on the trigger without an offer opening is put there again.
    static constexpr float kRetrySeconds = 2.0f;

    /// What the tour waits for.
    enum class Step { Start, Offer, Race, Done };

    /// The step reached.
    [[nodiscard]] Step step() const noexcept { return step_; }

    void Update() override;

private:
    void Begin();
    void TakeOffer();
    void FollowRace();

    Step step_ = Step::Start;
    float nextAt_ = 0.0f;
    float putAt_ = 0.0f;
    bool practice_ = false;
};

}  // namespace content
