/*
 * Fires timed callbacks from one worker thread that sleeps until the earliest due time. `live_`
 * holds the timers and `schedule_` their (due, id) pairs; both change together under `mutex_`, so
 * a scheduled id is always found in `live_`. Start, Stop and Advance wake the worker to look
 * again, and Run signals `idle_` when nothing is due.
 */
#include "engine/core/timer_pool.hpp"

#include <algorithm>

namespace engine {
namespace {

// A periodic timer further behind than this skips its missed periods rather than firing them
// in a burst (after a suspend).
constexpr std::chrono::nanoseconds kMaxLag = std::chrono::seconds(1);

std::chrono::nanoseconds Millis(std::int64_t ms) {
    return std::chrono::milliseconds(std::max<std::int64_t>(ms, 0));
}

}  // namespace

TimerPool::TimerPool(TimeSource source) : source_(source), epoch_(std::chrono::steady_clock::now()) {}

TimerPool::~TimerPool() {
    {
        // Setting the flag under the lock keeps the worker from missing it between its test of
        // `stopping_` and its wait.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) {
        if (worker_.get_id() == std::this_thread::get_id()) {
            worker_.detach();
        } else {
            worker_.join();
        }
    }
}

TimerPool::Nanos TimerPool::NowLocked() const {
    if (source_ == TimeSource::Manual) {
        return manualNow_;
    }
    return std::chrono::duration_cast<Nanos>(std::chrono::steady_clock::now() - epoch_);
}

// The caller holds `mutex_`. A timer due exactly now still counts as work, and `firing_` is 0 only
// between callbacks because ids start at 1.
bool TimerPool::IdleLocked() const {
    return firing_ == 0 && (schedule_.empty() || schedule_.begin()->first > NowLocked());
}

TimerPool::Id TimerPool::Start(std::int64_t dueMs, std::int64_t periodMs, std::function<void()> fire) {
    const std::lock_guard lock(mutex_);
    const Id id = nextId_++;
    Entry entry;
    entry.due = NowLocked() + Millis(dueMs);
    entry.period = periodMs > 0 ? Millis(periodMs) : Nanos(0);
    entry.fire = std::make_shared<std::function<void()>>(std::move(fire));
    schedule_.emplace(entry.due, id);
    live_.emplace(id, std::move(entry));
    if (!worker_.joinable()) {
        worker_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
    return id;
}

bool TimerPool::Stop(Id id) {
    // Outlives the locked block, so destroying the callable and its captures happens without the
    // mutex, which is not recursive.
    std::shared_ptr<std::function<void()>> dropped;
    {
        const std::lock_guard lock(mutex_);
        const auto it = live_.find(id);
        if (it == live_.end()) {
            return false;
        }
        // The pair is rebuilt from the entry, so `due` has to match the scheduled time whenever
        // the lock is free.
        schedule_.erase({it->second.due, id});
        dropped = std::move(it->second.fire);
        live_.erase(it);
    }
    // The worker may be waiting for exactly this timer; let it pick the next one.
    wake_.notify_all();
    return true;
}

std::size_t TimerPool::LiveCount() const {
    const std::lock_guard lock(mutex_);
    return live_.size();
}

void TimerPool::Advance(std::int64_t ms) {
    {
        const std::lock_guard lock(mutex_);
        manualNow_ += Millis(ms);
    }
    wake_.notify_all();
}

bool TimerPool::WaitIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, limit, [this] { return IdleLocked(); });
}

void TimerPool::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (schedule_.empty()) {
            idle_.notify_all();
            wake_.wait(lock);
            continue;
        }
        const auto [due, id] = *schedule_.begin();
        const Nanos now = NowLocked();
        if (due > now) {
            idle_.notify_all();
            if (source_ == TimeSource::Steady) {
                wake_.wait_until(lock, epoch_ + due);
            } else {
                wake_.wait(lock);
            }
            continue;
        }
        schedule_.erase(schedule_.begin());
        const auto it = live_.find(id);
        // This shared copy keeps the callable alive if Stop removes the timer while it runs.
        std::shared_ptr<std::function<void()>> fire = it->second.fire;
        if (it->second.period > Nanos(0)) {
            // Counting from the due time avoids drift. With a 100 ms period, due 1000 and now
            // 1250, the next due times are 1100 and 1200, fired at once, then 1300. With now 2500,
            // 1100 lags by more than a second, so the next is 2500.
            Nanos next = due + it->second.period;
            if (next + kMaxLag < now) {
                next = now;
            }
            it->second.due = next;
            schedule_.emplace(next, id);
        } else {
            // A one-shot timer is gone before its callback runs, so Stop called from inside it
            // returns false.
            live_.erase(it);
        }
        firing_ = id;
        lock.unlock();
        [&fire]() noexcept { (*fire)(); }();
        // Released before relocking, since this may be the last reference, and before `firing_`
        // clears, so WaitIdle also waits for the captures to be destroyed.
        fire.reset();
        lock.lock();
        firing_ = 0;
    }
    idle_.notify_all();
}

}  // namespace engine
