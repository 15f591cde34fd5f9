#pragma once

#include "game/rewards/scheduled_reward_button.hpp"

#include <memory>

namespace game {

class Advertising;

/// The daily video reward: schedule from the catalogue's dailyRewardedVideo* settings; a click
/// plays a rewarded video, and a video watched to the end claims the reward (closing it early
/// claims nothing).
class DailyRewardedVideoButton : public ScheduledRewardButton {
public:
    /// The videos; Advertising::Default() unless the scene sets another.
    std::shared_ptr<Advertising> advertising;

    /// Makes the button non-interactable and plays a video; nothing more when none is ready.
    void ShowRewardedVideo();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void ApplySchedule() override;
};

}  // namespace game
