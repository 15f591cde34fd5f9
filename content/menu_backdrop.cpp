/*
 * Loads the city behind the menu once at start and then places the camera on a circle around it
 * each frame.
 */
#include "content/menu_backdrop.hpp"

#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "game/core/app_const.hpp"

namespace content {

void MenuBackdrop::Start() {
    if (!loadCity || engine::Application::IsHeadless()) {
        return;
    }
    // An unregistered scene skips the load attempt; either failure only logs, and the menu works
    // without a city.
    if (!engine::SceneManager::IsRegistered(game::AppConst::citySceneName) ||
        !engine::SceneManager::LoadSceneAsync(game::AppConst::citySceneName, engine::LoadSceneMode::Additive)) {
        engine::LogWarn("menu: no city behind the menu (\"{}\" could not be loaded)", game::AppConst::citySceneName);
    }
}

void MenuBackdrop::LateUpdate() {
    // Unscaled time keeps the camera moving at time scale 0.
    transform()->SetPosition(PositionAt(engine::Time::unscaledTime));
    transform()->LookAt(centre);
}

engine::Vector3 MenuBackdrop::PositionAt(float seconds) const {
    constexpr float kTau = 6.2831853f;
    // With a period of 240, second 300 wraps to 60, a quarter turn: (0, 140, 330).
    const float angle = kTau * std::fmod(seconds, period) / period;
    return {centre.x + radius * std::cos(angle), centre.y + height, centre.z + radius * std::sin(angle)};
}

}  // namespace content
