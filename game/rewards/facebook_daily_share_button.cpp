/*
 * Turns a click into a shared store link and a completed share into a claim. The post identifier
 * travels from the share result into the preference store, and from there into lastPostId on the
 * next load.
 */
#include "game/rewards/facebook_daily_share_button.hpp"

#include "engine/ui/button.hpp"
#include "game/online/facebook_manager.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "game/settings/game_settings.hpp"

namespace game {

void FacebookDailyShareButton::OnEnable() {
    if (engine::Button* target = button.Get()) {
        target->onClick.Subscribe(this, &FacebookDailyShareButton::SharePlayStoreLink);
    }
}

void FacebookDailyShareButton::OnDisable() {
    if (engine::Button* target = button.Get()) {
        target->onClick.Unsubscribe(this, &FacebookDailyShareButton::SharePlayStoreLink);
    }
}

void FacebookDailyShareButton::ApplySchedule() {
    startReward = GameSettings::fbDailyShareStartReward().value_or(startReward);
    increment = GameSettings::fbDailyShareIncrement().value_or(increment);
    limit = GameSettings::fbDailyShareLimit().value_or(limit);
    hours = GameSettings::fbDailyShareHours().value_or(hours);
}

void FacebookDailyShareButton::LoadPlayerPrefs() {
    // The base reads the claim time and count; adding the identifier here means that the reload at
    // the end of a claim refreshes it too.
    ScheduledRewardButton::LoadPlayerPrefs();
    // An empty key means that no identifier is kept, so the store is not asked.
    lastPostId = ppKeyLastPostId.empty() ? std::string() : PlayerPrefsHelper::GetString(ppKeyLastPostId, "");
}

void FacebookDailyShareButton::SharePlayStoreLink() {
    SetInteractable(false);
    const engine::Ref<FacebookDailyShareButton> self(this);
    FacebookManager::ShareLink(shareUri, [self](const FacebookManager::Result& result) {
        FacebookDailyShareButton* live = self.Get();
        if (live == nullptr || !result.success || result.cancelled) {
            return;
        }
        // Stored before Save, whose reload then reads the new identifier back into lastPostId.
        if (!live->ppKeyLastPostId.empty()) {
            PlayerPrefsHelper::SetString(live->ppKeyLastPostId, result.postId);
        }
        live->Save();
    });
}

}  // namespace game
