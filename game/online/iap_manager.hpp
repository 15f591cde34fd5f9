#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "game/online/store_provider.hpp"

#include <memory>
#include <string>

namespace game {

class Advertising;
class IAP5RewardManager;

/// The store screen's operations: the product identifiers, buying one, and the
/// credits-for-video button.
class IAPManager : public engine::Behaviour {
public:
    /// The products' identifiers as the store knows them.
    static constexpr const char* REMOVE_ADS = "com.quarn.zunil.removeads";
    static constexpr const char* UNLOCK_ALL = "com.quarn.zunil.unlockall";
    static constexpr const char* CREDITS_SMALL = "keltocoins";
    static constexpr const char* CREDITS_MEDIUM = "keltomediumcoins";
    static constexpr const char* CREDITS_LARGE = "keltolargepack";
    static constexpr const char* CREDITS_PREMIUM = "keltopremiumpack";

    std::string removeAds = REMOVE_ADS;
    std::string unlockAll = UNLOCK_ALL;
    std::string IAP1 = CREDITS_SMALL;
    std::string IAP2 = CREDITS_MEDIUM;
    std::string IAP3 = CREDITS_LARGE;
    std::string IAP4 = CREDITS_PREMIUM;
    /// Credits a watched video of `rewardads` grants.
    int rewardedVideoCredits = 1000;

    /// The reward manager whose store sells the products; found on the same object when empty.
    engine::Ref<IAP5RewardManager> rewardManager;
    /// The rewarded videos; Advertising::Default() unless the scene sets another.
    std::shared_ptr<Advertising> advertising;

    /// Buys `productId` through the reward manager's store; nothing without one.
    void Buy(const std::string& productId);
    /// When a rewarded video is ready, shows it and grants `rewardedVideoCredits` once it was
    /// watched through (closing it early grants nothing); without a ready video nothing happens.
    /// True when a video was shown.
    bool rewardads();
    /// Logs "Purchased Failed: " and the reason's name.
    static void OnProductPurchaseFailed(const std::string& product, PurchaseFailureReason failReason);

    void Awake() override;
};

}  // namespace game
