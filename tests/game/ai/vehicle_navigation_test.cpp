/*
 * Checks vehicle navigation from the bottom up: a corner list that stores its own length, an agent
 * on a child of the car that fills that list from the engine's mesh planner, helper queries that
 * run on the engine agent alone, and a manager that spreads destination refreshes over frames. A
 * request goes through SetDestination to the engine agent and comes back as corners, from which
 * the turn angles are computed. Refused requests are tested as closely as accepted ones, because
 * the car then has to go on with the path it kept.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/navigation/nav_mesh_path.hpp"
#include "game/ai/nav_mesh_agent_helper.hpp"
#include "game/ai/vehicle_nav_mesh_agent.hpp"
#include "game/ai/vehicle_nav_mesh_path.hpp"
#include "game/ai/vehicle_navigator_manager.hpp"
#include "tests/game/ai/vehicle_ai_fixture.hpp"

namespace game::testing {
namespace {

using engine::Vector3;

// Goes through AddCorner because that call also updates the stored length; filling the corners
// vector directly would bypass it.
VehicleNavMeshPath PathOf(std::initializer_list<Vector3> corners) {
    VehicleNavMeshPath path;
    for (const Vector3& corner : corners) {
        path.AddCorner(corner);
    }
    return path;
}

// The length is stored and updated as corners are added or inserted. A lone corner gives 0, the
// leg to (3, 0, 4) adds 5 and the one to z 14 adds 10, making 15; the corner inserted in front
// adds another 5.
TEST(VehicleNavMeshPathTest, LengthFollowsEveryEdit) {
    VehicleNavMeshPath path = PathOf({{0, 0, 0}});
    EXPECT_FALSE(path.hasPath());
    EXPECT_FLOAT_EQ(path.length(), 0.0f);
    path.AddCorner({3, 0, 4});
    path.AddCorner({3, 0, 14});
    EXPECT_TRUE(path.hasPath());
    EXPECT_FLOAT_EQ(path.length(), 15.0f);

    path.InsertCorner(0, {-3, 0, -4});
    ASSERT_EQ(path.corners.size(), 4u);
    EXPECT_EQ(path.corners.front(), Vector3(-3, 0, -4));
    EXPECT_FLOAT_EQ(path.length(), 20.0f);

    // Clear empties the corners but leaves the stored length at 20 until the next AddCorner resets
    // it, so after Clear the corners tell the state, not the length.
    path.Clear();
    EXPECT_TRUE(path.corners.empty());
    EXPECT_FLOAT_EQ(path.length(), 20.0f);
    path.AddCorner({7, 0, 7});
    EXPECT_FLOAT_EQ(path.length(), 0.0f);
}

// The old corners are dropped before the source is judged, so null or a one-corner path leaves an
// empty list with the stored length still at 10. The three-corner route is copied in full and
// measured anew: 6 + 8 = 14.
TEST(VehicleNavMeshPathTest, CopiesOnlyEnginePathsOfTwoCornersOrMore) {
    VehicleNavMeshPath path = PathOf({{0, 0, 0}, {0, 0, 10}});
    path.NavMeshPathToPath(nullptr);
    EXPECT_TRUE(path.corners.empty());
    EXPECT_FLOAT_EQ(path.length(), 10.0f);

    engine::NavMeshPath single;
    single.corners = {{1, 0, 1}};
    path.NavMeshPathToPath(&single);
    EXPECT_TRUE(path.corners.empty());
    EXPECT_FLOAT_EQ(path.length(), 10.0f);

    engine::NavMeshPath route;
    route.corners = {{0, 0, 0}, {0, 0, 6}, {8, 0, 6}};
    path.NavMeshPathToPath(&route);
    EXPECT_EQ(path.corners, route.corners);
    EXPECT_FLOAT_EQ(path.length(), 14.0f);
}

class VehicleNavMeshAgentTest : public VehicleAITest {
protected:
    void SetUp() override {
        VehicleAITest::SetUp();
        ai = MakeAICar({10, 0, 20}, 0.0f);
        navigation = ai->agent.Get();
        ASSERT_NE(navigation, nullptr);
        engineAgent = navigation->GetComponent<engine::NavMeshAgent>();
        Step();
    }

    ProbeAI* ai = nullptr;
    VehicleNavMeshAgent* navigation = nullptr;
    engine::NavMeshAgent* engineAgent = nullptr;
};

// Corners are written straight into the agent's path and ComputeAngles is called by hand, so the
// mesh has no say in the numbers. The car faces +z and positive angles are to the right.
TEST_F(VehicleNavMeshAgentTest, CornerAndCurveAnglesOfShortAndBentPaths) {
    struct Case {
        const char* name;
        std::vector<Vector3> corners;
        float cornerAngle;
        float curveAngle;
        float curveDistance;
    };
    // The corner angle runs from the car's heading to the first leg. The curve angle looks at the
    // second leg of a three-corner path but at the third leg of a four-corner one, which is why
    // north, east, north gives 0. Small bends count as none: 1.5 across over 10 forward is about
    // 8.5 degrees. In the left-turn case the distance is 10 although the bend lies 20 along the
    // path.
    const Case cases[] = {
        {"one corner", {{0, 0, 0}}, 0, 0, 0},
        {"two corners: no curve", {{0, 0, 0}, {10, 0, 10}}, 45, 0, 0},
        {"three corners: second leg right", {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, 0, 90, 10},
        {"later leg within 10 degrees", {{0, 0, 0}, {0, 0, 10}, {1.5f, 0, 20}}, 0, 0, 0},
        {"four corners: third leg counts", {{0, 0, 0}, {0, 0, 10}, {8, 0, 10}, {8, 0, 30}}, 0, 0, 0},
        {"four corners: left turn", {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {-10, 0, 20}}, 0, -90, 10},
        {"heights ignored", {{0, 3, 0}, {0, 0, 10}, {-10, 5, 10}}, 0, -90, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        navigation->path.Clear();
        for (const Vector3& corner : c.corners) {
            navigation->path.AddCorner(corner);
        }
        navigation->ComputeAngles();
        EXPECT_NEAR(navigation->nextCornerAngle(), c.cornerAngle, 0.01f);
        EXPECT_NEAR(navigation->nextCurveAngle(), c.curveAngle, 0.01f);
        EXPECT_NEAR(navigation->nextCurveDistance(), c.curveDistance, 0.01f);
    }
}

TEST_F(VehicleNavMeshAgentTest, PlansAsAPinnedPlannerThatNeverMoves) {
    EXPECT_FALSE(engineAgent->updatePosition);
    EXPECT_FALSE(engineAgent->updateRotation);
    EXPECT_FALSE(engineAgent->autoBraking);
    EXPECT_EQ(engineAgent->avoidancePriority, 99);
    // The offset is relative to the car: with the car at z 20, an offset of 5 starts the path at z
    // 25. Ten steps later the child must still stand there, not further along the path.
    navigation->offset = {0, 0, 5};
    ASSERT_TRUE(navigation->SetDestination({10, 0, 100}));
    ASSERT_TRUE(navigation->hasPath());
    EXPECT_NEAR(navigation->path.corners.front().z, 25.0f, 0.5f);
    EXPECT_NEAR(navigation->path.corners.back().z, 100.0f, 0.5f);
    EXPECT_NEAR(navigation->path.length(), engineAgent->path().Length(), 1e-3f);
    Step(10);
    EXPECT_EQ(navigation->transform()->LocalPosition(), Vector3(0, 0, 5));
    EXPECT_NEAR(navigation->nextCornerAngle(), 0.0f, 1.0f);
}

TEST_F(VehicleNavMeshAgentTest, SetDestinationFallsBackToTheNearestMeshPointOrKeepsTheOldPath) {
    ASSERT_TRUE(navigation->SetDestination({10, 0, 100}));
    const std::vector<Vector3> good = navigation->path.corners;

    // The mesh ends 1.5 m inside the kerb at x 20: 6.5 m from the target, out of the agent's
    // own snap range but within the 10 m retry.
    ASSERT_TRUE(navigation->SetDestination({25, 0, 60}));
    ASSERT_TRUE(navigation->hasPath());
    EXPECT_NEAR(navigation->path.corners.back().x, 18.5f, 0.6f);
    EXPECT_NEAR(navigation->path.corners.back().z, 60.0f, 0.6f);

    // 51.5 m off the mesh: beyond the reach of the rejoin, so the request fails and the path stays.
    ASSERT_TRUE(navigation->SetDestination({10, 0, 100}));
    // The request above restores the first path, and since the car has not moved, keeping that
    // path alters none of its corners. The gap of 70 - 18.5 = 51.5 exceeds the reach set here.
    navigation->rejoinDistance = 40.0f;
    EXPECT_FALSE(navigation->SetDestination({70, 0, 70}));
    EXPECT_EQ(navigation->path.corners, good);

    // A zero target means no destination: the call succeeds and drops the path on both agents, so
    // the world origin cannot be requested as a place to go.
    EXPECT_TRUE(navigation->SetDestination(Vector3::zero));
    EXPECT_FALSE(navigation->hasPath());
    EXPECT_TRUE(navigation->path.corners.empty());
    EXPECT_FALSE(engineAgent->hasPath());
}

TEST_F(VehicleNavMeshAgentTest, OffTheMeshTheWayLeadsBackOverWhereTheCarLastWasOnIt) {
    // The mesh ends at x 1.5 on the west road; the car stands 6.5 m off it, by a building.
    const auto standAt = [this](Vector3 position) {
        ai->transform()->SetPosition(position);
        navigation->transform()->SetLocalPosition(Vector3::zero);
    };
    standAt({-5, 0, 120});
    ASSERT_TRUE(navigation->SetDestination({10, 0, 160}));
    ASSERT_GE(navigation->path.corners.size(), 3u);
    EXPECT_NEAR(navigation->path.corners[0].x, -5.0f, 0.01f);
    EXPECT_NEAR(navigation->path.corners[1].x, 1.5f, 0.6f) << "the nearest mesh point";
    EXPECT_NEAR(navigation->path.corners[1].z, 120.0f, 0.3f);
    EXPECT_NEAR(navigation->path.corners.back().z, 160.0f, 0.5f);

    // Having been on the mesh at (10, 100), the car is led back there, the way it came.
    standAt({10, 0, 100});
    // No frame runs between the two standAt calls, so this request itself has to note (10, 100) as
    // the last place on the mesh.
    ASSERT_TRUE(navigation->SetDestination({10, 0, 160}));
    standAt({-5, 0, 120});
    ASSERT_TRUE(navigation->SetDestination({10, 0, 160}));
    EXPECT_NEAR(navigation->path.corners[1].x, 10.0f, 0.3f);
    EXPECT_NEAR(navigation->path.corners[1].z, 100.0f, 0.3f);
    Vector3 recovery;
    ASSERT_TRUE(navigation->RecoveryPoint(recovery));
    EXPECT_NEAR(recovery.z, 100.0f, 0.3f);

    // A target 41.5 m off the mesh: the path ends at the mesh point nearest it.
    standAt({10, 0, 20});
    // The default rejoinDistance covers these 41.5 m; the tests that need a refusal lower it to 40
    // first.
    ASSERT_TRUE(navigation->SetDestination({60, 0, 60}));
    EXPECT_NEAR(navigation->path.corners.back().x, 18.5f, 0.6f);
    EXPECT_NEAR(navigation->path.corners.back().z, 60.0f, 0.6f);
}

TEST_F(VehicleNavMeshAgentTest, AFailedRequestFollowsTheKeptPathFromWhereTheCarIs) {
    navigation->rejoinDistance = 40.0f;
    ASSERT_TRUE(navigation->SetDestination({160, 0, 160}));
    const std::vector<Vector3> kept = navigation->path.corners;
    ASSERT_GE(kept.size(), 3u);
    // Well up the west road, past the path's start and 3 m from its first corner.
    const Vector3 corner = kept[1];
    ai->transform()->SetPosition({corner.x - 3.0f, 0.0f, corner.z - 1.0f});
    navigation->transform()->SetLocalPosition(Vector3::zero);
    EXPECT_FALSE(navigation->SetDestination({70, 0, 70}));
    const std::vector<Vector3>& corners = navigation->path.corners;
    // The old start and kept[1], about 3.2 m from the car, go, and the car's position comes in:
    // minus two, plus one. A kept path of three corners would become two.
    ASSERT_EQ(corners.size(), kept.size() - 1);
    EXPECT_NEAR(corners[0].x, corner.x - 3.0f, 0.01f);
    EXPECT_EQ(corners[1], kept[2]) << "the reached corner is dropped";
    EXPECT_EQ(corners.back(), kept.back());
}

// The output is written on failure too: the point found at x 18.5 is replaced by zero, so callers
// must go by the return value.
TEST_F(VehicleNavMeshAgentTest, SamplePositionFindsTheMeshWithinReachOnly) {
    Vector3 position{1, 2, 3};
    EXPECT_TRUE(navigation->SamplePosition({25, 0, 60}, 10.0f, position));
    EXPECT_NEAR(position.x, 18.5f, 0.6f);
    EXPECT_FALSE(navigation->SamplePosition({70, 0, 70}, 10.0f, position));
    EXPECT_EQ(position, Vector3::zero);
}

TEST_F(VehicleNavMeshAgentTest, HelperAnglesNeedAnUnfinishedPath) {
    float distance = -1.0f;
    EXPECT_TRUE(NavMeshAgentHelper::IsStopping(*engineAgent));
    EXPECT_TRUE(NavMeshAgentHelper::IsDone(*engineAgent));
    EXPECT_FALSE(NavMeshAgentHelper::HasPath(*engineAgent));
    EXPECT_FLOAT_EQ(NavMeshAgentHelper::NextCornerAngle(*engineAgent, distance), 0.0f);
    EXPECT_FLOAT_EQ(distance, 0.0f);

    // Round the north-west corner: the path turns right onto the north road.
    ASSERT_TRUE(engineAgent->SetDestination({80, 0, 160}));
    ASSERT_TRUE(NavMeshAgentHelper::HasPath(*engineAgent));
    EXPECT_FALSE(NavMeshAgentHelper::IsStopping(*engineAgent));
    const std::vector<Vector3>& corners = engineAgent->path().corners;
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(NavMeshAgentHelper::NextCornerAngle(*engineAgent, distance), 0.0f, 5.0f);
    // The distance is the flat length of the first leg. Check it before CurveAngle, which writes
    // to the same variable.
    EXPECT_NEAR(distance, std::hypot(corners[1].x - corners[0].x, corners[1].z - corners[0].z), 1e-3f);
    EXPECT_GT(NavMeshAgentHelper::CurveAngle(*engineAgent, distance), 45.0f);
    EXPECT_GT(distance, 100.0f);

    engineAgent->transform()->SetLocalPosition({1, 2, 3});
    engineAgent->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
    NavMeshAgentHelper::ZeroLocalPosition(*engineAgent);
    NavMeshAgentHelper::ZeroLocalRotation(*engineAgent);
    EXPECT_EQ(engineAgent->transform()->LocalPosition(), Vector3::zero);
    EXPECT_EQ(engineAgent->transform()->Rotation(), ai->transform()->Rotation());
}

/// An AI that only records when the manager refreshes it.
class CountingAI : public VehicleAI {
public:
    bool answer = true;
    std::vector<int> frames;

    bool UpdateDestination() override {
        frames.push_back(engine::Time::frameCount);
        return answer;
    }
    // Empty, so the base class's per-frame driving does not run and the recorded frames come from
    // the manager's calls.
    void Update() override {}
};

class VehicleNavigatorManagerTest : public VehicleAITest {
protected:
    CountingAI* MakeCounter(float x) {
        const TestCar car = MakeCar(engine::VehicleSetup::ClassC(), {x, 0, 20});
        MakeObject("Navigation", car.object->transform())->AddComponent<VehicleNavMeshAgent>();
        return car.object->AddComponent<CountingAI>();
    }
};

// SetVehicles makes car i due at start + i. After an accepted refresh the next one is due list
// size plus index frames later: 3 for car 0, giving 1, 4, 7, 10, and 4 for car 1, giving 1, 5, 9.
// Car 0 is due in the frame already running, so its first refresh comes one frame later.
TEST_F(VehicleNavigatorManagerTest, StaggersRefreshesByIndexAndListSize) {
    auto* manager = MakeObject("Navigator")->AddComponent<VehicleNavigatorManager>();
    std::vector<VehicleAI*> cars{MakeCounter(0), MakeCounter(6), MakeCounter(12)};
    auto* failing = static_cast<CountingAI*>(cars[2]);
    failing->answer = false;
    Step();
    const int start = engine::Time::frameCount;
    manager->SetVehicles(cars);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        EXPECT_EQ(cars[i]->nextFrameNavManagerUpdate, start + static_cast<int>(i));
    }
    Step(12);
    const std::vector<int> first = static_cast<CountingAI*>(cars[0])->frames;
    const std::vector<int> second = static_cast<CountingAI*>(cars[1])->frames;
    EXPECT_EQ(first, (std::vector<int>{start + 1, start + 4, start + 7, start + 10}));
    EXPECT_EQ(second, (std::vector<int>{start + 1, start + 5, start + 9}));
    EXPECT_EQ(failing->frames.size(), 11u);  // refused: retried every frame from start + 2

    // The manager drops a destroyed vehicle by itself within two frames. The pointer in cars[0]
    // must not be used after this.
    engine::Object::Destroy(cars[0]->gameObject());
    Step(2);
    ASSERT_EQ(manager->vehicles.size(), 2u);
    manager->RemoveVehicle(failing);
    ASSERT_EQ(manager->vehicles.size(), 1u);
    EXPECT_TRUE(manager->vehicles.front() == cars[1]);
    manager->AddVehicle(failing);
    const std::vector<VehicleAI*> live{cars[1], failing};
    // SetVehicles appends and does not filter repeats: the two cars already listed plus the same
    // two make four.
    manager->SetVehicles(live);
    EXPECT_EQ(manager->vehicles.size(), 4u);
    manager->Clear();
    EXPECT_TRUE(manager->vehicles.empty());
}

}  // namespace
}  // namespace game::testing
