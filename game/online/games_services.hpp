#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

/// The games-service vocabulary shared by every implementation: which scores a query starts
/// from, over which time span and collection, and what it answers.
class GamesServices {
public:
    GamesServices() = delete;

    /// Where a score query starts.
    enum class LeaderboardStart {
        TopScores = 1,
        PlayerCentered = 2,
    };

    /// Which reports a query counts.
    enum class LeaderboardTimeSpan {
        Daily = 1,
        Weekly = 2,
        AllTime = 3,
    };

    /// Whose reports a query counts.
    enum class LeaderboardCollection {
        Public = 1,
        Social = 2,
    };

    /// One entry of a leaderboard.
    struct Score {
        /// The leaderboard's id.
        std::string leaderboardId;
        /// Who reported it ("me" for the local player).
        std::string userId;
        /// The score in the board's unit (metres, milliseconds, credits, counts).
        std::int64_t value = 0;
        /// 1-based rank among the entries answered; 0 = unranked.
        std::int64_t rank = 0;
        /// When it was reported: DateTime ticks, UTC.
        std::int64_t date = 0;
    };

    /// The answer to a score query.
    struct LeaderboardScoreData {
        /// The leaderboard's id.
        std::string id;
        /// Entries in the leaderboard for the query's span.
        std::uint64_t count = 0;
        /// The leaderboard's title.
        std::string title;
        /// The query succeeded.
        bool valid = false;
        /// The player's own best entry (value 0 and rank 0 when none).
        Score playerScore;
        /// The entries returned, best first.
        std::vector<Score> scores;

        /// Builds an answer from its parts.
        static LeaderboardScoreData Factory(std::string id, std::uint64_t count, std::string title, bool valid,
                                            Score playerScore, std::vector<Score> scores) {
            return {std::move(id), count, std::move(title), valid, std::move(playerScore), std::move(scores)};
        }
    };
};

}  // namespace game
