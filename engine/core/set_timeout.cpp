/*
 * Wraps a delayed call in a coroutine and chooses how it is started: unowned, through a behaviour,
 * or under a plain component's id.
 */
#include "engine/core/set_timeout.hpp"

#include <utility>

#include "engine/core/behaviour.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"

namespace engine {
namespace {

// `owned` tells a timeout that never had an owner from one whose owner reference went empty during
// the wait; the latter ends without calling `action`.
Routine Timeout(Ref<Component> owner, bool owned, std::function<void()> action, float seconds) {
    co_await Seconds{seconds};
    if (owned && !owner) {
        co_return;
    }
    action();
}

}  // namespace

RoutineHandle SetTimeout(Component* owner, std::function<void()> action, float seconds) {
    if (!action) {
        return {};
    }
    // Unowned timeouts are registered under id 0.
    if (owner == nullptr) {
        return RoutineScheduler::Instance().Start(Timeout(nullptr, false, std::move(action), seconds), 0);
    }
    if (owner->IsBehaviour()) {
        return static_cast<Behaviour*>(owner)->StartRoutine(Timeout(owner, true, std::move(action), seconds));
    }
    const GameObject* object = owner->gameObject();
    if (object == nullptr || !object->IsLive()) {
        LogWarn("SetTimeout refused: '{}' is not active", owner->Name());
        return {};
    }
    owner->MarkRoutineOwner();
    return RoutineScheduler::Instance().Start(Timeout(owner, true, std::move(action), seconds), owner->Id());
}

}  // namespace engine
