/*
 * Opens the leaderboard of its mode on a click, listening to the button only between enabling and
 * disabling.
 */
#include "game/menu/leaderboard_button.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

namespace game {

void LeaderboardButton::OnEnable() {
    if (!button) {
        button = gameObject()->GetComponent<engine::Button>();
    }
    if (engine::Button* b = button.Get()) {
        b->onClick.Subscribe(this, &LeaderboardButton::OnClick);
    }
    // The container is hidden only when the text is set as well, and no code in this class shows
    // it again.
    if (engine::GameObject* container = postionContainer.Get(); container != nullptr && positionText) {
        container->SetActive(false);
    }
}

void LeaderboardButton::OnDisable() {
    if (engine::Button* b = button.Get()) {
        b->onClick.Unsubscribe(this, &LeaderboardButton::OnClick);
    }
}

void LeaderboardButton::OnClick() { LeaderboardsHelper::ShowLeaderboard(mode); }

}  // namespace game
