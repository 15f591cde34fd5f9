#pragma once

namespace engine {
class Transform;
}  // namespace engine

namespace game {
class Gameplay;
}  // namespace game

namespace content {

/// The game scene's instruments under its canvas, each handed to the session:
///
/// - top left: the credits balance with its message line and sound ("CreditsPanel"), the
///   driving numbers (driving time, distance, and in the chase modes the chase time:
///   `numbersPanel`) and under them the
///   notice shown while progress cannot be saved (`saveFailedPanel`, `saveFailedText`);
/// - top centre: the chase counters of thief and police mode (`thiefCountsPanel`,
///   `policeCountsPanel`), the opponent level with its up and down arrows (`levelPanel`), the
///   thief-mode panel with the chase indicator and the stamina gauge (`thiefmodepanel`,
///   `policestaminaimage`) and the police-mode panel with the thief's health bar
///   (`policemodepanel`, `thiefStaminiaBar`), both mode panels hidden until their mode starts;
/// - right edge, under the small top-right controls: the speed-limit sign with its warning
///   (`allowedMaxSpeedPanel`);
/// - bottom, between the steering buttons and the pedals: the engine-speed dial with road
///   speed, unit, gear and engine-speed bar (`gaugePanel`).
///
/// HudLayout moves the sign and the dial to their places each frame.
class GameSceneHud {
public:
    /// Builds the instruments under `canvas` for `gameplay`.
    static void Build(engine::Transform* canvas, game::Gameplay& gameplay);
};

}  // namespace content
