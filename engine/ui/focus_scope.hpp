#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class EventSystem;
class Selectable;

/// Makes its object a modal panel for keys and gamepads: while it is active and enabled, the
/// current event system's focus moves only among the controls under it, starting on
/// `firstSelected` (EventSystem::PushFocusScope); closing it hands the focus back. A panel that
/// outlives its scene (kept across loads) opens its scope again on the next scene's event system.
class FocusScope : public Behaviour {
public:
    /// The control focused when the scope opens; none: the first arrow press picks the top one.
    Ref<Selectable> firstSelected;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Open();

    Ref<EventSystem> openOn_;
};

}  // namespace engine
