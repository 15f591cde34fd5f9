/*
 * Answers the games-service interface from a score store on this machine. Init creates the store,
 * from the file or in memory, and whether store_ is set decides both the signed-in state and
 * whether reports and queries are served. Board ids are checked against the current LeaderboardIds
 * table before a score is added or read, and that table also gives the ranking order and title.
 * Callbacks run before the call returns, so a caller gets its answer inside its own call.
 */
#include "game/online/local_games_services.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/prefs/score_store.hpp"
#include "engine/text/date_time.hpp"
#include "engine/text/time_span.hpp"
#include "game/online/leaderboard_ids.hpp"

namespace game {
namespace {

using Score = GamesServices::Score;

std::int64_t Now() { return LocalGamesServices::nowTicks ? LocalGamesServices::nowTicks() : engine::DateTime::UtcNow().Ticks(); }

// First tick a query over `span` counts, for reports up to `now`.
std::int64_t SpanStart(GamesServices::LeaderboardTimeSpan span, std::int64_t now) {
    switch (span) {
        case GamesServices::LeaderboardTimeSpan::Daily:
            // The window is a rolling day back from now, not a calendar day; the floor of 0 keeps
            // a clock that starts near zero from giving a negative start.
            return std::max<std::int64_t>(0, now - engine::TimeSpan::TicksPerDay);
        case GamesServices::LeaderboardTimeSpan::Weekly:
            return std::max<std::int64_t>(0, now - 7 * engine::TimeSpan::TicksPerDay);
        case GamesServices::LeaderboardTimeSpan::AllTime:
            break;
    }
    return 0;
}

Score ToScore(const engine::ScoreStore::Report& report, std::int64_t rank) {
    return {report.board, LocalGamesServices::kPlayerId, report.score, rank, report.reportedAt};
}

}  // namespace

LocalGamesServices::LocalGamesServices(std::filesystem::path file) : file_(std::move(file)) {}

LocalGamesServices::~LocalGamesServices() = default;

void LocalGamesServices::Init() {
    // Authenticate comes through here on every call, so a store already open is kept.
    if (store_ != nullptr) {
        return;
    }
    if (!file_.empty()) {
        engine::ScoreStore::Opening opening = engine::ScoreStore::Open(file_);
        store_ = std::move(opening.store);
        if (store_ == nullptr) {
            engine::LogError("games services: no score store at {} ({}); scores of this run stay in memory",
                             file_.string(), opening.detail);
        }
    }
    if (store_ == nullptr) {
        store_ = engine::ScoreStore::OpenInMemory();
    }
}

void LocalGamesServices::Authenticate(std::function<void(bool)> callback) {
    Init();
    if (callback) {
        callback(initialized());
    }
}

void LocalGamesServices::ReportScore(std::int64_t score, const std::string& id, std::function<void(bool)> callback) {
    bool taken = false;
    // The store is tested first because the last branch dereferences it; a refused score still
    // reaches the callback, as false.
    if (!initialized()) {
        engine::LogWarn("games services: score {} for '{}' before the service started; refused", score, id);
    } else if (LeaderboardIds::Current().FindById(id) == nullptr) {
        engine::LogWarn("games services: score {} for unknown leaderboard '{}'; refused", score, id);
    } else {
        taken = store_->Add(id, score, Now());
    }
    if (callback) {
        callback(taken);
    }
}

void LocalGamesServices::ShowLeaderboards() { onShowRequested.Invoke(std::string()); }

void LocalGamesServices::ShowLeaderboard(const std::string& id) {
    if (LeaderboardIds::Current().FindById(id) == nullptr) {
        engine::LogWarn("games services: no leaderboard '{}' to show", id);
        return;
    }
    onShowRequested.Invoke(id);
}

void LocalGamesServices::LoadLeaderboardScores(const std::string& id, GamesServices::LeaderboardStart,
                                               int rowCount, GamesServices::LeaderboardCollection,
                                               GamesServices::LeaderboardTimeSpan timeSpan,
                                               std::function<void(GamesServices::LeaderboardScoreData)> callback) {
    if (!callback) {
        return;
    }
    const LeaderboardIds::Board* board = LeaderboardIds::Current().FindById(id);
    if (!initialized() || board == nullptr) {
        callback(GamesServices::LeaderboardScoreData::Factory(id, 0, {}, false, {}, {}));
        return;
    }
    const std::int64_t since = SpanStart(timeSpan, Now());
    const auto order = board->lowerFirst ? engine::ScoreStore::Order::LowerFirst : engine::ScoreStore::Order::HigherFirst;
    // Every report is the local player's: a player-centred query is the top of the board too.
    const std::vector<engine::ScoreStore::Report> best = store_->Best(id, order, since, std::max(1, rowCount));
    std::vector<Score> scores;
    for (std::size_t i = 0; i < best.size(); ++i) {
        scores.push_back(ToScore(best[i], static_cast<std::int64_t>(i) + 1));
    }
    // Copied out before scores is moved into the answer below; with no reports in the span it is
    // an entry with score 0 and rank 0.
    const Score player = scores.empty() ? Score{id, kPlayerId, 0, 0, 0} : scores.front();
    // Counts the reports of the whole span, so it can exceed the rows returned: 40 reports with a
    // rowCount of 10 give 10 rows and a count of 40.
    const auto count = static_cast<std::uint64_t>(store_->Count(id, since));
    callback(GamesServices::LeaderboardScoreData::Factory(id, count, board->title, true, player, std::move(scores)));
}

std::vector<Score> LocalGamesServices::History(const std::string& id, int limit) const {
    std::vector<Score> history;
    if (!initialized() || LeaderboardIds::Current().FindById(id) == nullptr) {
        return history;
    }
    for (const engine::ScoreStore::Report& report : store_->History(id, std::max(0, limit))) {
        // Rank 0, since these are listed by date and not ranked.
        history.push_back(ToScore(report, 0));
    }
    return history;
}

}  // namespace game
