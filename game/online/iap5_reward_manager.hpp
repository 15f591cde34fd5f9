#pragma once

#include "engine/core/behaviour.hpp"
#include "game/online/store_provider.hpp"

#include <memory>
#include <optional>
#include <string_view>

namespace game {

/// Grants what a purchased product is worth: the credit packs add their credits to the player's
/// balance (CreditsWallet), any other product grants nothing here.
///
/// | product            | credits |
/// |--------------------|---------|
/// | "keltocoins"       |   10000 |
/// | "keltomediumcoins" |   30000 |
/// | "keltolargepack"   |   50000 |
/// | "keltopremiumpack" |  100000 |
class IAP5RewardManager : public engine::Behaviour {
public:
    /// The purchase service; the process's test store unless the scene sets another before Awake.
    std::shared_ptr<StoreProvider> store;

    /// The credits of `productId` (exact, case-sensitive), nullopt for any other product.
    [[nodiscard]] static std::optional<int> CreditsFor(std::string_view productId);

    /// Grants the credits of `product`; false when it grants nothing.
    bool OnPurchaseCompleted(const StoreProduct& product);

    void Awake() override;
};

}  // namespace game
