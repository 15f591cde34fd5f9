#include "engine/ui/focus_scope.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

void FocusScope::Open() {
    EventSystem* events = EventSystem::current();
    openOn_ = events;
    if (events != nullptr) {
        Selectable* first = firstSelected.Get();
        events->PushFocusScope(gameObject(), first != nullptr ? first->gameObject() : nullptr);
    }
}

void FocusScope::OnEnable() { Open(); }

void FocusScope::OnDisable() {
    if (EventSystem* events = openOn_.Get()) {
        events->PopFocusScope(gameObject());
    }
    openOn_.Reset();
}

void FocusScope::Update() {
    // The event system it was opened on went with its scene: the next one gets the scope.
    if (openOn_.Get() == nullptr && EventSystem::current() != nullptr) {
        Open();
    }
}

}  // namespace engine
