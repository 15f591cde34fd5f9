#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/core/app_const.hpp"
#include "game/online/games_services.hpp"

namespace game {

/// Which leaderboards the game has, which stored value feeds each and in which unit, and when
/// they are sent. Ids come from `LeaderboardIds::Current()`; a board without an id is skipped.
/// Scores are sent without callbacks, so a refused one goes unnoticed. Main thread only.
class LeaderboardsHelper {
public:
    LeaderboardsHelper() = delete;

    /// One value per leaderboard.
    enum class Mode : std::int32_t {
        Game_TravelledDistance = 0,
        Game_PlayedTime = 1,
        Game_AccumulatedMaxCredits = 2,
        ThiefMode_Presecutions = 3,
        ThiefMode_Escapes = 4,
        PoliceMode_Presecutions = 5,
        PoliceMode_Catches = 6,
        ChallengeRace_01_BestLap = 7,
        ChallengeRace_02_BestLap = 8,
        ChallengeRace_03_BestLap = 9,
        ChallengeRace_04_BestLap = 10,
        ChallengeRace_05_BestLap = 11,
        ChallengeRace_06_BestLap = 12,
        ChallengeRace_07_BestLap = 13,
        ChallengeRace_08_BestLap = 14,
        ChallengeRace_09_BestLap = 15,
        ChallengeRace_10_BestLap = 16,
        ChallengeRace_11_BestLap = 17,
        ChallengeRace_12_BestLap = 18,
        ChallengeRace_13_BestLap = 19,
        /// The service's list of every leaderboard.
        All = 99,
    };

    /// The stored best lap of challenge race `index` (0..12), seconds, the largest float when
    /// none is stored; set by whoever knows the races' records (unset = none stored).
    static inline std::function<float(int)> bestLapTime;

    /// Signs in when needed, then opens the list (`All`) or the board of `mode` (0..19); any
    /// other value, or a failed sign-in, opens nothing.
    static void ShowLeaderboard(Mode mode);
    /// Sends the stored totals: with no mode or `Thief` the thief counters, with no mode or
    /// `Police` the police counters, with no mode the challenges' best laps (0..12, those with a
    /// stored lap), and always distance, driving time and credits, in that order.
    static void SaveGamesServices(std::optional<AppConst::GameMode> gameMode = std::nullopt);
    /// Sends the stored credits balance.
    static void ReportScore_AccumulatedMaxCredits();
    /// Sends `lapTime` seconds as whole milliseconds to race `challengeIndex`'s best-lap board.
    static void GameServicesReportScore_ChallengeRaceBestLap(int challengeIndex, float lapTime);
    /// Signs in when needed, then opens race `challengeIndex`'s best-lap board.
    static void GameServicesTryShowLeaderboards_ChallengeRaceBestLap(int challengeIndex);
    /// The id of `mode`'s board; empty for any value outside 0..19.
    [[nodiscard]] static std::string GetLeaderboardId(Mode mode);
    /// The player's entry of `mode`'s board (one row centred on the player); an invalid answer
    /// when not signed in; nothing at all for a board without an id.
    static void GetLeaderboardPosition(Mode mode, GamesServices::LeaderboardCollection collection,
                                       GamesServices::LeaderboardTimeSpan timeSpan,
                                       std::function<void(GamesServices::LeaderboardScoreData)> callback);

    /// Seconds as whole milliseconds: × 1000 in single precision, truncated toward zero.
    [[nodiscard]] static std::int64_t Milliseconds(float seconds);
    /// A float score truncated toward zero (12.9 -> 12).
    [[nodiscard]] static std::int64_t Truncated(double value);
};

}  // namespace game
