#pragma once

#include "engine/core/runtime_system.hpp"

namespace engine {

class DrawList2D;

/// Draws every active canvas into the renderer's overlay each frame.
///
/// Register it with the runtime after the touch controls system (canvases draw over the
/// controls) and before the render system so the overlay is filled when the renderer draws it.
/// Works with the NullRenderer: the overlay is filled all the same.
class UiSystem final : public RuntimeSystem {
public:
    /// Fills Renderer::Current()->Overlay(); nothing without a current renderer.
    void Render() override;
    /// Appends every active canvas, in draw order, to `list`, then the frame round the control
    /// holding the keyboard and gamepad focus.
    static void BuildOverlay(DrawList2D& list);
};

}  // namespace engine
