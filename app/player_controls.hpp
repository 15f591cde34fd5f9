#pragma once

namespace engine {
class VehicleController;
}  // namespace engine

namespace game {
class Gameplay;
class VehicleTouchInput;
}  // namespace game

namespace app {

/// The running session's player car controller and touch input, the two places a replay
/// reads and writes the player's driving. Either may be missing (no session, no car yet).
struct PlayerControls {
    engine::VehicleController* controller = nullptr;
    game::VehicleTouchInput* input = nullptr;

    /// Looks both up in the live session; empty without one.
    static PlayerControls Find();
};

}  // namespace app
