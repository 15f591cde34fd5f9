/*
 * Polls the Escape key once per frame and asks the application to quit on its press.
 */
#include "game/core/quit_on_escape_or_back.hpp"

#include "engine/core/application.hpp"
#include "engine/input/input.hpp"
#include "engine/input/key_code.hpp"

namespace game {

void QuitOnEscapeOrBack::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        engine::Application::Quit();
    }
}

}  // namespace game
