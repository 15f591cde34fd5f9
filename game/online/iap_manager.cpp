/*
 * Starts purchases and rewarded videos for the store screen. Buy only asks the store; credits for
 * a purchase arrive later through IAP5Hooks, while a watched video pays CreditsWallet directly
 * from its callback.
 */
#include "game/online/iap_manager.hpp"

#include "engine/core/log.hpp"
#include "game/core/credits_wallet.hpp"
#include "game/online/advertising.hpp"
#include "game/online/iap5_reward_manager.hpp"

namespace game {

void IAPManager::Awake() {
    if (!rewardManager) {
        rewardManager = GetComponent<IAP5RewardManager>();
    }
    if (!advertising) {
        advertising = Advertising::Default();
    }
}

void IAPManager::Buy(const std::string& productId) {
    IAP5RewardManager* manager = rewardManager.Get();
    if (manager == nullptr || !manager->store) {
        engine::LogWarn("IAPManager: no store to buy {} from", productId);
        return;
    }
    manager->store->Purchase(productId);
}

bool IAPManager::rewardads() {
    if (!advertising || !advertising->IsRewardedVideoReady()) {
        return false;
    }
    // Copied so that the callback does not touch this object, which may be gone when the video
    // ends.
    const int credits = rewardedVideoCredits;
    advertising->ShowRewardedVideo([credits](bool watched) {
        if (watched) {
            CreditsWallet::Grant(credits, "a watched rewarded video");
        }
    });
    return true;
}

void IAPManager::OnProductPurchaseFailed(const std::string& product, PurchaseFailureReason failReason) {
    engine::LogInfo("Purchased Failed: {}", PurchaseFailureReasonName(failReason));
    // IAP5Hooks passes an empty name when the failed order carried no product.
    if (!product.empty()) {
        engine::LogDebug("IAPManager: the failed product was {}", product);
    }
}

}  // namespace game
