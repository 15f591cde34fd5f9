#pragma once

namespace engine {

/// A subsystem plugged into the frame loop (input, physics, rendering, audio).
///
/// Register it with `Runtime::AddSystem`; the runtime calls these at fixed points of every
/// frame (see runtime.hpp), systems in the order they were added. Every hook defaults to doing
/// nothing; an exception leaving a hook is logged and the frame goes on.
class RuntimeSystem {
public:
    virtual ~RuntimeSystem() = default;

    /// Start of the frame, before any game code: read devices and publish this frame's input.
    virtual void PollInput() {}
    /// Once per fixed step, after FixedUpdate: advance the simulation by `dt` seconds
    /// (Time::fixedDeltaTime) and raise the contact and trigger callbacks of that step.
    virtual void PhysicsStep(float dt) { (void)dt; }
    /// After OnPreCull: draw the frame (and mix audio for it).
    virtual void Render() {}
    /// Last step of the frame, after destruction and scene changes: reset per-frame edges
    /// such as buttons pressed or released this frame.
    virtual void EndFrame() {}
};

}  // namespace engine
