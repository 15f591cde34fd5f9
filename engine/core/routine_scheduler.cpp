/*
 * Keeps started routines in a table of slots and resumes those whose wait is over. `slots_` and
 * `pending_` share one index: the first holds the coroutine handles and flags, the second only
 * what a pass must read. Resume clears the slot's wait and runs the innermost coroutine, which
 * arms a new wait through its promise before control returns; the slot is then kept or destroyed.
 * Stops, starts and table growth can happen inside that call, so code after it indexes the table
 * afresh.
 */
#include "engine/core/routine_scheduler.hpp"

#include "engine/core/assert.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

#include <exception>

namespace engine {
namespace {

// A handle id packs the slot (low 32 bits) with the slot's generation (high 32 bits), which
// moves on every time the slot is freed, so a stale handle never names a later routine.
constexpr int kGenerationShift = 32;
constexpr std::uint64_t kSlotMask = 0xffffffffULL;

// Stamps are only compared for equality, so a frame count cut to 32 bits still tells neighbouring
// frames apart.
std::uint32_t CurrentFrame() {
    return static_cast<std::uint32_t>(Time::frameCount);
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineScheduler& RoutineScheduler::Instance() {
    static RoutineScheduler scheduler;
    return scheduler;
}

RoutineHandle RoutineScheduler::Start(Routine routine, std::uint64_t ownerId) {
    const Coroutine coroutine = routine.Release();
    if (!coroutine) {
        LogError("routine: start of an empty routine ignored (owner {})", ownerId);
        return {};
    }
    SIRENLINE_ASSERT(!coroutine.done() && coroutine.promise().scheduler == nullptr,
                     "a routine is started once, before it ran");
    const std::uint32_t slot = Allocate();
    Slot& s = slots_[slot];
    s.root = coroutine;
    s.leaf = coroutine;
    s.owner = ownerId;
    // Taken before Resume: a routine that finishes in its first run frees the slot and moves its
    // generation on, so this id then reads as not running.
    const RoutineHandle handle{IdOf(slot)};
    Routine::promise_type& promise = coroutine.promise();
    promise.scheduler = this;
    promise.slot = slot;
    promise.id = handle.id;
    ++count_;
    Resume(slot);
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (const auto slot = Find(handle)) {
        StopSlot(*slot);
    }
}

void RoutineScheduler::StopOwner(std::uint64_t ownerId) {
    // Routines without an owner all carry 0, so matching it would stop unrelated ones.
    if (ownerId == 0) {
        return;
    }
    // Indexed loop: destructors run by a stop may start routines and grow the table.
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].root && slots_[i].owner == ownerId) {
            StopSlot(i);
        }
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const auto slot = Find(handle);
    return slot && !slots_[*slot].stopped;
}

std::size_t RoutineScheduler::CountOwner(std::uint64_t ownerId) const {
    std::size_t n = 0;
    for (const Slot& s : slots_) {
        n += (s.root && !s.stopped && s.owner == ownerId) ? 1 : 0;
    }
    return n;
}

// A suspended routine is destroyed here; one that is executing is only marked and goes when it
// next suspends or ends.
void RoutineScheduler::Clear() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].root) {
            StopSlot(i);
        }
    }
}

// The stamp keeps a routine to one resume per pass: one that waits again during pass 7 is stamped
// 7, is skipped for the rest of that pass and resumes in pass 8.
void RoutineScheduler::ResumeFixedStep() {
    ++fixedPass_;
    if (fixedWaiters_ == 0) {
        return;
    }
    // Slots appended during the pass lie beyond `n`; reused ones carry this pass's stamp.
    const std::size_t n = pending_.size();
    for (std::uint32_t i = 0; i < n; ++i) {
        const Pending& p = pending_[i];
        if (p.kind == RoutineWait::Kind::FixedStep && p.stamp != fixedPass_) {
            Resume(i);
        }
    }
}

void RoutineScheduler::ResumeFrame() {
    using Kind = RoutineWait::Kind;
    // Timed waits are stamped with this pass number, frame and predicate waits with the frame
    // number. A NextFrame armed in Update, before this pass, therefore sits out the whole frame,
    // while a timed wait armed there is checked against its due time already in this pass.
    ++framePass_;
    const std::uint32_t frame = CurrentFrame();
    const double scaled = Time::TimeAsDouble();
    const double unscaled = Time::UnscaledTimeAsDouble();
    const std::size_t n = pending_.size();
    for (std::uint32_t i = 0; i < n; ++i) {
        // Re-read each time: a resumed routine may grow the table.
        const Pending& p = pending_[i];
        switch (p.kind) {
            case Kind::None:
            case Kind::FixedStep:
                break;
            case Kind::Frame:
                if (p.stamp != frame) {
                    Resume(i);
                }
                break;
            case Kind::ScaledTime:
                if (p.stamp != framePass_ && scaled >= p.due) {
                    Resume(i);
                }
                break;
            case Kind::UnscaledTime:
                if (p.stamp != framePass_ && unscaled >= p.due) {
                    Resume(i);
                }
                break;
            case Kind::Until:
                if (p.stamp != frame) {
                    CheckUntil(i);
                }
                break;
        }
    }
}

void RoutineScheduler::Arm(std::uint32_t slot, Coroutine leaf, RoutineWait wait) {
    using Kind = RoutineWait::Kind;
    SIRENLINE_ASSERT(slot < slots_.size() && slots_[slot].root,
                     "a routine is armed in the slot of a running root");
    Disarm(slot);
    Pending& p = pending_[slot];
    p.kind = wait.kind;
    p.due = wait.due;
    switch (wait.kind) {
        case Kind::Frame:
        case Kind::Until:
            p.stamp = CurrentFrame();
            break;
        case Kind::ScaledTime:
        case Kind::UnscaledTime:
            p.stamp = framePass_;
            break;
        case Kind::FixedStep:
            p.stamp = fixedPass_;
            ++fixedWaiters_;
            break;
        case Kind::None:
            break;
    }
    slots_[slot].leaf = leaf;
    slots_[slot].until = wait.until;
}

// `fixedWaiters_` must equal the number of slots whose kind is FixedStep, since ResumeFixedStep
// skips its scan at zero. Waits are therefore cleared here and not by writing `kind` directly.
void RoutineScheduler::Disarm(std::uint32_t slot) {
    Pending& p = pending_[slot];
    if (p.kind == RoutineWait::Kind::FixedStep) {
        --fixedWaiters_;
    }
    p.kind = RoutineWait::Kind::None;
    slots_[slot].until = nullptr;
}

// Both vectors grow together to keep their indices aligned. A reused slot keeps the generation
// that Destroy gave it.
std::uint32_t RoutineScheduler::Allocate() {
    if (!free_.empty()) {
        const std::uint32_t slot = free_.back();
        free_.pop_back();
        return slot;
    }
    SIRENLINE_ASSERT(slots_.size() < kSlotMask, "routine slots exhausted");
    slots_.emplace_back();
    pending_.emplace_back();
    return static_cast<std::uint32_t>(slots_.size() - 1);
}

// Generation 3 in slot 5 is id 3 * 2^32 + 5 = 12884901893, which splits back into 5 and 3. The
// root check rejects a free slot, which already carries the generation of its next user.
std::optional<std::uint32_t> RoutineScheduler::Find(RoutineHandle handle) const {
    const auto slot = static_cast<std::uint32_t>(handle.id & kSlotMask);
    const auto generation = static_cast<std::uint32_t>(handle.id >> kGenerationShift);
    if (handle.id == 0 || slot >= slots_.size()) {
        return std::nullopt;
    }
    const Slot& s = slots_[slot];
    if (!s.root || s.generation != generation) {
        return std::nullopt;
    }
    return slot;
}

std::uint64_t RoutineScheduler::IdOf(std::uint32_t slot) const {
    return (static_cast<std::uint64_t>(slots_[slot].generation) << kGenerationShift) | slot;
}

void RoutineScheduler::StopSlot(std::uint32_t slot) {
    if (slots_[slot].running) {
        // Its frame is executing further up the stack: the resumer destroys it once it suspends.
        MarkStopped(slot);
        return;
    }
    if (!slots_[slot].stopped) {
        Destroy(slot);
    }
}

// The count drops here, once, and Destroy then leaves it alone for a stopped slot.
void RoutineScheduler::MarkStopped(std::uint32_t slot) {
    Slot& s = slots_[slot];
    if (!s.stopped) {
        s.stopped = true;
        --count_;
    }
    Disarm(slot);
}

void RoutineScheduler::Resume(std::uint32_t slot) {
    // Cleared before running, so a kind of None afterwards means that the routine suspended
    // without calling Arm.
    Disarm(slot);
    slots_[slot].running = true;
    const Coroutine leaf = slots_[slot].leaf;
    leaf.resume();
    // The table may have grown while the routine ran: no reference survives the resume.
    Slot& s = slots_[slot];
    s.running = false;
    if (s.stopped || s.root.done()) {
        Destroy(slot);
    } else if (pending_[slot].kind == RoutineWait::Kind::None) {
        LogError("routine {}: suspended on an awaitable the scheduler does not know; stopped", IdOf(slot));
        Destroy(slot);
    }
}

void RoutineScheduler::CheckUntil(std::uint32_t slot) {
    // The predicate lives in the routine's frame: mark it running so a stop from inside the
    // predicate waits instead of destroying the frame under it.
    slots_[slot].running = true;
    bool ready = false;
    try {
        ready = (*slots_[slot].until)();
    } catch (const std::exception& e) {
        LogError("routine {}: Until predicate threw: {}; stopped", IdOf(slot), e.what());
        MarkStopped(slot);
    } catch (...) {
        LogError("routine {}: Until predicate threw an unknown exception; stopped", IdOf(slot));
        MarkStopped(slot);
    }
    // Cleared before Resume sets it again. A predicate that threw or stopped its own routine ends
    // in Destroy, whatever it returned.
    slots_[slot].running = false;
    if (slots_[slot].stopped) {
        Destroy(slot);
    } else if (ready) {
        Resume(slot);
    }
}

void RoutineScheduler::Destroy(std::uint32_t slot) {
    Slot& s = slots_[slot];
    const Coroutine root = s.root;
    if (!s.stopped) {
        --count_;
    }
    Disarm(slot);
    // Generation 0 is skipped when the counter wraps, because slot 0 with generation 0 would give
    // id 0, the empty handle.
    std::uint32_t generation = s.generation + 1;
    if (generation == 0) {
        generation = 1;
    }
    s = Slot{};
    s.generation = generation;
    free_.push_back(slot);
    // Last, with the slot already free: locals' destructors may call back into the scheduler.
    root.destroy();
}

}  // namespace engine
