/*
 * Shows the boards with the player's best scores, and the latest reports of one chosen board. A
 * show request or a row's button picks the board, and both paths end in Refresh, which rewrites
 * the texts from the games service. Subscriptions last from enabling to disabling and are kept as
 * tokens. A row's place in the list serves as its mode throughout.
 */
#include "game/menu/leaderboard_screen.hpp"

#include <fmt/format.h>

#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/date_time.hpp"
#include "engine/text/number_format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/online/games_services_manager.hpp"
#include "game/online/leaderboard_ids.hpp"
#include "game/online/leaderboards_helper.hpp"
#include "game/online/local_games_services.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/ui/localization_helper.hpp"
#include "game/util/math_helper.hpp"

namespace game {
namespace {

using Mode = LeaderboardsHelper::Mode;

void SetText(const engine::Ref<engine::Text>& ref, const std::string& text) {
    if (engine::Text* label = ref.Get()) {
        label->text = text;
    }
}

std::string Grouped(std::int64_t value) {
    return engine::FormatValue(static_cast<double>(value), "N0", LocalizationHelper::cultureInfo());
}

}  // namespace

void LeaderboardScreen::OnEnable() {
    showToken_ = LocalGamesServices::onShowRequested.Subscribe([this](std::string id) { Open(std::move(id)); });
    buttonTokens_.clear();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        engine::Button* button = rows[i].button.Get();
        const int mode = static_cast<int>(i);
        // A row without a button stores 0, so that tokens and rows keep the same index for
        // OnDisable.
        buttonTokens_.push_back(button != nullptr ? button->onClick.Subscribe([this, mode] { Select(mode); }) : 0);
    }
}

void LeaderboardScreen::OnDisable() {
    LocalGamesServices::onShowRequested.Unsubscribe(showToken_);
    // The second bound covers rows added since enabling, which have no token.
    for (std::size_t i = 0; i < rows.size() && i < buttonTokens_.size(); ++i) {
        if (engine::Button* button = rows[i].button.Get()) {
            button->onClick.Unsubscribe(buttonTokens_[i]);
        }
    }
    buttonTokens_.clear();
}

void LeaderboardScreen::Open(std::string id) {
    int mode = 0;
    for (int m = 0; m < LeaderboardIds::kBoards; ++m) {
        // An unknown or empty id leaves board 0 chosen. The empty test keeps such an id from
        // matching a board that has none.
        if (!id.empty() && LeaderboardIds::Current().Id(m) == id) {
            mode = m;
        }
    }
    // In front of the panel that opened it.
    transform()->SetAsLastSibling();
    if (engine::GameObject* screen = panel.Get()) {
        screen->transform()->SetAsLastSibling();
        screen->SetActive(true);
    }
    // Set before Refresh, which reads it for the marked row and the history.
    selected = mode;
    Refresh();
}

void LeaderboardScreen::Close() {
    if (engine::GameObject* screen = panel.Get()) {
        screen->SetActive(false);
    }
}

void LeaderboardScreen::Select(int mode) {
    // Rows beyond the known boards may have buttons too; their clicks end here.
    if (mode < 0 || mode >= LeaderboardIds::kBoards) {
        return;
    }
    selected = mode;
    Refresh();
}

void LeaderboardScreen::Refresh() {
    const int unit = PlayerPrefsObject::unit();
    for (std::size_t i = 0; i < rows.size() && i < static_cast<std::size_t>(LeaderboardIds::kBoards); ++i) {
        const int mode = static_cast<int>(i);
        const LeaderboardIds::Board* board = LeaderboardIds::Current().Find(mode);
        const Row& row = rows[i];
        SetText(row.title, (mode == selected ? "> " : "") + board->title);
        // Placeholders go in first, because the callback writes nothing when the data is invalid
        // or holds no scores.
        SetText(row.best, "-");
        SetText(row.date, "");
        // The callback keeps a reference to the row, so rows must not be resized before it has
        // run. Mode and unit are copied and stay those of this refresh.
        GamesServicesManager::LoadLeaderboardScores(
            board->id, GamesServices::LeaderboardStart::TopScores, 1, GamesServices::LeaderboardCollection::Public,
            GamesServices::LeaderboardTimeSpan::AllTime, [&row, mode, unit](const GamesServices::LeaderboardScoreData& data) {
                if (data.valid && !data.scores.empty()) {
                    // The request is for one top score, but the value shown is the player's own.
                    SetText(row.best, FormatScore(mode, data.playerScore.value, unit));
                    SetText(row.date, FormatDate(data.playerScore.date));
                }
            });
    }
    const LeaderboardIds::Board* chosen = LeaderboardIds::Current().Find(selected);
    SetText(historyTitle, chosen != nullptr ? chosen->title : std::string());
    // Only the local service keeps a history here. With another one the cast gives null, the
    // reports stay empty and the list says there are none.
    const auto* local = dynamic_cast<const LocalGamesServices*>(&GamesServicesManager::gameServices());
    const std::vector<GamesServices::Score> reports =
        local != nullptr && chosen != nullptr ? local->History(chosen->id, static_cast<int>(history.size()))
                                              : std::vector<GamesServices::Score>{};
    for (std::size_t i = 0; i < history.size(); ++i) {
        const bool filled = i < reports.size();
        // With no reports, the first line carries the message and the others are blanked, which
        // also clears texts from the board shown before.
        SetText(history[i].date, filled ? FormatDate(reports[i].date) : (i == 0 ? LocalizationHelper::GetTermTranslation("NO_REPORTS") : std::string()));
        SetText(history[i].value, filled ? FormatScore(selected, reports[i].value, unit) : "");
    }
}

// The mode decides what the raw value means: metres, milliseconds or a plain number.
std::string LeaderboardScreen::FormatScore(int mode, std::int64_t value, int unit) {
    switch (static_cast<Mode>(mode)) {
        case Mode::Game_TravelledDistance: {
            // 12345 becomes 12.345 and is shown as 12.3 km; unit 1 converts to miles first.
            const double km = static_cast<double>(value) / 1000.0;
            return unit == 1 ? fmt::format("{:.1f} mi", km * MathHelper::km2mi) : fmt::format("{:.1f} km", km);
        }
        case Mode::Game_PlayedTime: {
            const std::int64_t seconds = value / 1000;
            // 3725000 ms are 3725 s, shown as 1:02:05. Hours are not wrapped at 24.
            return fmt::format("{}:{:02}:{:02}", seconds / 3600, (seconds / 60) % 60, seconds % 60);
        }
        case Mode::Game_AccumulatedMaxCredits:
        case Mode::ThiefMode_Presecutions:
        case Mode::ThiefMode_Escapes:
        case Mode::PoliceMode_Presecutions:
        case Mode::PoliceMode_Catches:
            return Grouped(value);
        default:
            break;
    }
    // Challenge boards are a range of modes, so they are tested after the switch. 83456 ms reads
    // 1:23.456, and minutes run on past 59.
    if (mode >= LeaderboardIds::kFirstChallengeBoard && mode < LeaderboardIds::kBoards) {
        return fmt::format("{}:{:02}.{:03}", value / 60000, (value / 1000) % 60, value % 1000);
    }
    return Grouped(value);
}

std::string LeaderboardScreen::FormatDate(std::int64_t ticks) {
    // Zero or negative ticks count as no date.
    if (ticks <= 0) {
        return "-";
    }
    // The ticks are taken as UTC and shown in the player's local time.
    return engine::DateTime::FromTicks(ticks, engine::DateTime::DateTimeKind::Utc).ToLocalTime().Format("yyyy-MM-dd HH:mm");
}

}  // namespace game
