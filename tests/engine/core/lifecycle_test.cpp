/*
 * Checks the order in which lifecycle hooks reach behaviours, by comparing the lines that Probe
 * components append to a shared journal. A test builds objects, changes their state, runs frames
 * with Step and then empties the journal with Take, so a comparison covers just what happened
 * since the last Take. Some tests hang actions on a Probe's hooks to change the world or throw in
 * the middle of a pass. PhaseCount shows which behaviours stay listed for a per-frame hook.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/lifecycle.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "tests/engine/core/probe.hpp"
#include "tests/support/test_world.hpp"

using engine::GameObject;
using engine::Lifecycle;
using engine::PhaseList;

namespace {

class LifecycleTest : public TestWorld {
protected:
    // Every Probe writes here; a member, so hooks run by TearDown still have it.
    std::vector<std::string> journal;

    // Swapping hands over the lines and leaves the journal itself in place but empty, so the
    // Probes' pointer to it stays valid.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(journal);
        return taken;
    }
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeAndOnEnableRunAtOnceThenStartBeforeTheFirstUpdate) {
    GameObject* object = MakeObject("Car");
    auto* probe = object->AddComponent<Probe>(&journal, "p");
    EXPECT_EQ(Take(), (Lines{"p.Awake", "p.OnEnable"}));
    EXPECT_TRUE(probe->isActiveAndEnabled());

    Step(3);
    EXPECT_EQ(Take(), (Lines{"p.Start", "p.Update", "p.LateUpdate", "p.Update", "p.LateUpdate", "p.Update",
                             "p.LateUpdate"}));
    // Probe sets this flag if FixedUpdate arrives before Start; the journal can't show it, since
    // fixed steps are not written there.
    EXPECT_FALSE(probe->fixedBeforeStart);
    EXPECT_GT(probe->fixedUpdates, 0);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    GameObject* object = MakeObject("Sleeper");
    // Deactivated before the Probe is added, as adding it to an active object would run Awake at
    // once.
    object->SetActive(false);
    auto* probe = object->AddComponent<Probe>(&journal, "p");
    Step(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(probe->IsAwake());

    object->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"p.Awake", "p.OnEnable"}));
    Step();
    EXPECT_EQ(Take(), (Lines{"p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivationEnablesThemAgain) {
    GameObject* parent = MakeObject("Parent");
    GameObject* child = MakeObject("Child", parent->transform());
    parent->AddComponent<Probe>(&journal, "parent");
    auto* childProbe = child->AddComponent<Probe>(&journal, "child");
    Step();
    Take();

    parent->SetActive(false);
    EXPECT_EQ(Take(), (Lines{"parent.OnDisable", "child.OnDisable"}));
    // The child's own flag is untouched; it is inactive just through its parent, which is why the
    // parent alone can bring it back.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    Step(2);
    EXPECT_TRUE(Take().empty()) << "no updates while inactive";

    parent->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"parent.OnEnable", "child.OnEnable"})) << "no second Awake";
    Step();
    EXPECT_EQ(Take(), (Lines{"parent.Update", "child.Update", "parent.LateUpdate", "child.LateUpdate"}))
        << "no second Start";
    EXPECT_EQ(childProbe->updates, 2);
}

TEST_F(LifecycleTest, DisabledBehaviourSkipsUpdatesAndItsStartWaitsForEnable) {
    GameObject* object = MakeObject();
    auto* probe = object->AddComponent<Probe>(&journal, "p");
    // Disabled before any frame ran, so Awake and OnEnable have happened but Start is still owed.
    probe->SetEnabled(false);
    EXPECT_EQ(Take(), (Lines{"p.Awake", "p.OnEnable", "p.OnDisable"}));
    Step(2);
    EXPECT_TRUE(Take().empty()) << "Start waits until the behaviour is enabled";

    probe->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Lines{"p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));

    // Taking the object down gives the one OnDisable. Disabling the behaviour while it is already
    // off adds no second one, and reactivating the object then finds it disabled and raises no
    // OnEnable.
    object->SetActive(false);
    probe->SetEnabled(false);
    object->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"p.OnDisable"})) << "a disabled behaviour stays quiet on reactivation";
}

TEST_F(LifecycleTest, BehaviourAddedDuringUpdateStartsAndUpdatesNextFrame) {
    GameObject* object = MakeObject();
    auto* spawner = object->AddComponent<Probe>(&journal, "spawner");
    Probe* spawned = nullptr;
    spawner->onUpdate = [&] {
        if (spawned == nullptr) {
            spawned = MakeObject("Spawned")->AddComponent<Probe>(&journal, "spawned");
        }
    };
    Take();
    Step();
    // The new Probe wakes inside the spawner's Update, yet gets neither Start nor LateUpdate in
    // that same frame.
    EXPECT_EQ(Take(), (Lines{"spawner.Start", "spawner.Update", "spawned.Awake", "spawned.OnEnable",
                             "spawner.LateUpdate"}));
    Step();
    EXPECT_EQ(Take(), (Lines{"spawned.Start", "spawner.Update", "spawned.Update", "spawner.LateUpdate",
                             "spawned.LateUpdate"}));
}

TEST_F(LifecycleTest, OnlyBehavioursOverridingAPhaseStayInItsList) {
    for (int i = 0; i < 3; ++i) {
        MakeObject()->AddComponent<Probe>(nullptr, "p");
        MakeObject()->AddComponent<Idle>();
    }
    Step();
    // After a frame the three Idle behaviours aren't counted, just the three Probes; neither type
    // overrides PreCull, so that list is empty.
    EXPECT_EQ(Lifecycle::PhaseCount(PhaseList::Phase::Update), 3U);
    EXPECT_EQ(Lifecycle::PhaseCount(PhaseList::Phase::LateUpdate), 3U);
    EXPECT_EQ(Lifecycle::PhaseCount(PhaseList::Phase::PreCull), 0U);
}

namespace {

// Overrides Update through a base that overrides nothing, calling that base first.
class CallsIdleBase : public Idle {
public:
    void Update() override {
        // Idle overrides nothing, so this reaches the engine's default hook; that call must not
        // make the engine take the whole behaviour for one without an Update.
        Idle::Update();
        ++updates;
    }
    int updates = 0;
};

}  // namespace

TEST_F(LifecycleTest, AnOverrideCallingANonOverridingBaseStaysInItsPhase) {
    auto* caller = MakeObject()->AddComponent<CallsIdleBase>();
    for (int i = 0; i < 3; ++i) {
        Step();
    }
    EXPECT_EQ(caller->updates, 3);
    EXPECT_EQ(Lifecycle::PhaseCount(PhaseList::Phase::Update), 1U);
    EXPECT_EQ(Lifecycle::PhaseCount(PhaseList::Phase::FixedUpdate), 0U)
        << "a hook no type in the chain overrides is never listed";
}

TEST_F(LifecycleTest, ThrowingHooksAreLoggedAndTheFrameGoesOn) {
    GameObject* object = MakeObject("Faulty");
    auto* faulty = object->AddComponent<Probe>(&journal, "faulty");
    faulty->onStart = [] { throw std::runtime_error("start failed"); };
    faulty->onUpdate = [] { throw std::runtime_error("update failed"); };
    auto* next = MakeObject("Next")->AddComponent<Probe>(&journal, "next");
    const int warningsBefore = engine::Log::WarningCount();

    Step(2);
    EXPECT_EQ(engine::Log::WarningCount() - warningsBefore, 3) << "Start once, Update twice";
    EXPECT_EQ(faulty->updates, 2) << "a throwing Update stays in the loop";
    // A throw in one behaviour must not cost the next one its turn in the same pass.
    EXPECT_EQ(next->updates, 2);
    EXPECT_EQ(next->lateUpdates, 2);
}

TEST_F(LifecycleTest, BehaviourDisablingItselfInUpdateLeavesThePassCleanly) {
    auto* first = MakeObject("First")->AddComponent<Probe>(&journal, "first");
    auto* second = MakeObject("Second")->AddComponent<Probe>(&journal, "second");
    // Runs inside the Update pass: first drops out during its own call and second before its turn,
    // so second gets no Update and neither gets a LateUpdate.
    first->onUpdate = [first, second] {
        first->SetEnabled(false);
        second->SetEnabled(false);
    };
    Take();
    Step();
    EXPECT_EQ(Take(), (Lines{"first.Start", "second.Start", "first.Update", "first.OnDisable", "second.OnDisable"}));
    Step();
    EXPECT_TRUE(Take().empty());
    second->SetEnabled(true);
    Step();
    // No second.Start here, as second had already started in the first frame before it was
    // disabled.
    EXPECT_EQ(Take(), (Lines{"second.OnEnable", "second.Update", "second.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationDuringOnEnableStopsTheWakeOfLaterComponents) {
    GameObject* object = MakeObject();
    object->SetActive(false);
    auto* first = object->AddComponent<Probe>(&journal, "first");
    object->AddComponent<Probe>(&journal, "second");
    // The hook switches the object off while SetActive(true) is still waking its components;
    // second must then not wake at all, so it leaves no lines in the journal.
    first->onEnable = [object] { object->SetActive(false); };
    object->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"first.Awake", "first.OnEnable", "first.OnDisable"}));
    EXPECT_FALSE(object->IsLive());
}

}  // namespace
