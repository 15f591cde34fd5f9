/*
 * Turns a click into a rewarded video and the video's outcome into a claim. The button goes off
 * first; the callback then claims through Save, or reloads the stored state so that the button
 * comes back when the cool-down allows it.
 */
#include "game/rewards/daily_rewarded_video_button.hpp"

#include "engine/ui/button.hpp"
#include "game/online/advertising.hpp"
#include "game/settings/game_settings.hpp"

namespace game {

void DailyRewardedVideoButton::Awake() {
    if (!advertising) {
        advertising = Advertising::Default();
    }
}

void DailyRewardedVideoButton::OnEnable() {
    if (engine::Button* target = button.Get()) {
        target->onClick.Subscribe(this, &DailyRewardedVideoButton::ShowRewardedVideo);
    }
}

void DailyRewardedVideoButton::OnDisable() {
    if (engine::Button* target = button.Get()) {
        target->onClick.Unsubscribe(this, &DailyRewardedVideoButton::ShowRewardedVideo);
    }
}

void DailyRewardedVideoButton::ApplySchedule() {
    // A setting without a value leaves the field as the scene set it.
    startReward = GameSettings::dailyRewardedVideoStartReward().value_or(startReward);
    increment = GameSettings::dailyRewardedVideoIncrement().value_or(increment);
    limit = GameSettings::dailyRewardedVideoLimit().value_or(limit);
    hours = GameSettings::dailyRewardedVideoHours().value_or(hours);
}

void DailyRewardedVideoButton::ShowRewardedVideo() {
    SetInteractable(false);
    if (!advertising) {
        return;
    }
    // The callback can come after the button is gone, so it holds a Ref and looks the object up
    // again.
    const engine::Ref<DailyRewardedVideoButton> self(this);
    advertising->ShowRewardedVideo([self](bool watched) {
        DailyRewardedVideoButton* live = self.Get();
        if (live == nullptr) {
            return;
        }
        if (watched) {
            live->Save();
        } else {
            live->LoadPlayerPrefs();
        }
    });
}

}  // namespace game
