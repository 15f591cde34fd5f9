/*
 * Checks which collision and trigger callbacks reach the objects on both sides of a contact. A
 * PhysicsProbe on each object counts the callbacks and keeps the latest data, while the tests
 * advance the simulation by fixed steps. The cases cover resting contact, removal of an object or
 * collider, impact velocity, triggers and layer filtering. Contact data is seen from the
 * receiver's side, so normals and relative velocities have opposite signs on the two probes.
 */
#include <gtest/gtest.h>

#include "engine/physics/collision.hpp"
#include "tests/engine/physics/physics_fixture.hpp"

using namespace engine;

TEST_F(PhysicsTest, CollisionEnterStayExitSequence) {
    auto* groundProbe = Ground()->gameObject()->AddComponent<PhysicsProbe>();
    // The unit box starts with its underside 0.1 m above the ground, so the contact begins during
    // the simulation.
    Rigidbody* box = DynamicBox({0, 0.6f, 0});
    auto* boxProbe = box->gameObject()->AddComponent<PhysicsProbe>();
    ASSERT_TRUE(UpdateUntil(60, [&] { return boxProbe->enters > 0; }));
    EXPECT_EQ(boxProbe->enters, 1);
    EXPECT_EQ(groundProbe->enters, 1);
    EXPECT_EQ(boxProbe->lastEnter.collider->gameObject()->name, "Ground");
    // The ground has a collider but no Rigidbody, so the box sees null here, while the ground sees
    // the box's body.
    EXPECT_EQ(boxProbe->lastEnter.rigidbody, nullptr);
    EXPECT_EQ(groundProbe->lastEnter.rigidbody, box);
    ASSERT_GT(boxProbe->lastEnter.contactCount(), 0);
    // The normal points towards the receiver: up for the box, down for the ground.
    EXPECT_NEAR(boxProbe->lastEnter.GetContact(0).normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(groundProbe->lastEnter.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(boxProbe->lastEnter.GetContact(0).thisCollider, box->GetComponent<Collider>());

    const int staysBefore = boxProbe->stays;
    const int stepsBefore = boxProbe->fixedSteps;
    FixedSteps(25);
    // Compares with the steps actually counted rather than with 25, so the check holds even if a
    // frame runs more steps than asked for.
    EXPECT_EQ(boxProbe->stays - staysBefore, boxProbe->fixedSteps - stepsBefore);
    EXPECT_EQ(groundProbe->stays, boxProbe->stays);
    EXPECT_EQ(boxProbe->exits, 0);

    // The box's probe goes with its object, so only the ground's probe is read from here on. The
    // ground must still get its exit, with a null collider because the other side is gone.
    Object::Destroy(box->gameObject());
    FixedSteps(2);
    EXPECT_EQ(groundProbe->exits, 1);
    EXPECT_EQ(groundProbe->lastExit.collider, nullptr);
    EXPECT_EQ(groundProbe->enters, 1);
}

TEST_F(PhysicsTest, DisablingColliderRaisesExitOnBothSides) {
    auto* groundProbe = Ground()->gameObject()->AddComponent<PhysicsProbe>();
    Rigidbody* box = DynamicBox({0, 0.5f, 0});
    auto* boxProbe = box->gameObject()->AddComponent<PhysicsProbe>();
    FixedSteps(5);
    ASSERT_EQ(boxProbe->enters, 1);
    // Without gravity the box stays where it is once its collider is off, so the exit must come
    // from disabling and not from the box falling away.
    box->SetUseGravity(false);
    box->GetComponent<Collider>()->SetEnabled(false);
    FixedSteps(1);
    EXPECT_EQ(groundProbe->exits, 1);
    EXPECT_EQ(boxProbe->exits, 1);
}

TEST_F(PhysicsTest, ImpactRelativeVelocityMatchesSpeed) {
    auto* wall = StaticBox({10, 0, 0}, {1, 10, 10}, "Wall");
    auto* wallProbe = wall->gameObject()->AddComponent<PhysicsProbe>();
    Rigidbody* car = DynamicBox({0, 0, 0}, 1200.0f, "Car");
    car->SetUseGravity(false);
    auto* carProbe = car->gameObject()->AddComponent<PhysicsProbe>();
    car->SetVelocity({22.2f, 0, 0});
    ASSERT_TRUE(UpdateUntil(120, [&] { return carProbe->enters > 0; }));
    // Relative velocity is the other object's minus the receiver's: 0 - 22.2 for the car, and
    // +22.2 for the wall. It reflects the speed before the impact stopped the car.
    const Vector3 relative = carProbe->lastEnter.relativeVelocity;
    EXPECT_NEAR(relative.Magnitude(), 22.2f, 1.0f);
    EXPECT_LT(relative.x, 0.0f);  // the wall approaches the car along -X, seen from the car
    EXPECT_NEAR(wallProbe->lastEnter.relativeVelocity.x, 22.2f, 1.0f);
    EXPECT_LT(carProbe->lastEnter.impulse.x, 0.0f);
    FixedSteps(10);
    // The wall's near face is at x 9.5 and the car is 0.5 m deep from its centre, so contact is at
    // x 9; the rest is tolerance for slight penetration.
    EXPECT_LT(car->position().x, 9.05f);
    EXPECT_LT(car->velocity().x, 1.0f);
}

TEST_F(PhysicsTest, TriggerEnterStayExitWithoutContactResponse) {
    auto* zone = StaticBox({0, 0, 0}, {2, 2, 2}, "Zone");
    zone->SetIsTrigger(true);
    auto* zoneProbe = zone->gameObject()->AddComponent<PhysicsProbe>();
    GameObject* ball = MakeObject("Ball");
    ball->transform()->SetPosition({-3, 0, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity({5, 0, 0});
    auto* ballProbe = ball->AddComponent<PhysicsProbe>();
    // At 5 m/s, 100 steps of 0.02 s carry the ball 10 m, from x -3 to x 7, well past the zone.
    FixedSteps(100);
    EXPECT_EQ(zoneProbe->triggerEnters, 1);
    EXPECT_EQ(zoneProbe->triggerExits, 1);
    EXPECT_EQ(ballProbe->triggerEnters, 1);
    EXPECT_EQ(ballProbe->triggerExits, 1);
    EXPECT_EQ(zoneProbe->lastTrigger, ball->GetComponent<Collider>());
    // Inside from x = -1.25 to 1.25 at 5 m/s: about 25 steps, each reported once.
    EXPECT_NEAR(zoneProbe->triggerStays, 24, 2);
    EXPECT_EQ(zoneProbe->enters + ballProbe->enters, 0);
    // An unchanged speed shows that the trigger applied no force to the ball.
    EXPECT_NEAR(body->velocity().x, 5.0f, 1e-3f);
}

TEST_F(PhysicsTest, IgnoredLayerPairsPassThrough) {
    Ground()->gameObject()->SetLayer(8);
    Rigidbody* box = DynamicBox({0, 1, 0});
    box->gameObject()->SetLayer(9);
    Physics::IgnoreLayerCollision(8, 9);
    // The arguments are swapped on purpose: ignoring a pair has to work in either order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    FixedSteps(50);
    // The slab reaches down to y -1, so a centre below -2 means the box has passed right through
    // it.
    EXPECT_LT(box->position().y, -2.0f);
}

TEST_F(PhysicsTest, LayerChangeAtRunTimeRefilters) {
    Ground()->gameObject()->SetLayer(8);
    Physics::IgnoreLayerCollision(8, 9);
    Rigidbody* box = DynamicBox({0, 0.5f, 0});
    FixedSteps(20);
    // The box must first rest on the ground, which shows that the ignored pair does not affect its
    // starting layer.
    EXPECT_NEAR(box->position().y, 0.5f, 0.05f);
    // Changed while the box is in contact, so the existing contact has to be dropped as well as
    // new ones prevented.
    box->gameObject()->SetLayer(9);
    FixedSteps(30);
    EXPECT_LT(box->position().y, -0.5f);
}
