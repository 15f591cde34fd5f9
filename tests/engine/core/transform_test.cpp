/*
 * Pins down how Transform handles world and local poses, reparenting, sibling order, Euler ranges,
 * change flags and activity. Tests build small trees, change one transform, then read the result
 * from it or from its relatives, so the link between parent and child is exercised as well.
 * Expected values come from round trips or from poses worked out by hand. Vectors and rotations
 * are compared within tolerances, while sibling order, parents and journals must match exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "tests/engine/core/probe.hpp"
#include "tests/support/test_world.hpp"

using engine::GameObject;
using engine::Quaternion;
using engine::Space;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr float kTolerance = 1e-4f;

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what = {}) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// Compares the angle between the rotations instead of their Euler triples, since different triples
// can describe one rotation. The bound of 0.05 is separate from kTolerance.
void ExpectSameRotation(Quaternion actual, Quaternion expected, const std::string& what = {}) {
    EXPECT_NEAR(Quaternion::Angle(actual, expected), 0.0f, 0.05f) << what;
}

class TransformTest : public TestWorld {
protected:
    Transform* Make(const std::string& name, Transform* parent = nullptr) {
        return MakeObject(name, parent)->transform();
    }
};

struct ParentPose {
    const char* what;
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// Local poses for the middle transform of a three-level chain. The identity row leaves only the
// grandparent's effect, and the non-uniform row adds no rotation of its own.
const ParentPose kParents[] = {
    {"identity", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {"moved and yawed", {10, 0, 0}, {0, 90, 0}, {1, 1, 1}},
    {"uniform scale", {1, 2, 3}, {30, 45, 60}, {2, 2, 2}},
    {"non-uniform scale", {-4, 1, 7}, {0, 0, 0}, {2, 0.5f, 3}},
    {"negative angles", {0, 5, 0}, {-30, -120, 10}, {1.5f, 1.5f, 1.5f}},
};

TEST_F(TransformTest, WorldAndLocalValuesRoundTripUnderRotatedAndScaledParents) {
    for (const ParentPose& p : kParents) {
        Transform* grand = Make("Grand");
        grand->SetPosition({0, 1, 0});
        grand->SetEulerAngles({0, 30, 0});
        Transform* parent = Make(p.what, grand);
        parent->SetLocalPosition(p.position);
        parent->SetLocalEulerAngles(p.euler);
        parent->SetLocalScale(p.scale);
        Transform* child = Make("Child", parent);

        const Vector3 world{3, -2, 5};
        child->SetPosition(world);
        ExpectNear(child->Position(), world, p.what);
        // Checks the stored local position without relying on the child's own world getter: mapped
        // through the parent, it must land on the same point.
        ExpectNear(parent->TransformPoint(child->LocalPosition()), world, p.what);
        // Each round trip shows only that two calls undo each other; the hand-worked test below
        // fixes the actual direction and size.
        ExpectNear(parent->InverseTransformPoint(parent->TransformPoint({1, 2, 3})), {1, 2, 3}, p.what);
        ExpectNear(parent->InverseTransformDirection(parent->TransformDirection(Vector3::forward)), Vector3::forward,
                   p.what);
        ExpectNear(parent->InverseTransformVector(parent->TransformVector({1, 1, 1})), {1, 1, 1}, p.what);

        const Quaternion rotation = Quaternion::Euler(10, 200, -30);
        child->SetRotation(rotation);
        ExpectSameRotation(child->Rotation(), rotation, p.what);
        ExpectNear(child->Forward(), rotation * Vector3::forward, p.what);
        engine::Object::DestroyImmediate(grand->gameObject());
    }
}

TEST_F(TransformTest, ChildWorldPoseFollowsParentByHand) {
    Transform* parent = Make("Parent");
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    Transform* child = Make("Child", parent);
    // The parent's scale turns (1, 0, 0) into (2, 0, 0), its yaw takes that to (0, 0, -2), and
    // adding its position (10, 0, 0) gives (10, 0, -2).
    child->SetLocalPosition({1, 0, 0});
    // A positive yaw of 90 degrees turns right onto back.
    ExpectNear(child->Position(), {10, 0, -2});
    ExpectNear(child->LossyScale(), {2, 2, 2});
    ExpectNear(parent->Right(), Vector3::back);
    ExpectNear(parent->Forward(), Vector3::right);
    ExpectNear(parent->Up(), Vector3::up);

    parent->SetPosition({0, 0, 0});
    ExpectNear(child->Position(), {0, 0, -2}, "moving the parent invalidates the child's cache");
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValuesAsAsked) {
    Transform* parent = Make("Parent");
    parent->SetPosition({5, 0, 5});
    parent->SetEulerAngles({0, 45, 0});
    parent->SetLocalScale({2, 2, 2});
    for (const bool stays : {true, false}) {
        Transform* child = Make("Child");
        child->SetPosition({1, 2, 3});
        child->SetEulerAngles({0, 10, 0});
        // With stays true the local values are recomputed, so the local scale has to become 0.5 to
        // cancel the parent's 2. With false, local (1, 2, 3) is kept: scaling gives (2, 4, 6), and
        // the 45 degree yaw plus the offset put the child at about (10.66, 4, 7.83).
        child->SetParent(parent, stays);
        if (stays) {
            ExpectNear(child->Position(), {1, 2, 3}, "stays");
            ExpectSameRotation(child->Rotation(), Quaternion::Euler(0, 10, 0), "stays");
            ExpectNear(child->LossyScale(), {1, 1, 1}, "stays");
        } else {
            ExpectNear(child->LocalPosition(), {1, 2, 3}, "local kept");
            ExpectNear(child->Position(), parent->TransformPoint({1, 2, 3}), "local kept");
        }
        // Detaching with true keeps whatever world position the pass ended with, so the expected
        // value below depends on stays.
        child->SetParent(nullptr, true);
        EXPECT_EQ(child->parent(), nullptr);
        ExpectNear(child->Position(), stays ? Vector3{1, 2, 3} : parent->TransformPoint({1, 2, 3}));
    }
}

TEST_F(TransformTest, SiblingOrderAndPaths) {
    Transform* car = Make("Car");
    Transform* body = Make("Body", car);
    Transform* wheel = Make("Wheel", car);
    Transform* light = Make("Light", car);
    Transform* bulb = Make("Bulb", light);
    EXPECT_EQ(wheel->GetSiblingIndex(), 1);
    light->SetAsFirstSibling();
    body->SetAsLastSibling();
    EXPECT_EQ(car->GetChild(0), light);
    EXPECT_EQ(car->GetChild(1), wheel);
    EXPECT_EQ(car->GetChild(2), body);
    // The order before this call is Light, Wheel, Body. An index past the end is accepted and puts
    // Wheel last.
    wheel->SetSiblingIndex(99);
    EXPECT_EQ(car->GetChild(2), wheel);

    EXPECT_EQ(car->Find("Light/Bulb"), bulb);
    EXPECT_EQ(car->Find("Bulb"), nullptr) << "paths start at direct children";
    EXPECT_EQ(car->Find(""), car);
    EXPECT_TRUE(bulb->IsChildOf(car));
    EXPECT_TRUE(car->IsChildOf(car));
    EXPECT_FALSE(car->IsChildOf(bulb));
    EXPECT_EQ(bulb->Root(), car);

    Transform* other = Make("Other");
    EXPECT_EQ(other->GetSiblingIndex(), 1) << "roots keep an order in their scene";
    other->SetAsFirstSibling();
    EXPECT_EQ(scene().GetRootGameObjects().front(), other->gameObject());

    car->DetachChildren();
    EXPECT_EQ(car->childCount(), 0);
    // Light, Body and Wheel join Car and Other as roots, which makes five. Bulb stays under Light
    // because only direct children are released.
    EXPECT_EQ(scene().rootCount(), 5);
    EXPECT_EQ(light->childCount(), 1);
}

TEST_F(TransformTest, ParentingUnderADescendantIsRefused) {
    Transform* a = Make("A");
    Transform* b = Make("B", a);
    const int warningsBefore = engine::Log::WarningCount();
    // b is already a child of a, and a cannot hold itself, so either call would close a loop. Each
    // one logs a single warning and leaves the tree as it was.
    a->SetParent(b);
    a->SetParent(a);
    EXPECT_EQ(engine::Log::WarningCount() - warningsBefore, 2);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
}

TEST_F(TransformTest, EulerAnglesAreReportedInZeroTo360) {
    struct Case {
        Vector3 set;
        Vector3 expected;
    };
    const Case cases[] = {
        {{-90, 0, 0}, {270, 0, 0}}, {{0, -45, 0}, {0, 315, 0}}, {{10, 370, -10}, {10, 10, 350}},
        {{0, 720, 0}, {0, 0, 0}},   {{45, 90, 30}, {45, 90, 30}},
    };
    Transform* t = Make("Euler");
    for (const Case& c : cases) {
        t->SetEulerAngles(c.set);
        const Vector3 e = t->EulerAngles();
        for (const float angle : {e.x, e.y, e.z}) {
            EXPECT_GE(angle, 0.0f);
            EXPECT_LT(angle, 360.0f);
        }
        // The range checks above look at the reported numbers, while these compare the rotation
        // they describe. For {10, 370, -10}, 370 wraps to 10 and -10 to 350.
        ExpectSameRotation(Quaternion::Euler(e), Quaternion::Euler(c.expected));
        ExpectSameRotation(Quaternion::Euler(t->LocalEulerAngles()), Quaternion::Euler(c.set));
    }
}

TEST_F(TransformTest, TranslateRotateAndLookAtHonourTheirSpace) {
    Transform* t = Make("Mover");
    t->SetEulerAngles({0, 90, 0});
    t->Translate({0, 0, 2});
    ExpectNear(t->Position(), {2, 0, 0}, "Self: along the object's forward (world right)");
    t->Translate({0, 0, 2}, Space::World);
    ExpectNear(t->Position(), {2, 0, 2});

    // The yaw goes from 90 to 180, so forward becomes back; the Self turn of -180 then returns it
    // to 0.
    t->Rotate({0, 90, 0}, Space::World);
    ExpectNear(t->Forward(), Vector3::back);
    t->Rotate(Vector3::up, -180.0f, Space::Self);
    ExpectNear(t->Forward(), Vector3::forward);

    t->SetPosition({1, 0, 0});
    // Orbiting moves the position from (1, 0, 0) to (0, 0, -1) and also turns the object by the
    // same 90 degrees, so forward ends up as right.
    t->RotateAround(Vector3::zero, Vector3::up, 90.0f);
    ExpectNear(t->Position(), {0, 0, -1});
    ExpectNear(t->Forward(), Vector3::right);

    t->LookAt({0, 0, 10});
    ExpectNear(t->Forward(), Vector3::forward);
    t->SetForward(Vector3::left);
    ExpectNear(t->Forward(), Vector3::left);
    t->SetUp(Vector3::right);
    ExpectNear(t->Up(), Vector3::right);
}

TEST_F(TransformTest, HasChangedIsRaisedOnTheSubtreeAndClearedByTheCaller) {
    Transform* parent = Make("Parent");
    Transform* child = Make("Child", parent);
    parent->hasChanged = false;
    child->hasChanged = false;
    parent->SetLocalPosition({0, 1, 0});
    EXPECT_TRUE(parent->hasChanged);
    EXPECT_TRUE(child->hasChanged);
    child->hasChanged = false;
    (void)child->Position();
    EXPECT_FALSE(child->hasChanged) << "reading does not count as a change";
}

TEST_F(TransformTest, ReparentingMovesSceneAndActivity) {
    std::vector<std::string> journal;
    GameObject* inactive = MakeObject("Inactive");
    inactive->SetActive(false);
    GameObject* mover = MakeObject("Mover");
    mover->AddComponent<Probe>(&journal, "mover");
    mover->transform()->SetParent(inactive->transform());
    EXPECT_FALSE(mover->activeInHierarchy());
    mover->transform()->SetParent(nullptr);
    EXPECT_TRUE(mover->IsLive());
    // Going under the inactive object disables the probe and becoming a root again enables it;
    // Awake is not repeated.
    EXPECT_EQ(journal, (std::vector<std::string>{"mover.Awake", "mover.OnEnable", "mover.OnDisable", "mover.OnEnable"}));

    const engine::Scene other = engine::SceneManager::CreateScene("Other");
    mover->transform()->SetParent(nullptr);
    engine::SceneManager::MoveGameObjectToScene(inactive, other);
    mover->transform()->SetParent(inactive->transform());
    // A child follows its new parent's scene, so the original scene is left with no roots.
    EXPECT_EQ(mover->scene(), other);
    EXPECT_EQ(scene().rootCount(), 0);
    // The probe was given the address of the local journal, so mover is destroyed while that
    // vector still exists.
    engine::Object::DestroyImmediate(mover);
}

}  // namespace
