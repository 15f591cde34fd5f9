/*
 * Reports the effective active state in the hierarchy, not the object's own switch.
 */
#include "game/util/game_object_extensions.hpp"

#include "engine/core/game_object.hpp"

namespace game {

bool GameObjectExtensions::GetActive(const engine::GameObject& object) {
    return object.activeInHierarchy();
}

}  // namespace game
