/*
 * Answers each query on a scene handle by looking its number up in the SceneManager's records, so
 * copies of a handle hold no state of their own and agree at once after a load or unload.
 */
#include "engine/core/scene.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/scene_data.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"

namespace engine {
namespace {

// Returned by reference for unknown handles, so it has to outlive every call.
const std::string kNoName;

}  // namespace

bool Scene::IsValid() const { return SceneManager::Data(handle_) != nullptr; }

const std::string& Scene::name() const {
    const SceneData* data = SceneManager::Data(handle_);
    return data != nullptr ? data->name : kNoName;
}

int Scene::buildIndex() const {
    const SceneData* data = SceneManager::Data(handle_);
    return data != nullptr ? data->buildIndex : -1;
}

bool Scene::isLoaded() const {
    const SceneData* data = SceneManager::Data(handle_);
    return data != nullptr && data->state == SceneData::State::Loaded;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    if (const SceneData* data = SceneManager::Data(handle_)) {
        roots.reserve(data->roots.size());
        for (const Transform* root : data->roots) {
            // The list holds transforms, so each root is mapped to its object; the result is a
            // snapshot that later changes to the scene don't touch.
            roots.push_back(root->gameObject());
        }
    }
    return roots;
}

int Scene::rootCount() const {
    const SceneData* data = SceneManager::Data(handle_);
    return data != nullptr ? static_cast<int>(data->roots.size()) : 0;
}

}  // namespace engine
