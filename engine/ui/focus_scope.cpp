#include "engine/ui/focus_scope.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

void FocusScope::OnEnable() {
    if (EventSystem* events = EventSystem::current()) {
        Selectable* first = firstSelected.Get();
        events->PushFocusScope(gameObject(), first != nullptr ? first->gameObject() : nullptr);
    }
}

void FocusScope::OnDisable() {
    if (EventSystem* events = EventSystem::current()) {
        events->PopFocusScope(gameObject());
    }
}

}  // namespace engine
