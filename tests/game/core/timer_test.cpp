/*
 * Checks that timers fire on a pool thread while their callbacks run on the main thread, during a
 * later frame. A timer that comes due puts its callback in a queue, and the next frame drains that
 * queue. Most tests use a manual clock: Advance makes timers fire and Step runs what was queued,
 * so the two halves can be checked apart. The last fixture uses the real clock to let both threads
 * work at the same time.
 */
#include "game/core/timer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/creation_scope.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "tests/support/test_world.hpp"

namespace game {
namespace {

// Puts a limit on waiting for the pool thread, so that a stuck one fails the test instead of
// hanging the run.
constexpr std::chrono::seconds kWaitLimit{10};

// Timers on a manual clock: time moves only through Advance, and each Advance waits until the
// pool thread has fired everything due, so every test is deterministic.
class TimerTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Timer::timeSource = engine::TimerPool::TimeSource::Manual;
    }
    void TearDown() override {
        TestWorld::TearDown();
        // The time source is static and TimerRealClockTest does not set it, so it has to go back
        // to the steady clock here.
        Timer::timeSource = engine::TimerPool::TimeSource::Steady;
    }

    // Moves the manual clock by ms milliseconds. On return the due callbacks are queued but have
    // not run; that takes a Step.
    static void Advance(int ms) {
        engine::TimerPool* pool = Timer::instance().pool();
        ASSERT_NE(pool, nullptr);
        pool->Advance(ms);
        ASSERT_TRUE(pool->WaitIdle(kWaitLimit));
    }

    std::vector<int> calls;
    // The callback keeps a pointer to the fixture and writes to calls without a lock, which works
    // because callbacks run on the main thread during Step.
    Timer::Callback Record(int value) {
        return [this, value] { calls.push_back(value); };
    }
};

TEST_F(TimerTest, ZeroTimeoutRunsAtALaterFrameOnly) {
    Timer::Timeout(Record(1), 0);
    EXPECT_TRUE(calls.empty()) << "never inside the Timeout call";
    // No time passes, but a timeout of 0 is already due, so the pool fires it on this call.
    Advance(0);
    EXPECT_TRUE(calls.empty()) << "fired, but only queued until a frame drains it";
    EXPECT_EQ(Timer::instance().QueuedCount(), 1U);
    EXPECT_EQ(Timer::instance().LiveCount(), 0U) << "a fired one-shot timer leaves the map";
    Step();
    EXPECT_EQ(calls, std::vector<int>{1});
    Step(3);
    EXPECT_EQ(calls, std::vector<int>{1}) << "once only";
}

TEST_F(TimerTest, TimeScaleZeroDoesNotDelayButAStoppedFrameLoopDoes) {
    engine::Time::timeScale = 0.0f;
    Timer::Timeout(Record(1), 100);
    // At 99 ms the 100 ms timer is not due yet, and one more millisecond makes it so. The time
    // scale is 0 all along, so game time cannot be what counts.
    Advance(99);
    Step();
    EXPECT_TRUE(calls.empty());
    Advance(1);
    Step();
    EXPECT_EQ(calls, std::vector<int>{1}) << "real milliseconds count while game time stands still";

    Timer::Timeout(Record(2), 50);
    Advance(5000);
    EXPECT_EQ(calls, std::vector<int>{1}) << "no frames, no callbacks, however long";
    EXPECT_EQ(Timer::instance().QueuedCount(), 1U);
    Step();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(TimerTest, StoppingDecidesNothingOnceTheTimerFired) {
    const int fired = Timer::Timeout(Record(1), 10);
    const int pending = Timer::Timeout(Record(2), 10);
    // Both timers are due at 10 ms. This one is stopped before the clock moves and never fires;
    // the other is stopped when its callback is already in the queue, where Stop no longer reaches
    // it.
    Timer::Stop(pending);
    Advance(10);
    Timer::Stop(fired);
    Step();
    EXPECT_EQ(calls, std::vector<int>{1}) << "stopped after firing still runs; stopped before never does";
    // Stopping a timer that has already run, or a number that is no live handle, must change
    // nothing.
    Timer::Stop(fired);
    Timer::Stop(12345);
    EXPECT_EQ(Timer::instance().LiveCount(), 0U);
}

TEST_F(TimerTest, IntervalShorterThanAFrameQueuesEveryPeriodInOrder) {
    std::vector<int> ticks;
    int count = 0;
    // The second argument is the delay before the first tick and the third is the period.
    const int handle = Timer::Interval([&] { ticks.push_back(++count); }, 0, 4);
    Timer::Timeout(Record(100), 6);
    Advance(16);
    EXPECT_TRUE(ticks.empty());
    Step();
    EXPECT_EQ(ticks, (std::vector<int>{1, 2, 3, 4, 5})) << "periods at 0, 4, 8, 12 and 16 ms, all in one frame";
    EXPECT_EQ(calls, std::vector<int>{100});

    // The clock goes from 16 to 24 ms, which queues the ticks due at 20 and 24 and takes the count
    // from 5 to 7. After Stop, another 100 ms add nothing.
    Advance(8);
    Timer::Stop(handle);
    Advance(100);
    Step();
    EXPECT_EQ(ticks, (std::vector<int>{1, 2, 3, 4, 5, 6, 7})) << "ticks queued before Stop still run, none after";
    EXPECT_EQ(Timer::instance().LiveCount(), 0U);
}

TEST_F(TimerTest, CallbacksRunOnTheMainThreadInFiringOrder) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> threads;
    // The latest timer is created first and the earliest last, so the expected order can only come
    // from the due times, not from the order of creation.
    Timer::Timeout(
        [&] {
            threads.push_back(std::this_thread::get_id());
            calls.push_back(30);
        },
        30);
    Timer::Timeout(Record(10), 10);
    Timer::Timeout(Record(20), 20);
    // A period of 0 gives a single tick: 5 appears once in the result although the clock runs on
    // to 40 ms.
    Timer::Interval(Record(5), 5, 0);
    Advance(40);
    Step();
    EXPECT_EQ(calls, (std::vector<int>{5, 10, 20, 30}));
    ASSERT_EQ(threads.size(), 1U);
    EXPECT_EQ(threads.front(), mainThread);
}

TEST_F(TimerTest, CallbacksMayScheduleAndAThrowingOneStopsNoOther) {
    Timer::Timeout(
        [this] {
            calls.push_back(1);
            // Scheduled while the queue is being drained. The pool has to fire it first, so 3 is
            // still missing after the first Step and appears only after another Advance and Step.
            Timer::Timeout(Record(3), 0);
        },
        0);
    Timer::Timeout([] { throw std::runtime_error("boom"); }, 0);
    Timer::Timeout(Record(2), 0);
    Advance(0);
    const int warnings = engine::Log::WarningCount();
    Step();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(engine::Log::WarningCount(), warnings + 1) << "the throw is logged";
    Advance(0);
    Step();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

TEST_F(TimerTest, HandlesAreDistinctAmongLiveTimers) {
    std::vector<int> handles;
    for (int i = 0; i < 200; ++i) {
        // One-shot and repeating timers alternate to show that both kinds draw distinct handles.
        // The clock never moves here, so all 200 stay live.
        handles.push_back(i % 2 == 0 ? Timer::Timeout([] {}, 1000) : Timer::Interval([] {}, 1000, 1000));
    }
    std::sort(handles.begin(), handles.end());
    // After sorting, equal handles would stand side by side, so finding no such pair means that
    // all differ. The front is then the smallest, and one check shows that every handle is above
    // 0.
    EXPECT_EQ(std::adjacent_find(handles.begin(), handles.end()), handles.end());
    EXPECT_GT(handles.front(), 0);
    EXPECT_EQ(Timer::instance().LiveCount(), 200U);
}

TEST_F(TimerTest, InstanceIsFoundMadeOnceAndReplacedAfterItsObjectGoes) {
    Timer& first = Timer::instance();
    EXPECT_EQ(first.gameObject()->name, Timer::objectName);
    EXPECT_EQ(&Timer::instance(), &first);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<Timer>().size(), 1U);

    Timer::Timeout(Record(1), 10);
    engine::Destroy(first.gameObject());
    // The step lets the destruction finish before the instance is asked for again. From here on
    // first refers to a dead object and must not be used.
    Step();
    Timer& second = Timer::instance();
    EXPECT_NE(second.Id(), 0U);
    // Well past the 10 ms of the timeout that belonged to the destroyed timer.
    Advance(50);
    Step();
    EXPECT_TRUE(calls.empty()) << "timers die with their component";
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<Timer>().size(), 1U);

    // A new world is set up by hand so that the placed Timer is there before instance() is first
    // called in it.
    TearDown();
    SetUp();
    auto* placed = MakeObject("Services")->AddComponent<Timer>();
    EXPECT_EQ(&Timer::instance(), placed) << "a Timer already in the scene is used";
}

TEST_F(TimerTest, NoInstanceWhereNewObjectsWouldBeTemplates) {
    const std::size_t objects = engine::Object::LiveCount();
    // While this scope lives, new objects would become templates and not scene objects, so a Timer
    // cannot be made on demand. The object count is taken before it to show that the failed
    // attempt leaves nothing behind.
    const engine::CreationScope templateScope(nullptr, false);
    EXPECT_THROW(Timer::Timeout([] {}, 0), Timer::MissingInstanceError);
    EXPECT_EQ(engine::Object::LiveCount(), objects) << "the would-be template is not left behind";
}

// The real clock and the pool thread against the main thread: run under ThreadSanitizer to
// check the locking (build-tsan).
class TimerRealClockTest : public TestWorld {};

TEST_F(TimerRealClockTest, ManyTimersFromTheMainThreadWhilePeriodsTick) {
    int ticks = 0;
    int timeouts = 0;
    int scheduled = 0;
    const int interval = Timer::Interval([&] { ++ticks; }, 0, 1);
    const bool done = UpdateUntil(5'000'000, [&] {
        if (scheduled < 400) {
            const int handle = Timer::Timeout([&] { ++timeouts; }, scheduled % 3);
            // Every fifth timeout is stopped right after it is made, 400 / 5 = 80 in all. One may
            // have fired before Stop reached it and then still runs, so the final number lies
            // between 320 and 400.
            if (++scheduled % 5 == 0) {
                Timer::Stop(handle);
            }
        }
        // Only the interval is left when the live count is 1, which means that each timeout has
        // either fired or been stopped.
        return ticks >= 30 && scheduled == 400 && Timer::instance().LiveCount() == 1;
    });
    ASSERT_TRUE(done) << ticks << " ticks, " << timeouts << " timeouts";
    Timer::Stop(interval);
    // The order matters: stop the interval, wait until the pool is idle, then step once to drain
    // what was already queued. Only after that is the number of ticks final.
    ASSERT_TRUE(Timer::instance().pool()->WaitIdle(kWaitLimit));
    Step();
    const int ticksAfterStop = ticks;
    Step(3);
    EXPECT_EQ(ticks, ticksAfterStop);
    EXPECT_LE(timeouts, 400);
    EXPECT_GE(timeouts, 400 - 80) << "only stopped timeouts may be missing";
    EXPECT_EQ(Timer::instance().LiveCount(), 0U);
}

}  // namespace
}  // namespace game
