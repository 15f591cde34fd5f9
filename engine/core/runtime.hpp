#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/event.hpp"
#include "engine/core/runtime_system.hpp"

namespace engine {

/// The frame loop. One frame (`Frame`), in this order:
///  1. begin the frame: Time advances to the clock's Now();
///  2. poll input (RuntimeSystem::PollInput);
///  3. Start of behaviours enabled since the last frame;
///  4. fixed steps due this frame, each: FixedUpdate, physics step with its contact and trigger
///     callbacks (RuntimeSystem::PhysicsStep), routines waiting on NextFixedStep;
///  5. Start of behaviours enabled during the fixed steps, then Update;
///  6. routines waiting on frames, time or predicates;
///  7. LateUpdate;
///  8. OnPreCull;
///  9. render (RuntimeSystem::Render);
/// 10. end of frame: the destroy queue, pending scene activations and unloads, then
///     RuntimeSystem::EndFrame (input edge reset); the clock is told the frame ended.
/// Every hook call is guarded: an exception is logged with the object's name and the frame
/// goes on. Application pause and focus changes reach every enabled behaviour
/// (OnApplicationPause / OnApplicationFocus) when they are raised. Main thread only; one
/// runtime at a time.
class Runtime {
public:
    /// A runtime on `clock` (a VirtualClock for headless, reproducible runs).
    explicit Runtime(std::unique_ptr<Clock> clock);
    /// A runtime on a VirtualClock when Application::IsHeadless(), else on a WallClock.
    Runtime();
    /// Shuts down if that was not done yet.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The runtime alive now, or nullptr.
    [[nodiscard]] static Runtime* Current() noexcept { return current_; }

    /// Plugs a subsystem in (not owned; it must outlive its registration). Adding twice is ignored.
    void AddSystem(RuntimeSystem* system);
    /// Unplugs a subsystem; unknown ones are ignored. Safe from inside a system hook.
    void RemoveSystem(RuntimeSystem* system);

    /// Runs one frame (see the class comment); does nothing after Shutdown.
    void Frame();
    /// Runs frames until the clock advanced `seconds`, quit was requested, or the clock stood
    /// still for a frame (a VirtualClock with step 0); returns the frames run.
    int RunFor(double seconds);
    /// Runs at most `maxFrames` frames until `predicate` holds (checked before each frame and
    /// after the last) or quit was requested; returns true when the predicate held.
    bool RunUntil(int maxFrames, const std::function<bool()>& predicate);
    /// Raises Application::onQuitting, destroys every scene and template and stops every
    /// routine. Later frames do nothing.
    void Shutdown();
    /// True after Shutdown.
    [[nodiscard]] bool IsShutDown() const noexcept { return shutDown_; }

    /// The clock the frames follow.
    [[nodiscard]] Clock& clock() noexcept { return *clock_; }
    /// Frames run by this runtime.
    [[nodiscard]] std::uint64_t FramesRun() const noexcept { return framesRun_; }

private:
    template <class F>
    void EachSystem(const char* hook, F&& call);

    static inline Runtime* current_ = nullptr;

    std::unique_ptr<Clock> clock_;
    std::vector<RuntimeSystem*> systems_;
    Event<bool>::Token pauseToken_ = 0;
    Event<bool>::Token focusToken_ = 0;
    std::uint64_t framesRun_ = 0;
    bool shutDown_ = false;
};

}  // namespace engine
