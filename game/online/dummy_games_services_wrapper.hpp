#pragma once

#include "game/online/i_games_services.hpp"

namespace game {

/// The stand-alone games service, answering locally without any service: always signed in,
/// reports and sign-ins answer whether `Init` ran, screens and queries do nothing (a query
/// never calls back).
class DummyGamesServicesWrapper final : public IGamesServices {
public:
    [[nodiscard]] bool initialized() const override { return initialized_; }
    [[nodiscard]] bool isAuthenticated() const override { return true; }
    void Init() override { initialized_ = true; }
    void Authenticate(std::function<void(bool)> callback) override;
    void SignOut() override {}
    void ReportScore(std::int64_t score, const std::string& id, std::function<void(bool)> callback) override;
    void ShowLeaderboards() override {}
    void ShowLeaderboard(const std::string&) override {}
    void LoadLeaderboardScores(const std::string&, GamesServices::LeaderboardStart, int,
                               GamesServices::LeaderboardCollection, GamesServices::LeaderboardTimeSpan,
                               std::function<void(GamesServices::LeaderboardScoreData)>) override {}

private:
    bool initialized_ = false;
};

}  // namespace game
