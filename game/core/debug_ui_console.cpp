/*
 * Collects log lines in a string buffer and hands them to a text element once per frame. LogArgs
 * appends to the buffer of the console found in the scene; Update handles the toggle, applies
 * visibility, copies the buffer to the label and empties it.
 */
#include "game/core/debug_ui_console.hpp"

#include "engine/input/gamepad_button.hpp"
#include "engine/input/input.hpp"
#include "engine/input/key_code.hpp"
#include "engine/text/culture_info.hpp"
#include "engine/text/text_format.hpp"
#include "game/util/debugger.hpp"

namespace game {
namespace {

// Debugger::LogUI sends its lines here in every program that holds the console.
[[maybe_unused]] const bool sinkInstalled = [] {
    // Runs during static initialization; the constant exists only to trigger this call.
    Debugger::SetUiSink(&DebugUIConsole::LogArgs);
    return true;
}();

}  // namespace

void DebugUIConsole::LogArgs(std::string_view format, std::span<const engine::FormatArg> args) {
    DebugUIConsole* console = instance();
    if (console == nullptr) {
        return;
    }
    // Text without arguments skips the formatter, so braces in it stay literal.
    if (args.empty()) {
        console->sb.append(format);
    } else {
        console->sb += engine::FormatArgs(engine::CultureInfo::Current(), format, args);
    }
    console->sb += '\n';
}

bool DebugUIConsole::TogglePressed() {
    using engine::GamepadButton;
    using engine::Input;
    if (Input::GetKeyDown(engine::KeyCode::BackQuote)) {
        return true;
    }
    // Both sticks must be down and at least one freshly pressed, so the toggle fires when the
    // second one joins and does not repeat while they are held.
    const bool bothHeld = Input::GetGamepadButton(GamepadButton::LeftStick) && Input::GetGamepadButton(GamepadButton::RightStick);
    return bothHeld && (Input::GetGamepadButtonDown(GamepadButton::LeftStick) ||
                        Input::GetGamepadButtonDown(GamepadButton::RightStick));
}

void DebugUIConsole::SetOpened(bool open) {
    opened = open;
    ApplyOpened();
}

void DebugUIConsole::ApplyOpened() {
    if (engine::Text* label = text.Get()) {
        label->SetEnabled(opened);
    }
    if (engine::Graphic* backdrop = background.Get()) {
        backdrop->SetEnabled(opened);
    }
}

void DebugUIConsole::Awake() {
    if (!text) {
        text = GetComponent<engine::Text>();
    }
    ApplyOpened();
}

void DebugUIConsole::Update() {
    if (TogglePressed()) {
        opened = !opened;
    }
    // Applied every frame, so a scene may set the fields after the component woke.
    ApplyOpened();
    if (engine::Text* label = text.Get()) {
        label->text = sb;
    }
    // Emptied even when closed or without a label, otherwise the buffer would grow with every
    // logged line.
    sb.clear();
}

}  // namespace game
