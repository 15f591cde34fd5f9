/*
 * Builds a panel of three reward columns in code. Each column is a button with its reward
 * component, put together while its object is inactive and switched on only once the keys and
 * references are in place. From then on each component loads, shows and pays its own claims, and
 * the panel merely keeps references to them.
 */
#include "game/rewards/daily_rewards_panel.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/rewards/daily_rewarded_video_button.hpp"
#include "game/rewards/facebook_daily_invite_button.hpp"
#include "game/rewards/facebook_daily_share_button.hpp"

#include <string>

namespace game {

namespace {

engine::Text* Label(engine::Transform* parent, const std::string& name, int size, engine::Vector2 position) {
    engine::Text* text = engine::UiFactory::CreateText(parent, name, "", size);
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = engine::Color::white;
    // Left out of pointer hits, so a label cannot take a click meant for a button.
    text->raycastTarget = false;
    auto* rect = text->GetComponent<engine::RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = {160.0f, 30.0f};
    return text;
}

// One column: a button captioned `caption` carrying the reward component T, its reward above
// and the claims remaining below.
template <class T>
T* Column(engine::Transform* parent, const std::string& name, const std::string& caption, float x,
          const char* lastKey, const char* countKey) {
    engine::Button* button = engine::UiFactory::CreateButton(parent, name, caption);
    auto* rect = button->GetComponent<engine::RectTransform>();
    // Columns stand 180 apart and are 160 wide, which leaves gaps of 20; the outer edges at ±260
    // stay inside the panel's ±280.
    rect->anchoredPosition = {x, 0.0f};
    rect->sizeDelta = {160.0f, 56.0f};
    if (auto* image = button->GetComponent<engine::Image>()) {
        image->color = {0.2f, 0.3f, 0.5f, 1.0f};
    }
    if (auto* text = button->GetComponentInChildren<engine::Text>()) {
        text->fontSize = 20;
        text->color = engine::Color::white;
    }
    engine::GameObject* object = button->gameObject();
    // The object is off while the component is added and filled in, because OnEnable subscribes to
    // the click of `button` and Start loads through the keys. Build activates it afterwards.
    object->SetActive(false);
    auto* reward = object->AddComponent<T>();
    reward->button = button;
    // Each column needs its own pair of keys; with a shared pair, one button's claim would start
    // the other's cool-down and raise its reward.
    reward->ppKeyLastDateDailyReward = lastKey;
    reward->ppKeyRewardCount = countKey;
    // Nobody subscribes to onSucceed here, so Save has to pay. A listener that also granted the
    // reward would pay it twice.
    reward->grantCredits = true;
    reward->rewardText = Label(parent, name + "Reward", 22, {x, 50.0f});
    reward->remainingText = Label(parent, name + "Remaining", 16, {x, -48.0f});
    return reward;
}

}  // namespace

DailyRewardsPanel* DailyRewardsPanel::Build(engine::Transform* parent) {
    engine::Image* back = engine::UiFactory::CreateImage(parent, "DailyRewardsPanel", {0.08f, 0.11f, 0.2f, 0.96f});
    back->GetComponent<engine::RectTransform>()->sizeDelta = {560.0f, 200.0f};
    auto* panel = back->gameObject()->AddComponent<DailyRewardsPanel>();
    engine::Transform* root = back->transform();
    auto* video = Column<DailyRewardedVideoButton>(root, "DailyVideoButton", "Daily video", -180.0f, VIDEO_LAST_KEY,
                                                   VIDEO_COUNT_KEY);
    auto* invite = Column<FacebookDailyInviteButton>(root, "DailyInviteButton", "Invite friends", 0.0f,
                                                     INVITE_LAST_KEY, INVITE_COUNT_KEY);
    auto* share = Column<FacebookDailyShareButton>(root, "DailyShareButton", "Share", 180.0f, SHARE_LAST_KEY,
                                                   SHARE_COUNT_KEY);
    // Set before activation, since loading reads the post identifier through this key.
    share->ppKeyLastPostId = SHARE_POST_KEY;
    panel->video = video;
    panel->invite = invite;
    panel->share = share;
    for (engine::Behaviour* reward : {static_cast<engine::Behaviour*>(video), static_cast<engine::Behaviour*>(invite),
                                      static_cast<engine::Behaviour*>(share)}) {
        reward->gameObject()->SetActive(true);
    }
    return panel;
}

}  // namespace game
