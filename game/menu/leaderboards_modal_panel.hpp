#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

/// The leaderboards panel of the menu: one button per leaderboard and a report button that
/// signs in when needed and sends every stored total.
class LeaderboardsModalPanel : public engine::Behaviour {
public:
    /// Brings the panel in front of its siblings and activates it.
    void Show();
    /// Deactivates the panel.
    void Close();
    /// Signs in when needed; on success sends every stored total (SaveGamesServices, no mode).
    void Report();
};

}  // namespace game
