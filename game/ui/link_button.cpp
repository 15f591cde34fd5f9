/*
 * Ties a button's click to opening a link. Awake finds the button, and OnEnable and OnDisable add
 * and remove the same handler as a pair, so a disabled component does not react to clicks.
 */
#include "game/ui/link_button.hpp"

#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "game/util/common_helper.hpp"

namespace game {

void LinkButton::Awake() { button = GetComponent<engine::Button>(); }

void LinkButton::OnEnable() {
    if (engine::Button* target = button.Get()) {
        target->onClick.Subscribe(this, &LinkButton::OnClick);
    } else {
        engine::LogWarn("LinkButton on '{}': no button on the object; clicks cannot reach it", Name());
    }
}

void LinkButton::OnDisable() {
    if (engine::Button* target = button.Get()) {
        target->onClick.Unsubscribe(this, &LinkButton::OnClick);
    }
}

void LinkButton::OnClick() {
    // Fired first, so listeners can note the click before opening the link may send the
    // application to the background.
    onBeforeClick.Invoke();
    if (!deepLink.empty()) {
        CommonHelper::OpenURL(deepLink);
    } else if (!url.empty()) {
        CommonHelper::OpenURL(url);
    }
    onAfterClick.Invoke();
}

}  // namespace game
