/*
 * Simulates a purchase service with a dialog in place of a payment. Purchase makes an order id and
 * either fails the order at once or builds a TestStoreDialog whose onAnswer leads back to
 * TestStore::Answer, which raises the confirmed or failed event. The store and the dialog hold
 * each other only weakly, through a Ref and a weak_ptr, so either may go away first. At most one
 * order is open at a time, because a new purchase cancels the dialog still on screen.
 */
#include "game/online/test_store.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/text/number_format.hpp"
#include "engine/text/text_format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/online/iap5_reward_manager.hpp"
#include "game/online/iap_manager.hpp"
#include "game/ui/localization_helper.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace game {

namespace {

// Above the house ads: a purchase can start from any screen.
constexpr int kDialogSortingOrder = 980;

// The component's object must have a RectTransform; the result of the lookup is used unchecked.
void Place(engine::Component& component, engine::Vector2 position, engine::Vector2 size) {
    auto* rect = component.GetComponent<engine::RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
}

engine::Button* DialogButton(engine::Transform* parent, const std::string& name, const std::string& label,
                             engine::Vector2 position, engine::Color color) {
    engine::Button* button = engine::UiFactory::CreateButton(parent, name, label);
    Place(*button, position, {200.0f, 56.0f});
    if (auto* image = button->GetComponent<engine::Image>()) {
        image->color = color;
    }
    if (auto* text = button->GetComponentInChildren<engine::Text>()) {
        text->fontSize = 24;
        text->color = engine::Color::white;
    }
    return button;
}

}  // namespace

const char* PurchaseFailureReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compilers can
    // warn when a new reason lacks a case.
    return "Unknown";
}

std::shared_ptr<TestStore> TestStore::Default() {
    // Built on the first call and shared by later ones, so callers subscribe to the same events
    // and use the same order counter.
    static const std::shared_ptr<TestStore> store = std::make_shared<TestStore>(std::vector<std::string>{
        IAPManager::CREDITS_SMALL, IAPManager::CREDITS_MEDIUM, IAPManager::CREDITS_LARGE, IAPManager::CREDITS_PREMIUM,
        IAPManager::REMOVE_ADS, IAPManager::UNLOCK_ALL});
    return store;
}

void TestStore::Purchase(const std::string& productId) {
    // Unique across runs: the granted orders are remembered in the store for good.
    const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    // The counter separates two purchases made within the same millisecond, as in "test-5000-1"
    // and "test-5000-2".
    const std::string orderId = engine::Format("test-{0}-{1}", static_cast<std::int64_t>(stamp), ++orders_);
    if (std::find(products.begin(), products.end(), productId) == products.end()) {
        engine::LogWarn("TestStore: {} is not sold here", productId);
        // The order lives on this stack frame; a handler must copy what it wants to keep.
        StoreOrder order{orderId, StoreCart{{StoreCartItem{StoreProduct{productId}, 1}}}};
        onPurchaseFailed.Invoke(&order, PurchaseFailureReason::ProductUnavailable);
        return;
    }
    // This must come before dialog_ is set to the new dialog: answering the old one runs
    // TestStore::Answer, which resets dialog_.
    if (TestStoreDialog* open = dialog_.Get()) {
        open->Answer(false);
    }
    TestStoreDialog* dialog = TestStoreDialog::Build(productId, IAP5RewardManager::CreditsFor(productId).value_or(0));
    dialog_ = dialog;
    // The dialog may outlive the store, so it holds a weak pointer. This needs a store owned by a
    // shared_ptr; otherwise lock() gives nothing and the answer is dropped. The ids are captured
    // by value because the parameters are references.
    const std::weak_ptr<TestStore> self = weak_from_this();
    dialog->onAnswer = [self, orderId, productId](bool confirmed) {
        if (const auto store = self.lock()) {
            store->Answer(orderId, productId, confirmed);
        }
    };
}

void TestStore::Answer(const std::string& orderId, const std::string& productId, bool confirmed) {
    // Cleared before the events are raised, so a handler that starts another purchase does not
    // find the answered dialog.
    dialog_.Reset();
    StoreOrder order{orderId, StoreCart{{StoreCartItem{StoreProduct{productId}, 1}}}};
    engine::LogInfo("TestStore: order {} for {} {}", orderId, productId, confirmed ? "confirmed" : "cancelled");
    if (confirmed) {
        onOrderConfirmed.Invoke(&order);
    } else {
        onPurchaseFailed.Invoke(&order, PurchaseFailureReason::UserCancelled);
    }
}

TestStoreDialog* TestStoreDialog::Build(const std::string& productId, int credits) {
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas("TestStoreDialog", kDialogSortingOrder);
    // Keeps the open order on screen when the scene changes.
    engine::SceneManager::DontDestroyOnLoad(canvas->gameObject());
    engine::UiFactory::CreateEventSystem();
    auto* dialog = canvas->gameObject()->AddComponent<TestStoreDialog>();
    engine::Transform* root = canvas->transform();
    engine::Image* shade = engine::UiFactory::CreatePanel(root, "Shade");
    shade->color = {0.0f, 0.0f, 0.0f, 0.6f};
    engine::Image* box = engine::UiFactory::CreateImage(shade->transform(), "Box", {0.95f, 0.96f, 0.98f, 1.0f});
    // The parts are stacked without overlap around the box's centre: title 85 to 135, message -60
    // to 80, buttons -138 to -82. The buttons are 200 wide at x -120 and 120, which leaves a gap
    // of 40 between them.
    Place(*box, {0.0f, 0.0f}, {620.0f, 320.0f});
    const std::string grant =
        credits > 0 ? engine::Format("{0} credits",
                                     engine::FormatValue(static_cast<std::int64_t>(credits), "N0",
                                                         LocalizationHelper::cultureInfo()))
                    : std::string("no credits");
    engine::Text* title = engine::UiFactory::CreateText(box->transform(), "Title", "Confirm your purchase", 30);
    title->alignment = engine::TextAnchor::MiddleCenter;
    Place(*title, {0.0f, 110.0f}, {580.0f, 50.0f});
    engine::Text* message = engine::UiFactory::CreateText(
        box->transform(), "Message", engine::Format("{0}\n{1}\n\n{2}", productId, grant, noPaymentNotice), 24);
    message->alignment = engine::TextAnchor::MiddleCenter;
    Place(*message, {0.0f, 10.0f}, {580.0f, 140.0f});
    dialog->messageText = message;
    engine::Button* confirm =
        DialogButton(box->transform(), "ConfirmButton", "Confirm", {-120.0f, -110.0f}, {0.16f, 0.55f, 0.3f, 1.0f});
    engine::Button* cancel =
        DialogButton(box->transform(), "CancelButton", "Cancel", {120.0f, -110.0f}, {0.45f, 0.48f, 0.55f, 1.0f});
    dialog->confirmButton = confirm;
    dialog->cancelButton = cancel;
    // The click handlers hold a Ref instead of the raw pointer, so a click after the dialog is
    // gone does nothing.
    const engine::Ref<TestStoreDialog> self(dialog);
    confirm->onClick.Subscribe([self] {
        if (TestStoreDialog* live = self.Get()) {
            live->Answer(true);
        }
    });
    cancel->onClick.Subscribe([self] {
        if (TestStoreDialog* live = self.Get()) {
            live->Answer(false);
        }
    });
    return dialog;
}

void TestStoreDialog::Answer(bool confirmed) {
    // The callback is moved out and the member emptied explicitly, since a moved-from
    // std::function has an unspecified state. A second call, such as a click after Purchase
    // cancelled the dialog, then finds nothing to call. The local copy also keeps the callable
    // alive independently of the dialog.
    std::function<void(bool)> answer = std::move(onAnswer);
    onAnswer = {};
    engine::Object::Destroy(gameObject());
    if (answer) {
        answer(confirmed);
    }
}

}  // namespace game
