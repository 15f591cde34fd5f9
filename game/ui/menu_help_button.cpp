/*
 * Toggles a set of tooltips with one click. Start takes a snapshot of the tooltips and subscribes
 * OnClick, which then decides separately for each tooltip whether to fade it in or out; OnDestroy
 * undoes the subscription.
 */
#include "game/ui/menu_help_button.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "game/ui/menu_tooltip.hpp"

namespace game {

void MenuHelpButton::Start() {
    tooltips.clear();
    for (MenuTooltip* tooltip : engine::GameObject::FindObjectsOfType<MenuTooltip>()) {
        tooltips.emplace_back(tooltip);
    }
    if (!button) {
        button = gameObject()->GetComponent<engine::Button>();
    }
    if (engine::Button* b = button.Get()) {
        b->onClick.Subscribe(this, &MenuHelpButton::OnClick);
    }
}

void MenuHelpButton::OnDestroy() {
    if (engine::Button* b = button.Get()) {
        b->onClick.Unsubscribe(this, &MenuHelpButton::OnClick);
    }
}

void MenuHelpButton::OnClick() {
    for (const engine::Ref<MenuTooltip>& ref : tooltips) {
        MenuTooltip* tooltip = ref.Get();
        // A tooltip destroyed since Start leaves an empty reference in the list.
        if (tooltip == nullptr) {
            continue;
        }
        const engine::Transform* parent = tooltip->transform()->parent();
        if (parent != nullptr && !parent->gameObject()->activeInHierarchy()) {
            continue;
        }
        if (!tooltip->gameObject()->activeSelf()) {
            tooltip->FadeIn(showDuration);
        } else {
            // Clearing timeCache below makes the tooltip's next Step stamp a new start time for
            // the fade-out.
            tooltip->stage = MenuTooltip::Stage::FadeOut;
            tooltip->timeCache = 0.0f;
        }
    }
}

}  // namespace game
