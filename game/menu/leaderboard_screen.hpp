#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

/// The leaderboard screen of the local games service: for every board the player's best with
/// its date and the number of reports, and for the chosen board the history of reports, newest
/// first. It opens when a board is asked to open (LocalGamesServices::onShowRequested) and
/// reads its figures through GamesServicesManager. Sits on an object that stays active; the
/// screen itself is `panel`.
class LeaderboardScreen : public engine::Behaviour {
public:
    /// One board's line.
    struct Row {
        engine::Ref<engine::Text> title;
        engine::Ref<engine::Text> best;
        engine::Ref<engine::Text> date;
        /// Chooses the board for the history; optional.
        engine::Ref<engine::Button> button;
    };
    /// One report of the history.
    struct HistoryRow {
        engine::Ref<engine::Text> date;
        engine::Ref<engine::Text> value;
    };

    /// The screen, shown by `Open`.
    engine::Ref<engine::GameObject> panel;
    /// The boards' lines, by mode (0..19); fewer lines show fewer boards.
    std::vector<Row> rows;
    /// Names the chosen board above the history.
    engine::Ref<engine::Text> historyTitle;
    /// The history's lines, newest report first.
    std::vector<HistoryRow> history;
    /// The mode (0..19) whose history shows.
    int selected = 0;

    void OnEnable() override;
    void OnDisable() override;

    /// Shows the screen with the board `id` chosen (empty or unknown: the first board).
    void Open(std::string id);
    /// Hides the screen.
    void Close();
    /// Chooses the board of `mode` (0..19) and fills the history.
    void Select(int mode);
    /// Fills every line from the games service.
    void Refresh();

    /// `value` of board `mode` as shown: distances in km or mi (`unit` 1), driving time as
    /// h:mm:ss, lap times as m:ss.fff, credits and counts grouped.
    [[nodiscard]] static std::string FormatScore(int mode, std::int64_t value, int unit);
    /// A report date (DateTime ticks, UTC) in local time, "yyyy-MM-dd HH:mm"; "-" for none.
    [[nodiscard]] static std::string FormatDate(std::int64_t ticks);

private:
    std::vector<std::uint64_t> buttonTokens_;
    std::uint64_t showToken_ = 0;
};

}  // namespace game
