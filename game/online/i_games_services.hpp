#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/online/games_services.hpp"

namespace game {

/// A games-services implementation: sign-in, score reports, leaderboard screens and score
/// queries. Callbacks run on the main thread, at once or in a later frame.
class IGamesServices {
public:
    virtual ~IGamesServices() = default;

    /// `Init` ran.
    [[nodiscard]] virtual bool initialized() const = 0;
    /// The player is signed in.
    [[nodiscard]] virtual bool isAuthenticated() const = 0;
    /// Starts the service.
    virtual void Init() = 0;
    /// Signs in; `callback` (optional) receives whether it worked.
    virtual void Authenticate(std::function<void(bool)> callback) = 0;
    /// Signs out.
    virtual void SignOut() = 0;
    /// Reports `score` (the board's unit) to the board `id`; `callback` (optional) receives
    /// whether the report was taken.
    virtual void ReportScore(std::int64_t score, const std::string& id, std::function<void(bool)> callback) = 0;
    /// Opens the list of every leaderboard.
    virtual void ShowLeaderboards() = 0;
    /// Opens the leaderboard `id`.
    virtual void ShowLeaderboard(const std::string& id) = 0;
    /// Queries up to `rowCount` (>= 1) entries of board `id`; `callback` receives the answer.
    virtual void LoadLeaderboardScores(const std::string& id, GamesServices::LeaderboardStart start, int rowCount,
                                       GamesServices::LeaderboardCollection collection,
                                       GamesServices::LeaderboardTimeSpan timeSpan,
                                       std::function<void(GamesServices::LeaderboardScoreData)> callback) = 0;
};

}  // namespace game
