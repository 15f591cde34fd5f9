/*
 * Starts coroutine routines on behaviours in a stepped test world and checks what ends them:
 * deactivating the object or its parent, destroying the behaviour, or stopping its routines, but
 * not disabling it. The fixture supplies one object with an idle behaviour. Routines and timeouts
 * write to counters or flags held outside them, so the tests can step frames and read the result
 * even after a routine has gone. The global time scale is changed to tell scaled waits from real
 * ones.
 */
#include <gtest/gtest.h>

#include "engine/core/behaviour.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/set_timeout.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "tests/engine/core/probe.hpp"
#include "tests/support/test_world.hpp"

using engine::GameObject;
using engine::Object;
using engine::RealSeconds;
using engine::Routine;
using engine::RoutineScheduler;
using engine::Seconds;

namespace {

// Counts frames forever; the counter lives outside so it can be read after the routine died.
Routine Ticker(int* ticks) {
    while (true) {
        // The wait comes before the increment, so starting the routine counts nothing and the
        // first tick falls in the first frame stepped afterwards. Three steps therefore give
        // exactly 3.
        co_await engine::NextFrame{};
        ++*ticks;
    }
}

Routine AfterScaled(float seconds, bool* done) {
    co_await Seconds{seconds};
    *done = true;
}

Routine AfterReal(float seconds, bool* done) {
    co_await RealSeconds{seconds};
    *done = true;
}

class BehaviourRoutineTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        object = MakeObject("Owner");
        owner = object->AddComponent<Idle>();
    }

    GameObject* object = nullptr;
    Idle* owner = nullptr;
    int ticks = 0;
};

TEST_F(BehaviourRoutineTest, RoutinesStopWhenTheirObjectIsDeactivatedAndDoNotRestart) {
    const engine::RoutineHandle handle = owner->StartRoutine(Ticker(&ticks));
    ASSERT_TRUE(handle);
    Step(3);
    EXPECT_EQ(ticks, 3);

    object->SetActive(false);
    EXPECT_FALSE(RoutineScheduler::Instance().IsRunning(handle));
    // Reactivation must not revive the stopped routine, so the two frames that follow leave the
    // count at 3.
    object->SetActive(true);
    Step(2);
    EXPECT_EQ(ticks, 3);
}

TEST_F(BehaviourRoutineTest, DeactivatingAParentStopsTheRoutinesOfChildren) {
    GameObject* child = MakeObject("Child", object->transform());
    auto* childOwner = child->AddComponent<Idle>();
    const engine::RoutineHandle handle = childOwner->StartRoutine(Ticker(&ticks));
    object->SetActive(false);
    EXPECT_FALSE(RoutineScheduler::Instance().IsRunning(handle));
}

TEST_F(BehaviourRoutineTest, DisablingTheBehaviourKeepsItsRoutinesRunning) {
    owner->StartRoutine(Ticker(&ticks));
    owner->SetEnabled(false);
    Step(2);
    EXPECT_EQ(ticks, 2);
}

TEST_F(BehaviourRoutineTest, RoutinesStopWhenTheBehaviourIsDestroyedAtTheEndOfTheFrame) {
    const engine::RoutineHandle handle = owner->StartRoutine(Ticker(&ticks));
    Object::Destroy(owner);
    EXPECT_TRUE(RoutineScheduler::Instance().IsRunning(handle)) << "still alive until the end of the frame";
    Step();
    EXPECT_FALSE(RoutineScheduler::Instance().IsRunning(handle));
    // The count shows that the scheduler has dropped its entry, not merely that this handle reads
    // as finished.
    EXPECT_EQ(RoutineScheduler::Instance().Count(), 0U);
}

TEST_F(BehaviourRoutineTest, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
    object->SetActive(false);
    // The counter is static and may already hold earlier warnings, so the test compares the
    // difference.
    const int warningsBefore = engine::Log::WarningCount();
    EXPECT_FALSE(owner->StartRoutine(Ticker(&ticks)));
    EXPECT_EQ(engine::Log::WarningCount() - warningsBefore, 1);
    EXPECT_EQ(RoutineScheduler::Instance().Count(), 0U);
}

TEST_F(BehaviourRoutineTest, ScaledWaitsFreezeWithTimeScaleZeroWhileRealWaitsGoOn) {
    bool scaledDone = false;
    bool realDone = false;
    Step();
    owner->StartRoutine(AfterScaled(0.5f, &scaledDone));
    owner->StartRoutine(AfterReal(0.5f, &realDone));
    engine::Time::timeScale = 0.0f;
    // One real second passes while scaled time stands still: the real wait of 0.5 is over, the
    // scaled one has not progressed at all.
    StepSeconds(1.0f);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(scaledDone);

    engine::Time::timeScale = 1.0f;
    // The frozen second must not count towards the wait. Scaled time reaches 0.45, short of 0.5,
    // and the next 0.1 brings it to 0.55.
    StepSeconds(0.45f);
    EXPECT_FALSE(scaledDone);
    StepSeconds(0.1f);
    EXPECT_TRUE(scaledDone);
}

TEST_F(BehaviourRoutineTest, StopAllRoutinesEndsOnlyThisBehavioursRoutines) {
    auto* other = MakeObject("Other")->AddComponent<Idle>();
    int otherTicks = 0;
    owner->StartRoutine(Ticker(&ticks));
    owner->StartRoutine(Ticker(&ticks));
    other->StartRoutine(Ticker(&otherTicks));
    // The stop comes before a frame has run, so neither of the owner's two tickers gets to count,
    // while the other behaviour's ticker reaches 1.
    owner->StopAllRoutines();
    Step();
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(otherTicks, 1);
}

TEST_F(BehaviourRoutineTest, SetTimeoutFiresOnceAfterScaledSeconds) {
    int fired = 0;
    Step();
    engine::SetTimeout(owner, [&fired] { ++fired; }, 0.25f);
    StepSeconds(0.2f);
    EXPECT_EQ(fired, 0);
    StepSeconds(0.1f);
    EXPECT_EQ(fired, 1);
    // The timeout of 0.25 was still pending at 0.2 and fired by 0.3. Another full second shows
    // that it does not repeat.
    StepSeconds(1.0f);
    EXPECT_EQ(fired, 1);
}

TEST_F(BehaviourRoutineTest, SetTimeoutIsDroppedWhenItsOwnerGoesAway) {
    struct Case {
        const char* what;
        // Both the object and the component are passed so that one function pointer type fits the
        // three cases. The lambdas must stay free of captures to convert to it.
        void (*dropOwner)(GameObject&, engine::Component&);
        int fires;
    };
    // Two timeouts per case: one owned by the Transform (a plain component), one by a behaviour.
    const Case cases[] = {
        {"behaviour destroyed", [](GameObject&, engine::Component& b) { Object::Destroy(&b); }, 1},
        {"object destroyed", [](GameObject& o, engine::Component&) { Object::Destroy(&o); }, 0},
        {"object deactivated", [](GameObject& o, engine::Component&) { o.SetActive(false); }, 0},
    };
    for (const Case& c : cases) {
        GameObject* target = MakeObject(c.what);
        engine::Component* timeoutOwner = target->transform();
        auto* behaviour = target->AddComponent<Idle>();
        // Both timeouts hold a reference to this loop variable. Stepping 0.5 seconds, well past
        // their 0.1 delay, leaves none pending when the variable goes out of scope.
        int fired = 0;
        engine::SetTimeout(timeoutOwner, [&fired] { ++fired; }, 0.1f);
        engine::SetTimeout(behaviour, [&fired] { ++fired; }, 0.1f);
        c.dropOwner(*target, *behaviour);
        StepSeconds(0.5f);
        EXPECT_EQ(fired, c.fires) << c.what;
    }
}

}  // namespace
