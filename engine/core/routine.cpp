/*
 * Connects coroutines to the scheduler that resumes them. Awaiting a time, frame or predicate
 * awaitable builds a RoutineWait, and the promise arms it in the scheduler slot of the outermost
 * routine, naming the suspending coroutine as the one to resume. Awaiting another Routine bypasses
 * the scheduler: control moves straight into the child, and back to the parent from the child's
 * final suspension.
 */
#include "engine/core/routine.hpp"

#include "engine/core/assert.hpp"
#include "engine/core/log.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/time.hpp"

#include <string>
#include <utility>

namespace engine {
namespace {

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

// `now` must come from the clock that `kind` names, because ResumeFrame compares `due` with that
// same clock. At now 12.0, waiting 0.5 seconds gives due 12.5.
RoutineWait TimedWait(RoutineWait::Kind kind, double now, float seconds) {
    // Negative, zero and NaN waits all mean "next frame": a timed wait never resumes early.
    if (!(seconds > 0.0f)) {
        return RoutineWait{RoutineWait::Kind::Frame};
    }
    return RoutineWait{kind, now + static_cast<double>(seconds)};
}

}  // namespace

Routine Routine::promise_type::get_return_object() noexcept {
    return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
}

void Routine::promise_type::unhandled_exception() {
    // A child keeps its exception until the parent's await_resume rethrows it. The outermost
    // routine has nobody to rethrow to, so its exception ends in the log and the routine counts as
    // finished.
    if (parent) {
        error = std::current_exception();
        return;
    }
    LogError("routine {}: ended by an exception: {}", id, Describe(std::current_exception()));
}

void Routine::promise_type::Suspend(std::coroutine_handle<promise_type> self, RoutineWait wait) {
    SIRENLINE_ASSERT(root->scheduler != nullptr, "a routine runs only once a scheduler started it");
    // Only the root's promise holds the scheduler and slot; a child's own fields keep their
    // defaults. `self` may be at any depth below that root.
    root->scheduler->Arm(root->slot, self, wait);
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> self) const noexcept {
    // A finished child hands control straight back to its parent, in the same pass.
    if (self.promise().parent) {
        return self.promise().parent;
    }
    // Resuming nothing returns control to the scheduler's Resume, which finds the root done and
    // destroys its frame.
    return std::noop_coroutine();
}

Routine::Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

std::coroutine_handle<Routine::promise_type> Routine::Release() noexcept {
    return std::exchange(handle_, {});
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(
    std::coroutine_handle<promise_type> parent) noexcept {
    promise_type& c = child.promise();
    c.parent = parent;
    // Copied from the parent's own root, so a grandchild also points at the outermost routine.
    c.root = parent.promise().root;
    return child;
}

void Routine::ChildAwaiter::await_resume() const {
    if (child && child.promise().error) {
        std::rethrow_exception(child.promise().error);
    }
}

Routine::OwningChildAwaiter Routine::operator co_await() && noexcept {
    // The handle is copied before the move below empties this object; `owned` then destroys the
    // child's frame with the awaiter.
    ChildAwaiter awaiter{handle_};
    return OwningChildAwaiter{awaiter, std::move(*this)};
}

Routine::ChildAwaiter Routine::operator co_await() & noexcept {
    return ChildAwaiter{handle_};
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> self) const {
    self.promise().Suspend(self, RoutineWait{RoutineWait::Kind::Frame});
}

void NextFixedStep::await_suspend(std::coroutine_handle<Routine::promise_type> self) const {
    self.promise().Suspend(self, RoutineWait{RoutineWait::Kind::FixedStep});
}

void Seconds::await_suspend(std::coroutine_handle<Routine::promise_type> self) const {
    self.promise().Suspend(self, TimedWait(RoutineWait::Kind::ScaledTime, Time::TimeAsDouble(), seconds));
}

void RealSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> self) const {
    self.promise().Suspend(self,
                           TimedWait(RoutineWait::Kind::UnscaledTime, Time::UnscaledTimeAsDouble(), seconds));
}

void Until::await_suspend(std::coroutine_handle<Routine::promise_type> self) const {
    self.promise().Suspend(self, RoutineWait{RoutineWait::Kind::Until, 0.0, &predicate});
}

}  // namespace engine
