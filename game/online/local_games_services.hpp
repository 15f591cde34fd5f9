#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "game/online/i_games_services.hpp"

namespace engine {
class ScoreStore;
}  // namespace engine

namespace game {

/// The games service of a player without an online one: every reported score is kept in a
/// SQLite file of its own beside the saves (engine::ScoreStore), queries are answered from it,
/// and opening a leaderboard raises `onShowRequested` for the leaderboard screen of the scene.
/// Only the boards of `LeaderboardIds::Current()` are known; a report or query for another id
/// is refused. The player is signed in once the service has started. Main thread only.
class LocalGamesServices final : public IGamesServices {
public:
    /// Who the local player is in the answers.
    static constexpr const char* kPlayerId = "me";

    /// The clock of the report dates, DateTime ticks UTC; unset = the system clock (tests set it).
    static inline std::function<std::int64_t()> nowTicks;
    /// A board was asked to open: its id, or empty for the list of every board.
    static inline engine::Event<std::string> onShowRequested;

    /// A service over the store at `file`; empty = a store in memory. Nothing opens before `Init`.
    explicit LocalGamesServices(std::filesystem::path file);
    ~LocalGamesServices() override;

    [[nodiscard]] bool initialized() const override { return store_ != nullptr; }
    [[nodiscard]] bool isAuthenticated() const override { return initialized(); }
    /// Opens the store; a file that cannot be used leaves a store in memory for this run (logged).
    void Init() override;
    void Authenticate(std::function<void(bool)> callback) override;
    void SignOut() override {}
    void ReportScore(std::int64_t score, const std::string& id, std::function<void(bool)> callback) override;
    void ShowLeaderboards() override;
    void ShowLeaderboard(const std::string& id) override;
    /// Answers at once: the best `rowCount` reports of the span, best first, the player's best as
    /// `playerScore`; an invalid answer for an unknown board or before `Init`.
    void LoadLeaderboardScores(const std::string& id, GamesServices::LeaderboardStart start, int rowCount,
                               GamesServices::LeaderboardCollection collection,
                               GamesServices::LeaderboardTimeSpan timeSpan,
                               std::function<void(GamesServices::LeaderboardScoreData)> callback) override;

    /// The reports of board `id`, newest first, at most `limit`; empty for an unknown board.
    [[nodiscard]] std::vector<GamesServices::Score> History(const std::string& id, int limit) const;
    /// The file the store was asked to use; empty for a store in memory.
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::unique_ptr<engine::ScoreStore> store_;
};

}  // namespace game
