/*
 * Formats the number once, in Start, so a later change of `number` or of the language does not
 * reach the label; a missing label only logs a warning.
 */
#include "game/ui/format_number.hpp"

#include "engine/core/log.hpp"
#include "engine/text/number_format.hpp"
#include "engine/ui/text.hpp"
#include "game/ui/localization_helper.hpp"

namespace game {

void FormatNumber::Start() {
    auto* label = GetComponent<engine::Text>();
    if (label == nullptr) {
        engine::LogWarn("FormatNumber on '{}': no text label on the object", Name());
        return;
    }
    label->text = engine::FormatValue(number, format, LocalizationHelper::cultureInfo());
}

}  // namespace game
