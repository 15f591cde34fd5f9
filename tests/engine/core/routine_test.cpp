/*
 * Drives a RoutineScheduler by hand through frames of fixed length and checks when coroutines
 * resume, end and are destroyed. The fixture splits a frame in two: BeginFrame advances Time and
 * resumes fixed-step waits, EndFrame runs the frame pass, and a test starts or stops routines in
 * between. Small coroutines record frame numbers, log lines or resume counts into locals of the
 * test, while Tracker counts destroyed frames. The cases go from single waits and clocks through
 * child routines and stopping, also from within a pass, to exceptions and Clear.
 */
#include "engine/core/routine.hpp"

#include "engine/core/log.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/time.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// Counts destructions of a coroutine's locals, to see when a frame is really destroyed.
struct Tracker {
    // Points at a counter outside the coroutine. Destroying the frame writes through it, so the
    // counter has to outlive the frame.
    int* destroyed;
    ~Tracker() { ++*destroyed; }
};

// Frames of 1/8 s keep every time sum exact in binary, so boundaries can be tested with ==.
constexpr double kFrame = 0.125;

class RoutineTest : public ::testing::Test {
protected:
    // A fresh scheduler per case keeps the order of its table (the pass order) predictable.
    void SetUp() override {
        // Time is global, so it is reset first. The scheduler must exist before BeginFrame, which
        // may call it for fixed steps. A test body therefore starts in frame 1 at time 0, with
        // that frame's pass still to come.
        Time::Reset();
        now = 0.0;
        scheduler = std::make_unique<RoutineScheduler>();
        BeginFrame();
    }
    void TearDown() override {
        // Destroys the routines still pending. Some tests call TearDown and SetUp themselves to
        // start over, and resetting an empty pointer is harmless.
        scheduler.reset();
        Time::Reset();
    }

    // Starts the next frame; game code that runs "in Update" goes between this and EndFrame.
    void BeginFrame() {
        // Time gets the current value before now moves on, so frame n begins at (n - 1) * 0.125 s:
        // frame 1 at 0, frame 3 at 0.25.
        Time::BeginFrame(now);
        now += kFrame;
        while (Time::NextFixedStep()) {
            scheduler->ResumeFixedStep();
        }
    }
    void EndFrame() { scheduler->ResumeFrame(); }
    // Runs the pass of the current frame first and leaves a new frame begun but without its pass.
    // From frame 1, Frames(3) runs passes 1, 2 and 3 and stops in frame 4.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            EndFrame();
            BeginFrame();
        }
    }

    std::unique_ptr<RoutineScheduler> scheduler;
    double now = 0.0;
};

// Records steps + 1 frame numbers: one before each wait and one after the last. With steps = 0 it
// finishes without suspending.
Routine RecordFrames(std::vector<int>& frames, int steps) {
    for (int i = 0; i < steps; ++i) {
        frames.push_back(Time::frameCount);
        co_await NextFrame{};
    }
    frames.push_back(Time::frameCount);
}

TEST_F(RoutineTest, StartRunsToFirstSuspensionAndNextFrameSkipsTheCurrentFrame) {
    std::vector<int> frames;
    const RoutineHandle handle = scheduler->Start(RecordFrames(frames, 2), 0);
    EXPECT_EQ(frames, (std::vector<int>{1}));
    EXPECT_TRUE(scheduler->IsRunning(handle));

    EndFrame();  // the routine pass of the frame it started in
    EXPECT_EQ(frames, (std::vector<int>{1}));
    // The first of these passes is a second one for frame 1 and resumes nothing; frames 2 and 3
    // then add their numbers, and the routine ends in frame 3.
    Frames(3);
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(scheduler->IsRunning(handle));
    EXPECT_EQ(scheduler->Count(), 0u);

    // Two passes in one frame (no new frame begun) resume a NextFrame wait only once.
    frames.clear();
    scheduler->Start(RecordFrames(frames, 2), 0);
    EndFrame();
    BeginFrame();
    EndFrame();
    EndFrame();
    // One entry comes from Start and one from the first pass of the new frame. A third would mean
    // that the repeated pass resumed the wait again.
    EXPECT_EQ(frames.size(), 2u);
}

TEST_F(RoutineTest, RoutineThatNeverSuspendsFinishesInsideStart) {
    std::vector<int> frames;
    const RoutineHandle handle = scheduler->Start(RecordFrames(frames, 0), 0);
    // The handle is valid even though its routine is already over, so a true handle does not mean
    // a running routine. An empty Routine gives a false handle instead.
    EXPECT_TRUE(handle);
    EXPECT_FALSE(scheduler->IsRunning(handle));
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_EQ(scheduler->Count(), 0u);

    EXPECT_FALSE(scheduler->Start(Routine{}, 0));
}

enum class TimeSource { Scaled, Real };

struct TimedCase {
    const char* name;
    TimeSource clock;
    float seconds;
    float timeScale;
    int resumeFrame;  // value of Time::frameCount in the pass that resumes it; -1 never
};

// Leaves resumedAt untouched until the wait is over, so a start value of -1 stands for "not
// resumed".
Routine WaitOnce(TimeSource clock, float seconds, int& resumedAt) {
    if (clock == TimeSource::Scaled) {
        co_await Seconds{seconds};
    } else {
        co_await RealSeconds{seconds};
    }
    resumedAt = Time::frameCount;
}

// A wait ends in the first pass whose clock has reached the due time, but not in the frame it
// began. For 0.3 s, frame 3 is at 0.25 and too early, so frame 4 at 0.375 resumes it. At half
// speed a frame adds 0.0625 s of game time, so 0.25 s takes 4 frames and ends in frame 5.
TEST_F(RoutineTest, TimedWaitsFollowTheirClock) {
    // Started in frame 1 at time 0; each frame adds 0.125 s of real time.
    const TimedCase cases[] = {
        {"scaled, exactly due on frame 3", TimeSource::Scaled, 0.25f, 1.0f, 3},
        {"scaled, due between frames", TimeSource::Scaled, 0.3f, 1.0f, 4},
        {"scaled at half speed", TimeSource::Scaled, 0.25f, 0.5f, 5},
        {"scaled while frozen", TimeSource::Scaled, 0.25f, 0.0f, -1},
        {"real while frozen", TimeSource::Real, 0.25f, 0.0f, 3},
        {"real at half speed", TimeSource::Real, 0.25f, 0.5f, 3},
        {"zero is one frame", TimeSource::Scaled, 0.0f, 1.0f, 2},
        {"negative is one frame", TimeSource::Scaled, -2.0f, 1.0f, 2},
        {"zero real is one frame", TimeSource::Real, 0.0f, 0.0f, 2},
    };
    for (const TimedCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Must follow SetUp, which resets Time. Frame 1 has already begun at time 0, so the scale
        // takes effect from frame 2 on.
        Time::timeScale = c.timeScale;
        int resumedAt = -1;
        scheduler->Start(WaitOnce(c.clock, c.seconds, resumedAt), 0);
        Frames(10);
        EXPECT_EQ(resumedAt, c.resumeFrame);
    }
}

TEST_F(RoutineTest, FrozenGameTimeResumesWhenTimeRunsAgain) {
    Time::timeScale = 0.0f;
    int resumedAt = -1;
    scheduler->Start(WaitOnce(TimeSource::Scaled, 0.25f, resumedAt), 0);
    Frames(20);
    EXPECT_EQ(resumedAt, -1);
    // Frame 21 has already begun with frozen time, so game time is still 0. Frame 22 brings it to
    // 0.125 and frame 23 to 0.25, where the wait is due.
    Time::timeScale = 1.0f;
    Frames(3);
    EXPECT_EQ(resumedAt, 23);
}

Routine WaitUntil(bool& flag, int& calls, int& resumedAt) {
    // The predicate captures by reference, so the test can flip flag while the routine waits and
    // can read how often it was asked.
    co_await Until{[&flag, &calls] {
        ++calls;
        return flag;
    }};
    resumedAt = Time::frameCount;
}

TEST_F(RoutineTest, UntilIsCheckedFromTheNextFrameOn) {
    // True from the start, so only the rule that the first check waits for the next frame can keep
    // calls at 0.
    bool flag = true;
    int calls = 0;
    int resumedAt = -1;
    scheduler->Start(WaitUntil(flag, calls, resumedAt), 0);
    EndFrame();
    EXPECT_EQ(calls, 0) << "checked in the frame it began waiting";
    BeginFrame();
    EndFrame();
    EXPECT_EQ(resumedAt, 2);

    flag = false;
    calls = 0;
    resumedAt = -1;
    scheduler->Start(WaitUntil(flag, calls, resumedAt), 0);
    Frames(4);
    // Started in frame 2, the wait is checked in the passes of frames 3, 4 and 5, but not in that
    // of frame 2.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(resumedAt, -1);
    flag = true;
    Frames(1);
    EXPECT_EQ(resumedAt, 6);
}

struct FixedRecord {
    bool inFixedStep;
    float fixedTime;
};

Routine RecordFixedSteps(std::vector<FixedRecord>& records, int steps) {
    for (int i = 0; i < steps; ++i) {
        co_await NextFixedStep{};
        records.push_back({Time::inFixedTimeStep, Time::fixedTime});
    }
}

TEST_F(RoutineTest, NextFixedStepResumesOncePerFixedStepInsideIt) {
    // Set after frame 1 has begun, so the smaller step first counts in frame 2. That frame resumes
    // the routine 4 times, and the remaining 2 of its 6 waits end in frame 3.
    Time::fixedDeltaTime = 0.03125f;  // 4 fixed steps per 0.125 s frame
    std::vector<FixedRecord> records;
    scheduler->Start(RecordFixedSteps(records, 6), 0);
    EndFrame();
    EXPECT_TRUE(records.empty()) << "a frame pass resumed a fixed-step wait";
    BeginFrame();
    ASSERT_EQ(records.size(), 4u);
    EndFrame();
    EXPECT_EQ(records.size(), 4u);
    BeginFrame();
    ASSERT_EQ(records.size(), 6u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_TRUE(records[i].inFixedStep);
        // The times run on across the frame border: the records of frame 2 end at 0.125, those of
        // frame 3 are 0.15625 and 0.1875.
        EXPECT_FLOAT_EQ(records[i].fixedTime, 0.03125f * static_cast<float>(i + 1));
    }
}

Routine Child(std::vector<std::string>& log, int& destroyed, int frames) {
    Tracker tracker{&destroyed};
    log.push_back("child start");
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame{};
    }
    log.push_back("child end");
}

Routine Parent(std::vector<std::string>& log, int& destroyed, int childFrames) {
    Tracker tracker{&destroyed};
    log.push_back("parent start");
    // The child runs up to its first wait inside this expression. If it never waits, the parent
    // goes on without suspending.
    co_await Child(log, destroyed, childFrames);
    log.push_back("parent after child " + std::to_string(Time::frameCount));
    co_await NextFrame{};
}

TEST_F(RoutineTest, ChildRunsSynchronouslyAndParentResumesWhenItEnds) {
    std::vector<std::string> log;
    int destroyed = 0;
    scheduler->Start(Parent(log, destroyed, 2), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    // The child has no entry of its own in the scheduler; it counts as part of its parent.
    EXPECT_EQ(scheduler->Count(), 1u);
    Frames(3);
    EXPECT_EQ(log.back(), "parent after child 3");
    EXPECT_EQ(destroyed, 1) << "the child's frame is freed once the parent went on";

    // A child that never suspends lets the parent go on at once.
    log.clear();
    scheduler->Start(Parent(log, destroyed, 0), 0);
    EXPECT_EQ(log.back(), "parent after child 4");
}

TEST_F(RoutineTest, StoppingTheParentDestroysTheSuspendedChild) {
    std::vector<std::string> log;
    int destroyed = 0;
    const RoutineHandle handle = scheduler->Start(Parent(log, destroyed, 5), 0);
    Frames(1);
    scheduler->Stop(handle);
    // Both trackers fired, the child's and the parent's. Stopping the routine also frees the child
    // it was waiting for.
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(scheduler->IsRunning(handle));
    EXPECT_EQ(scheduler->Count(), 0u);
    Frames(6);
    EXPECT_EQ(log.back(), "child start");
}

// Runs until it is stopped, so its Tracker fires only when the scheduler destroys the frame. A
// waitSeconds of 0 selects the frame wait.
Routine Loop(int& resumes, int& destroyed, std::uint64_t waitSeconds = 0) {
    Tracker tracker{&destroyed};
    while (true) {
        if (waitSeconds > 0) {
            co_await Seconds{static_cast<float>(waitSeconds)};
        } else {
            co_await NextFrame{};
        }
        ++resumes;
    }
}

TEST_F(RoutineTest, StopByHandleDestroysTheFrameAndStaleHandlesAreIgnored) {
    int resumes = 0;
    int destroyed = 0;
    const RoutineHandle first = scheduler->Start(Loop(resumes, destroyed), 0);
    Frames(2);
    scheduler->Stop(first);
    EXPECT_EQ(destroyed, 1);
    Frames(2);
    EXPECT_EQ(resumes, 1);

    // The freed slot is reused: the old handle must not reach the new routine.
    int otherResumes = 0;
    const RoutineHandle second = scheduler->Start(Loop(otherResumes, destroyed), 0);
    // A reused slot must give a new id; otherwise the stale handle would stop the second routine.
    EXPECT_NE(first.id, second.id);
    EXPECT_FALSE(scheduler->IsRunning(first));
    scheduler->Stop(first);
    scheduler->Stop(RoutineHandle{});
    scheduler->Stop(RoutineHandle{0xdeadbeefULL});
    EXPECT_TRUE(scheduler->IsRunning(second));
    Frames(2);
    EXPECT_EQ(otherResumes, 1);
    scheduler.reset();  // the frames still pending point at this test's locals
}

TEST_F(RoutineTest, StopOwnerStopsOnlyThatOwnersRoutines) {
    int resumes[4] = {};
    int destroyed = 0;
    const std::uint64_t owners[4] = {7, 8, 7, 0};
    for (int i = 0; i < 4; ++i) {
        scheduler->Start(Loop(resumes[i], destroyed), owners[i]);
    }
    EXPECT_EQ(scheduler->CountOwner(7), 2u);
    scheduler->StopOwner(7);
    scheduler->StopOwner(0);  // "no owner" names nobody
    EXPECT_EQ(destroyed, 2);
    // The routines of owner 8 and of owner 0 are left, and each resumes once in the two passes
    // that follow.
    EXPECT_EQ(scheduler->Count(), 2u);
    Frames(2);
    EXPECT_EQ(resumes[0] + resumes[2], 0);
    EXPECT_EQ(resumes[1] + resumes[3], 2);
    scheduler.reset();  // the frames still pending point at this test's locals
}

struct StopPlan {
    RoutineHandle self;
    RoutineHandle victim;
    int destroyedRightAfterStop = -1;
    bool ranAfterStop = false;
};

Routine Stopper(RoutineScheduler& scheduler, StopPlan& plan, int& destroyed) {
    Tracker tracker{&destroyed};
    // This wait has to come before plan is read: the test stores self only after Start has
    // returned, and a victim started second is stored later still.
    co_await NextFrame{};
    scheduler.Stop(plan.victim);
    scheduler.Stop(plan.self);
    // The stopper is still executing, so its own frame cannot be freed yet. The count here covers
    // just the victim.
    plan.destroyedRightAfterStop = destroyed;
    plan.ranAfterStop = true;
    co_await NextFrame{};
    plan.ranAfterStop = false;  // never reached: a stopped routine is not resumed
}

TEST_F(RoutineTest, RoutineStopsItselfAndAnotherDuringAPass) {
    // Victims both before and after the stopper in the table: one already resumed in this
    // pass, one still due.
    for (const bool victimFirst : {true, false}) {
        SCOPED_TRACE(victimFirst ? "victim started first" : "victim started second");
        TearDown();
        SetUp();
        StopPlan plan;
        int destroyed = 0;
        int victimResumes = 0;
        if (victimFirst) {
            plan.victim = scheduler->Start(Loop(victimResumes, destroyed), 0);
        }
        plan.self = scheduler->Start(Stopper(*scheduler, plan, destroyed), 0);
        if (!victimFirst) {
            plan.victim = scheduler->Start(Loop(victimResumes, destroyed), 0);
        }
        Frames(3);
        EXPECT_EQ(plan.destroyedRightAfterStop, 1) << "the victim at once, the stopper not yet";
        EXPECT_TRUE(plan.ranAfterStop);
        EXPECT_EQ(destroyed, 2);
        // In table order a victim started first has its turn in frame 2 before the stopper runs;
        // one started second is destroyed before its turn.
        EXPECT_EQ(victimResumes, victimFirst ? 1 : 0);
        EXPECT_EQ(scheduler->Count(), 0u);
    }
}

// The handle is taken by reference because the caller receives it only after Start returns. The
// predicate first runs a frame later, when it is filled in.
Routine StopFromPredicate(RoutineScheduler& scheduler, RoutineHandle& self, int& destroyed) {
    Tracker tracker{&destroyed};
    co_await Until{[&scheduler, &self] {
        scheduler.Stop(self);
        // Returning true asks for a resume, but the stop wins. Had the body gone on, the increment
        // below plus the Tracker would make destroyed 2, not 1.
        return true;
    }};
    ++destroyed;  // never reached
}

TEST_F(RoutineTest, UntilPredicateMayStopItsOwnRoutine) {
    RoutineHandle self;
    int destroyed = 0;
    self = scheduler->Start(StopFromPredicate(*scheduler, self, destroyed), 0);
    Frames(2);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(scheduler->IsRunning(self));
}

Routine Spawner(RoutineScheduler& scheduler, std::vector<int>& childFrames,
                std::vector<RoutineHandle>& spawned) {
    co_await NextFrame{};
    spawned.push_back(scheduler.Start(RecordFrames(childFrames, 3), 0));
    co_await NextFrame{};
}

TEST_F(RoutineTest, RoutineStartedDuringAPassWaitsForTheNextOne) {
    // Free the slot right after the spawner so the child lands where this pass still looks.
    int resumes = 0;
    int destroyed = 0;
    std::vector<int> childFrames;
    std::vector<RoutineHandle> spawned;
    scheduler->Start(Spawner(*scheduler, childFrames, spawned), 0);
    // Started after the spawner and stopped at once, this routine leaves a free slot behind the
    // spawner's. A pass that took in new entries would resume the child twice in frame 2.
    scheduler->Stop(scheduler->Start(Loop(resumes, destroyed), 0));
    Frames(2);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(childFrames, (std::vector<int>{2})) << "the child ran again in the pass that started it";
    EXPECT_TRUE(scheduler->IsRunning(spawned[0]));
    Frames(1);
    EXPECT_EQ(childFrames, (std::vector<int>{2, 3}));
}

// With frames = 0 it throws inside Start. Unwinding destroys the Tracker, so a throwing routine
// counts as destroyed too.
Routine ThrowAfter(int frames, int& destroyed) {
    Tracker tracker{&destroyed};
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame{};
    }
    throw std::runtime_error("boom");
}

Routine CatchChild(int& destroyed, bool& caught) {
    try {
        co_await ThrowAfter(1, destroyed);
    } catch (const std::runtime_error&) {
        caught = true;
    }
    // C++ does not allow co_await inside a catch handler, so the handler just sets the flag and
    // the wait follows the block.
    co_await NextFrame{};
}

Routine ThrowingPredicate() {
    // Throws an int, which is not a std::exception, so the scheduler has to cope with any thrown
    // type.
    co_await Until{[]() -> bool { throw 42; }};
}

TEST_F(RoutineTest, ExceptionEndsOnlyTheRoutineThatThrew) {
    int resumes = 0;
    int destroyed = 0;
    bool caught = false;
    const int warningsBefore = Log::WarningCount();

    const RoutineHandle atStart = scheduler->Start(ThrowAfter(0, destroyed), 0);
    EXPECT_FALSE(scheduler->IsRunning(atStart));
    const RoutineHandle later = scheduler->Start(ThrowAfter(2, destroyed), 0);
    const RoutineHandle parent = scheduler->Start(CatchChild(destroyed, caught), 0);
    const RoutineHandle survivor = scheduler->Start(Loop(resumes, destroyed), 0);
    const RoutineHandle badPredicate = scheduler->Start(ThrowingPredicate(), 0);
    Frames(3);

    EXPECT_FALSE(scheduler->IsRunning(later));
    EXPECT_FALSE(scheduler->IsRunning(badPredicate));
    EXPECT_TRUE(caught) << "a child's exception reaches its parent's co_await";
    EXPECT_FALSE(scheduler->IsRunning(parent));
    EXPECT_TRUE(scheduler->IsRunning(survivor));
    EXPECT_EQ(resumes, 2);
    // The three are atStart, the child caught by its parent, and later, which throws in frame 3.
    // The caught exception adds no warning.
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(Log::WarningCount() - warningsBefore, 3);  // two throws, one predicate
}

TEST_F(RoutineTest, ClearDestroysEveryRoutine) {
    int resumes = 0;
    int destroyed = 0;
    for (int i = 0; i < 5; ++i) {
        // The routine with i = 0 waits for a frame and has no owner; the others wait i seconds and
        // belong to owner i. Clear must reach both kinds.
        scheduler->Start(Loop(resumes, destroyed, static_cast<std::uint64_t>(i)),
                         static_cast<std::uint64_t>(i));
    }
    scheduler->Clear();
    EXPECT_EQ(destroyed, 5);
    EXPECT_EQ(scheduler->Count(), 0u);
    Frames(2);
    EXPECT_EQ(resumes, 0);
}

}  // namespace
}  // namespace engine
