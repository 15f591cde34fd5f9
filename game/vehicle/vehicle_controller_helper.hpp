#pragma once

namespace engine {
class VehicleController;
}  // namespace engine

namespace game {

/// Attaches or detaches a vehicle controller's ground-material manager (the effects option).
class VehicleControllerHelper {
public:
    /// true: the scene's ground-material manager (empty when the scene has none); false: cleared.
    static void SetGroundMaterialManager(engine::VehicleController& controller, bool value);
};

}  // namespace game
