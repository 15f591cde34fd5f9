#pragma once

#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "game/race/challenge.hpp"
#include "game/settings/car_enums.hpp"
#include "game/settings/game_settings.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class RaceController;
class RaceDriver;

/// A race challenge: its race scene loaded additively on the city, a grid of race-driver
/// opponents at an adaptive level (one step up after a podium, one down otherwise, per race and
/// for the life of the game scene), the player at the back of the grid; prices and rewards grow
/// with the level and the player car's class, and the best lap and race times are stored.
class ChallengeRace : public Challenge {
public:
    /// The difficulty scale: 20 steps from level 0 (tyre friction 1, force-curve shape 0.5) to
    /// level 1 (2.5, 0.99999); a race without a record starts at step 5 (0.25).
    static constexpr int levels = 20;
    static constexpr float defaultStartingLevel = 5.0f;
    static constexpr float defaultMinTireFriction = 1.0f;
    static constexpr float defaultMaxTireFriction = 2.5f;
    static constexpr float defaultMinForceCurveShape = 0.5f;
    static constexpr float defaultMaxForceCurveShape = 0.99999f;
    /// Seconds of the start countdown.
    static constexpr int countdownSeconds = 8;
    /// Store key of the level record written after each finished competitive race.
    static constexpr const char* gameLevelKey = "challengeRaceGameLevel";

    // Configuration.
    /// The race scene ("RaceScene_07").
    std::string sceneName;
    /// +1 along the track spline, -1 against it; handed to the race controller.
    int direction = 1;
    /// Laps of a competitive race (>= 1).
    int laps = 3;

    // Run-time values.
    engine::Ref<RaceController> raceController;
    /// This race's level record; empty until its first finished competitive race.
    std::optional<GameSettings::GameLevel> gameLevel;
    float opponentLevel = 0.0f;
    float opponentTireFriction = 0.0f;
    float opponentForceCurveShape = 0.0f;
    /// Opponent level (0..1) held for every race of this challenge, for measurements and for a
    /// player who picks one race at one level; none = the adaptive level.
    std::optional<float> fixedLevel;

    /// The price after the difficulty scaling: price + round(level x price) x k, k = 3 for
    /// class A, 2 for B, 1 for C; halves round to even.
    [[nodiscard]] static int LeveledPrice(int price, float level, CarClass carClass);
    /// Credits of finishing `finalPosition` with first-place reward `reward`: 1st all of it,
    /// 2nd 55 %, 3rd 35 %, 4th to 6th a penalty of 10, 15 and 20 %, any other rank 0; taken in
    /// single precision and floored, so penalties round away from zero.
    [[nodiscard]] static int EarnedValue(int reward, int finalPosition);
    /// Store key of a record of race `index` ("challengeRace_3_bestLapTime").
    [[nodiscard]] static std::string RecordKey(int index, std::string_view record);
    /// The stored best lap of race `index`, seconds; the largest float when none is stored.
    /// With a value it stores that value and returns it.
    static float historicBestLapTime(int index, std::optional<float> value = std::nullopt);
    /// The same for the best race time.
    static float historicBestRaceTime(int index, std::optional<float> value = std::nullopt);

    /// Base Play, then the race: loads its scene behind the loading panel and prepares the grid.
    void Play(ChallengePlayMode mode) override;
    /// Settles the result, then unloads the race and puts the car back behind the loading panel.
    void Exit() override;
    /// The difficulty, then the price and reward for the player's car class.
    void PreparePanel() override;
    /// The difficulty from this race's level record.
    void SetGameplayLevelPanel() override;
    /// Settles a race the player left at rank `finalPosition`: a finished competitive race earns
    /// its credits, stores the times and the level record; anything else earns nothing. The
    /// difficulty is recomputed either way.
    void FinalizeRace(int finalPosition);
    /// EarnedValue of this race's leveled reward.
    [[nodiscard]] int GetEarnedValue(int finalPosition) const;

    void OnDestroy() override;

private:
    void OnSceneLoaded(engine::Scene scene, engine::SceneManager::LoadSceneMode mode);
    void OnSceneUnloaded(engine::Scene scene);
    engine::Routine Prepare();
    void AddOpponents(RaceController& race, int count);
    void AddPlayer(RaceController& race, int gridPosition);
    engine::Routine ExitRace();
    void OnRaceInit();
    void OnRaceStart();
    void OnDriverRaceEnd(RaceDriver* driver);
    void SetProgress(float value) const;
    void SetPlayerControls(bool enabled) const;
    void Abort(const char* why);

    std::vector<engine::Ref<Car>> opponents_;
    engine::Ref<RaceDriver> playerDriver_;
};

}  // namespace game
