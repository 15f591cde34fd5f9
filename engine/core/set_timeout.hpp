#pragma once

#include <functional>

#include "engine/core/routine_scheduler.hpp"

namespace engine {

class Component;

/// Runs `action` once after `seconds` of scaled game time (frozen while the time scale is 0),
/// as a routine owned by `owner`: it is dropped when the owner is destroyed or its object is
/// deactivated. An owner on an inactive object refuses (warning, empty handle). A null owner
/// gives an unowned timeout that only `RoutineScheduler::Stop` ends. `seconds` <= 0 runs it in
/// the next frame's routine pass. The handle stops it early.
RoutineHandle SetTimeout(Component* owner, std::function<void()> action, float seconds);

}  // namespace engine
