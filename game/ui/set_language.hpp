#pragma once

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

namespace game {

/// A set-language button of the localization layer: a click of the button, or switching on the
/// toggle, on the same object makes `_Language` the current language.
class SetLanguage : public engine::Behaviour {
public:
    /// Name or code of the language this button selects ("Español" or "es").
    std::string _Language;

    /// True when `_Language` names the current language (its name or code, ASCII case ignored).
    [[nodiscard]] bool IsCurrentLanguage() const;
    /// Makes `_Language` the current language and stores the choice; false (logged) when the
    /// terms have no such language.
    bool ApplyLanguage();

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClick();
    void OnToggleChanged(bool on);

    engine::Ref<engine::Button> button_;
    engine::Ref<engine::Toggle> toggle_;
};

}  // namespace game
