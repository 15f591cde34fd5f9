#include <gtest/gtest.h>

#include "engine/math/quaternion.hpp"
#include "tests/engine/physics/physics_fixture.hpp"

using namespace engine;

namespace {

// Turns its object about the vertical axis every frame, as a pick-up does.
class Spinner : public Behaviour {
public:
    void Update() override { transform()->Rotate({0.0f, 7.0f, 0.0f}); }
};

// Distance to the first hit (triggers included) along +Z from `origin`, or -1 without a hit.
float HitAhead(Vector3 origin) {
    RaycastHit hit;
    return Physics::Raycast(origin, Vector3::forward, hit, 100.0f, -1, QueryTriggerInteraction::Collide)
               ? hit.distance
               : -1.0f;
}

}  // namespace

TEST_F(PhysicsTest, SpinningTriggerSphereFollowsEveryMoveAndStillTriggers) {
    GameObject* group = MakeObject("Group");
    GameObject* coin = MakeObject("Coin", group->transform());
    coin->transform()->SetLocalPosition({0, 0.5f, 5});
    auto* sphere = coin->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    coin->AddComponent<Spinner>();
    auto* probe = coin->AddComponent<PhysicsProbe>();
    FixedSteps(3);
    EXPECT_NEAR(HitAhead({0, 0.5f, 0}), 4.5f, 1e-3f);

    // Each of the three things that place the centre: the parent, the local position, the scale.
    group->transform()->SetPosition({0, 0, 3});
    FixedSteps(2);
    EXPECT_NEAR(HitAhead({0, 0.5f, 0}), 7.5f, 1e-3f);
    coin->transform()->SetLocalPosition({0, 0.5f, 2});
    FixedSteps(2);
    EXPECT_NEAR(HitAhead({0, 0.5f, 0}), 4.5f, 1e-3f);
    coin->transform()->SetLocalScale({2, 2, 2});
    FixedSteps(2);
    EXPECT_NEAR(HitAhead({0, 0.5f, 0}), 4.0f, 1e-3f);

    // A centre off the Transform's origin swings round with the spin.
    sphere->SetCenter({0, 0, 1});
    FixedSteps(20);
    const float swung = HitAhead({0, 0.5f, 0});
    FixedSteps(13);
    EXPECT_GT(std::fabs(HitAhead({0, 0.5f, 0}) - swung), 0.05f);
    sphere->SetCenter({0, 0, 0});

    Rigidbody* box = DynamicBox({0, 0.5f, 0}, 1.0f, "Mover");
    box->SetUseGravity(false);
    box->SetVelocity({0, 0, 4});
    ASSERT_TRUE(UpdateUntil(120, [&] { return probe->triggerEnters > 0; }));
    EXPECT_EQ(probe->lastTrigger, box->GetComponent<Collider>());
}
