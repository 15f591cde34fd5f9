/*
 * Checks rays, line casts, sphere casts and overlaps against small scenes whose answers can be
 * worked out by hand. The fixture's helpers place boxes by centre and full size, so a near face
 * lies half a size before the centre. Queries go through static Physics functions and report
 * through a RaycastHit or a list. Several tests step the world between moving something and
 * querying again, so that the query sees the new place.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "tests/engine/physics/physics_fixture.hpp"

using namespace engine;

TEST_F(PhysicsTest, RaycastHitsNearestWithPointNormalDistance) {
    Ground();
    // The near face is at z = 5 - 2 / 2 = 4, which gives the distance and the point. The normal
    // faces back toward the ray's origin, and a collider without a body reports a null rigidbody.
    auto* nearBox = StaticBox({0, 1, 5}, {2, 2, 2}, "Near");
    StaticBox({0, 1, 10}, {2, 2, 2}, "Far");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward, hit));
    EXPECT_EQ(hit.collider, nearBox);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_TRUE(Vector3::Approximately(hit.point, {0, 1, 4}, 1e-3f));
    EXPECT_TRUE(Vector3::Approximately(hit.normal, Vector3::back, 1e-3f));
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_EQ(hit.transform(), nearBox->transform());

    // A limit of 3.9 ends 0.1 short of the face. A zero direction counts as a miss. The line casts
    // cover just the stretch between their two points, so the one ending at z = 3 stops before the
    // box.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, Vector3::forward, 3.9f));
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, Vector3::zero, hit));
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down, hit));
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
    EXPECT_TRUE(Physics::Linecast({0, 1, 0}, {0, 1, 8}));
    EXPECT_FALSE(Physics::Linecast({0, 1, 0}, {0, 1, 3}));
}

TEST_F(PhysicsTest, RaycastRespectsLayerMasksAndTriggers) {
    auto* wall = StaticBox({0, 0, 5}, {2, 2, 1}, "Wall");
    wall->gameObject()->SetLayer(8);
    // The trigger's face at 2.5 lies in front of the wall's at 4.5, so whichever collider is hit
    // tells whether triggers were counted.
    auto* zone = StaticBox({0, 0, 3}, {2, 2, 1}, "Zone");
    zone->SetIsTrigger(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit));
    EXPECT_EQ(hit.collider, zone);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit, 100.0f, -1, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, wall);
    // Changes the default for calls that name no trigger mode; an explicit Collide or Ignore still
    // wins.
    Physics::queriesHitTriggers = false;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit));
    EXPECT_EQ(hit.collider, wall);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit, 100.0f, -1, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, zone);
    // The mask leaves out layer 8 and with it the wall, while the default now skips the zone, so
    // nothing is left to hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward, 100.0f, ~(1 << 8)));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, 100.0f, 1 << 8));
}

// A ray ignoring a body sees past that body only: other bodies, statics and the filters
// still apply.
TEST_F(PhysicsTest, RaycastIgnoringPassesThroughOneBodyOnly) {
    Ground();
    Rigidbody* own = DynamicBox({0, 3, 0}, 1.0f, "Own");
    Rigidbody* other = DynamicBox({0, 1.5f, 0}, 1.0f, "Other");
    auto* zone = StaticBox({0, 0.5f, 0}, {1, 0.2f, 1}, "Zone");
    zone->SetIsTrigger(true);
    // Kinematic bodies are not pulled down by gravity, so the step below leaves them at the
    // heights the distances rely on.
    for (Rigidbody* body : {own, other}) {
        body->SetIsKinematic(true);
    }
    Step();
    // Going down from 4.5, the ray meets Own at 3.5, Other at 2.0, the zone at 0.6 and the ground
    // at 0. The casts below take these away one after another, so the expected distances are 2.5
    // for Other and 4.5 for the ground.
    const Vector3 origin{0, 4.5f, 0};
    RaycastHit hit;
    ASSERT_TRUE(Physics::RaycastIgnoring(origin, Vector3::down, nullptr, hit, 10.0f, -1,
                                         QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.rigidbody(), own);
    ASSERT_TRUE(Physics::RaycastIgnoring(origin, Vector3::down, own, hit, 10.0f, -1,
                                         QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.rigidbody(), other);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    other->gameObject()->SetLayer(8);
    ASSERT_TRUE(Physics::RaycastIgnoring(origin, Vector3::down, own, hit, 10.0f, ~(1 << 8),
                                         QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, zone);
    ASSERT_TRUE(Physics::RaycastIgnoring(origin, Vector3::down, own, hit, 10.0f, ~(1 << 8),
                                         QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject()->name, "Ground");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // With Own ignored the nearest surface is 2.5 away, beyond the limit of 2.
    EXPECT_FALSE(Physics::RaycastIgnoring(origin, Vector3::down, own, hit, 2.0f, -1,
                                          QueryTriggerInteraction::Ignore));
}

// Rays through a kept region hit what rays without one hit, while statics appear, move and
// go and bodies drive into the rays, also when the rays stay inside the region meanwhile.
TEST_F(PhysicsTest, RaycastRegionGivesTheHitsOfAPlainRay) {
    Ground();
    auto* step = StaticBox({0, 0.25f, 2}, {2, 0.5f, 2}, "Step");
    auto* far = StaticBox({40, 0.5f, 40}, {1, 1, 1}, "Far");
    Rigidbody* car = DynamicBox({6, 3, 0}, 1.0f, "Car");
    car->SetIsKinematic(true);
    Step();
    // One region serves all the stages below, so anything it keeps from an earlier stage has to
    // give way when the colliders change.
    RaycastRegion region;
    // Casts the same ray without and with the region. Distances are compared for exact equality,
    // since the region may not alter the result even by rounding. A length of 6 from y = 5 reaches
    // past the ground.
    const auto compare = [&](Vector3 origin, const char* stage) {
        RaycastHit plain;
        RaycastHit kept;
        const bool hitPlain =
            Physics::RaycastIgnoring(origin, Vector3::down, nullptr, plain, 6.0f, -1, QueryTriggerInteraction::Ignore);
        const bool hitKept = Physics::RaycastIgnoring(origin, Vector3::down, nullptr, kept, 6.0f, -1,
                                                      QueryTriggerInteraction::Ignore, &region);
        ASSERT_EQ(hitPlain, hitKept) << stage << " at " << origin.x << ", " << origin.z;
        if (hitPlain) {
            EXPECT_EQ(plain.collider, kept.collider) << stage << " at " << origin.x << ", " << origin.z;
            EXPECT_EQ(plain.distance, kept.distance) << stage << " at " << origin.x << ", " << origin.z;
        }
    };
    const auto sweep = [&](const char* stage) {
        // Casts 21 by 11 rays. Steps of 0.5 are exact in floating point, so both end values are
        // included.
        for (float x = -2.0f; x <= 8.0f; x += 0.5f) {
            for (float z = -1.0f; z <= 4.0f; z += 0.5f) {
                compare({x, 5, z}, stage);
            }
        }
    };
    sweep("first");
    // Moves the step from z 1 to 3 over to z -2 to 0, so some rays of the grid lose their hit and
    // others gain one.
    step->transform()->SetPosition({0, 0.25f, -1});
    Step();
    sweep("moved step");
    car->MovePosition({1, 1, 1});
    Step();
    sweep("car driven under the rays");
    // The rays below stay inside one region while the colliders change under them.
    const Vector3 spot{5, 5, 5};
    compare(spot, "empty spot");
    far->transform()->SetPosition({5, 0.5f, 5});
    Step();
    compare(spot, "far box moved under the spot");
    far->SetEnabled(false);
    Step();
    compare(spot, "far box off");
    StaticBox({5, 1, 5}, {1, 2, 1}, "Post");
    compare(spot, "new post");
}

TEST_F(PhysicsTest, RaycastAllIsSortedByDistance) {
    // Created out of order, so creation order cannot pass for sorting. The near faces are at 8.5,
    // 2.5 and 5.5, and a limit of 7 cuts off the first.
    const float zs[] = {9, 3, 6};
    for (float z : zs) {
        StaticBox({0, 0, z}, {1, 1, 1});
    }
    const std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, Vector3::forward, 20.0f);
    ASSERT_EQ(hits.size(), 3U);
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hits[2].distance, 8.5f, 1e-3f);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, Vector3::forward, 7.0f).size(), 2U);
}

TEST_F(PhysicsTest, ShapesHonourScaleCentreAndKind) {
    auto* sphere = MakeObject("Sphere")->AddComponent<SphereCollider>();
    sphere->transform()->SetPosition({0, 0, 10});
    sphere->transform()->SetLocalScale({2, 2, 2});
    auto* capsule = MakeObject("Capsule")->AddComponent<CapsuleCollider>();
    capsule->transform()->SetPosition({5, 0, 0});
    capsule->SetCenter({0, 0, 1});
    auto* mesh = MakeObject("Ramp")->AddComponent<MeshCollider>();
    mesh->transform()->SetPosition({0, 0, -10});
    ASSERT_TRUE(mesh->SetMesh({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, {0, 1, 2}));
    // The indices 1 and 2 have no vertex here, so the mesh is refused. The downward ray below
    // still hits the triangle set before, which shows that the failed call left it in place.
    EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}}, {0, 1, 2}));
    struct Case {
        Vector3 origin;
        Vector3 direction;
        float distance;
    };
    const Case cases[] = {{{0, 0, 0}, Vector3::forward, 9.0f},  // radius 0.5 scaled by 2
                          {{0, 0, 1}, Vector3::right, 4.5f},    // capsule shifted by its centre
                          {{0, 5, -10}, Vector3::down, 5.0f}};
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit)) << c.distance;
        EXPECT_NEAR(hit.distance, c.distance, 0.02f);
    }
    EXPECT_NEAR(sphere->bounds().extents.x, 1.0f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({0, 0, -1}, Vector3::right, 100.0f));  // capsule at z = 1 only
}

TEST_F(PhysicsTest, SphereCastAndOverlapSphere) {
    auto* wall = StaticBox({0, 0, 5}, {4, 4, 1}, "Wall");
    auto* side = StaticBox({3, 0, 0}, {1, 1, 1}, "Side");
    RaycastHit hit;
    // The distance is how far the sphere's centre travels: the wall's face is at 4.5 and the
    // radius takes off 0.5.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, Vector3::forward, hit, 20.0f));
    EXPECT_EQ(hit.collider, wall);
    EXPECT_NEAR(hit.distance, 4.0f, 0.05f);
    // The sphere reaches x = 3 and so overlaps the side box, which starts at 2.5, but stays far
    // from the wall at z = 4.5.
    const std::vector<Collider*> near = Physics::OverlapSphere({2, 0, 0}, 1.0f);
    ASSERT_EQ(near.size(), 1U);
    EXPECT_EQ(near[0], side);
    EXPECT_TRUE(Physics::OverlapSphere({2, 0, 0}, 1.0f, 1 << 8).empty());
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 2}, 10.0f).size(), 2U);
}

TEST_F(PhysicsTest, DisabledColliderLeavesQueriesAndWorld) {
    auto* box = StaticBox({0, 0, 5}, {1, 1, 1});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward));
    // Switching the collider off takes effect for the very next query, with no step in between.
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward));
    box->SetEnabled(true);
    box->transform()->SetPosition({0, 0, 8});
    FixedSteps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

// Streets and city floors are wide boxes; wheel rays a metre off their centre must still land.
TEST_F(PhysicsTest, RaycastIsExactOnVeryWideBoxes) {
    StaticBox({0, -0.5f, 0}, {4000, 1, 4000}, "Floor");
    Step();
    // The samples run from near the centre to 1500 of the 2000 between centre and edge. The
    // floor's top is at y = 0, so a ray from y = 1 must report 1 everywhere, within the same small
    // tolerance.
    for (const float x : {0.8f, 13.7f, 1500.0f}) {
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast({x, 1.0f, -0.8f}, {0, -1, 0}, hit, 5.0f)) << x;
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f) << x;
        EXPECT_NEAR(hit.distance, 1.0f, 1e-3f) << x;
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f) << x;
    }
}
