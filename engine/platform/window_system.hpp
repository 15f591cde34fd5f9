#pragma once

#include "engine/core/runtime_system.hpp"
#include "engine/core/screen.hpp"
#include "engine/platform/window.hpp"

namespace engine {

/// Plugs a window into the frame loop: its events are read at the start of every frame and
/// the finished frame is shown at its end. Add it before the other systems, so that they read
/// this frame's events; it presents in EndFrame, after every system has drawn.
class WindowSystem final : public RuntimeSystem {
public:
    /// `window` must outlive this system.
    explicit WindowSystem(Window& window) : window_(window) {}
    void PollInput() override {
        window_.PumpEvents();
        Screen::width = window_.Width();
        Screen::height = window_.Height();
    }
    void EndFrame() override { window_.Present(); }

private:
    Window& window_;
};

}  // namespace engine
