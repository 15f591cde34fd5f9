#pragma once

#include "engine/core/application.hpp"
#include "engine/core/lifecycle.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"

namespace bench {

/// Puts the engine back to a fresh headless state (no scenes, templates, routines or pending
/// lifecycle work; time at zero) before a benchmark builds its world.
inline void ResetHeadlessEngine() {
    engine::SceneManager::Reset();
    engine::Resources::Reset();
    engine::RoutineScheduler::Instance().Clear();
    engine::Lifecycle::Reset();
    engine::Time::Reset();
    engine::Application::SetHeadless(true);
}

}  // namespace bench
