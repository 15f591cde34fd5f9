/*
 * Holds an on/off state and keeps the check mark, the toggle group and listeners in step with it.
 * Clicks, submits and setters all meet in Set, which stores the state first, then redraws, then
 * tells the group and raises the event last.
 */
#include "engine/ui/toggle.hpp"

#include "engine/ui/graphic.hpp"
#include "engine/ui/toggle_group.hpp"

namespace engine {

ToggleGroup* Toggle::group() const { return group_.Get(); }

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = group_.Get()) {
        old->Unregister(*this);
    }
    group_ = newGroup;
    if (newGroup != nullptr) {
        newGroup->Register(*this);
        // A toggle that joins while on is announced at once, so the group can turn its others off.
        if (isOn_) {
            newGroup->NotifyToggleOn(*this);
        }
    }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) {
        return;
    }
    ToggleGroup* g = group_.Get();
    if (!on && g != nullptr && !g->allowSwitchOff && g->ActiveToggles().size() == 1) {
        return;  // the group keeps its last toggle on
    }
    isOn_ = on;
    UpdateGraphic();
    if (on && g != nullptr) {
        g->NotifyToggleOn(*this, notify);
    }
    if (notify) {
        onValueChanged.Invoke(isOn_);
    }
}

void Toggle::UpdateGraphic() {
    if (Graphic* check = graphic.Get()) {
        check->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0.0f, true);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) {
        SetIsOn(!isOn_);
    }
}

void Toggle::OnSubmit() {
    // The handler ignores its event data, so a default one is enough.
    PointerEventData none;
    OnPointerClick(none);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    UpdateGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) {
        g->Unregister(*this);
    }
}

}  // namespace engine
