/*
 * Runs a repeating timed reward from two stored values, the last claim time and the claim count.
 * Start takes the schedule and then loads, as the figures shown are derived from both. Save
 * records and pays a claim, then loads again to show the next one.
 */
#include "game/rewards/scheduled_reward_button.hpp"

#include "engine/core/log.hpp"
#include "engine/text/text_format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/core/app_manager.hpp"
#include "game/core/credits_wallet.hpp"
#include "game/online/analytics_log.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "game/util/system_helper.hpp"

namespace game {

bool ScheduledRewardButton::allowed() const {
    // Strictly later: with 24 hours, a claim at noon is refused at noon the next day and allowed
    // just after.
    return AppManager::now() > lastDate.AddHours(static_cast<double>(hours));
}

void ScheduledRewardButton::Start() {
    ApplySchedule();
    LoadPlayerPrefs();
}

void ScheduledRewardButton::SetInteractable(bool interactable) {
    if (engine::Button* target = button.Get()) {
        target->interactable = interactable;
    }
}

void ScheduledRewardButton::LoadPlayerPrefs() {
    lastDate = PlayerPrefsHelper::GetDateTime(ppKeyLastDateDailyReward, SystemHelper::minDateTime());
    count = PlayerPrefsHelper::GetInt(ppKeyRewardCount, 0);
    SetInteractable(allowed());
    remaining = limit - count;
    // With the default schedule and 3 claims stored, the fourth pays 1000 + 3 × 100 = 1300 and 7
    // remain.
    currentReward = startReward + count * increment;
    if (engine::Text* reward = rewardText.Get()) {
        reward->text = engine::Format("{0}", currentReward);
    }
    if (engine::Text* left = remainingText.Get()) {
        left->text = std::to_string(remaining);
    }
}

void ScheduledRewardButton::Save(const std::function<void(bool)>& callback) {
    // The time is refreshed first, so the cool-down is judged by the current time and not by the
    // one the button was loaded with.
    AppManager::RefreshNow([this, &callback] {
        if (allowed()) {
            lastDate = AppManager::now();
            PlayerPrefsHelper::SetDateTime(ppKeyLastDateDailyReward, lastDate);
            PlayerPrefsHelper::SetInt(ppKeyRewardCount, PlayerPrefsHelper::GetInt(ppKeyRewardCount, 0) + 1);
            SetInteractable(false);
            if (callback) {
                callback(true);
            }
            // Still the sum shown for this claim: the stored count has grown, but currentReward
            // moves on only at a reload.
            const int reward = currentReward;
            AnalyticsLog::LogEvent("reward_claimed", {{"key", ppKeyRewardCount}, {"credits", std::to_string(reward)}});
            if (grantCredits) {
                CreditsWallet::Grant(reward, "a timed reward (" + ppKeyRewardCount + ")");
            }
            onSucceed.Invoke(this, reward);
        } else {
            engine::LogInfo("ScheduledRewardButton: a claim of {} before its cool-down ended was refused",
                            ppKeyRewardCount);
            if (callback) {
                callback(false);
            }
        }
        // Also after a refusal, so the button's state matches the cool-down again.
        LoadPlayerPrefs();
    });
}

}  // namespace game
