#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/online/i_games_services.hpp"

namespace game {

/// The one games-services implementation in use, behind static calls that add signing in on
/// demand (`TryRequest`) and remember the last sign-in's outcome ("alreadyLogged").
///
/// Unless one is installed with `Use`, the implementation is a started LocalGamesServices over
/// `scores.sqlite` in the data folder (in memory while the engine has no data folder); it follows
/// the data folder when that changes. Main thread only.
class GamesServicesManager {
public:
    GamesServicesManager() = delete;

    /// Preference record of the last sign-in's outcome.
    static constexpr const char* kAlreadyLoggedKey = "alreadyLogged";

    /// Installs `services` (nullptr: back to the default); the cached "alreadyLogged" is dropped.
    static void Use(std::shared_ptr<IGamesServices> services);
    /// The implementation in use.
    [[nodiscard]] static IGamesServices& gameServices();

    /// Forwarded to the implementation.
    [[nodiscard]] static bool initialized();
    /// Forwarded to the implementation.
    [[nodiscard]] static bool isAuthenticated();
    /// With a value stores it; returns the outcome of the last sign-in (default false).
    static bool alreadyLogged(std::optional<bool> value = std::nullopt);
    /// Forwarded to the implementation.
    static void Init();
    /// Signs in; stores the outcome as "alreadyLogged", then passes it to `callback` (optional).
    static void Authenticate(std::function<void(bool)> callback);
    /// Forwarded to the implementation.
    static void SignOut();
    /// Forwarded to the implementation.
    static void ReportScore(std::int64_t score, const std::string& board, std::function<void(bool)> callback);
    /// Forwarded to the implementation.
    static void ShowLeaderboards();
    /// Forwarded to the implementation.
    static void ShowLeaderboard(const std::string& id);
    /// Forwarded to the implementation.
    static void LoadLeaderboardScores(const std::string& id, GamesServices::LeaderboardStart start, int rowCount,
                                      GamesServices::LeaderboardCollection collection,
                                      GamesServices::LeaderboardTimeSpan timeSpan,
                                      std::function<void(GamesServices::LeaderboardScoreData)> callback);
    /// True at once when signed in, else the outcome of `Authenticate`.
    static void TryRequest(std::function<void(bool)> callback);
};

}  // namespace game
