/*
 * Simulates rigid bodies and compares their state with values worked out by hand: free fall, drag,
 * frozen axes, force modes, torque, pushing, sleep, compound shapes and degenerate input. Tests
 * build a small scene through the PhysicsTest fixture, advance it with FixedSteps and then read
 * the Rigidbody back. The expected numbers rest on a fixed step of 0.02 s, so 50 steps stand for
 * one second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/log.hpp"
#include "engine/physics/collision.hpp"
#include "tests/engine/physics/physics_fixture.hpp"

using namespace engine;

namespace {

// Moves a kinematic body along +X at 2 m/s through MovePosition.
class Pusher : public Behaviour {
public:
    void FixedUpdate() override {
        auto* body = GetComponent<Rigidbody>();
        // 2 m/s over a 0.02 s step is 0.04 m per call. The step length is written into the sum, so
        // another fixed step would change the pusher's speed.
        body->MovePosition(body->position() + Vector3{2.0f * 0.02f, 0, 0});
    }
};

}  // namespace

TEST_F(PhysicsTest, BoxFallsUnderGravityThenRestsOnGround) {
    Ground();
    Rigidbody* box = DynamicBox({0, 20, 0});
    FixedSteps(50);
    const float fallen = 20.0f - box->position().y;
    // Exact free fall for 1 s is 4.905 m. Stepwise integration that updates velocity first gives
    // 9.81 * 0.02² * (50 * 51 / 2), about 5.003 m, which the 0.1 tolerance still admits.
    EXPECT_NEAR(fallen, 0.5f * 9.81f * 1.0f, 0.1f);
    EXPECT_NEAR(box->velocity().y, -9.81f, 0.1f);
    EXPECT_NEAR(box->transform()->Position().y, box->position().y, 1e-5f);
    FixedSteps(200);
    // The centre of a unit box resting on a surface at y = 0 is at 0.5.
    EXPECT_NEAR(box->position().y, 0.5f, 0.03f);
    EXPECT_LT(box->velocity().Magnitude(), 0.05f);
}

TEST_F(PhysicsTest, GravityOffAndDragSlowBody) {
    Rigidbody* box = DynamicBox({0, 5, 0});
    box->SetUseGravity(false);
    box->SetDrag(1.0f);
    box->SetVelocity({10, 0, 0});
    FixedSteps(50);
    EXPECT_NEAR(box->position().y, 5.0f, 1e-4f);
    // Drag 1 for one second scales speed by e^-1, so 10 becomes about 3.68.
    EXPECT_NEAR(box->velocity().x, 10.0f * std::exp(-1.0f), 0.1f);
}

TEST_F(PhysicsTest, FrozenPositionAxesHold) {
    Ground();
    Rigidbody* box = DynamicBox({1, 3, 2});
    box->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ);
    FixedSteps(1);
    box->AddForce({500, 0, -300});
    box->AddTorque({0, 50, 0});
    FixedSteps(60);
    EXPECT_NEAR(box->position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(box->position().z, 2.0f, 1e-4f);
    // The box starts at y = 3, so this shows that freezing X and Z leaves Y free to fall.
    EXPECT_LT(box->position().y, 2.0f);
}

TEST_F(PhysicsTest, ForceModesScaleByMassAsDocumented) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one step, 10 units on a 2 kg body
    };
    // Force and Acceleration are spread over the step, Impulse and VelocityChange act at once;
    // Force and Impulse also divide by mass. The speeds are 0.1, 0.2, 5 and 10.
    const Case cases[] = {{ForceMode::Force, 10.0f / 2.0f * 0.02f},
                          {ForceMode::Acceleration, 10.0f * 0.02f},
                          {ForceMode::Impulse, 10.0f / 2.0f},
                          {ForceMode::VelocityChange, 10.0f}};
    for (const Case& c : cases) {
        Rigidbody* body = DynamicBox({0, 0, 0}, 2.0f);
        body->SetUseGravity(false);
        FixedSteps(1);
        body->AddForce({10, 0, 0}, c.mode);
        FixedSteps(1);
        EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-3f) << static_cast<int>(c.mode);
        // The next case spawns its body at the same point, so this one must be gone at once or the
        // two would overlap and disturb each other's speed.
        Object::DestroyImmediate(body->gameObject());
    }
}

TEST_F(PhysicsTest, ForceAtOffsetPositionCreatesTorque) {
    Rigidbody* box = DynamicBox({0, 0, 0});
    box->SetUseGravity(false);
    FixedSteps(1);
    box->AddForceAtPosition({0, 0, 10}, {1, 0, 0}, ForceMode::Impulse);
    FixedSteps(1);
    // r × F = (1,0,0) × (0,0,10) = (0,-10,0): a turn about -Y.
    EXPECT_LT(box->angularVelocity().y, -1.0f);
    EXPECT_NEAR(box->angularVelocity().x, 0.0f, 1e-3f);
    EXPECT_NEAR(box->velocity().z, 10.0f, 1e-3f);
    // A point's velocity adds ω × r to the body's own: (0,-w,0) × (1,0,0) = (0,0,w), so the rim
    // moves faster along +Z than the centre.
    const Vector3 rim = box->GetPointVelocity(box->worldCenterOfMass() + Vector3{1, 0, 0});
    EXPECT_GT(rim.z, box->velocity().z);
}

TEST_F(PhysicsTest, KinematicBodyPushesDynamicBox) {
    Ground();
    GameObject* pusherObject = MakeObject("Pusher");
    pusherObject->transform()->SetPosition({-3, 0.5f, 0});
    pusherObject->AddComponent<BoxCollider>();
    auto* pusher = pusherObject->AddComponent<Rigidbody>();
    pusher->SetIsKinematic(true);
    pusherObject->AddComponent<Pusher>();
    Rigidbody* box = DynamicBox({0, 0.5f, 0});
    FixedSteps(150);
    EXPECT_NEAR(pusher->position().x, -3.0f + 150 * 0.04f, 0.05f);
    // Unit boxes in contact have centres 1 m apart; 0.9 leaves room for slight overlap.
    EXPECT_GT(box->position().x, pusher->position().x + 0.9f);
    EXPECT_GT(box->position().x, 1.5f);
}

TEST_F(PhysicsTest, RestingBodySleepsAndWakes) {
    Ground();
    Rigidbody* box = DynamicBox({0, 0.5f, 0});
    FixedSteps(200);
    EXPECT_TRUE(box->IsSleeping());
    box->WakeUp();
    EXPECT_FALSE(box->IsSleeping());
    box->Sleep();
    EXPECT_TRUE(box->IsSleeping());
    // The force must wake the sleeping body by itself. 500 over 0.02 s on 1 kg adds about 10 m/s,
    // well above the limit checked below.
    box->AddForce({0, 500, 0});
    FixedSteps(1);
    EXPECT_FALSE(box->IsSleeping());
    EXPECT_GT(box->velocity().y, 1.0f);
}

TEST_F(PhysicsTest, CompoundBodyFromChildColliders) {
    GameObject* root = MakeObject("Car");
    root->transform()->SetPosition({0, 10, 0});
    auto* body = root->AddComponent<Rigidbody>();
    for (float x : {-1.0f, 1.0f}) {
        GameObject* child = MakeObject("Part", root->transform());
        child->transform()->SetLocalPosition({x, 0, 0});
        child->AddComponent<BoxCollider>();
    }
    FixedSteps(1);
    // The root has no collider of its own; both child shapes merge into its single physics object.
    EXPECT_EQ(system().ObjectCount(), 1);
    EXPECT_NEAR(body->centerOfMass().x, 0.0f, 1e-5f);
    RaycastHit hit;
    // A ray down at x = 1 meets just the right-hand part. The hit names the child as collider, but
    // the root as rigidbody and transform.
    ASSERT_TRUE(Physics::Raycast({1, 20, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider->gameObject()->transform()->parent(), root->transform());
    EXPECT_EQ(hit.rigidbody(), body);
    EXPECT_EQ(hit.transform(), root->transform());
    // The reference is a solid 1 kg box with the outer bounds of both parts, 3 wide and 1 high: 10
    // / 12, about 0.83.
    EXPECT_NEAR(body->inertiaTensor().z, (3.0f * 3.0f + 1.0f) / 12.0f, 0.2f);
}

TEST_F(PhysicsTest, DegenerateInputDoesNotCrash) {
    Ground();
    GameObject* flat = MakeObject("Flat");
    flat->transform()->SetPosition({0, 2, 0});
    flat->AddComponent<BoxCollider>()->SetSize({0, 0, 0});
    auto* body = flat->AddComponent<Rigidbody>();
    const int warnings = Log::WarningCount();
    body->SetMass(0.0f);
    EXPECT_GT(body->mass(), 0.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    body->AddForce({nan, 0, 0});
    body->SetVelocity({0, nan, 0});
    // One warning is due for each bad call: the zero mass, the NaN force and the NaN velocity.
    EXPECT_GE(Log::WarningCount(), warnings + 3);
    FixedSteps(20);
    EXPECT_TRUE(std::isfinite(body->position().y));
    EXPECT_TRUE(std::isfinite(body->velocity().x));
}
