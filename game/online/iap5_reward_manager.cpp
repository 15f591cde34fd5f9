/*
 * Maps a purchased product's identifier to credits through a fixed table, then records the
 * purchase in analytics and pays it into CreditsWallet.
 */
#include "game/online/iap5_reward_manager.hpp"

#include "engine/core/log.hpp"
#include "game/core/credits_wallet.hpp"
#include "game/online/analytics_log.hpp"
#include "game/online/test_store.hpp"

#include <array>
#include <string>
#include <utility>

namespace game {

namespace {

// These repeat the CREDITS_ identifiers of IAPManager and must stay equal to them, or a bought
// pack grants nothing.
constexpr std::array<std::pair<std::string_view, int>, 4> kCreditPacks{{
    {"keltocoins", 10000},
    {"keltomediumcoins", 30000},
    {"keltolargepack", 50000},
    {"keltopremiumpack", 100000},
}};

}  // namespace

std::optional<int> IAP5RewardManager::CreditsFor(std::string_view productId) {
    for (const auto& [id, credits] : kCreditPacks) {
        if (id == productId) {
            return credits;
        }
    }
    return std::nullopt;
}

void IAP5RewardManager::Awake() {
    if (!store) {
        store = TestStore::Default();
    }
}

bool IAP5RewardManager::OnPurchaseCompleted(const StoreProduct& product) {
    engine::LogInfo("Show{}", product.id);
    const std::optional<int> credits = CreditsFor(product.id);
    if (!credits) {
        return false;
    }
    AnalyticsLog::LogEvent("purchase", {{"product", product.id}, {"credits", std::to_string(*credits)}});
    // The event above is logged before the wallet answers, so it records the purchase and not
    // whether the grant worked.
    return CreditsWallet::Grant(*credits, "purchase of " + product.id);
}

}  // namespace game
