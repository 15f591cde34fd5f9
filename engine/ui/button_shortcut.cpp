/*
 * Polls a key and a gamepad button on each Update and forwards a hit to the sibling Button.
 */
#include "engine/ui/button_shortcut.hpp"

#include "engine/core/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"

namespace engine {

void ButtonShortcut::Update() {
    const bool keyDown = key != KeyCode::None && Input::GetKeyDown(key);
    const bool padDown = gamepadButton && Input::GetGamepadButtonDown(*gamepadButton);
    // Both going down together still cause one press.
    if (!keyDown && !padDown) {
        return;
    }
    if (Button* button = GetComponent<Button>()) {
        button->Press();
    }
}

}  // namespace engine
