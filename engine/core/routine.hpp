#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

// The lower-case names below (promise_type, await_ready, ...) are fixed by the coroutine protocol.
// NOLINTBEGIN(readability-identifier-naming)

class RoutineScheduler;

/// What a suspended routine waits for; written by the awaitables, read by the scheduler.
struct RoutineWait {
    /// The pass that may resume the routine and the condition it checks.
    enum class Kind : std::uint8_t { None, Frame, FixedStep, ScaledTime, UnscaledTime, Until };

    /// Which pass checks the wait; None while the routine runs or is not waiting.
    Kind kind = Kind::None;
    /// Seconds of scaled or unscaled time (by `kind`) at which a timed wait is due.
    double due = 0.0;
    /// Predicate of an `Until` wait; points into the suspended coroutine frame.
    const std::function<bool()>* until = nullptr;
};

/// A timed routine: a C++20 coroutine that the `RoutineScheduler` runs across frames.
///
/// `Routine Blink() { while (true) { co_await Seconds{0.5f}; ... } }`. The body does not run
/// when the function is called; `RoutineScheduler::Start` runs it up to its first suspension.
/// Move-only; destroying an unstarted Routine destroys its frame. `co_await`ing another
/// Routine runs that child synchronously up to its first suspension and resumes the parent
/// once the child finished; an exception that leaves the child is rethrown in the parent.
class Routine {
public:
    struct promise_type;

private:
    struct FinalAwaiter {
        [[nodiscard]] bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) const noexcept;
        void await_resume() const noexcept {}
    };

public:
    /// Coroutine machinery; the scheduler fills in where the routine runs.
    struct promise_type {
        Routine get_return_object() noexcept;
        std::suspend_always initial_suspend() const noexcept { return {}; }
        auto final_suspend() const noexcept { return FinalAwaiter{}; }
        void return_void() const noexcept {}
        void unhandled_exception();

        /// Records `wait` for the scheduler; `self` is the coroutine that suspends.
        void Suspend(std::coroutine_handle<promise_type> self, RoutineWait wait);

        /// Set by the scheduler on the outermost routine, inherited by children.
        RoutineScheduler* scheduler = nullptr;
        /// Index of the routine in its scheduler's table.
        std::uint32_t slot = 0;
        /// Id of the routine's handle, for log lines.
        std::uint64_t id = 0;
        /// The outermost routine of this chain (itself when it is not a child).
        promise_type* root = this;
        /// The routine that awaits this one; empty for the outermost.
        std::coroutine_handle<promise_type> parent;
        /// An exception that ended a child, rethrown in its parent.
        std::exception_ptr error;
    };

    Routine() noexcept = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// True while this object owns a coroutine frame.
    [[nodiscard]] bool Valid() const noexcept { return static_cast<bool>(handle_); }
    /// True when the coroutine ran to its end.
    [[nodiscard]] bool Done() const noexcept { return handle_ && handle_.done(); }
    /// Hands the frame over to the caller (the scheduler), leaving this object empty.
    [[nodiscard]] std::coroutine_handle<promise_type> Release() noexcept;

    /// Awaiting a child routine; see the class comment.
    struct ChildAwaiter {
        std::coroutine_handle<promise_type> child;
        [[nodiscard]] bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
        void await_resume() const;
    };

    struct OwningChildAwaiter;

    OwningChildAwaiter operator co_await() && noexcept;
    ChildAwaiter operator co_await() & noexcept;

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) noexcept : handle_(handle) {}

    std::coroutine_handle<promise_type> handle_;
};

/// Runs a temporary child; the awaiter keeps the child's frame alive until the parent resumes.
struct Routine::OwningChildAwaiter : Routine::ChildAwaiter {
    Routine owned;
};

/// Resumes the routine in the next frame's routine pass, never in the frame it suspended in.
struct NextFrame {
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> self) const;
    void await_resume() const noexcept {}
};

/// Resumes the routine in the routine pass of the next fixed step, after physics.
struct NextFixedStep {
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> self) const;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of scaled game time (frozen while `Time::timeScale` is 0); 0 or less waits one frame.
struct Seconds {
    float seconds = 0.0f;
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> self) const;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of unscaled time, which runs on while the game is frozen; 0 or less waits one frame.
struct RealSeconds {
    float seconds = 0.0f;
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> self) const;
    void await_resume() const noexcept {}
};

/// Resumes in the first frame pass, from the next frame on, in which `predicate` returns true.
struct Until {
    std::function<bool()> predicate;
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> self) const;
    void await_resume() const noexcept {}
};

// NOLINTEND(readability-identifier-naming)

}  // namespace engine
