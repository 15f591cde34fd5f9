/*
 * Checks in each update whether the city scene is loaded, then destroys the whole object it sits
 * on.
 */
#include "content/game_scene/stand_in_floor.hpp"

#include "content/city/city_scene.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"

namespace content {

void StandInFloor::Update() {
    if (engine::SceneManager::GetSceneByName(CityScene::kName).isLoaded()) {
        engine::Object::Destroy(gameObject());
    }
}

}  // namespace content
