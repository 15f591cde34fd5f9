#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/expected.hpp"

namespace game {

/// The deployment's leaderboards: for each of the 20 boards (numbered as
/// `LeaderboardsHelper::Mode`, 0..19) the id the games service issued, a title for screens and
/// which scores rank first. Read from a JSON data file and validated there:
///
///     {"leaderboards": [{"mode": "Game_TravelledDistance", "id": "<18 characters>",
///                        "title": "Distance driven", "order": "higher"}, ...]}
///
/// Every mode appears exactly once; ids are 18 characters of [A-Za-z0-9_-] and unique; titles
/// are 1..48 bytes; order is "higher" or "lower".
class LeaderboardIds {
public:
    /// Number of boards (modes 0..19).
    static constexpr int kBoards = 20;
    /// Characters of every id.
    static constexpr std::size_t kIdLength = 18;
    /// Longest title, bytes.
    static constexpr std::size_t kMaxTitle = 48;
    /// First board of the challenge races' best laps (race index 0), the others follow.
    static constexpr int kFirstChallengeBoard = 7;
    /// Challenge races with a best-lap board.
    static constexpr int kChallengeRaces = 13;

    /// One board.
    struct Board {
        /// The mode's name ("Game_TravelledDistance").
        std::string mode;
        /// The service's id; empty while no table is loaded.
        std::string id;
        /// Title shown on the leaderboard screens.
        std::string title;
        /// Lower scores rank first (lap times).
        bool lowerFirst = false;
    };

    /// A table with every board named but without ids.
    LeaderboardIds();

    /// The table of `json` (the text of the data file); the failure lists every problem, one a line.
    static engine::Expected<LeaderboardIds> Parse(std::string_view json);
    /// The table of the file at `file`; the failure starts with the path.
    static engine::Expected<LeaderboardIds> LoadFile(const std::filesystem::path& file);

    /// The name of mode `mode` ("Game_TravelledDistance"); empty outside 0..19.
    [[nodiscard]] static std::string_view ModeName(int mode);
    /// The board of mode `mode`; none outside 0..19.
    [[nodiscard]] const Board* Find(int mode) const;
    /// The board with service id `id`; none for an unknown or empty id.
    [[nodiscard]] const Board* FindById(std::string_view id) const;
    /// The id of mode `mode`; empty outside 0..19 or before a table is loaded.
    [[nodiscard]] std::string Id(int mode) const;
    /// The id of the best-lap board of challenge race `index` (0..12); empty outside.
    [[nodiscard]] std::string ChallengeBestLapId(int index) const;
    /// Every board, by mode.
    [[nodiscard]] const std::array<Board, kBoards>& boards() const { return boards_; }

    /// The table the game uses (without ids until `Use` is called). Main thread only.
    [[nodiscard]] static const LeaderboardIds& Current();
    /// Makes `table` the one the game uses.
    static void Use(LeaderboardIds table);

private:
    std::array<Board, kBoards> boards_;
};

}  // namespace game
