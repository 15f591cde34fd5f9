#pragma once

#include <cstdint>
#include <string>

#include "engine/core/behaviour.hpp"

namespace game {

/// Keeps the text label on its object in the current language: the translation of `term` when
/// enabled and whenever the language changes (the term itself while the table lacks it).
class LocalizedText : public engine::Behaviour {
public:
    /// Key of the term table ("POLICE_MODE").
    std::string term;
    /// Shown in capitals (buttons).
    bool upperCase = false;

    void OnEnable() override;
    void OnDisable() override;
    /// Writes the translation into the label now.
    void Apply();

private:
    std::uint64_t token_ = 0;
};

}  // namespace game
