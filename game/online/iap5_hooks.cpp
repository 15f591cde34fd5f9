/*
 * Turns store order events into grants, using a stored marker per order identifier to stop
 * repeats. OnEnable and OnDisable attach and detach four handlers on the reward manager's store. A
 * confirmed order passes a chain of checks, is marked in the preferences and only then reaches the
 * reward manager. Failed orders go on to IAPManager, which logs them. Connect needs the store to
 * exist already; IAP5RewardManager fills it in its Awake.
 */
#include "game/online/iap5_hooks.hpp"

#include "engine/core/log.hpp"
#include "game/online/iap5_reward_manager.hpp"
#include "game/online/iap_manager.hpp"
#include "game/persistence/player_prefs_helper.hpp"

#include <string>

namespace game {

namespace {

// Limits the identifier alone; with the 16-character prefix a stored key reaches at most 80.
constexpr std::size_t kMaxOrderIdLength = 64;

// Order "A-1" is kept under "iapOrderGranted.A-1".
std::string OrderKey(std::string_view id) {
    return std::string(IAP5Hooks::PP_KEY_ORDER_PREFIX) + std::string(id);
}

}  // namespace

bool IAP5Hooks::IsUsableOrderId(std::string_view id) {
    if (id.empty() || id.size() > kMaxOrderIdLength) {
        return false;
    }
    for (const char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

void IAP5Hooks::Awake() {
    if (!rewardManager) {
        rewardManager = GetComponent<IAP5RewardManager>();
    }
}

void IAP5Hooks::OnEnable() {
    Connect(true);
}

void IAP5Hooks::OnDisable() {
    Connect(false);
}

// Handlers are attached once however often this is called, because connected_ must differ from the
// request. An early return leaves connected_ as it was, so a later call can still connect. Each
// event subscribed here needs its matching line in the other branch.
void IAP5Hooks::Connect(bool connect) {
    IAP5RewardManager* manager = rewardManager.Get();
    if (manager == nullptr || !manager->store || connect == connected_) {
        return;
    }
    StoreProvider& store = *manager->store;
    connected_ = connect;
    if (connect) {
        store.onOrderConfirmed.Subscribe(this, &IAP5Hooks::OnOrderConfirmedEvent);
        store.onPurchaseFailed.Subscribe(this, &IAP5Hooks::OnPurchaseFailed);
        store.onOrderPending.Subscribe(this, &IAP5Hooks::OnOrderPending);
        store.onOrderDeferred.Subscribe(this, &IAP5Hooks::OnOrderDeferred);
    } else {
        store.onOrderConfirmed.Unsubscribe(this, &IAP5Hooks::OnOrderConfirmedEvent);
        store.onPurchaseFailed.Unsubscribe(this, &IAP5Hooks::OnPurchaseFailed);
        store.onOrderPending.Unsubscribe(this, &IAP5Hooks::OnOrderPending);
        store.onOrderDeferred.Unsubscribe(this, &IAP5Hooks::OnOrderDeferred);
    }
}

void IAP5Hooks::OnOrderConfirmedEvent(const StoreOrder* order) {
    OnOrderConfirmed(order);
}

bool IAP5Hooks::OnOrderConfirmed(const StoreOrder* order) {
    // The tests run left to right, so each one guards the dereference in the next.
    if (order == nullptr || !order->cart || order->cart->items.empty() || !order->cart->items.front().product) {
        engine::LogInfo("IAP5Hooks: a confirmed order without a product grants nothing");
        return false;
    }
    if (!IsUsableOrderId(order->id)) {
        engine::LogWarn("IAP5Hooks: a confirmed order with an unusable identifier was refused");
        return false;
    }
    const std::string key = OrderKey(order->id);
    if (PlayerPrefsHelper::GetBool(key, false)) {
        engine::LogWarn("IAP5Hooks: order {} was already granted; the repeated confirmation grants nothing",
                        order->id);
        return false;
    }
    IAP5RewardManager* manager = rewardManager.Get();
    if (manager == nullptr) {
        engine::LogError("IAP5Hooks: order {} confirmed without a reward manager", order->id);
        return false;
    }
    // Marked before granting: a failed mark must not leave a grant that a repeat can take again.
    if (!PlayerPrefsHelper::SetBool(key, true)) {
        engine::LogError("IAP5Hooks: order {} could not be recorded; nothing granted", order->id);
        return false;
    }
    // The marker stays even when this returns false, as for a product that is no credit pack.
    return manager->OnPurchaseCompleted(*order->cart->items.front().product);
}

void IAP5Hooks::OnPurchaseFailed(const StoreOrder* order, PurchaseFailureReason reason) {
    const StoreCart* cart = order != nullptr && order->cart ? &*order->cart : nullptr;
    const bool hasProduct = cart != nullptr && !cart->items.empty() && cart->items.front().product;
    // An empty identifier stands for an unknown product; IAPManager then logs only the reason.
    IAPManager::OnProductPurchaseFailed(hasProduct ? cart->items.front().product->id : std::string(), reason);
}

void IAP5Hooks::OnOrderPending(const StoreOrder* order) {
    engine::LogInfo("IAP5Hooks: order {} pending", order != nullptr ? order->id : std::string("?"));
}

void IAP5Hooks::OnOrderDeferred(const StoreOrder* order) {
    engine::LogInfo("IAP5Hooks: order {} deferred", order != nullptr ? order->id : std::string("?"));
}

}  // namespace game
