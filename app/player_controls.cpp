/*
 * Reads the player's driving objects afresh from the live session at each call and keeps nothing
 * between calls.
 */
#include "app/player_controls.hpp"

#include "engine/vehicle/vehicle_controller.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/vehicle_touch_input.hpp"

namespace app {

PlayerControls PlayerControls::Find() {
    PlayerControls found;
    game::Gameplay* session = game::Gameplay::_instance();
    if (session == nullptr) {
        return found;
    }
    found.input = session->input.Get();
    // A session without a car still gives its input, and only the controller stays null.
    if (game::Car* car = session->playerCar.Get()) {
        found.controller = car->controller.Get();
    }
    return found;
}

}  // namespace app
