/*
 * Schedules callbacks on a background pool and runs them on the main thread. Schedule gives the
 * pool a small function that, on expiry, pushes the callback into a shared queue; Update drains
 * that queue. The handle map links the integer handles to pool ids for Stop, and a separate map
 * owns the periodic callbacks. The queue and the handle map each have their own lock, because the
 * pool thread touches both.
 */
#include "game/core/timer.hpp"

#include <exception>
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

namespace game {

Timer::MissingInstanceError::MissingInstanceError() : std::logic_error("Timer: the timer instance is missing") {}

Timer::Timer() : pool_(std::make_unique<engine::TimerPool>(timeSource)) {
    shared_.timersBuffer.reserve(bufferSize);
    intervals_.reserve(bufferSize);
}

Timer::~Timer() { pool_.reset(); }

Timer& Timer::instance() {
    if (Timer* known = instance_.Get()) {
        return *known;
    }
    if (Timer* found = engine::GameObject::FindObjectOfType<Timer>()) {
        instance_ = found;
        return *found;
    }
    // Reached only when neither the cached reference nor the loaded scenes have a Timer.
    engine::GameObject* object = engine::GameObject::Create(objectName);
    if (object->IsTemplate()) {
        // Inside a template factory a new object belongs to no scene: it would never run a frame.
        engine::DestroyImmediate(object);
        throw MissingInstanceError();
    }
    Timer* added = object->AddComponent<Timer>();
    instance_ = added;
    return *added;
}

int Timer::Timeout(Callback callback, int interval) {
    return instance().Schedule(std::move(callback), interval, 0, true);
}

int Timer::Interval(Callback callback, int delay, int interval) {
    return instance().Schedule(std::move(callback), delay, interval, false);
}

void Timer::Stop(int hashCode) {
    Timer& timer = instance();
    {
        const std::lock_guard bufferLock(timer.shared_.timersBufferLock);
        const auto it = timer.shared_.timersBuffer.find(hashCode);
        if (it == timer.shared_.timersBuffer.end()) {
            return;
        }
        if (timer.pool_) {
            timer.pool_->Stop(it->second);
        }
        timer.shared_.timersBuffer.erase(it);
    }
    // Drops the owning reference of a periodic callback, so a late expiry finds its weak reference
    // empty and queues nothing. A call already in the queue holds its own reference and still
    // runs.
    timer.intervals_.erase(hashCode);
}

// The caller must hold timersBufferLock. Handles stay positive: after 2147483647 the unsigned
// counter goes on to values that cast to negative numbers, which are skipped along with 0 until it
// wraps to 1. Handles still in the map are skipped too, so a live timer never shares its number.
int Timer::NextHandleLocked() {
    do {
        ++lastHandle_;
    } while (static_cast<int>(lastHandle_) <= 0 || shared_.timersBuffer.contains(static_cast<int>(lastHandle_)));
    return static_cast<int>(lastHandle_);
}

int Timer::Schedule(Callback callback, int delay, int period, bool once) {
    if (!pool_) {
        throw MissingInstanceError();
    }
    auto shared = std::make_shared<const Callback>(std::move(callback));
    Shared* parts = &shared_;
    // The map's lock is held from the handle to the entry, so even a 0 ms timer that fires at
    // once finds its own entry to remove.
    const std::lock_guard bufferLock(shared_.timersBufferLock);
    const int handle = NextHandleLocked();
    std::function<void()> fire;
    if (once) {
        // Owns the callback and moves it into the queue, which is why the lambda is mutable. The
        // two locks are taken one after the other, never nested.
        fire = [parts, handle, pending = std::move(shared)]() mutable {
            {
                const std::lock_guard lock(parts->timersBufferLock);
                parts->timersBuffer.erase(handle);
            }
            const std::lock_guard lock(parts->queueLock);
            parts->queue.push_back(std::move(pending));
        };
    } else {
        fire = [parts, weak = std::weak_ptr<const Callback>(shared)] {
            // The strong reference moves into the queue, so this thread never holds the last one.
            if (std::shared_ptr<const Callback> strong = weak.lock()) {
                const std::lock_guard lock(parts->queueLock);
                parts->queue.push_back(std::move(strong));
            }
        };
        // Must be stored before this function returns: it is the only lasting strong reference,
        // and without it the periodic timer would queue nothing.
        intervals_[handle] = std::move(shared);
    }
    const engine::TimerPool::Id id = pool_->Start(delay, once ? 0 : period, std::move(fire));
    shared_.timersBuffer.emplace(handle, id);
    return handle;
}

void Timer::Update() {
    std::deque<std::shared_ptr<const Callback>> due;
    {
        const std::lock_guard lock(shared_.queueLock);
        // Swapping keeps the lock short and leaves no lock held while callbacks run, so they may
        // schedule or stop timers themselves.
        due.swap(shared_.queue);
    }
    // Only the callbacks queued before the drain run now: a short interval cannot hold the
    // frame forever; later ones wait for the next frame.
    for (const std::shared_ptr<const Callback>& callback : due) {
        // Calling an empty std::function would throw, so an empty callback is passed over.
        if (!callback || !*callback) {
            continue;
        }
        try {
            (*callback)();
        } catch (const std::exception& e) {
            engine::LogError("Timer: a callback threw: {}", e.what());
        } catch (...) {
            engine::LogError("Timer: a callback threw an unknown exception");
        }
    }
}

void Timer::OnDestroy() {
    // A Timer that is not the known instance leaves the reference to the other one alone.
    if (instance_.Id() == Id()) {
        instance_.Reset();
    }
    // The pool goes first, so no expiry can run while the maps below are cleared.
    pool_.reset();
    {
        const std::lock_guard bufferLock(shared_.timersBufferLock);
        shared_.timersBuffer.clear();
    }
    intervals_.clear();
}

std::size_t Timer::QueuedCount() const {
    const std::lock_guard lock(shared_.queueLock);
    return shared_.queue.size();
}

std::size_t Timer::LiveCount() const {
    const std::lock_guard lock(shared_.timersBufferLock);
    return shared_.timersBuffer.size();
}

}  // namespace game
