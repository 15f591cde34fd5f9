/*
 * Composes the version label once, in Awake; version 1.2 without the suffix reads "v1.2".
 */
#include "game/core/version_text.hpp"

#include "engine/core/application.hpp"
#include "engine/text/text_format.hpp"
#include "game/util/debugger.hpp"

namespace game {

void VersionText::Awake() {
    // A reference set beforehand wins over the lookup; with neither, nothing is written.
    if (!text) {
        text = GetComponent<engine::Text>();
    }
    if (engine::Text* label = text.Get()) {
        const char* build = Debugger::isDebugging ? " Development build" : "";
        label->text = engine::Format("v{0}{1}", engine::Application::Version(), build);
    }
}

}  // namespace game
