#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class Toggle;

/// Keeps at most one of its toggles on; without allowSwitchOff, exactly one once any is on.
class ToggleGroup final : public Behaviour {
public:
    /// Let a click turn the only toggle that is on off.
    bool allowSwitchOff = false;

    /// True when a toggle of the group is on.
    [[nodiscard]] bool AnyTogglesOn() const;
    /// The toggles of the group that are on.
    [[nodiscard]] std::vector<Toggle*> ActiveToggles() const;
    /// The live toggles of the group, in registration order.
    [[nodiscard]] std::vector<Toggle*> Toggles() const;
    /// Turns every toggle off (raising their events), even without allowSwitchOff.
    void SetAllTogglesOff(bool sendCallback = true);
    /// Turns every toggle but `toggle` off; called when `toggle` turned on.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    /// Without allowSwitchOff and with no toggle on, turns the first toggle on.
    void EnsureValidState();

    void Start() override;

private:
    friend class Toggle;

    void Register(Toggle& toggle);
    void Unregister(const Toggle& toggle);

    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
