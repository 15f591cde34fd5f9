/*
 * Tests the walker's navigation wrapper together with the engine agent it holds in `agent`. The
 * wrapper has its own copy of the path, so the tests look at both sides: SetDestination fills the
 * copy, Stop drops the path, and Pause leaves it in place for Resume. The tests that set a
 * destination step once beforehand, and their reachable routes lead from kStart across the road to
 * kSquare. Sample and Raycast are checked as queries that write a zero point when they find
 * nothing.
 */
#include "game/ai/pelda_nav_mesh_agent.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/navigation/nav_area.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "game/ai/character_nav_mesh_agent.hpp"
#include "tests/game/ai/walker_town_fixture.hpp"

using engine::Vector3;

namespace {

// Block A's pavement, west of the crossing, and block B's open square across the road.
constexpr Vector3 kStart{12.0f, test_town::kSidewalkY, 32.0f};
constexpr Vector3 kSquare{65.0f, test_town::kSidewalkY, 25.0f};

// Distance in the ground plane; height is left out, so a walker standing slightly above or below
// the target still counts as there.
float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Adds nothing to the fixture, but gives these tests a suite name of their own.
class PeldaNavMeshAgentTest : public walker_town::WalkerTownTest {};

TEST_F(PeldaNavMeshAgentTest, ZeroDestinationKeepsThePreviousRouteAndRefreshesThePath) {
    game::CharacterNavMeshAgent* walker = MakeWalker(kStart);
    Step();
    ASSERT_TRUE(walker->SetDestination(kSquare));
    ASSERT_TRUE(walker->hasPath());
    const Vector3 destination = walker->destination();
    StepSeconds(3.0f);
    // Taken after three seconds of walking, as the upper limit for the refreshed paths: the walker
    // does not move during the loop, so they may not come out longer.
    const float lengthBefore = walker->path.length();

    // Squared lengths below 1e-10 are the zero vector: no new destination.
    for (const Vector3 zero : {Vector3{}, Vector3{5e-6f, 0.0f, 5e-6f}}) {
        // The second vector has a squared length of 2 × 25e-12 = 5e-11, below the limit. Clearing
        // the copy first means that a path seen afterwards can only come from the SetDestination
        // call.
        walker->path.Clear();
        EXPECT_TRUE(walker->SetDestination(zero));
        EXPECT_EQ(walker->destination(), destination);
        ASSERT_TRUE(walker->hasPath()) << "the path is copied again from the engine agent";
        // The refreshed path starts where the walker stands now, not at kStart where the route
        // began.
        EXPECT_LT(Flat(walker->path.corners.front(), walker->transform()->Position()), 0.5f);
        EXPECT_EQ(walker->path.corners.back(), walker->agent->path().corners.back());
        EXPECT_LT(walker->path.length(), lengthBefore + 0.01f);
    }
    // The zero calls must leave the route intact: the walker still arrives at the square.
    EXPECT_TRUE(UpdateUntil(60 * 60, [&] { return walker->isDone(); }));
    EXPECT_LT(Flat(walker->transform()->Position(), kSquare), 0.5f);
}

TEST_F(PeldaNavMeshAgentTest, UnreachableTargetStillAnswersTrue) {
    game::CharacterNavMeshAgent* walker = MakeWalker(kStart);
    Step();
    // The island road is no walker ground: the engine finds no way and the path stays empty.
    EXPECT_TRUE(walker->SetDestination({210.0f, 0.0f, 5.0f}));
    // The true result above says nothing about a route; a caller learns that from hasPath.
    EXPECT_FALSE(walker->hasPath());
}

TEST_F(PeldaNavMeshAgentTest, StopThenResumeStandsUntilTheNextDestination) {
    game::CharacterNavMeshAgent* walker = MakeWalker(kStart);
    Step();
    ASSERT_TRUE(walker->SetDestination(kSquare));
    StepSeconds(2.0f);
    walker->Stop();
    EXPECT_TRUE(walker->agent->isStopped);
    EXPECT_FALSE(walker->hasPath());
    EXPECT_TRUE(walker->path.corners.empty());
    // Resume lifts the stop but does not bring back the path that Stop dropped, so the walker has
    // nowhere to go.
    walker->Resume();
    EXPECT_FALSE(walker->agent->isStopped);
    StepSeconds(1.0f);  // let the crowd brake
    const Vector3 held = walker->transform()->Position();
    StepSeconds(3.0f);
    EXPECT_LT(Flat(walker->transform()->Position(), held), 0.05f) << "no path, so no walking";
    EXPECT_FALSE(walker->agent->hasPath());

    // A new destination is enough to set off again, as the stop was already lifted.
    ASSERT_TRUE(walker->SetDestination(kSquare));
    EXPECT_TRUE(walker->hasPath());
    StepSeconds(3.0f);
    EXPECT_GT(Flat(walker->transform()->Position(), held), 2.0f);
}

TEST_F(PeldaNavMeshAgentTest, PauseHoldsTheCharacterAndKeepsItsPath) {
    game::CharacterNavMeshAgent* walker = MakeWalker(kStart);
    Step();
    ASSERT_TRUE(walker->SetDestination(kSquare));
    StepSeconds(2.0f);
    // Unlike Stop, Pause keeps the path on both sides, so the Resume below carries on to the
    // square without another SetDestination.
    walker->Pause();
    StepSeconds(1.0f);
    // Taken one second after the pause, so that the braking distance does not count as movement.
    const Vector3 held = walker->transform()->Position();
    StepSeconds(2.0f);
    EXPECT_LT(Flat(walker->transform()->Position(), held), 0.05f);
    EXPECT_TRUE(walker->hasPath());
    EXPECT_TRUE(walker->agent->hasPath());
    walker->Resume();
    EXPECT_TRUE(UpdateUntil(60 * 60, [&] { return walker->isDone(); }));
    EXPECT_LT(Flat(walker->transform()->Position(), kSquare), 0.5f);
}

TEST_F(PeldaNavMeshAgentTest, SampleFindsTheNearestPointOnlyWithinReach) {
    game::CharacterNavMeshAgent* walker = MakeWalker(kStart);
    const int pavements = engine::NavArea::Mask(engine::NavArea::kSidewalk);
    struct Case {
        Vector3 source;
        float maxDistance;
        int areaMask;
        bool found;
    };
    // The first and last rows differ only in the mask, so a mask of 0 alone must turn a hit into a
    // miss. The second row starts at y = 1.0, and the height check below shows that its point is
    // brought down to the pavement.
    const Case cases[] = {
        {{65.0f, 0.15f, 25.0f}, 2.0f, pavements, true},     // on the square
        {{65.0f, 1.0f, 25.0f}, 2.0f, engine::NavMesh::AllAreas, true},
        {{150.0f, 0.0f, 150.0f}, 10.0f, pavements, false},   // no mesh near: open ground
        {{45.0f, 0.0f, 35.0f}, 3.0f, pavements, false},     // mid-road, the pavements 5 m off
        {{65.0f, 0.15f, 25.0f}, 2.0f, 0, false},            // no area allowed
    };
    for (const Case& c : cases) {
        // Starts out non-zero, so the zero expected on a miss must have been written by Sample.
        Vector3 point{1.0f, 2.0f, 3.0f};
        EXPECT_EQ(walker->Sample(c.source, c.maxDistance, c.areaMask, point), c.found) << c.source.x;
        if (c.found) {
            EXPECT_LT(Flat(point, c.source), c.maxDistance);
            EXPECT_NEAR(point.y, test_town::kSidewalkY, 0.3f);
        } else {
            EXPECT_EQ(point, Vector3::zero);
        }
    }
}

TEST_F(PeldaNavMeshAgentTest, RaycastStopsAtTheMeshEdge) {
    game::CharacterNavMeshAgent* walker = MakeWalker(kStart);
    Step();
    Vector3 point{1.0f, 1.0f, 1.0f};
    // East along block A's western pavement runs into the building.
    EXPECT_TRUE(walker->Raycast({30.0f, test_town::kSidewalkY, 32.0f}, point));
    // The ray from x = 12 towards x = 30 must end before x = 14, less than 2 m from the walker.
    EXPECT_GT(point.x, kStart.x);
    EXPECT_LT(point.x, 14.0f);
    // North along the pavement is open.
    EXPECT_FALSE(walker->Raycast({12.0f, test_town::kSidewalkY, 38.0f}, point));
    // False means the way is clear. The point still held the hit of the first ray, so this zero
    // was written by the second call.
    EXPECT_EQ(point, Vector3::zero);
}

TEST_F(PeldaNavMeshAgentTest, PassesThroughTheEngineAgentsSettings) {
    game::CharacterNavMeshAgent* walker = MakeWalker(kStart);
    walker->SetSpeed(2.0f);
    walker->SetRadius(0.4f);
    walker->SetAngularSpeed(200.0f);
    walker->SetStoppingDistance(0.5f);
    walker->SetAreaMask(8);
    walker->SetOffset({0.0f, 0.0f, 1.0f});
    // The wrapper's getters are compared with the engine agent's own fields, so the two must agree
    // after the setters have run.
    const engine::NavMeshAgent& agent = *walker->agent;
    EXPECT_FLOAT_EQ(agent.speed, walker->speed());
    EXPECT_FLOAT_EQ(agent.radius, walker->radius());
    EXPECT_FLOAT_EQ(agent.angularSpeed, walker->angularSpeed());
    EXPECT_FLOAT_EQ(agent.stoppingDistance, walker->stoppingDistance());
    EXPECT_EQ(agent.areaMask, walker->areaMask());
    // Height is not set in this test; 1.8 is what a walker from MakeWalker already has.
    EXPECT_FLOAT_EQ(walker->height(), 1.8f);
    EXPECT_EQ(walker->offset(), (Vector3{0.0f, 0.0f, 1.0f}));
    walker->SetEnabled(false);
    EXPECT_FALSE(walker->agent->IsEnabled());
    walker->SetEnabled(true);
    EXPECT_TRUE(walker->agent->IsEnabled());
}

}  // namespace
