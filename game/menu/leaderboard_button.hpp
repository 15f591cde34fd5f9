#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "game/online/leaderboards_helper.hpp"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

/// A button that opens one leaderboard (or, with `All`, the list of every board).
class LeaderboardButton : public engine::Behaviour {
public:
    LeaderboardsHelper::Mode mode = LeaderboardsHelper::Mode::All;
    /// The rank display, hidden while enabled when both parts are configured; optional.
    engine::Ref<engine::GameObject> postionContainer;
    engine::Ref<engine::Text> positionText;
    /// The button; found on the object when unset.
    engine::Ref<engine::Button> button;

    void OnEnable() override;
    void OnDisable() override;
    /// Opens the board (LeaderboardsHelper::ShowLeaderboard).
    void OnClick();
};

}  // namespace game
