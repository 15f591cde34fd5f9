/*
 * Keeps one persistent manager behind static calls, whose social operations go no further than a
 * log line or the creation of that manager. instance() returns the recorded object or instantiates
 * the template, while Awake records a copy that came to life another way. OnDestroy empties the
 * record, so a later instance() call makes a new one. Callbacks passed in are not invoked.
 */
#include "game/online/facebook_manager.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_manager.hpp"
#include "game/util/game_object_helper.hpp"

namespace game {

FacebookManager* FacebookManager::instance() {
    if (FacebookManager* known = instance_.Get()) {
        return known;
    }
    const engine::GameObject* prefab = engine::Resources::Load(RESOURCE_NAME);
    if (prefab == nullptr) {
        engine::LogError("the resource FBManager prefab can't find");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(prefab);
    FacebookManager* manager = copy != nullptr ? copy->GetComponent<FacebookManager>() : nullptr;
    // Destroys the useless copy so that no stray object stays behind; instance_ remains empty and
    // the next call tries again.
    if (manager == nullptr) {
        engine::LogError("FacebookManager: the template \"{}\" holds no FacebookManager", RESOURCE_NAME);
        if (copy != nullptr) {
            engine::Object::Destroy(copy);
        }
        return nullptr;
    }
    instance_ = manager;
    GameObjectHelper::RemoveCloneInName(*manager);
    return manager;
}

void FacebookManager::Awake() {
    // The first manager to wake keeps the record; a later one does not replace it.
    if (!instance_) {
        instance_ = this;
    }
    engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void FacebookManager::OnDestroy() {
    // Only the recorded manager clears the record, so destroying another copy leaves the singleton
    // reachable.
    if (instance_.Get() == this) {
        instance_.Reset();
    }
}

void FacebookManager::Init() {
    static_cast<void>(instance());
}

void FacebookManager::Login(const std::function<void(bool)>&) {
    static_cast<void>(instance());
}

void FacebookManager::LoginAndShareLink(const std::string&, const std::function<void(const Result&)>&) {
    engine::LogInfo("FacebookManager: sharing is local only; nothing was shared");
}

void FacebookManager::ShareLink(const std::string&, const std::function<void(const Result&)>&) {
    engine::LogInfo("FacebookManager: sharing is local only; nothing was shared");
}

void FacebookManager::InviteFriends(const std::string&, const std::function<void(const Result&)>&, const std::string&) {
    engine::LogInfo("FacebookManager: invitations are local only; nobody was invited");
}

void FacebookManager::CheckPublicPost(const std::string&, const std::function<void(const Result&)>&) {}

}  // namespace game
