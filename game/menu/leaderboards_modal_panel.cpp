/*
 * Shows and hides a menu panel by switching its own object, and sends the stored totals to the
 * games service from the sign-in callback, so a failed sign-in sends nothing.
 */
#include "game/menu/leaderboards_modal_panel.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "game/online/games_services_manager.hpp"
#include "game/online/leaderboards_helper.hpp"

namespace game {

void LeaderboardsModalPanel::Show() {
    transform()->SetAsLastSibling();
    gameObject()->SetActive(true);
}

void LeaderboardsModalPanel::Close() { gameObject()->SetActive(false); }

void LeaderboardsModalPanel::Report() {
    GamesServicesManager::TryRequest([](bool success) {
        if (success) {
            LeaderboardsHelper::SaveGamesServices();
        }
    });
}

}  // namespace game
