#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Toggle;
}  // namespace engine

namespace game {

class SetLanguage;

/// Ticks the toggle of the current language in a list of set-language buttons: whenever it is
/// enabled, each button's toggle below it is on exactly when that button's language is current.
class LanguageSelector : public engine::Behaviour {
public:
    /// The set-language buttons found below this object (inactive ones included).
    std::vector<engine::Ref<SetLanguage>> languages;
    /// The toggle visited last.
    engine::Ref<engine::Toggle> toggle;

    void OnEnable() override;
};

}  // namespace game
