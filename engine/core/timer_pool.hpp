#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <utility>

namespace engine {

/// Background timers: each fires its function on the pool's one worker thread when it is due,
/// never on the thread that started it. Time is counted in real milliseconds (or in manual
/// steps for tests), independent of the game's time scale and of frames.
///
/// Timers due at the same moment fire in the order they were started. A periodic timer that
/// falls behind (a busy worker, a manual step) fires the missed periods back to back; one that
/// falls more than a second behind (a suspended process) skips them and goes on from now. Every method is thread-safe. The functions must not throw
/// (an exception ends the process) and must not destroy the pool. The destructor waits for a
/// function that is running and drops the timers that are still pending.
class TimerPool {
public:
    /// Identifies one timer of this pool; never 0 and never reused by the pool.
    using Id = std::uint64_t;

    /// Where the pool's time comes from.
    enum class TimeSource {
        /// The steady clock: real milliseconds.
        Steady,
        /// Time that moves only through Advance, so tests are deterministic.
        Manual
    };

    /// An idle pool; its worker thread starts with the first timer.
    explicit TimerPool(TimeSource source = TimeSource::Steady);
    /// Stops the worker (after a function that is running) and drops pending timers.
    ~TimerPool();
    TimerPool(const TimerPool&) = delete;
    TimerPool& operator=(const TimerPool&) = delete;

    /// Starts a timer that runs `fire` on the worker `dueMs` milliseconds from now (negative
    /// counts as 0), then every `periodMs` milliseconds while periodMs > 0, until stopped;
    /// periodMs <= 0 fires once and ends the timer.
    Id Start(std::int64_t dueMs, std::int64_t periodMs, std::function<void()> fire);
    /// Ends a timer: it fires no more (a call already running finishes). Returns false for
    /// unknown or finished timers.
    bool Stop(Id id);
    /// Timers that may still fire.
    [[nodiscard]] std::size_t LiveCount() const;

    /// Manual time only: moves the pool's clock on by `ms` (>= 0) and wakes the worker.
    void Advance(std::int64_t ms);
    /// Waits at most `limit` of real time until no timer is due at the pool's current time and
    /// none is firing; true when that state was reached.
    bool WaitIdle(std::chrono::milliseconds limit);

private:
    using Nanos = std::chrono::nanoseconds;

    struct Entry {
        Nanos due{0};
        Nanos period{0};
        std::shared_ptr<std::function<void()>> fire;
    };

    [[nodiscard]] Nanos NowLocked() const;
    [[nodiscard]] bool IdleLocked() const;
    void Run();

    const TimeSource source_;
    const std::chrono::steady_clock::time_point epoch_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::unordered_map<Id, Entry> live_;
    // Pending fire times in due order; the id breaks ties in start order.
    std::set<std::pair<Nanos, Id>> schedule_;
    Nanos manualNow_{0};
    Id nextId_ = 1;
    Id firing_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
