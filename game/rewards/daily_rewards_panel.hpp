#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class DailyRewardedVideoButton;
class FacebookDailyInviteButton;
class FacebookDailyShareButton;

/// The daily rewards a menu or the garage places: the video, invitation and share buttons
/// ("DailyVideoButton", "DailyInviteButton", "DailyShareButton"), each with its next reward and
/// the claims remaining, under their own store keys. Its buttons grant their claims themselves.
class DailyRewardsPanel : public engine::Behaviour {
public:
    /// Store keys of the three buttons (claim time, claim count) and of the last shared post.
    static constexpr const char* VIDEO_LAST_KEY = "dailyVideo.lastDate";
    static constexpr const char* VIDEO_COUNT_KEY = "dailyVideo.count";
    static constexpr const char* INVITE_LAST_KEY = "dailyInvite.lastDate";
    static constexpr const char* INVITE_COUNT_KEY = "dailyInvite.count";
    static constexpr const char* SHARE_LAST_KEY = "dailyShare.lastDate";
    static constexpr const char* SHARE_COUNT_KEY = "dailyShare.count";
    static constexpr const char* SHARE_POST_KEY = "dailyShare.lastPostId";

    engine::Ref<DailyRewardedVideoButton> video;
    engine::Ref<FacebookDailyInviteButton> invite;
    engine::Ref<FacebookDailyShareButton> share;

    /// Builds the panel (560 × 200 canvas units, centred) under `parent`, a canvas or UI object.
    static DailyRewardsPanel* Build(engine::Transform* parent);
};

}  // namespace game
