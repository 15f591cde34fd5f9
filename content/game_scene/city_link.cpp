/*
 * Waits for the separately loaded city scene, then connects it to the session and the camera in a
 * single pass. Each frame until then costs one scene lookup. Afterwards the behaviour disables
 * itself, which is what keeps the triggers from being subscribed twice.
 */
#include "content/game_scene/city_link.hpp"

#include "content/city/city_scene.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/renderer.hpp"
#include "game/gameplay/bounding_trigger.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/world/billboard.hpp"
#include "game/world/simple_occlusion_culling.hpp"

namespace content {

void CityLink::Update() {
    if (!engine::SceneManager::GetSceneByName(CityScene::kName).isLoaded()) {
        return;
    }
    if (game::Gameplay* session = gameplay.Get()) {
        // Looks the triggers up by type, so they must exist by the time the city scene counts as
        // loaded.
        for (game::BoundingTrigger* trigger :
             engine::GameObject::FindObjectsOfType<game::BoundingTrigger>()) {
            trigger->onTrigger.Subscribe(session, &game::Gameplay::OnBoundingTrigger);
            ++boundTriggers_;
        }
    }
    // Without a renderer (a bench) nothing is drawn: the culling and the trees' cards would
    // only cost frame time, so they stay off.
    if (engine::Renderer::Current() == nullptr) {
        for (game::Billboard* card : engine::GameObject::FindObjectsOfType<game::Billboard>()) {
            card->SetEnabled(false);
        }
        engine::LogInfo("game scene: nothing is drawn; the camera's culling and the billboards stay off");
    } else if (game::SimpleOcclusionCulling* cull = culling.Get()) {
        // Found by its path, so renaming "City" or "Buildings" leaves the culling off with only
        // the warning below.
        if (engine::GameObject* buildings = engine::GameObject::Find("/City/Buildings")) {
            // The list is filled before enabling, so the culling starts with the buildings in it.
            cull->objects.emplace_back(buildings);
            cull->SetEnabled(true);
        } else {
            engine::LogWarn("game scene: the city has no 'Buildings'; the camera culls nothing");
        }
    }
    engine::LogInfo("game scene: {} bounding triggers of the city report to the session", boundTriggers_);
    SetEnabled(false);
}

}  // namespace content
