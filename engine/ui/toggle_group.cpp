/*
 * Enforces exclusivity over a list of weakly tracked toggles by calling back into their Set. That
 * method consults allowSwitchOff and the active toggles in turn, so both classes must agree on the
 * order in which state changes.
 */
#include "engine/ui/toggle_group.hpp"

#include <algorithm>

#include "engine/ui/toggle.hpp"

namespace engine {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> live;
    for (const Ref<Toggle>& ref : toggles_) {
        if (Toggle* t = ref.Get()) {
            live.push_back(t);
        }
    }
    return live;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on = Toggles();
    std::erase_if(on, [](const Toggle* t) { return !t->isOn(); });
    return on;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool keep = allowSwitchOff;
    // Toggle::Set refuses to switch off the last active toggle, so permission is granted for the
    // loop and then restored.
    allowSwitchOff = true;
    for (Toggle* t : Toggles()) {
        t->Set(false, sendCallback);
    }
    allowSwitchOff = keep;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    // Toggles() returns a separate list, so a listener that registers or removes toggles doesn't
    // disturb this iteration.
    for (Toggle* t : Toggles()) {
        if (t != &toggle) {
            t->Set(false, sendCallback);
        }
    }
}

void ToggleGroup::EnsureValidState() {
    const std::vector<Toggle*> on = ActiveToggles();
    if (!on.empty()) {
        // If several are on, the earliest registered wins.
        NotifyToggleOn(*on.front());
        return;
    }
    const std::vector<Toggle*> all = Toggles();
    if (!allowSwitchOff && !all.empty()) {
        all.front()->SetIsOn(true);
    }
}

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::Register(Toggle& toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(&toggle)) == toggles_.end()) {
        toggles_.emplace_back(&toggle);
    }
}

void ToggleGroup::Unregister(const Toggle& toggle) {
    std::erase_if(toggles_, [&toggle](const Ref<Toggle>& ref) { return ref.Id() == toggle.Id(); });
}

}  // namespace engine
