#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "game/online/store_provider.hpp"

#include <string_view>

namespace game {

class IAP5RewardManager;

/// Receives the purchase service's order callbacks (of the reward manager's store) and hands a
/// confirmed order's first product to the reward manager, once per order: the order identifier
/// is kept in the preference store, so a confirmation that arrives again, in this run or a
/// later one, grants nothing. An order without identifier, cart, items or product grants
/// nothing. Failed, pending and deferred orders change nothing.
class IAP5Hooks : public engine::Behaviour {
public:
    /// Scene reference; the reward manager on the same object when empty.
    engine::Ref<IAP5RewardManager> rewardManager;

    /// Store key prefix of the granted orders' markers.
    static constexpr const char* PP_KEY_ORDER_PREFIX = "iapOrderGranted.";

    /// Grants the order's first product; false when it grants nothing.
    bool OnOrderConfirmed(const StoreOrder* order);
    void OnPurchaseFailed(const StoreOrder* order, PurchaseFailureReason reason);
    void OnOrderPending(const StoreOrder* order);
    void OnOrderDeferred(const StoreOrder* order);

    /// True for an order identifier that can be kept: letters, digits, '-', '_', '.', 1..64.
    [[nodiscard]] static bool IsUsableOrderId(std::string_view id);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Connect(bool connect);
    void OnOrderConfirmedEvent(const StoreOrder* order);
    bool connected_ = false;
};

}  // namespace game
