#pragma once

#include "engine/core/ref.hpp"
#include "game/gameplay/mode_rules.hpp"

#include <vector>

namespace game {

class ChallengeRace;
class Gameplay;
class RaceController;
class RaceDriver;

/// How the player's race went, for reports: rank 0 and times 0 until the player finishes.
struct RaceOutcome {
    /// Race number (0..12); -1 when no race was run.
    int index = -1;
    /// Laps of the race.
    int laps = 0;
    /// The player's final rank (1 = winner); 0 while unfinished.
    int rank = 0;
    /// The player's race time and best lap, game seconds; 0 while unfinished.
    float raceTime = 0.0f;
    float bestLap = 0.0f;
    /// Credits the race changed the balance by when it was left (negative: a penalty).
    long long creditsDelta = 0;
    /// Times the player's rank improved while racing.
    int overtakes = 0;
    /// The opponents' level of the race (0..1).
    float level = 0.0f;
    /// Best lap of each opponent that completed one, in rank order, game seconds; filled when the
    /// player finishes.
    std::vector<float> fieldBestLaps;
};

/// Challenge mode started straight into one race (`GameScene::raceIndex`): once the city is
/// there it plays that race's challenge in competition without charging its price (the
/// challenge loads the race, fills the grid at its level and starts the countdown), follows the
/// player's rank for `outcome()`, and leaves the race `kResultsSeconds` after the player
/// finished, which pays the result and puts the car back into free driving.
class RaceModeRules : public ModeRules {
public:
    /// Laps of a race started straight away.
    static constexpr int kLaps = 3;
    /// Game seconds the results show before the race is left.
    static constexpr float kResultsSeconds = 5.0f;

    /// Rules of `session`, which outlives them.
    explicit RaceModeRules(Gameplay& session) : session_(session) {}

    /// Takes the race of `GameScene::raceIndex`.
    void Start() override;
    /// Plays the race's challenge once the city is there, follows the player's rank, and leaves
    /// after the finish.
    void Update() override;
    void Connect(bool) override {}
    void Load() override {}
    bool Save() override { return true; }
    [[nodiscard]] bool HasUnsavedCounters() const override { return false; }

    /// The race controller once the race is set up; nullptr before.
    [[nodiscard]] RaceController* race() const;
    /// How the player's race went so far.
    [[nodiscard]] const RaceOutcome& outcome() const noexcept { return outcome_; }

private:
    [[nodiscard]] ChallengeRace* FindChallenge() const;
    void Begin();
    void Leave();
    void RecordField(const RaceController& controller);

    Gameplay& session_;
    engine::Ref<ChallengeRace> challenge_;
    RaceOutcome outcome_;
    int lastPosition_ = 0;
    float leaveAt_ = 0.0f;
    bool started_ = false;
    bool begun_ = false;
    bool left_ = false;
};

}  // namespace game
