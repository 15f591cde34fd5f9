/*
 * Checks that colliders not driven by a body follow changes made by code: moved or scaled
 * Transforms, new layers, and joining or leaving a body. The changes reach the physics world
 * during a fixed step, so the tests edit, call FixedSteps and then observe through raycasts, a
 * resting box or ObjectCount. A move is normally noticed through the Transform's hasChanged flag;
 * a rolling check over a limited number of statics per step catches moves whose flag was cleared.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.hpp"

using namespace engine;

namespace {

// Distance to the first hit along `direction` from `origin`, or -1 without a hit.
float HitDistance(Vector3 origin, Vector3 direction) {
    RaycastHit hit;
    return Physics::Raycast(origin, direction, hit) ? hit.distance : -1.0f;
}

}  // namespace

TEST_F(PhysicsTest, StaticsChangedByCodeAreSyncedAtTheNextStep) {
    // Far more statics than one step's rolling check covers, created first so the watched
    // colliders below sit outside the window of the first steps.
    for (int i = 0; i < 200; ++i) {
        StaticBox({static_cast<float>(i % 20) * 3.0f, -100.0f, static_cast<float>(i / 20) * 3.0f}, {1, 1, 1}, "Filler");
    }
    GameObject* parent = MakeObject("Parent");
    BoxCollider* child = StaticBox({0, 0, 5}, {1, 1, 1}, "Child");
    // The parent is still at the origin, so the child stays at z = 5.
    child->transform()->SetParent(parent->transform());
    // Two colliders on one Transform: both must follow one change.
    BoxCollider* pair = StaticBox({0, 0, -5}, {1, 1, 1}, "Pair");
    auto* sphere = pair->gameObject()->AddComponent<SphereCollider>();
    sphere->SetCenter({3, 0, 0});
    BoxCollider* hidden = StaticBox({5, 0, 0}, {1, 1, 1}, "Hidden");
    FixedSteps(2);
    ASSERT_NEAR(HitDistance({0, 0, 0}, Vector3::forward), 4.5f, 1e-3f);

    parent->transform()->SetPosition({0, 0, 3});
    child->transform()->SetLocalScale({2, 2, 2});
    pair->transform()->SetPosition({0, 0, -9});
    // Game code may clear the flag before the step; the rolling check still finds the move.
    hidden->transform()->SetPosition({8, 0, 0});
    hidden->transform()->hasChanged = false;
    FixedSteps(1);
    // The parent's shift puts the centre at z = 5 + 3 = 8, and the doubled scale makes the
    // half-size 1, so the near face is at 7.
    EXPECT_NEAR(HitDistance({0, 0, 0}, Vector3::forward), 7.0f, 1e-3f);
    // The box centre is at z = -9, its near face 8.5 away. The ray from x = 3 below meets the
    // sphere on the same Transform at the same distance.
    EXPECT_NEAR(HitDistance({0, 0, 0}, Vector3::back), 8.5f, 1e-3f);
    EXPECT_NEAR(HitDistance({3, 0, 0}, Vector3::back), 8.5f, 1e-3f);
    EXPECT_NEAR(HitDistance({0, 0, 0}, Vector3::right), 4.5f, 1e-3f) << "not in this step's rolling window";
    int steps = 1;
    // Starts from 1 to count the step already taken; the bound of 20 ends the loop if the move is
    // never noticed.
    for (; steps < 20 && HitDistance({0, 0, 0}, Vector3::right) < 7.0f; ++steps) {
        FixedSteps(1);
    }
    EXPECT_NEAR(HitDistance({0, 0, 0}, Vector3::right), 7.5f, 1e-3f);
    // The 200 fillers, child, pair box, sphere and hidden box make 204. At 32 per step a full
    // round takes 7 steps, so 8 leaves one spare.
    EXPECT_LE(steps, 8) << "204 watched statics, 32 checked per step";
}

TEST_F(PhysicsTest, StaticLayerChangeAtRunTimeRefilters) {
    BoxCollider* ground = Ground();
    Physics::IgnoreLayerCollision(8, 9);
    Rigidbody* box = DynamicBox({0, 0.5f, 0});
    box->gameObject()->SetLayer(9);
    FixedSteps(20);
    EXPECT_NEAR(box->position().y, 0.5f, 0.05f);
    // Until now the ground's layer was not in the ignored pair, so the box rested. With layers 8
    // and 9 the existing contact must be dropped and the box falls through.
    ground->gameObject()->SetLayer(8);
    FixedSteps(30);
    EXPECT_LT(box->position().y, -0.5f);
}

TEST_F(PhysicsTest, StaticsJoinAndLeaveBodiesAndTheWorld) {
    Ground();
    StaticBox({5, 0.5f, 0}, {1, 1, 1}, "Trigger")->SetIsTrigger(true);
    GameObject* root = MakeObject("Root");
    root->transform()->SetPosition({0, 3, 0});
    GameObject* part = MakeObject("Part", root->transform());
    part->AddComponent<BoxCollider>();
    FixedSteps(1);
    // Ground, trigger and part; the root has no collider and does not count.
    EXPECT_EQ(system().ObjectCount(), 3);
    EXPECT_NEAR(part->transform()->Position().y, 3.0f, 1e-5f);

    auto* body = root->AddComponent<Rigidbody>();
    FixedSteps(60);
    EXPECT_EQ(system().ObjectCount(), 3) << "the part moved from the statics into the body";
    EXPECT_NEAR(body->position().y, 0.5f, 0.05f);

    // Without an active body the part must become a static again at its present height, keeping
    // the count at three.
    body->SetEnabled(false);
    FixedSteps(1);
    EXPECT_EQ(system().ObjectCount(), 3);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider, part->GetComponent<Collider>()) << "static again where the body left it";
    part->GetComponent<Collider>()->SetEnabled(false);
    FixedSteps(1);
    EXPECT_EQ(system().ObjectCount(), 2);
}
