/*
 * Switches the game object of the placed marker on and off, leaving this component's own object as
 * it is.
 */
#include "game/gameplay/map_marker.hpp"

#include "engine/core/game_object.hpp"

namespace game {

void MapMarker::Show() {
    if (engine::RectTransform* placed = instantiatedMarker.Get()) {
        placed->gameObject()->SetActive(true);
    }
}

void MapMarker::Hide() {
    if (engine::RectTransform* placed = instantiatedMarker.Get()) {
        placed->gameObject()->SetActive(false);
    }
}

}  // namespace game
