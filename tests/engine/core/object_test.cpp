/*
 * Checks how long objects live and what references to them read afterwards. Destroy only marks its
 * target, which stays usable until the end of the frame or until its scaled delay has passed,
 * while DestroyImmediate acts within the call. A Ref reads empty once its target is gone, so the
 * tests hold Refs across a step instead of using raw pointers to dead objects. Journalling probes
 * show which hooks still run on the way out, and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "tests/engine/core/probe.hpp"
#include "tests/support/test_world.hpp"

using engine::GameObject;
using engine::Object;
using engine::Ref;

namespace {

class ObjectTest : public TestWorld {
protected:
    std::vector<std::string> journal;
};

using Lines = std::vector<std::string>;

TEST_F(ObjectTest, RefReadsEmptyOnceItsObjectIsGoneEvenWhenTheSlotIsReused) {
    const Ref<GameObject> empty;
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty == nullptr);
    EXPECT_EQ(empty.Get(), nullptr);

    GameObject* first = MakeObject("First");
    const Ref<GameObject> ref(first);
    const Ref<engine::Transform> transformRef(first->transform());
    EXPECT_EQ(ref.Get(), first);
    EXPECT_TRUE(ref == first);
    Object::DestroyImmediate(first);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(transformRef) << "components die with their object";

    // New objects reuse the freed slots; the old handles must still read empty.
    std::vector<GameObject*> later;
    for (int i = 0; i < 4; ++i) {
        later.push_back(MakeObject("Later"));
    }
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(transformRef.Get(), nullptr);
    for (GameObject* object : later) {
        // A new object may sit in the slot the old one had, so equality has to tell the two apart
        // by more than the slot.
        EXPECT_NE(Ref<GameObject>(object), ref);
    }
}

TEST_F(ObjectTest, RefsConvertToBaseTypesAndHashByIdentity) {
    auto* probe = MakeObject()->AddComponent<Probe>(nullptr, "p");
    const Ref<Probe> derived(probe);
    // Converting to the base type keeps the identity. Both Refs therefore hash and compare alike,
    // and the set below holds one entry.
    const Ref<engine::Component> base = derived;
    EXPECT_EQ(base.Get(), probe);
    EXPECT_TRUE(base == derived);
    std::unordered_set<Ref<engine::Component>> set{base, derived};
    EXPECT_EQ(set.size(), 1U);
}

TEST_F(ObjectTest, InstanceIdsAreUniqueAndNeverReused) {
    GameObject* a = MakeObject();
    const int firstId = a->GetInstanceID();
    // The object is removed at once, so its id would be free for the next object if ids were
    // recycled.
    Object::DestroyImmediate(a);
    GameObject* b = MakeObject();
    EXPECT_GT(firstId, 0);
    EXPECT_NE(b->GetInstanceID(), firstId);
    // Objects and components share one range of ids, so even an object and its own transform
    // differ.
    EXPECT_NE(b->GetInstanceID(), b->transform()->GetInstanceID());
}

TEST_F(ObjectTest, DestroyTakesEffectAtTheEndOfTheFrameAndReachesChildren) {
    GameObject* parent = MakeObject("Parent");
    GameObject* child = MakeObject("Child", parent->transform());
    auto* parentProbe = parent->AddComponent<Probe>(&journal, "parent");
    child->AddComponent<Probe>(&journal, "child");
    const Ref<GameObject> parentRef(parent);
    const Ref<GameObject> childRef(child);
    // The first frame gets Awake, OnEnable and Start out of the way, so the journal compared below
    // holds one ordinary frame and the teardown.
    Step();
    journal.clear();

    // Destroyed during Update: the rest of the frame still reaches it (LateUpdate included).
    parentProbe->onUpdate = [parent] { Object::Destroy(parent); };
    Step();
    // Teardown runs in two rounds, parent before child in both: the whole tree is disabled before
    // the first OnDestroy.
    EXPECT_EQ(journal, (Lines{"parent.Update", "child.Update", "parent.LateUpdate", "child.LateUpdate",
                              "parent.OnDisable", "child.OnDisable", "parent.OnDestroy", "child.OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(scene().rootCount(), 0);
}

TEST_F(ObjectTest, DestroyIsDeferredWhenCalledOutsideTheFrameToo) {
    GameObject* object = MakeObject("Doomed");
    const Ref<GameObject> ref(object);
    Object::Destroy(object);
    // A repeated request must do no harm; the single step below still removes the object cleanly
    // once.
    Object::Destroy(object);
    EXPECT_TRUE(object->IsDestroyRequested());
    EXPECT_EQ(ref.Get(), object);
    EXPECT_EQ(GameObject::Find("Doomed"), object) << "still reachable in the same frame";
    Step();
    EXPECT_FALSE(ref);
}

TEST_F(ObjectTest, DelayedDestroyWaitsForScaledTime) {
    const Ref<GameObject> ref(MakeObject());
    Step();
    // The delay counts scaled time: 0.4 is short of 0.5, the frozen second adds nothing, and the
    // last 0.2 brings the total to 0.6.
    Object::Destroy(ref.Get(), 0.5f);
    StepSeconds(0.4f);
    EXPECT_TRUE(ref);
    engine::Time::timeScale = 0.0f;
    StepSeconds(1.0f);
    EXPECT_TRUE(ref) << "frozen game time holds the delay";
    engine::Time::timeScale = 1.0f;
    StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(ObjectTest, DestroyingAComponentRemovesOnlyIt) {
    GameObject* object = MakeObject();
    auto* probe = object->AddComponent<Probe>(&journal, "p");
    auto* other = object->AddComponent<Idle>();
    Step();
    journal.clear();
    Object::Destroy(probe);
    Step();
    // The request was made before the frame, yet the probe still gets its Update and LateUpdate in
    // it.
    EXPECT_EQ(journal, (Lines{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
    EXPECT_EQ(object->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(object->GetComponent<Idle>(), other);
    // The transform and the Idle remain.
    EXPECT_EQ(object->componentCount(), 2U);
}

TEST_F(ObjectTest, NeverAwakeComponentsGetNoOnDestroy) {
    GameObject* object = MakeObject();
    // Switched off before the probe is added, the object never wakes it, so there is no Awake for
    // an OnDestroy to match.
    object->SetActive(false);
    object->AddComponent<Probe>(&journal, "p");
    Object::Destroy(object);
    Step();
    EXPECT_TRUE(journal.empty());
}

TEST_F(ObjectTest, TransformsCannotBeDestroyedAlone) {
    GameObject* object = MakeObject();
    const int warningsBefore = engine::Log::WarningCount();
    // Both ways of destroying are refused with one warning each, and the step would carry out a
    // request that had been queued after all.
    Object::Destroy(object->transform());
    Object::DestroyImmediate(object->transform());
    Step();
    EXPECT_EQ(engine::Log::WarningCount() - warningsBefore, 2);
    EXPECT_NE(object->transform(), nullptr);
    EXPECT_EQ(scene().rootCount(), 1);
}

TEST_F(ObjectTest, DestroyImmediateInsideOnDestroyOfAnotherObjectIsSafe) {
    GameObject* a = MakeObject("A");
    GameObject* b = MakeObject("B");
    const Ref<GameObject> refB(b);
    // The hook runs while A is being torn down at the end of the frame and destroys B within that
    // work. It holds a Ref, not a raw pointer, so it would read empty if B had already gone.
    a->AddComponent<Probe>(&journal, "a")->onDestroy = [refB] { Object::DestroyImmediate(refB.Get()); };
    b->AddComponent<Probe>(&journal, "b");
    Object::Destroy(a);
    Step();
    EXPECT_FALSE(refB);
    EXPECT_EQ(scene().rootCount(), 0);
    // B was not passed to Destroy itself; its hook in last place shows that it was torn down from
    // within A's.
    EXPECT_EQ(journal.back(), "b.OnDestroy");
}

}  // namespace
