/*
 * Passes ad requests from scene objects to the process's wrapper, and does nothing when there is
 * none.
 */
#include "game/online/add_implimantation.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "game/online/advertising_wrapper.hpp"

namespace game {

void AddImplimantation::Awake() {
    // A second instance removes itself and leaves `instance_` alone; OnDestroy clears the
    // reference only for its owner, so the duplicate's end does not unset the live one.
    if (AddImplimantation* live = instance_.Get(); live != nullptr && live != this) {
        engine::Object::Destroy(this);
        return;
    }
    instance_ = this;
    engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void AddImplimantation::OnDestroy() {
    if (instance_.Get() == this) {
        instance_.Reset();
    }
}

void AddImplimantation::AddIntersial() {
    if (AdvertisingWrapper* wrapper = AdvertisingWrapper::instance()) {
        wrapper->ShowStaticAdd();
    }
}

void AddImplimantation::AddRewaded() {
    AddIntersial();
}

}  // namespace game
