/*
 * Runs the once-per-run start-up and keeps its shared results in statics: the instance reference,
 * the initialized flag and the current time. A lookup clones the template when no instance is
 * known; Awake then prepares preferences, time scale and volume, and Start counts the session,
 * refreshes the clock and raises the flag. A surplus copy marks itself skipped in Awake or Start,
 * and from then on ignores pause events as well.
 */
#include "game/core/app_manager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/util/debugger.hpp"
#include "game/util/game_object_helper.hpp"
#include "game/util/math_helper.hpp"
#include "game/util/random_helper.hpp"
#include "game/util/system_helper.hpp"

namespace game {

void AppManager::Init() { static_cast<void>(instance()); }

engine::DateTime AppManager::now() { return now_ ? *now_ : SystemHelper::minDateTime(); }

void AppManager::RefreshNow(const std::function<void()>& callback) {
    // While the clock function runs, now() yields the minimum date instead of the previous
    // reading, and it stays there if that function throws.
    now_ = SystemHelper::minDateTime();
    now_ = utcClock ? utcClock() : engine::DateTime::UtcNow();
    if (callback) {
        callback();
    }
}

std::string AppManager::contactUsAddress() {
    const AppManager* manager = instance();
    return manager != nullptr ? manager->_contactUsAddress : std::string();
}

std::string AppManager::contactUsSubjectLocalizationKey() {
    const AppManager* manager = instance();
    return manager != nullptr ? manager->_contactUsSubjectLocalizationKey : std::string();
}

std::string AppManager::contactUsBodyLocalizationKey() {
    const AppManager* manager = instance();
    return manager != nullptr ? manager->_contactUsBodyLocalizationKey : std::string();
}

void AppManager::Reset() {
    _instance.Reset();
    initialized_ = false;
    now_.reset();
}

AppManager* AppManager::instance() {
    if (AppManager* known = _instance.Get()) {
        return known;
    }
    const engine::GameObject* prefab = engine::Resources::Load(RESOURCE_NAME);
    if (prefab == nullptr) {
        Debugger::LogError("AppManager: the resource {0} can't find", RESOURCE_NAME);
        engine::LogError("AppManager: no template registered at \"{}\"; the lifecycle object is missing",
                         RESOURCE_NAME);
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(prefab);
    AppManager* manager = copy != nullptr ? copy->GetComponent<AppManager>() : nullptr;
    if (manager == nullptr) {
        engine::LogError("AppManager: the template \"{}\" holds no AppManager component", RESOURCE_NAME);
        if (copy != nullptr) {
            engine::Object::Destroy(copy);
        }
        return nullptr;
    }
    _instance = manager;
    GameObjectHelper::RemoveCloneInName(*manager);
    return manager;
}

float AppManager::StoredVolume() {
    const float stored = PlayerPrefsObject::volume();
    // std::clamp would let a NaN through, since comparisons with it are false, so NaN is caught
    // first; a stored 1.7 becomes 1 and -0.2 becomes 0.
    return std::isnan(stored) ? 1.0f : std::clamp(stored, 0.0f, 1.0f);
}

void AppManager::Awake() {
    if (initialized_) {
        skipped_ = true;
        return;
    }
    // Covers an object that wakes before instance() has stored it; a lookup made in that gap would
    // otherwise clone the template again.
    if (!_instance) {
        _instance = this;
    }
    // Has to precede StoredVolume() below, so that the volume record is already read in encryption
    // mode.
    PlayerPrefsHelper::enableEncryptionMode = true;
    engine::SceneManager::DontDestroyOnLoad(gameObject());
    engine::Time::timeScale = 1.0f;
    engine::Application::SetMasterVolume(StoredVolume());
    // Gives a resume that arrives before any pause valid values to restore.
    cacheTimeScale = engine::Time::timeScale;
    cacheVolume = engine::Application::MasterVolume();
}

void AppManager::Start() {
    // A copy made before the first one's first frame wakes unflagged: the first Start wins.
    if (skipped_ || initialized_) {
        skipped_ = true;
        return;
    }
    now_ = SystemHelper::minDateTime();
    sessions_ = MathHelper::SaturatingAdd(PlayerPrefsObject::sessions(), 1);
    PlayerPrefsObject::sessions(sessions_);
    // Runs StampSession before returning, so the session dates are written and the time message is
    // sent while initialized() is still false; the initialized message follows last.
    RefreshNow([this] { StampSession(); });
    RandomHelper::Seed(RandomHelper::SeedType::Ticks);
    initialized_ = true;
    SendCallback(onInitializedCallback);
}

void AppManager::StampSession() {
    const engine::DateTime stored = PlayerPrefsObject::currentSession();
    const engine::DateTime current = now();
    // With 10:00 stored and 12:00 now, lastSession becomes 10:00. If the clock was set back to
    // 09:00, lastSession keeps its older value, while currentSession still takes 09:00.
    if (stored < current) {
        PlayerPrefsObject::lastSession(stored);
    }
    PlayerPrefsObject::currentSession(current);
    SendCallback(onReceiveServerTimeCallback);
}

void AppManager::SendCallback(const std::string& message) const {
    if (!message.empty()) {
        gameObject()->SendMessage(message);
    }
}

void AppManager::OnApplicationPause(bool paused) {
    if (skipped_) {
        return;
    }
    if (paused) {
        cacheTimeScale = engine::Time::timeScale;
        engine::Time::timeScale = 0.0f;
        cacheVolume = engine::Application::MasterVolume();
        engine::Application::SetMasterVolume(0.0f);
    } else {
        engine::Time::timeScale = cacheTimeScale;
        engine::Application::SetMasterVolume(cacheVolume);
    }
}

}  // namespace game
