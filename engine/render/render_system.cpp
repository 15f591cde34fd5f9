/*
 * Draws one frame at the screen size read on each call.
 */
#include "engine/render/render_system.hpp"

#include "engine/core/screen.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

void RenderSystem::Render() { renderer_.RenderFrame(Screen::width, Screen::height); }

}  // namespace engine
