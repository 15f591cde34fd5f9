#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "game/online/store_provider.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class TestStoreDialog;

/// The store the game ships with: no payment service at all. A purchase opens a confirmation
/// dialog that says no payment is taken; Confirm reports the order confirmed, Cancel reports it
/// failed (UserCancelled). A product it does not sell fails at once (ProductUnavailable).
class TestStore final : public StoreProvider, public std::enable_shared_from_this<TestStore> {
public:
    /// The products it sells, by identifier.
    std::vector<std::string> products;

    /// A store selling `products`.
    explicit TestStore(std::vector<std::string> products) : products(std::move(products)) {}

    /// The process's test store, selling the products of IAPManager.
    [[nodiscard]] static std::shared_ptr<TestStore> Default();

    void Purchase(const std::string& productId) override;

    /// The dialog on screen, when one is.
    [[nodiscard]] TestStoreDialog* dialog() const { return dialog_.Get(); }

private:
    void Answer(const std::string& orderId, const std::string& productId, bool confirmed);

    engine::Ref<TestStoreDialog> dialog_;
    int orders_ = 0;
};

/// The confirmation dialog of the test store, on a canvas of its own above every screen.
class TestStoreDialog : public engine::Behaviour {
public:
    /// The text of the dialog's notice.
    static constexpr const char* noPaymentNotice = "Test store: no payment is taken.";

    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Button> confirmButton;
    engine::Ref<engine::Button> cancelButton;
    /// Called once with the player's answer.
    std::function<void(bool confirmed)> onAnswer;

    /// Builds the dialog asking to buy `productId`, which grants `credits` (0 = none).
    static TestStoreDialog* Build(const std::string& productId, int credits);

    /// Answers (as the buttons do) and closes the dialog.
    void Answer(bool confirmed);
};

}  // namespace game
