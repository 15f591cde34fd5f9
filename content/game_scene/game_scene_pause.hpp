#pragma once

namespace engine {
class Transform;
}  // namespace engine

namespace game {
class GameManager;
class Gameplay;
}  // namespace game

namespace content {

/// The game scene's pause panel: the four driving-aid sliders with their values and restore
/// buttons, the fog and shadow switches, the minimap and speedometer switches, resume and exit,
/// all wired to the scene's GameManager; and the HUD's pause button.
class GameScenePause {
public:
    GameScenePause() = delete;

    /// Builds the panel under `canvas` (hidden from the first frame on) and the HUD's pause button
    /// beside the minimap, and wires them to `manager`.
    static void Build(engine::Transform* canvas, game::Gameplay& gameplay, game::GameManager& manager);
};

}  // namespace content
