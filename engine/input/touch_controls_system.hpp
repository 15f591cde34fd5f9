#pragma once

#include "engine/core/runtime_system.hpp"

namespace engine {

/// Runs the touch controls in the frame loop: `TouchControls::Update` at the start of the frame
/// (register it after the window and input systems), draws the visible buttons into the
/// renderer's overlay in Render (register it before the UI and render systems, so the buttons
/// lie over the 3D view and under every canvas: faces drawn as UI sit on them, full-screen
/// panels cover them; nothing is drawn when there is no current renderer), and clears their
/// edges in EndFrame.
class TouchControlsSystem : public RuntimeSystem {
public:
    /// Updates held states and edges from this frame's input.
    void PollInput() override;
    /// Adds the visible buttons to `Renderer::Current()->Overlay()`.
    void Render() override;
    /// Clears the press and release edges.
    void EndFrame() override;
};

}  // namespace engine
