#pragma once

#include "game/rewards/scheduled_reward_button.hpp"

#include <string>

namespace game {

/// The daily invitation reward: schedule from the catalogue's fbDailyInvite* settings; a click
/// asks the social service to invite friends, and a completed invitation claims the reward.
class FacebookDailyInviteButton : public ScheduledRewardButton {
public:
    /// The link the invitation carries.
    std::string inviteUri = "https://play.google.com/store/apps/details?id=com.sirenline.game";

    /// Makes the button non-interactable and asks for the invitation.
    void InviteFriends();

    void OnEnable() override;
    void OnDisable() override;

protected:
    void ApplySchedule() override;
};

}  // namespace game
