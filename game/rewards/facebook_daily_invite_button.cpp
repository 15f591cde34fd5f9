/*
 * Turns a click into a friend invitation and a completed invitation into a claim. The click is
 * bound only while the component is enabled, and the claim itself, with its cool-down check, is
 * left to the base class's Save.
 */
#include "game/rewards/facebook_daily_invite_button.hpp"

#include "engine/ui/button.hpp"
#include "game/online/facebook_manager.hpp"
#include "game/settings/game_settings.hpp"

namespace game {

void FacebookDailyInviteButton::OnEnable() {
    if (engine::Button* target = button.Get()) {
        target->onClick.Subscribe(this, &FacebookDailyInviteButton::InviteFriends);
    }
}

void FacebookDailyInviteButton::OnDisable() {
    if (engine::Button* target = button.Get()) {
        target->onClick.Unsubscribe(this, &FacebookDailyInviteButton::InviteFriends);
    }
}

void FacebookDailyInviteButton::ApplySchedule() {
    // Runs from the base Start before the first load, so the reward first shown already follows
    // these settings.
    startReward = GameSettings::fbDailyInviteStartReward().value_or(startReward);
    increment = GameSettings::fbDailyInviteIncrement().value_or(increment);
    limit = GameSettings::fbDailyInviteLimit().value_or(limit);
    hours = GameSettings::fbDailyInviteHours().value_or(hours);
}

void FacebookDailyInviteButton::InviteFriends() {
    SetInteractable(false);
    const engine::Ref<FacebookDailyInviteButton> self(this);
    FacebookManager::InviteFriends(
        inviteUri,
        [self](const FacebookManager::Result& result) {
            // A result can be flagged as cancelled apart from its success, so both are checked
            // before claiming.
            if (FacebookDailyInviteButton* live = self.Get(); live != nullptr && result.success && !result.cancelled) {
                live->Save();
            }
        },
        {});
}

}  // namespace game
