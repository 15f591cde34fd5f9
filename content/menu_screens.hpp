#pragma once

#include <string>

#include "engine/math/vector2.hpp"

namespace engine {
class Button;
class Toggle;
class Transform;
}  // namespace engine

namespace game {
class LeaderboardsModalPanel;
class OptionsPanel;
class RateUsModal;
}  // namespace game

namespace content {

/// The menu scene's panels, built on its canvas (1280 × 720 reference units, y up), and the
/// menu's button style.
class MenuScreens {
public:
    /// A menu button: dark plate, light caption of 24 units, placed like GameSceneUi::Button.
    static engine::Button* Button(engine::Transform* parent, const std::string& name, const std::string& caption,
                                  engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
    /// A toggle 260 × 40 with a 30-unit box and a caption of 22 units.
    static engine::Toggle* Toggle(engine::Transform* parent, const std::string& name, const std::string& caption,
                                  engine::Vector2 position);
    /// The options panel ("OptionsPanel"), centred, wired to its controls; left active.
    static game::OptionsPanel* BuildOptions(engine::Transform* canvas);
    /// The leaderboards panel ("LeaderboardsPanel"): a button per total and the report button.
    static game::LeaderboardsModalPanel* BuildLeaderboards(engine::Transform* canvas);
    /// The rate-us window ("RateUsModal"): a message, the store button and the close button.
    static game::RateUsModal* BuildRateUs(engine::Transform* canvas);
    /// The local leaderboard screen ("LeaderboardScreen"), hidden until a board is opened.
    static void BuildLeaderboardScreen(engine::Transform* canvas);
};

}  // namespace content
