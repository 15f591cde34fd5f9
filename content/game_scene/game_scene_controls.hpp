#pragma once

namespace engine {
class RectTransform;
class Transform;
class VehicleCameraController;
}  // namespace engine

namespace game {
class Gameplay;
}  // namespace game

namespace content {

/// The game scene's driving options and camera controls beside the HUD:
///
/// - "SteeringModeDropdown" on the right edge, placed by the HUD layout at the top of the right
///   column (its list opens over the column, clear of the on-screen pedals): the touch steering mode
///   ("Buttons" or "Tilt"), shown from the saved record by a SteeringModeUI and switched
///   through `Gameplay::SetSteeringMode` (tilt hides the Left and Right buttons; Q and E tilt
///   on a keyboard);
/// - a CameraDragOrbit on the camera: dragging on the screen where no button or UI control
///   lies orbits the camera round the car, and the chase view comes back by itself.
class GameSceneControls {
public:
    /// Builds both under `canvas` for `gameplay`, the orbit on `chase`'s camera; returns the
    /// dropdown for the HUD layout to place.
    static engine::RectTransform* Build(engine::Transform* canvas, game::Gameplay& gameplay, engine::VehicleCameraController& chase);
};

}  // namespace content
