#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "game/online/games_services_manager.hpp"
#include "game/online/leaderboard_ids.hpp"
#include "game/online/local_games_services.hpp"

namespace game::testing {

// The shipped leaderboards over a local games service in memory, for one test: made in the test, undone when it goes.
struct LocalScores {
    LocalScores() {
        const auto table = game::LeaderboardIds::LoadFile(std::filesystem::path(SIRENLINE_SOURCE_DIR) /
                                                          "content/data/leaderboards.json");
        EXPECT_TRUE(table);
        if (table) {
            ids = *table;
        }
        game::LeaderboardIds::Use(ids);
        service->Init();
        game::GamesServicesManager::Use(service);
    }
    ~LocalScores() {
        game::GamesServicesManager::Use(nullptr);
        game::LeaderboardIds::Use(game::LeaderboardIds());
    }
    // The newest report of board `mode`; -1 when none.
    std::int64_t Last(int mode) const {
        const auto history = service->History(ids.Id(mode), 1);
        return history.empty() ? -1 : history.front().value;
    }
    game::LeaderboardIds ids;
    std::shared_ptr<game::LocalGamesServices> service = std::make_shared<game::LocalGamesServices>(std::filesystem::path());
};

}  // namespace game::testing
