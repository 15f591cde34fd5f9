/*
 * Turns a click on the button beside it into a rewarded video and passes the outcome to listeners;
 * it pays nothing itself. Awake finds the button that the subscriptions in OnEnable and OnDisable
 * rely on.
 */
#include "game/rewards/rewarded_video_button.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "game/online/advertising.hpp"

namespace game {

void RewardedVideoButton::Awake() {
    button = GetComponent<engine::Button>();
}

void RewardedVideoButton::OnEnable() {
    if (engine::Button* target = button.Get()) {
        target->onClick.Subscribe(this, &RewardedVideoButton::ShowRewardedVideo);
    }
}

void RewardedVideoButton::OnDisable() {
    if (engine::Button* target = button.Get()) {
        target->onClick.Unsubscribe(this, &RewardedVideoButton::ShowRewardedVideo);
    }
}

bool RewardedVideoButton::interactable() const {
    const engine::Button* target = button.Get();
    // A missing button reads as not interactable.
    return target != nullptr && target->interactable;
}

void RewardedVideoButton::interactable(bool value) {
    if (engine::Button* target = button.Get()) {
        target->interactable = value;
    }
}

void RewardedVideoButton::ShowRewardedVideo() {
    if (!advertising) {
        return;
    }
    const engine::Ref<RewardedVideoButton> self(this);
    advertising->ShowRewardedVideo([self](bool watched) {
        // The video can end after this object is gone; listeners then hear nothing.
        if (RewardedVideoButton* live = self.Get()) {
            live->onRewardedVideoButtonEvent.Invoke(live, watched);
        }
    });
}

void RewardedVideoButton::Show() {
    gameObject()->SetActive(true);
}

void RewardedVideoButton::Hide() {
    gameObject()->SetActive(false);
}

void RewardedVideoButton::Click() {
    // Raises the event directly without looking at the interactable flag. ShowRewardedVideo
    // follows only while this component is enabled, since it is subscribed only then.
    if (engine::Button* target = button.Get()) {
        target->onClick.Invoke();
    }
}

}  // namespace game
