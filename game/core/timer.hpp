#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/timer_pool.hpp"

namespace game {

/// Real-time timers whose callbacks always run on the main thread, in a frame.
///
/// Delays count wall-clock milliseconds, whatever the time scale. A background timer of the
/// component's own pool only queues the callback when it expires; the component's Update runs
/// the queued callbacks once per frame, in the order their timers fired, so a frame loop that
/// does not run (the application in the background) delays them until frames run again. Each
/// timer has an integer handle for Stop. Callbacks already queued still run after their timer
/// was stopped. One component per application, reached through the static operations; the
/// game's rule delays use the session-bound timeouts instead. Main thread only, apart from
/// the component's own pool thread.
class Timer final : public engine::Behaviour {
public:
    /// A parameterless callback.
    using Callback = std::function<void()>;

    /// Initial capacity of the queue and the timer map (not a limit).
    static constexpr std::size_t bufferSize = 64;
    /// Name of the object made when no Timer exists.
    static constexpr const char* objectName = "Timer";

    /// The error the static operations raise when no Timer can be had.
    class MissingInstanceError : public std::logic_error {
    public:
        MissingInstanceError();
    };

    /// Where the pools of Timers created from now on take their time (tests use Manual).
    static inline engine::TimerPool::TimeSource timeSource = engine::TimerPool::TimeSource::Steady;

    /// Runs `callback` once, `interval` ms from now (negative counts as 0), at the next frame's
    /// drain after that; never inside this call. Returns the timer's handle.
    static int Timeout(Callback callback, int interval);
    /// Runs `callback` first after `delay` ms, then every `interval` ms (interval <= 0: only
    /// once) until stopped; a period shorter than a frame queues several calls for one frame.
    static int Interval(Callback callback, int delay, int interval);
    /// Cancels the timer with `hashCode`; unknown or finished handles are ignored.
    static void Stop(int hashCode);

    /// The known instance, else the first Timer of the loaded scenes, else a new one on a new
    /// root object named "Timer"; throws MissingInstanceError when none can be made (new objects
    /// would be templates, as inside a template factory).
    static Timer& instance();

    /// Makes the empty queue and timer map.
    Timer();
    /// Stops the pool thread before the queue goes.
    ~Timer() override;

    /// Runs the callbacks queued before this drain; a throwing callback is logged and the rest run.
    void Update() override;
    /// Stops every timer and forgets the instance.
    void OnDestroy() override;

    /// Callbacks waiting for the next drain.
    [[nodiscard]] std::size_t QueuedCount() const;
    /// Timers that are scheduled and not stopped: one-shot ones until they fire, periodic ones
    /// until stopped.
    [[nodiscard]] std::size_t LiveCount() const;
    /// The background pool (tests advance its manual clock); nullptr after OnDestroy.
    [[nodiscard]] engine::TimerPool* pool() const noexcept { return pool_.get(); }

private:
    // What the pool thread shares with the main thread, each part under its own lock.
    struct Shared {
        mutable std::mutex queueLock;
        std::deque<std::shared_ptr<const Callback>> queue;
        mutable std::mutex timersBufferLock;
        std::unordered_map<int, engine::TimerPool::Id> timersBuffer;
    };

    int Schedule(Callback callback, int delay, int period, bool once);
    int NextHandleLocked();

    Shared shared_;
    // Periodic callbacks by handle, main thread only: the pool holds weak references, so a
    // callback is only ever destroyed on the main thread.
    std::unordered_map<int, std::shared_ptr<const Callback>> intervals_;
    unsigned int lastHandle_ = 0;
    // Declared last so that it goes first: its thread is joined before the shared parts die.
    std::unique_ptr<engine::TimerPool> pool_;

    static inline engine::Ref<Timer> instance_;
};

}  // namespace game
