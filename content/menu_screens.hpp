#pragma once

#include <string>

#include "engine/math/vector2.hpp"

namespace engine {
class Button;
class Text;
class Toggle;
class Transform;
}  // namespace engine

namespace game {
class LeaderboardsModalPanel;
class OptionsPanel;
class RateUsModal;
class ReplaysScreen;
}  // namespace game

namespace content {

/// The menu scene's panels, built on its canvas (1280 × 720 reference units, y up), and the
/// menu's button style.
class MenuScreens {
public:
    /// A menu button: dark plate, light caption of 24 units, placed like GameSceneUi::Button.
    static engine::Button* Button(engine::Transform* parent, const std::string& name, const std::string& caption,
                                  engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
    /// Keeps `text` in the current language: the translation of `term` (in capitals when
    /// `upperCase`), now and at every language change.
    static void Localize(engine::Text* text, const char* term, bool upperCase = false);
    /// A button whose caption is `term` in capitals, in the current language.
    static engine::Button* TermButton(engine::Transform* parent, const std::string& name, const char* term,
                                      engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
    /// A toggle `width` × 40 with a 30-unit box and a caption of 20 units, placed by its upper left.
    static engine::Toggle* Toggle(engine::Transform* parent, const std::string& name, const std::string& caption,
                                  engine::Vector2 position, float width);
    /// The options panel ("OptionsPanel"), centred, wired to its controls; left active.
    static game::OptionsPanel* BuildOptions(engine::Transform* canvas);
    /// The leaderboards panel ("LeaderboardsPanel"): a button per total and the report button.
    static game::LeaderboardsModalPanel* BuildLeaderboards(engine::Transform* canvas);
    /// The rate-us window ("RateUsModal"): a message, the store button and the close button.
    static game::RateUsModal* BuildRateUs(engine::Transform* canvas);
    /// The local leaderboard screen ("LeaderboardScreen"), hidden until a board is opened.
    static void BuildLeaderboardScreen(engine::Transform* canvas);
    /// The replays screen ("ReplaysScreen"), hidden until opened.
    static game::ReplaysScreen* BuildReplaysScreen(engine::Transform* canvas);
};

}  // namespace content
