#pragma once

#include "game/rewards/scheduled_reward_button.hpp"

#include <string>

namespace game {

/// The daily share reward: schedule from the catalogue's fbDailyShare* settings; a click asks
/// the social service to share the store link, and a completed share claims the reward and
/// keeps the post's identifier under `ppKeyLastPostId`.
class FacebookDailyShareButton : public ScheduledRewardButton {
public:
    /// Store key of the last shared post's identifier (set in the scene).
    std::string ppKeyLastPostId;
    /// The last shared post's identifier; empty when none.
    std::string lastPostId;
    /// The store link shared.
    std::string shareUri = "https://play.google.com/store/apps/details?id=com.sirenline.game";

    /// Makes the button non-interactable and asks for the share.
    void SharePlayStoreLink();

    void LoadPlayerPrefs() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void ApplySchedule() override;
};

}  // namespace game
