/*
 * Keeps open scopes as a linked stack: each one remembers the former innermost scope and restores
 * it on closing. Scopes must close in reverse order of opening, as local variables do.
 */
#include "engine/core/creation_scope.hpp"

#include "engine/core/scene_manager.hpp"

namespace engine {
namespace {

const CreationScope* innermost = nullptr;

}  // namespace

CreationScope::CreationScope(SceneData* scene, bool dormant) : scene_(scene), dormant_(dormant), outer_(innermost) {
    innermost = this;
}

CreationScope::~CreationScope() { innermost = outer_; }

void CreationScope::Current(SceneData*& scene, bool& dormant) {
    if (innermost != nullptr) {
        scene = innermost->scene_;
        dormant = innermost->dormant_;
        return;
    }
    // Reached only with no scope open; a scope's null scene is passed on unchanged.
    scene = SceneManager::ActiveSceneForCreation();
    dormant = false;
}

bool CreationScope::Active() noexcept { return innermost != nullptr; }

bool CreationScope::Dormant() noexcept { return innermost != nullptr && innermost->dormant_; }

}  // namespace engine
