/*
 * Builds the credits shop's widgets in code and keeps them in step with the game's state. Build
 * puts the purchase components and the panel on one object, which lets manager() find the
 * IAPManager by a component lookup instead of a stored pointer. Clicks on the pack and video
 * buttons go to that manager, and a click on the ads button flips the AdSettings value. What the
 * player reads comes from Refresh, which pulls wallet, video and ads state anew on enable, on each
 * Update and on the wallet's balance event.
 */
#include "game/online/credits_store_panel.hpp"

#include "engine/core/game_object.hpp"
#include "engine/text/number_format.hpp"
#include "engine/text/text_format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/credits_wallet.hpp"
#include "game/online/ad_settings.hpp"
#include "game/online/advertising.hpp"
#include "game/online/iap5_hooks.hpp"
#include "game/online/iap5_reward_manager.hpp"
#include "game/online/iap_manager.hpp"
#include "game/ui/localization_helper.hpp"

#include <cstdint>

namespace game {

namespace {

// The culture decides the group separator, so 12500 reads "12,500" in an English culture; no
// decimals are shown.
std::string Grouped(int value) {
    return engine::FormatValue(static_cast<std::int64_t>(value), "N0", LocalizationHelper::cultureInfo());
}

engine::Button* PanelButton(engine::Transform* parent, const std::string& name, const std::string& label,
                            engine::Vector2 position, engine::Vector2 size = {240.0f, 60.0f}) {
    engine::Button* button = engine::UiFactory::CreateButton(parent, name, label);
    auto* rect = button->GetComponent<engine::RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    if (auto* image = button->GetComponent<engine::Image>()) {
        image->color = {0.2f, 0.3f, 0.5f, 1.0f};
    }
    if (auto* text = button->GetComponentInChildren<engine::Text>()) {
        text->fontSize = 22;
        text->color = engine::Color::white;
    }
    return button;
}

// Accepts a null button, so Refresh can pass the result of an empty Ref straight in.
void SetLabel(engine::Button* button, const std::string& label) {
    if (auto* text = button != nullptr ? button->GetComponentInChildren<engine::Text>() : nullptr) {
        text->text = label;
    }
}

}  // namespace

CreditsStorePanel* CreditsStorePanel::Build(engine::Transform* parent) {
    engine::Image* back = engine::UiFactory::CreateImage(parent, "CreditsStorePanel", {0.08f, 0.11f, 0.2f, 0.96f});
    back->GetComponent<engine::RectTransform>()->sizeDelta = {560.0f, 520.0f};
    engine::GameObject* object = back->gameObject();
    // The purchase components go on before the panel, so manager() can find the IAPManager as soon
    // as the panel exists.
    object->AddComponent<IAP5RewardManager>();
    object->AddComponent<IAP5Hooks>();
    object->AddComponent<IAPManager>();
    auto* panel = object->AddComponent<CreditsStorePanel>();
    engine::Transform* root = back->transform();
    engine::Text* title = engine::UiFactory::CreateText(root, "Title", "CREDITS", 34);
    title->alignment = engine::TextAnchor::MiddleCenter;
    title->color = {1.0f, 0.78f, 0.18f, 1.0f};
    title->GetComponent<engine::RectTransform>()->anchoredPosition = {0.0f, 215.0f};
    title->GetComponent<engine::RectTransform>()->sizeDelta = {500.0f, 50.0f};
    engine::Text* balance = engine::UiFactory::CreateText(root, "Balance", "", 26);
    balance->alignment = engine::TextAnchor::MiddleCenter;
    balance->color = {0.93f, 0.95f, 1.0f, 1.0f};
    balance->GetComponent<engine::RectTransform>()->anchoredPosition = {0.0f, 165.0f};
    balance->GetComponent<engine::RectTransform>()->sizeDelta = {500.0f, 40.0f};
    panel->balanceText = balance;

    const IAPManager* manager = panel->manager();
    const std::string packs[] = {manager->IAP1, manager->IAP2, manager->IAP3, manager->IAP4};
    // Fills a two by two grid: i = 0 to 3 land at (-130, 90), (130, 90), (-130, 15) and (130, 15).
    // Steps of 260 and 75 leave gaps of 20 and 15 around the 240 by 60 buttons.
    for (int i = 0; i < 4; ++i) {
        const std::string& id = packs[i];
        const float x = (i % 2 == 0) ? -130.0f : 130.0f;
        const float y = (i < 2) ? 90.0f : 15.0f;
        // A product without a credit amount is labelled "0 credits" and still gets its button.
        engine::Button* buy = PanelButton(
            root, "Buy_" + id, engine::Format("{0} credits", Grouped(IAP5RewardManager::CreditsFor(id).value_or(0))),
            {x, y});
        const engine::Ref<CreditsStorePanel> self(panel);
        // Copies the id, because the reference points into the local array that ends with Build.
        // The Ref is checked at click time, since the button's handler may run when the panel is
        // gone.
        buy->onClick.Subscribe([self, id] {
            if (CreditsStorePanel* live = self.Get(); live != nullptr && live->manager() != nullptr) {
                live->manager()->Buy(id);
            }
        });
        panel->packButtons.emplace_back(buy);
    }
    const engine::Ref<CreditsStorePanel> self(panel);
    engine::Button* video = PanelButton(
        root, "VideoCreditsButton", engine::Format("Watch a video: +{0}", Grouped(manager->rewardedVideoCredits)),
        {0.0f, -75.0f}, {500.0f, 60.0f});
    video->onClick.Subscribe([self] {
        if (CreditsStorePanel* live = self.Get(); live != nullptr && live->manager() != nullptr) {
            live->manager()->rewardads();
        }
    });
    panel->videoButton = video;
    engine::Button* ads = PanelButton(root, "AdsSwitchButton", "", {0.0f, -160.0f}, {500.0f, 60.0f});
    ads->onClick.Subscribe([self] {
        // The setting flips whether or not the panel still lives; only the repaint needs it.
        AdSettings::adsEnabled(!AdSettings::adsEnabled());
        if (CreditsStorePanel* live = self.Get()) {
            live->Refresh();
        }
    });
    panel->adsSwitchButton = ads;
    // Fills the balance and ads texts, which were created empty, now that the Refs to them are
    // set.
    panel->Refresh();
    return panel;
}

IAPManager* CreditsStorePanel::manager() const {
    return GetComponent<IAPManager>();
}

// Refreshes as well as subscribing, because balance changes made while the panel was disabled sent
// it no event.
void CreditsStorePanel::OnEnable() {
    CreditsWallet::onBalanceChanged.Subscribe(this, &CreditsStorePanel::OnBalanceChanged);
    Refresh();
}

void CreditsStorePanel::OnDisable() {
    CreditsWallet::onBalanceChanged.Unsubscribe(this, &CreditsStorePanel::OnBalanceChanged);
}

// Polls, since the panel subscribes to no event for video readiness or for the ads setting.
void CreditsStorePanel::Update() {
    Refresh();
}

// Ignores the balance passed in; Refresh reads the wallet itself.
void CreditsStorePanel::OnBalanceChanged(int) {
    Refresh();
}

void CreditsStorePanel::Refresh() {
    if (engine::Text* balance = balanceText.Get()) {
        balance->text = engine::Format("Balance: {0}", Grouped(CreditsWallet::Balance()));
    }
    const IAPManager* iap = manager();
    if (engine::Button* video = videoButton.Get()) {
        // With no manager, no advertising object or no loaded video the button stays visible but
        // cannot be pressed.
        video->interactable = iap != nullptr && iap->advertising && iap->advertising->IsRewardedVideoReady();
    }
    SetLabel(adsSwitchButton.Get(), AdSettings::adsEnabled() ? "Ads: on" : "Ads: off");
}

}  // namespace game
