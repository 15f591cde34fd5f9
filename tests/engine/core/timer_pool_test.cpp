/*
 * Runs TimerPool, which calls timer functions on a worker thread, mostly against manual time that
 * moves when a test calls Advance. FireLog collects the fired timers under a mutex, since the
 * worker writes and the test thread reads. WaitIdle lets the worker catch up before the log is
 * read; one test uses the real clock instead.
 */
#include "engine/core/timer_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

// An upper bound and not a delay: a wait ends as soon as the pool is idle.
constexpr std::chrono::seconds kWaitLimit{10};

// Records which timer fired, from the pool thread.
class FireLog {
public:
    std::function<void()> Recorder(int value) {
        return [this, value] {
            const std::lock_guard lock(mutex_);
            values_.push_back(value);
            thread_ = std::this_thread::get_id();
        };
    }
    std::vector<int> Values() {
        const std::lock_guard lock(mutex_);
        return values_;
    }
    std::thread::id Thread() {
        const std::lock_guard lock(mutex_);
        return thread_;
    }

private:
    std::mutex mutex_;
    std::vector<int> values_;
    std::thread::id thread_;
};

TEST(TimerPoolTest, ManualTimeFiresDueTimersInDueThenStartOrderOnTheWorker) {
    TimerPool pool(TimerPool::TimeSource::Manual);
    FireLog log;
    pool.Start(20, 0, log.Recorder(3));
    pool.Start(10, 0, log.Recorder(1));
    pool.Start(10, 0, log.Recorder(2));
    pool.Start(-5, 0, log.Recorder(0));
    ASSERT_TRUE(pool.WaitIdle(kWaitLimit));
    EXPECT_EQ(log.Values(), std::vector<int>{0}) << "a negative delay is due at once";
    // Time is now 15: both timers due at 10 fire, in the order they were started, while the one
    // due at 20 waits.
    pool.Advance(15);
    ASSERT_TRUE(pool.WaitIdle(kWaitLimit));
    EXPECT_EQ(log.Values(), (std::vector<int>{0, 1, 2}));
    pool.Advance(5);
    ASSERT_TRUE(pool.WaitIdle(kWaitLimit));
    EXPECT_EQ(log.Values(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_NE(log.Thread(), std::this_thread::get_id());
    EXPECT_EQ(pool.LiveCount(), 0U);
}

TEST(TimerPoolTest, PeriodicTimersCatchUpUntilStopped) {
    TimerPool pool(TimerPool::TimeSource::Manual);
    FireLog log;
    const TimerPool::Id id = pool.Start(5, 10, log.Recorder(7));
    pool.Advance(35);
    ASSERT_TRUE(pool.WaitIdle(kWaitLimit));
    EXPECT_EQ(log.Values().size(), 4U) << "at 5, 15, 25 and 35 ms";
    EXPECT_TRUE(pool.Stop(id));
    EXPECT_FALSE(pool.Stop(id));
    pool.Advance(100);
    ASSERT_TRUE(pool.WaitIdle(kWaitLimit));
    EXPECT_EQ(log.Values().size(), 4U);

    // Due 1 ms from now, so that the worker cannot fire it before the stall begins.
    pool.Start(1, 1, log.Recorder(8));
    // Time was 135, so the timer is first due at 136 and some 60,000 periods pass at once. It
    // fires twice instead of once per period, so a stall causes no flood of calls.
    pool.Advance(60'000);
    ASSERT_TRUE(pool.WaitIdle(kWaitLimit));
    EXPECT_EQ(log.Values().size(), 4U + 2U) << "after a long stall: the overdue period and one at the present";
}

TEST(TimerPoolTest, SteadyTimeFiresByItselfAndTheDestructorDropsPendingOnes) {
    std::atomic<int> fired{0};
    {
        TimerPool pool;
        pool.Start(0, 0, [&fired] { ++fired; });
        pool.Start(3'600'000, 0, [&fired] { fired += 100; });
        // Repeats short waits until the first timer has fired; the count keeps a pool that fires
        // nothing from looping for ever.
        for (int i = 0; i < 1'000'000 && fired.load() == 0; ++i) {
            pool.WaitIdle(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(fired.load(), 1);
        EXPECT_EQ(pool.LiveCount(), 1U);
    }
    EXPECT_EQ(fired.load(), 1) << "the hour-long timer never fires";
}

}  // namespace
}  // namespace engine
