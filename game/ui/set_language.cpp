/*
 * Turns a click, or a toggle being switched on, into a language change in the localization
 * manager. Enabling looks up the button and the toggle on the same object and subscribes to
 * whichever exists; disabling unsubscribes through the same stored refs. Both handlers end in
 * `ApplyLanguage`.
 */
#include "game/ui/set_language.hpp"

#include <cctype>
#include <string_view>

#include "engine/localization/localization_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/toggle.hpp"

namespace game {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast is needed because `std::tolower` is undefined for negative values other than
        // EOF, and the non-ASCII bytes of "Español" are negative where `char` is signed.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool SetLanguage::IsCurrentLanguage() const {
    using engine::LocalizationManager;
    // An empty `_Language` never counts as current, whatever the manager reports.
    return !_Language.empty() && (EqualsIgnoringCase(_Language, LocalizationManager::CurrentLanguage()) ||
                                  EqualsIgnoringCase(_Language, LocalizationManager::CurrentLanguageCode()));
}

bool SetLanguage::ApplyLanguage() { return engine::LocalizationManager::SetCurrentLanguage(_Language); }

void SetLanguage::OnEnable() {
    button_ = GetComponent<engine::Button>();
    toggle_ = GetComponent<engine::Toggle>();
    if (engine::Button* button = button_.Get()) {
        button->onClick.Subscribe(this, &SetLanguage::OnClick);
    }
    if (engine::Toggle* toggle = toggle_.Get()) {
        toggle->onValueChanged.Subscribe(this, &SetLanguage::OnToggleChanged);
    }
}

void SetLanguage::OnDisable() {
    if (engine::Button* button = button_.Get()) {
        button->onClick.Unsubscribe(this, &SetLanguage::OnClick);
    }
    if (engine::Toggle* toggle = toggle_.Get()) {
        toggle->onValueChanged.Unsubscribe(this, &SetLanguage::OnToggleChanged);
    }
}

void SetLanguage::OnClick() { ApplyLanguage(); }

void SetLanguage::OnToggleChanged(bool on) {
    // Switching off does nothing, and switching on for the language already current does not set
    // it again.
    if (on && !IsCurrentLanguage()) {
        ApplyLanguage();
    }
}

}  // namespace game
