#pragma once

#include "engine/core/ref.hpp"
#include "game/gameplay/mode_rules.hpp"

#include <vector>

namespace game {

class Car;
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
    /// Credits the race paid (negative: cost); 0 until races pay.
    long long creditsDelta = 0;
    /// Times the player's rank improved while racing.
    int overtakes = 0;
};

/// Challenge mode started straight into one race (`GameScene::raceIndex`): loads the race scene
/// on the city, and once it is there puts five race-driver opponents of the player's car on the
/// grid ahead of the player, sets three laps and starts the 8-second countdown. It follows the
/// player's rank for `outcome()`. Rewards and records belong to the challenges.
class RaceModeRules : public ModeRules {
public:
    /// Opponents on the grid.
    static constexpr int kOpponents = 5;
    /// Laps of a race started straight away.
    static constexpr int kLaps = 3;
    /// Countdown before the start, seconds.
    static constexpr int kCountdownSeconds = 8;

    /// Rules of `session`, which outlives them.
    explicit RaceModeRules(Gameplay& session) : session_(session) {}

    /// Loads the race scene of `GameScene::raceIndex` additively.
    void Start() override;
    /// Sets the race up once its scene is there, then follows the player's rank.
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
    bool SetUp(RaceController& race, Car& player);

    Gameplay& session_;
    engine::Ref<RaceController> race_;
    engine::Ref<RaceDriver> player_;
    std::vector<engine::Ref<Car>> opponents_;
    RaceOutcome outcome_;
    int lastPosition_ = 0;
    bool started_ = false;
    bool setUp_ = false;
};

}  // namespace game
