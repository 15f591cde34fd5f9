#pragma once

#include <string>

#include "engine/core/behaviour.hpp"

namespace game {

/// Writes `number` formatted with `format` in the display culture of the current language
/// into the text label on the same object, on its first frame.
class FormatNumber : public engine::Behaviour {
public:
    /// The value shown.
    int number = 0;
    /// Number format ("N0": grouped, no decimals).
    std::string format = "N0";

    void Start() override;
};

}  // namespace game
