/*
 * Turns the player's stored totals and lap times into whole-number scores for the games services,
 * and opens or queries boards there. Except for the list of every board, a mode or race index
 * first becomes an id through the current LeaderboardIds table, and an empty id sends no request.
 * Distance and times are cut to whole numbers on the way, while counters and credits go as they
 * are. Opening a board goes through TryRequest, so it happens in that call's answer.
 */
#include "game/online/leaderboards_helper.hpp"

#include <limits>
#include <utility>

#include "game/online/games_services_manager.hpp"
#include "game/online/leaderboard_ids.hpp"
#include "game/persistence/player_prefs_object.hpp"

namespace game {
namespace {

using Mode = LeaderboardsHelper::Mode;

void Send(Mode mode, std::int64_t score) {
    const std::string id = LeaderboardsHelper::GetLeaderboardId(mode);
    if (!id.empty()) {
        GamesServicesManager::ReportScore(score, id, nullptr);
    }
}

}  // namespace

// The product is computed as a float and only then widened to double: 1.0625 s gives 1062.5 and
// comes back as 1062.
std::int64_t LeaderboardsHelper::Milliseconds(float seconds) { return Truncated(seconds * 1000.0f); }

std::int64_t LeaderboardsHelper::Truncated(double value) {
    // NaN is the one value unequal to itself; it becomes 0, because converting it to an integer is
    // undefined.
    if (!(value == value)) {
        return 0;
    }
    // Kept just under the 64-bit limit of about 9.22e18, so the cast stays defined; an infinite
    // value ends at plus or minus 9.2e18.
    constexpr double kLimit = 9.2e18;
    return static_cast<std::int64_t>(value > kLimit ? kLimit : (value < -kLimit ? -kLimit : value));
}

void LeaderboardsHelper::ShowLeaderboard(Mode mode) {
    GamesServicesManager::TryRequest([mode](bool success) {
        if (!success) {
            return;
        }
        if (mode == Mode::All) {
            GamesServicesManager::ShowLeaderboards();
        } else if (const std::string id = GetLeaderboardId(mode); !id.empty()) {
            GamesServicesManager::ShowLeaderboard(id);
        }
    });
}

void LeaderboardsHelper::SaveGamesServices(std::optional<AppConst::GameMode> gameMode) {
    if (!gameMode || *gameMode == AppConst::GameMode::Thief) {
        Send(Mode::ThiefMode_Presecutions, PlayerPrefsObject::thief_mode_chase_count());
        Send(Mode::ThiefMode_Escapes, PlayerPrefsObject::thief_mode_won_count());
    }
    if (!gameMode || *gameMode == AppConst::GameMode::Police) {
        Send(Mode::PoliceMode_Presecutions, PlayerPrefsObject::police_mode_chase_count());
        Send(Mode::PoliceMode_Catches, PlayerPrefsObject::police_mode_won_count());
        if (!gameMode) {
            for (int index = 0; index < LeaderboardIds::kChallengeRaces; ++index) {
                // The largest float marks a race without a lap, also when no bestLapTime function
                // is set, and the exact comparison below keeps it from being sent as a score.
                const float lap = bestLapTime ? bestLapTime(index) : std::numeric_limits<float>::max();
                if (lap != std::numeric_limits<float>::max()) {
                    GameServicesReportScore_ChallengeRaceBestLap(index, lap);
                }
            }
        }
    }
    Send(Mode::Game_TravelledDistance, Truncated(PlayerPrefsObject::totalDistance()));
    Send(Mode::Game_PlayedTime, Milliseconds(static_cast<float>(PlayerPrefsObject::elapsedTime())));
    ReportScore_AccumulatedMaxCredits();
}

void LeaderboardsHelper::ReportScore_AccumulatedMaxCredits() {
    Send(Mode::Game_AccumulatedMaxCredits, PlayerPrefsObject::credits());
}

void LeaderboardsHelper::GameServicesReportScore_ChallengeRaceBestLap(int challengeIndex, float lapTime) {
    const std::string id = LeaderboardIds::Current().ChallengeBestLapId(challengeIndex);
    if (!id.empty()) {
        GamesServicesManager::ReportScore(Milliseconds(lapTime), id, nullptr);
    }
}

void LeaderboardsHelper::GameServicesTryShowLeaderboards_ChallengeRaceBestLap(int challengeIndex) {
    GamesServicesManager::TryRequest([challengeIndex](bool success) {
        // Looked up when the answer arrives, so the table in use at that moment counts.
        const std::string id = LeaderboardIds::Current().ChallengeBestLapId(challengeIndex);
        if (success && !id.empty()) {
            GamesServicesManager::ShowLeaderboard(id);
        }
    });
}

std::string LeaderboardsHelper::GetLeaderboardId(Mode mode) {
    return LeaderboardIds::Current().Id(static_cast<int>(mode));
}

void LeaderboardsHelper::GetLeaderboardPosition(Mode mode, GamesServices::LeaderboardCollection collection,
                                                GamesServices::LeaderboardTimeSpan timeSpan,
                                                std::function<void(GamesServices::LeaderboardScoreData)> callback) {
    if (!GamesServicesManager::isAuthenticated()) {
        if (callback) {
            callback(GamesServices::LeaderboardScoreData::Factory(GetLeaderboardId(mode), 0, {}, false, {}, {}));
        }
        return;
    }
    const std::string id = GetLeaderboardId(mode);
    if (id.empty()) {
        return;
    }
    GamesServicesManager::LoadLeaderboardScores(id, GamesServices::LeaderboardStart::PlayerCentered, 1, collection,
                                                timeSpan, std::move(callback));
}

}  // namespace game
