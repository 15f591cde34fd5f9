#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"

namespace game {

/// Prepares a scene for development when created: switches on the listed objects that are
/// off, destroys the listed objects that should not be there, then removes itself. Scenes
/// carry it only in development builds or when development tools were asked for.
class DevelopmentTools : public engine::Behaviour {
public:
    /// Objects to switch on; unset and already active entries are skipped.
    std::vector<engine::Ref<engine::GameObject>> objectsToActivate;
    /// Objects to destroy; unset entries are skipped.
    std::vector<engine::Ref<engine::GameObject>> objectsToRemove;

    /// Activate, Remove, then destroys this component.
    void Awake() override;
    /// Switches on every set, inactive object of `objectsToActivate`.
    virtual void Activate();
    /// Destroys every set object of `objectsToRemove` (at the end of the frame).
    virtual void Remove();
    /// Forces every level-of-detail group of the loaded scenes to level `index` (clamped to a
    /// group's last level); a negative index gives them back to the screen-height choice.
    virtual void ForceLOD(int index);
};

}  // namespace game
