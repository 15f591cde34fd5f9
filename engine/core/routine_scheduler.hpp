#pragma once

#include "engine/core/routine.hpp"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

/// Names one started routine; stays safe to use after the routine ended (it then names nothing).
struct RoutineHandle {
    /// 0 names no routine; ids are never reused within a process.
    std::uint64_t id = 0;
    /// True when the handle was returned by a start (the routine may have ended since).
    explicit operator bool() const { return id != 0; }
};

/// Runs the timed routines of the main thread; the frame loop drives it.
///
/// Frame order: `ResumeFixedStep` after each fixed step's physics and contact callbacks,
/// `ResumeFrame` after `Update`. `Start`, `Stop`, `StopOwner` and `Clear` may be called from
/// inside a running routine. A routine started or suspended during a pass is not resumed again
/// in that pass. A running routine that is stopped keeps running up to its next suspension and
/// its frame is destroyed then; a suspended one is destroyed at once (its locals' destructors
/// run). Not thread-safe: main thread only.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// The process-wide scheduler of the main thread.
    static RoutineScheduler& Instance();

    /// Runs `routine` now up to its first suspension; `ownerId` 0 means no owner. The handle
    /// reads not running when the routine already finished; an empty routine gives an empty handle.
    RoutineHandle Start(Routine routine, std::uint64_t ownerId = 0);
    /// Stops the routine; unknown, empty and finished handles are ignored.
    void Stop(RoutineHandle handle);
    /// Stops every routine of `ownerId` (its object was destroyed or deactivated); 0 is ignored.
    void StopOwner(std::uint64_t ownerId);
    /// True while the routine has neither finished nor been stopped.
    [[nodiscard]] bool IsRunning(RoutineHandle handle) const;
    /// Resumes routines waiting on `NextFixedStep`; once per fixed step, after physics.
    void ResumeFixedStep();
    /// Resumes routines waiting on frames, time or predicates; once per frame, after `Update`.
    void ResumeFrame();
    /// Number of routines running (started, neither finished nor stopped).
    [[nodiscard]] std::size_t Count() const { return count_; }
    /// Number of running routines of `ownerId`.
    [[nodiscard]] std::size_t CountOwner(std::uint64_t ownerId) const;
    /// Stops every routine (engine shutdown, tests).
    void Clear();

private:
    friend struct Routine::promise_type;

    using Coroutine = std::coroutine_handle<Routine::promise_type>;

    // Read on every pass for every slot: kept apart from the rest, 16 bytes each, so a pass
    // over thousands of waiting routines stays within a few cache lines per hundred.
    struct Pending {
        double due = 0.0;
        // Frame number, frame pass or fixed pass (by kind) in which the wait began.
        std::uint32_t stamp = 0;
        RoutineWait::Kind kind = RoutineWait::Kind::None;
    };

    struct Slot {
        Coroutine root;
        // The innermost coroutine of the chain: the one to resume.
        Coroutine leaf;
        const std::function<bool()>* until = nullptr;
        std::uint64_t owner = 0;
        std::uint32_t generation = 1;
        bool running = false;
        bool stopped = false;
    };

    void Arm(std::uint32_t slot, Coroutine leaf, RoutineWait wait);
    void Disarm(std::uint32_t slot);
    [[nodiscard]] std::uint32_t Allocate();
    [[nodiscard]] std::optional<std::uint32_t> Find(RoutineHandle handle) const;
    [[nodiscard]] std::uint64_t IdOf(std::uint32_t slot) const;
    void StopSlot(std::uint32_t slot);
    void MarkStopped(std::uint32_t slot);
    void Resume(std::uint32_t slot);
    void CheckUntil(std::uint32_t slot);
    void Destroy(std::uint32_t slot);

    std::vector<Pending> pending_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t count_ = 0;
    std::size_t fixedWaiters_ = 0;
    std::uint32_t framePass_ = 0;
    std::uint32_t fixedPass_ = 0;
};

}  // namespace engine
