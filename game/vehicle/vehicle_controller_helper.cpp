/*
 * Switches a controller's ground-material manager reference between the result of a scene search
 * and null; each call with true searches again.
 */
#include "game/vehicle/vehicle_controller_helper.hpp"

#include "engine/core/game_object.hpp"
#include "engine/vehicle/ground_material_manager.hpp"
#include "engine/vehicle/vehicle_controller.hpp"

namespace game {

void VehicleControllerHelper::SetGroundMaterialManager(engine::VehicleController& controller, bool value) {
    controller.groundMaterialManager =
        value ? engine::GameObject::FindObjectOfType<engine::GroundMaterialManager>() : nullptr;
}

}  // namespace game
