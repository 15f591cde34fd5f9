/*
 * Tests the pedestrian that wanders the walker town, and the controller that passes on the
 * animator's root motion. MakePedestrian adds animator, controller and pedestrian to a walker's
 * game object; the tests then advance simulated time and look at state, destinations and position.
 * They cover a long walk, repeatable seeds, a spot without mesh, a walker held in place, and the
 * capsule given to a walker whose agent has been off for a while.
 */
#include "game/ai/pedestrian.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/animator.hpp"
#include "engine/core/time.hpp"
#include "engine/math/random.hpp"
#include "engine/navigation/nav_area.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_hit.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/ai/character_nav_mesh_agent.hpp"
#include "game/ai/pelda_animator_controller.hpp"
#include "tests/game/ai/walker_town_fixture.hpp"

using engine::Vector3;

namespace {

constexpr Vector3 kStart{12.0f, test_town::kSidewalkY, 32.0f};

class PedestrianTest : public walker_town::WalkerTownTest {
protected:
    game::Pedestrian* MakePedestrian(Vector3 position, std::uint64_t seed) {
        game::CharacterNavMeshAgent* agent = MakeWalker(position);
        engine::GameObject* object = agent->gameObject();
        object->AddComponent<engine::Animator>();
        object->AddComponent<game::PeldaAnimatorController>();
        auto* walker = object->AddComponent<game::Pedestrian>();
        walker->seed = seed;
        // Destinations 10 to 40 m away and pauses of at most one second let a walker set out
        // several times within the two minutes of the long walk.
        walker->minDestinationDistance = 10.0f;
        walker->maxDestinationDistance = 40.0f;
        walker->minPause = 0.2f;
        walker->maxPause = 1.0f;
        return walker;
    }
};

TEST_F(PedestrianTest, ControllerCapturesTheRootMotionAndRaisesOnMove) {
    engine::GameObject* object = MakeObject("Character");
    auto* animator = object->AddComponent<engine::Animator>();
    auto* controller = object->AddComponent<game::PeldaAnimatorController>();
    // Set before the first step, because the animator receives the playback speed on the first
    // frame.
    controller->animatorSpeed = 0.5f;
    int moves = 0;
    float captured = 0.0f;
    // The delta is read inside the event, so `captured` holds the motion of the latest frame at
    // the moment listeners are told of it.
    controller->onMove.Subscribe([&] {
        ++moves;
        captured = controller->deltaPosition().z;
    });
    EXPECT_EQ(controller->animator.Get(), animator);
    EXPECT_FLOAT_EQ(controller->speedMultiplier(), 1.0f);
    controller->SetSpeedMultiplier(2.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("speedMultiplier"), 2.0f);
    animator->SetFloat("groundSpeed", 1.2f);
    Step(2);
    EXPECT_FLOAT_EQ(animator->speed, 0.5f) << "the playback speed is given on the first frame";
    EXPECT_EQ(moves, 2);
    // 1.2 m/s × playback 0.5 × multiplier 2 over one frame, along the object's forward axis.
    EXPECT_NEAR(captured, 1.2f * engine::Time::deltaTime, 1e-5f);
    EXPECT_EQ(controller->deltaPosition(), animator->deltaPosition());
    EXPECT_EQ(controller->rootPosition(), animator->rootPosition());
    EXPECT_EQ(object->transform()->Position(), Vector3::zero) << "the controller applies nothing";
}

TEST_F(PedestrianTest, WalksBetweenDestinationsOnThePavementAndAnimates) {
    game::Pedestrian* walker = MakePedestrian(kStart, 7);
    const auto* animator = walker->GetComponent<engine::Animator>();
    float fastestGait = 0.0f;
    bool offMesh = false;
    for (int second = 0; second < 120; ++second) {
        StepSeconds(1.0f);
        // The peak is kept, since a reading taken once a second may fall into a pause, when the
        // walker stands.
        fastestGait = std::max(fastestGait, animator->walkWeight());
        engine::NavMeshHit hit;
        // The flag latches: one position more than 0.5 m from the walker mesh fails the test, even
        // if the walker comes back later.
        offMesh = offMesh || !engine::NavMesh::SamplePosition(walker->transform()->Position(), hit, 0.5f,
                                                             engine::NavMesh::AllAreas,
                                                             engine::NavMeshBuildSettings::kWalkerAgentType);
    }
    EXPECT_GE(walker->destinations(), 3);
    // 60 m in 120 s is an average of 0.5 m/s, pauses included.
    EXPECT_GT(walker->distanceWalked(), 60.0f);
    EXPECT_FALSE(offMesh);
    EXPECT_GT(fastestGait, 0.9f);
}

TEST_F(PedestrianTest, TheSameSeedWalksTheSameWayAndTheGamesGeneratorIsUntouched) {
    // Puts the shared generator in a known state. It must be unchanged after both walkers have
    // chosen destinations, so their choices have to come from their own seeds.
    engine::Random::InitState(99);
    const engine::Random::State before = engine::Random::GetState();
    game::Pedestrian* a = MakePedestrian(kStart, 11);
    game::Pedestrian* b = MakePedestrian({65.0f, test_town::kSidewalkY, 25.0f}, 11);
    StepSeconds(2.0f);
    EXPECT_EQ(engine::Random::GetState(), before);
    // The first destination lies at the same offset from each start (both within reach of the mesh).
    const Vector3 da = a->GetComponent<game::CharacterNavMeshAgent>()->destination() - kStart;
    const Vector3 db = b->GetComponent<game::CharacterNavMeshAgent>()->destination() - Vector3{65.0f, 0.15f, 25.0f};
    EXPECT_GT(a->destinations(), 0);
    // Headings are compared, not points: the tolerance of 0.6 rad, about 34 degrees, leaves room
    // for each destination being fitted to the mesh around it.
    EXPECT_LT(std::fabs(std::atan2(da.z, da.x) - std::atan2(db.z, db.x)), 0.6f);
}

TEST_F(PedestrianTest, WithNoMeshNearItWaitsAndTriesAgain) {
    game::Pedestrian* walker = MakePedestrian({150.0f, 0.0f, 150.0f}, 3);
    // With a reach of 2 m, the points tried around (150, 150) meet no mesh, so no destination is
    // counted and the walker stays exactly where it was put.
    walker->sampleDistance = 2.0f;
    StepSeconds(10.0f);
    EXPECT_EQ(walker->state(), game::Pedestrian::State::Waiting);
    EXPECT_EQ(walker->destinations(), 0);
    EXPECT_EQ(walker->transform()->Position(), (Vector3{150.0f, 0.0f, 150.0f}));
}

TEST_F(PedestrianTest, StuckWalkerPicksANewDestination) {
    game::Pedestrian* walker = MakePedestrian(kStart, 5);
    walker->stuckSeconds = 1.0f;
    // The walker has to be under way first, so that `chosen` includes the destination it is then
    // kept from reaching.
    ASSERT_TRUE(UpdateUntil(120, [&] { return walker->state() == game::Pedestrian::State::Walking; }));
    const int chosen = walker->destinations();
    // Held in place on its way (as in a jam of walkers): it gives up and sets out anew.
    auto* agent = walker->GetComponent<engine::NavMeshAgent>();
    // Only the engine agent is stopped, without telling the pedestrian, which must notice the lack
    // of progress by itself.
    agent->isStopped = true;
    ASSERT_TRUE(UpdateUntil(60 * 5, [&] { return walker->destinations() > chosen; }));
    // The test never clears the flag, so the pedestrian must have lifted the stop when it set out
    // again.
    EXPECT_FALSE(agent->isStopped);
}

TEST_F(PedestrianTest, OnlyAWalkerOffTheCrowdTakesABoundsCapsule) {
    game::Pedestrian* walker = MakePedestrian(kStart, 9);
    StepSeconds(3.0f);
    EXPECT_FALSE(walker->hasBoundsBody()) << "a walker on the mesh stays out of the physics world";
    EXPECT_EQ(walker->GetComponent<engine::Collider>(), nullptr);
    walker->GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
    // Half the limit must not be enough. After the next wait, 1.5 times offMeshSeconds has passed
    // and the body must exist.
    StepSeconds(walker->offMeshSeconds * 0.5f);
    EXPECT_FALSE(walker->hasBoundsBody());
    StepSeconds(walker->offMeshSeconds);
    ASSERT_TRUE(walker->hasBoundsBody());
    const auto* capsule = walker->GetComponent<engine::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FALSE(capsule->isTrigger());
    EXPECT_TRUE(walker->GetComponent<engine::Rigidbody>()->isKinematic());
}

}  // namespace
