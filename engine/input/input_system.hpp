#pragma once

#include "engine/core/runtime_system.hpp"

namespace engine {

/// Plugs `Input` into the frame loop: emulates the accelerometer with Q/E when no sensor is
/// present (PollInput) and clears the frame's edges (EndFrame). Register it after the window
/// system so that this frame's events are in before the emulation reads the keys.
class InputSystem : public RuntimeSystem {
public:
    /// Rate at which the emulated tilt eases toward its target, g per second.
    static constexpr float kTiltRate = 2.0f;
    /// Tilt reached while Q or E is held, g.
    static constexpr float kTiltAmount = 0.5f;

    /// Eases the emulated x acceleration by Time::unscaledDeltaTime.
    void PollInput() override;
    /// Calls Input::EndFrame.
    void EndFrame() override;
};

}  // namespace engine
