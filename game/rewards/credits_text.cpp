/*
 * Keeps a text label equal to the wallet's balance. Start and the handlers of the language and
 * balance events all end in UpdateCredits, which reads the balance afresh and formats it in the
 * display culture.
 */
#include "game/rewards/credits_text.hpp"

#include "engine/localization/localization_manager.hpp"
#include "engine/text/number_format.hpp"
#include "engine/ui/text.hpp"
#include "game/core/credits_wallet.hpp"
#include "game/ui/localization_helper.hpp"

#include <cstdint>

namespace game {

void CreditsText::Awake() {
    label = GetComponent<engine::Text>();
    engine::LocalizationManager::onLanguageChanged.Subscribe(this, &CreditsText::UpdateCredits);
    CreditsWallet::onBalanceChanged.Subscribe(this, &CreditsText::OnBalanceChanged);
}

void CreditsText::OnDestroy() {
    // The events are static and outlive this object, so both subscriptions have to end with it.
    engine::LocalizationManager::onLanguageChanged.Unsubscribe(this, &CreditsText::UpdateCredits);
    CreditsWallet::onBalanceChanged.Unsubscribe(this, &CreditsText::OnBalanceChanged);
}

void CreditsText::Start() {
    UpdateCredits();
}

std::string CreditsText::text() const {
    const engine::Text* shown = label.Get();
    return shown != nullptr ? shown->text : std::string();
}

void CreditsText::text(const std::string& value) {
    if (engine::Text* shown = label.Get()) {
        shown->text = value;
    }
}

void CreditsText::OnBalanceChanged(int) {
    UpdateCredits();
}

void CreditsText::UpdateCredits() {
    // Looks again when Awake found no label; with none still, the setter below does nothing.
    if (!label) {
        label = GetComponent<engine::Text>();
    }
    text(engine::FormatValue(static_cast<std::int64_t>(CreditsWallet::Balance()), "N0",
                             LocalizationHelper::cultureInfo()));
}

}  // namespace game
