/*
 * Finds and caches the companion object, keeps it across scene loads and registers its message
 * receiver in the constructor, before Awake can run.
 */
#include "game/core/project_app_manager.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "game/util/debugger.hpp"

namespace game {

ProjectAppManager* ProjectAppManager::instance() {
    if (ProjectAppManager* known = _instance.Get()) {
        return known;
    }
    // A failed search leaves the reference empty, so the next call searches again rather than
    // remembering the miss.
    _instance = engine::GameObject::FindObjectOfType<ProjectAppManager>();
    if (!_instance) {
        Debugger::LogError("the resource ProjectAppManager can't find");
        return nullptr;
    }
    return _instance.Get();
}

void ProjectAppManager::OnAppManagerInitialized() {}

ProjectAppManager::ProjectAppManager() {
    RegisterMessage(initializedMessage, &ProjectAppManager::OnAppManagerInitialized);
}

void ProjectAppManager::Awake() {
    engine::SceneManager::DontDestroyOnLoad(gameObject());
}

}  // namespace game
