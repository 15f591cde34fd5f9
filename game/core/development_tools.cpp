#include "game/core/development_tools.hpp"

#include "engine/core/object.hpp"
#include "engine/render/lod_group.hpp"

namespace game {

void DevelopmentTools::Awake() {
    Activate();
    Remove();
    engine::Destroy(this);
}

void DevelopmentTools::Activate() {
    for (const engine::Ref<engine::GameObject>& entry : objectsToActivate) {
        engine::GameObject* object = entry.Get();
        if (object != nullptr && !object->activeSelf()) {
            object->SetActive(true);
        }
    }
}

void DevelopmentTools::Remove() {
    for (const engine::Ref<engine::GameObject>& entry : objectsToRemove) {
        if (engine::GameObject* object = entry.Get()) {
            engine::Destroy(object);
        }
    }
    // Meshes, textures and clips are shared and freed with their last user, so what only the
    // removed objects used goes with them: there is no separate unload step.
}

void DevelopmentTools::ForceLOD(int index) {
    for (engine::LODGroup* group : engine::LODGroup::All()) {
        group->ForceLOD(index);
    }
}

}  // namespace game
