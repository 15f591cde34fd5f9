/*
 * Each wake restores time scale and volume, while a static flag limits the AppManager request to
 * the first wake of the run.
 */
#include "game/core/bootstrapper.hpp"

#include "engine/core/application.hpp"
#include "engine/core/time.hpp"
#include "game/core/app_manager.hpp"

namespace game {

void Bootstrapper::Awake() {
    if (!initializedOnce) {
        initializedOnce = true;
        static_cast<void>(AppManager::instance());
    }
    engine::Time::timeScale = 1.0f;
    engine::Application::SetMasterVolume(AppManager::StoredVolume());
}

}  // namespace game
