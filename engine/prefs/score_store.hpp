#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace engine {

class SqliteStatement;

/// Every score reported to a leaderboard, kept in one SQLite file of its own (`scores.sqlite`
/// beside the saves), each report committed at once. Boards are named by opaque UTF-8 ids; the
/// store keeps every report and answers the best ones and the history. Values reach SQL only
/// as bound parameters. Main thread only.
class ScoreStore {
public:
    /// File name of the store inside the data folder.
    static constexpr const char* kFileName = "scores.sqlite";

    /// One report.
    struct Report {
        /// Leaderboard id.
        std::string board;
        /// The reported score, in the board's unit.
        std::int64_t score = 0;
        /// When it was reported: DateTime ticks (100 ns since 0001-01-01), UTC.
        std::int64_t reportedAt = 0;
    };

    /// Which scores rank first on a board.
    enum class Order {
        HigherFirst,  ///< totals and counts
        LowerFirst,   ///< times
    };

    /// Outcome of `Open`.
    struct Opening {
        std::unique_ptr<ScoreStore> store;  ///< null when the file could not be used or replaced
        std::string detail;                 ///< why it failed, or what was moved aside
        std::filesystem::path movedAside;   ///< where a damaged file went; empty when nothing moved
    };

    /// Opens `file`, creating it and its folders when missing. A file that is not a score store
    /// of this format (not SQLite, corrupt, a foreign schema) is damaged: it is renamed to
    /// `<name>.damaged-<stamp>` and a fresh store starts in its place (warning logged).
    static Opening Open(const std::filesystem::path& file);
    /// A private store that lives in memory only (tests, and runs without a data folder).
    static std::unique_ptr<ScoreStore> OpenInMemory();

    ~ScoreStore();
    ScoreStore(const ScoreStore&) = delete;
    ScoreStore& operator=(const ScoreStore&) = delete;

    /// Adds a report; false (logged) when the write failed.
    bool Add(std::string_view board, std::int64_t score, std::int64_t reportedAt);
    /// The best reports of `board` made at or after `since` (ticks; 0 = all), best first and, among
    /// equal scores, earliest first; at most `limit` (>= 0).
    [[nodiscard]] std::vector<Report> Best(std::string_view board, Order order, std::int64_t since, int limit) const;
    /// The reports of `board`, newest first (equal times: last added first); at most `limit` (>= 0).
    [[nodiscard]] std::vector<Report> History(std::string_view board, int limit) const;
    /// Number of reports of `board` made at or after `since` (ticks; 0 = all).
    [[nodiscard]] std::int64_t Count(std::string_view board, std::int64_t since) const;
    /// The file behind the store; empty for an in-memory store.
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    ScoreStore(sqlite3* db, std::filesystem::path file);
    bool Prepare();
    std::vector<Report> Rows(SqliteStatement& statement, int limit) const;

    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    std::unique_ptr<SqliteStatement> insert_;
    std::unique_ptr<SqliteStatement> bestHigh_;
    std::unique_ptr<SqliteStatement> bestLow_;
    std::unique_ptr<SqliteStatement> history_;
    std::unique_ptr<SqliteStatement> count_;
};

}  // namespace engine
