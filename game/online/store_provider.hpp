#pragma once

#include "engine/core/event.hpp"

#include <optional>
#include <string>
#include <vector>

namespace game {

/// A product of the store, by its identifier.
struct StoreProduct {
    std::string id;
};

/// One line of an order's cart.
struct StoreCartItem {
    /// The product; empty when the store sent none.
    std::optional<StoreProduct> product;
    int quantity = 1;
};

/// The cart of an order.
struct StoreCart {
    std::vector<StoreCartItem> items;
};

/// An order as the purchase service reports it.
struct StoreOrder {
    /// The service's identifier of the order: one confirmation grants once, however often it
    /// arrives. Letters, digits, '-', '_' and '.', 1..64 characters.
    std::string id;
    /// The cart; empty when the service sent none.
    std::optional<StoreCart> cart;
};

/// Why a purchase failed.
enum class PurchaseFailureReason { UserCancelled, ProductUnavailable, PaymentDeclined, Unknown };

/// "UserCancelled", "ProductUnavailable", "PaymentDeclined", "Unknown".
[[nodiscard]] const char* PurchaseFailureReasonName(PurchaseFailureReason reason);

/// The in-app purchase service as the game uses it: purchases are asked for by product
/// identifier and reported back as order callbacks (a null order when the service sent none).
/// Main thread only.
class StoreProvider {
public:
    virtual ~StoreProvider() = default;

    /// Raised when an order is paid and confirmed.
    engine::Event<const StoreOrder*> onOrderConfirmed;
    /// Raised with the order and the reason when a purchase failed.
    engine::Event<const StoreOrder*, PurchaseFailureReason> onPurchaseFailed;
    /// Raised when an order waits for the payment.
    engine::Event<const StoreOrder*> onOrderPending;
    /// Raised when an order was deferred (a parent's approval).
    engine::Event<const StoreOrder*> onOrderDeferred;

    /// Starts buying one `productId`; the outcome arrives through the events.
    virtual void Purchase(const std::string& productId) = 0;
};

}  // namespace game
