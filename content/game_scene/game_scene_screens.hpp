#pragma once

#include <vector>

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace game {
class Gameplay;
class VehicleTouchInput;
}  // namespace game

namespace content {

class CameraSwitch;

/// The game scene's panels and screens over the instruments, handed to the session: the
/// thief-mode result panels (game::Fade, their fade-in ends bound to the session's handlers),
/// the four splash screens (game::AlphaTransition with a caption each), the multiplayer
/// connection panel, the challenge loading panel and race screen (placeholders until the
/// challenge work fills them), and the buttons on the right: siren (police cars only), camera
/// and car reset.
class GameSceneScreens {
public:
    /// Builds them under `canvas`; the camera button switches `cameraSwitch`. Returns the
    /// buttons on the right from top to bottom, for the layout to place.
    static std::vector<engine::RectTransform*> Build(engine::Transform* canvas, game::Gameplay& gameplay,
                                                     CameraSwitch& cameraSwitch);
};

}  // namespace content
