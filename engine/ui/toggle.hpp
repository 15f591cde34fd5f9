#pragma once

#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

class Graphic;
class ToggleGroup;

/// An on/off switch; a click flips it (a group may keep its last toggle on).
///
/// `graphic` (the check mark) is shown while on. In a ToggleGroup turning one on turns the
/// others off.
class Toggle final : public Selectable, public IPointerClickHandler {
public:
    /// Shown while on.
    Ref<Graphic> graphic;
    /// Raised with the new state after each real change.
    Event<bool> onValueChanged;

    /// The state.
    [[nodiscard]] bool isOn() const noexcept { return isOn_; }
    /// Sets the state; raises onValueChanged on a change and informs the group.
    void SetIsOn(bool on);
    /// Sets the state without raising onValueChanged (the group is still kept consistent).
    void SetIsOnWithoutNotify(bool on);
    /// The group, or nullptr.
    [[nodiscard]] ToggleGroup* group() const;
    /// Moves the toggle into `group` (nullptr = none).
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& data) override;
    /// Enter or gamepad A: flips it, like a click.
    void OnSubmit() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;

    void Set(bool on, bool notify);
    void UpdateGraphic();

    Ref<ToggleGroup> group_;
    bool isOn_ = false;
};

}  // namespace engine
