#pragma once

#include "engine/core/runtime_system.hpp"

namespace engine {

class Renderer;

/// Plugs a renderer into the frame loop: in Render() it draws every enabled camera by depth and
/// then the overlay at the current `Screen::width/height`, and clears the overlay. Register it
/// after the systems that fill the overlay (UI) and before the window, which presents.
class RenderSystem final : public RuntimeSystem {
public:
    /// `renderer` must outlive this system.
    explicit RenderSystem(Renderer& renderer) : renderer_(renderer) {}
    void Render() override;

private:
    Renderer& renderer_;
};

}  // namespace engine
