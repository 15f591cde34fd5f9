/*
 * Reloads the scene this object belongs to through its build index; an invalid scene or a negative
 * index only logs a warning and loads nothing.
 */
#include "game/core/actions.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"

namespace game {

void Actions::RestartScene() {
    const engine::Scene scene = gameObject()->scene();
    if (!scene.IsValid() || scene.buildIndex() < 0) {
        engine::LogWarn("Actions: '{}' is in no registered scene; nothing to restart", Name());
        return;
    }
    engine::SceneManager::LoadScene(scene.buildIndex());
}

}  // namespace game
