/*
 * Runs navigation agents over a small baked town and checks planning, walking, stopping,
 * teleporting and reloading. Car and walker meshes are baked once for the suite and loaded into
 * the static NavMesh for each test, while the crowd system moves the walkers as frames are
 * stepped. An agent with updatePosition off stays out of the crowd and only plans. Tests step once
 * after creating an agent, so that the crowd has seen it before they set a destination.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/navigation/nav_crowd_system.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/navigation/nav_mesh_builder.hpp"
#include "engine/navigation/nav_mesh_source_tag.hpp"
#include "tests/engine/navigation/test_town.hpp"
#include "tests/support/test_world.hpp"

using engine::NavMesh;
using engine::NavMeshAgent;
using engine::NavMeshBuildSettings;
using engine::Vector3;

namespace {

// Ignores height, which lets tests compare a walker standing at sidewalk level with targets
// written with y = 0.
float FlatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// True strictly inside a building. A row is the low x, z corner of a block 30 units wide, and the
// building is inset by 3, so {10, 10} covers 13 to 37 on both axes. The block at {50, 10} is not
// listed because the first walk ends there: its target (65, 25) would otherwise count as inside a
// building.
bool InBuilding(Vector3 p) {
    const float blocks[3][2] = {{10, 10}, {10, 50}, {50, 50}};
    for (const auto& b : blocks) {
        if (p.x > b[0] + 3 && p.x < b[0] + 27 && p.z > b[1] + 3 && p.z < b[1] + 27) {
            return true;
        }
    }
    return false;
}

class NavMeshAgentTest : public TestWorld {
protected:
    // Baking happens once here and the tests share the results, so a test must not change them.
    // The source geometry is only needed during the bake.
    static void SetUpTestSuite() {
        const engine::NavMeshSource town = test_town::Build();
        carMesh = new auto(engine::NavMeshBuilder::Bake(town, test_town::CarSettings()));
        walkerMesh = new auto(engine::NavMeshBuilder::Bake(town, test_town::WalkerSettings()));
    }
    static void TearDownTestSuite() {
        delete carMesh;
        delete walkerMesh;
    }
    void SetUp() override {
        TestWorld::SetUp();
        // NavMesh is static and may still hold meshes from another test, so each test starts from
        // an empty one.
        NavMesh::Clear();
        // Both bakes must have succeeded before the double dereference below: the first star
        // follows the pointer, the second unwraps the optional.
        ASSERT_TRUE(carMesh->has_value() && walkerMesh->has_value());
        ASSERT_TRUE(NavMesh::Load(**carMesh));
        ASSERT_TRUE(NavMesh::Load(**walkerMesh));
        runtime().AddSystem(&crowd);
    }
    void TearDown() override {
        // The runtime was given a pointer to a fixture member, so it is taken out before the world
        // and the fixture go away.
        runtime().RemoveSystem(&crowd);
        TestWorld::TearDown();
        NavMesh::Clear();
    }

    // Places an agent of the walker type, which selects the walker mesh. It joins the crowd during
    // a later step, not within this call, so callers step before relying on isInCrowd.
    NavMeshAgent* MakeWalker(Vector3 position) {
        engine::GameObject* object = MakeObject("Walker");
        object->transform()->SetPosition(position);
        auto* agent = object->AddComponent<NavMeshAgent>();
        agent->agentTypeID = NavMeshBuildSettings::kWalkerAgentType;
        agent->radius = 0.4f;
        agent->height = 1.8f;
        return agent;
    }

    static inline std::optional<engine::NavMeshData>* carMesh = nullptr;
    static inline std::optional<engine::NavMeshData>* walkerMesh = nullptr;
    engine::NavCrowdSystem crowd;
};

TEST_F(NavMeshAgentTest, WalkerCrossesTheRoadAtTheCrossingAndArrives) {
    NavMeshAgent* walker = MakeWalker({12, test_town::kSidewalkY, 32});
    const Vector3 target{65, test_town::kSidewalkY, 25};
    Step();
    ASSERT_TRUE(walker->isInCrowd());
    ASSERT_TRUE(walker->SetDestination(target));
    EXPECT_TRUE(walker->hasPath());
    // Start, end and at least one turn between them, since buildings and the road rule out a
    // straight walk.
    EXPECT_GE(walker->path().corners.size(), 3u);
    const float planned = walker->remainingDistance();
    // The straight line is about 53.5 units (53 along x, 7 along z), so a plan longer than 55
    // shows that a detour was made.
    EXPECT_GT(planned, 55.0f);

    bool strayed = false;
    float topSpeed = 0.0f;
    // The condition runs repeatedly during the walk, so it also gathers evidence: any moment
    // inside a building or on the road away from the crossing sticks in `strayed`. The road spans
    // x 40.5 to 49.5 and the crossing z 21.5 to 26.5.
    const bool arrived = UpdateUntil(60 * 40, [&] {
        const Vector3 p = walker->transform()->Position();
        const bool onRoad = p.x > 40.5f && p.x < 49.5f && (p.z < 21.5f || p.z > 26.5f);
        strayed = strayed || InBuilding(p) || onRoad;
        topSpeed = std::max(topSpeed, walker->velocity().Magnitude());
        return !walker->hasPath() && !walker->pathPending();
    });
    ASSERT_TRUE(arrived);
    EXPECT_FALSE(strayed);
    EXPECT_LT(FlatDistance(walker->transform()->Position(), target), 0.3f);
    EXPECT_FLOAT_EQ(walker->remainingDistance(), 0.0f);
    EXPECT_LE(topSpeed, walker->speed + 0.01f);
    // The lower bound catches a walker that arrives but creeps along well below its set speed.
    EXPECT_GT(topSpeed, walker->speed * 0.8f);
}

TEST_F(NavMeshAgentTest, StoppedWalkerHoldsItsPathAndResumes) {
    NavMeshAgent* walker = MakeWalker({12, test_town::kSidewalkY, 32});
    Step();
    ASSERT_TRUE(walker->SetDestination({38, test_town::kSidewalkY, 38}));
    StepSeconds(1.0f);
    walker->isStopped = true;
    // Leaves time to brake before the resting position is sampled; sampling at once would measure
    // the slowdown as drift.
    StepSeconds(1.5f);
    const Vector3 held = walker->transform()->Position();
    StepSeconds(1.0f);
    EXPECT_LT(Vector3::Distance(held, walker->transform()->Position()), 0.01f);
    EXPECT_TRUE(walker->hasPath());
    walker->isStopped = false;
    EXPECT_TRUE(UpdateUntil(60 * 20, [&] { return !walker->hasPath(); }));
    // The target lies on the strip between the building's face at 37 and the block's edge at 40.
    EXPECT_LT(FlatDistance(walker->transform()->Position(), {38, 0, 38}), 0.3f);
}

TEST_F(NavMeshAgentTest, WarpAndCodeMovesTeleportTheWalker) {
    NavMeshAgent* walker = MakeWalker({12, test_town::kSidewalkY, 32});
    Step();
    ASSERT_TRUE(walker->SetDestination({65, test_town::kSidewalkY, 25}));
    // A warp to a place off the mesh fails and must leave the current path untouched; the
    // successful one below drops it.
    EXPECT_FALSE(walker->Warp({500, 0, 500}));
    EXPECT_TRUE(walker->hasPath());
    ASSERT_TRUE(walker->Warp({60, test_town::kSidewalkY, 20}));
    EXPECT_FALSE(walker->hasPath());
    Step(3);
    EXPECT_LT(FlatDistance(walker->nextPosition(), {60, 0, 20}), 0.05f);
    // Moving the transform directly, without Warp, must also carry the agent's simulated position
    // along after one step.
    walker->transform()->SetPosition({70, test_town::kSidewalkY, 30});
    Step();
    EXPECT_LT(FlatDistance(walker->nextPosition(), {70, 0, 30}), 0.05f);
}

TEST_F(NavMeshAgentTest, VehicleAgentOnlyPlans) {
    engine::GameObject* car = MakeObject("Car");
    car->transform()->SetPosition({5, 0, 25});
    auto* agent = car->AddComponent<NavMeshAgent>();
    agent->updatePosition = false;
    agent->radius = 1.5f;
    Step();
    EXPECT_FALSE(agent->isInCrowd());
    ASSERT_TRUE(agent->SetDestination({25, 0, 45}));
    // Without the crowd the path is ready as soon as SetDestination returns, so it can be read
    // without stepping.
    EXPECT_FALSE(agent->pathPending());
    const std::size_t corners = agent->path().corners.size();
    EXPECT_GE(corners, 3u);
    EXPECT_NEAR(agent->remainingDistance(), agent->path().Length(), 0.1f);
    // The first leg heads from z = 25 up towards the street at z = 45, before turning along x.
    EXPECT_GT(agent->desiredVelocity().z, 0.0f);
    Step(30);
    // After 30 frames the car has not moved and the plan is unchanged: driving is left to other
    // code.
    EXPECT_EQ(car->transform()->Position(), Vector3(5, 0, 25));
    EXPECT_EQ(agent->path().corners.size(), corners);

    // A target that cannot be reached is refused without losing the earlier plan or its
    // destination.
    EXPECT_FALSE(agent->SetDestination({500, 0, 500}));
    EXPECT_EQ(agent->path().corners.size(), corners);
    EXPECT_NEAR(agent->destination().x, 25.0f, 0.1f);

    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 0.0f);
    EXPECT_TRUE(agent->path().corners.empty());

    // No mesh is loaded for type 42, so the same target that worked before now fails.
    agent->agentTypeID = 42;
    EXPECT_FALSE(agent->SetDestination({25, 0, 45}));
}

TEST_F(NavMeshAgentTest, ReloadedMeshRebuildsTheCrowdAndTheWalkerCarriesOn) {
    NavMeshAgent* walker = MakeWalker({12, test_town::kSidewalkY, 32});
    const Vector3 target{38, test_town::kSidewalkY, 38};
    Step();
    ASSERT_TRUE(walker->SetDestination(target));
    StepSeconds(1.0f);
    // Loading again replaces the walker mesh in the middle of the walk. One step must bring the
    // walker back into the crowd with its destination kept.
    ASSERT_TRUE(NavMesh::Load(**walkerMesh));
    Step();
    EXPECT_TRUE(walker->isInCrowd());
    EXPECT_TRUE(walker->hasPath());
    EXPECT_TRUE(UpdateUntil(60 * 20, [&] { return !walker->hasPath(); }));
    EXPECT_LT(FlatDistance(walker->transform()->Position(), target), 0.3f);

    // With its mesh gone the walker has to leave the crowd, and the count must not keep a stale
    // entry.
    NavMesh::Unload(NavMeshBuildSettings::kWalkerAgentType);
    Step();
    EXPECT_FALSE(walker->isInCrowd());
    EXPECT_EQ(crowd.AgentCount(NavMeshBuildSettings::kWalkerAgentType), 0);
}

TEST_F(NavMeshAgentTest, SceneTagsAreCollectedInWorldSpace) {
    // Builds a 20 by 20 square of two triangles in local coordinates and returns the object, so
    // that the caller can switch it off.
    const auto addTag = [this](const char* name, Vector3 position) {
        engine::GameObject* object = MakeObject(name);
        object->transform()->SetPosition(position);
        auto* tag = object->AddComponent<engine::NavMeshSourceTag>();
        tag->vertices = {{0, 0, 0}, {0, 0, 20}, {20, 0, 20}, {20, 0, 0}};
        tag->indices = {0, 1, 2, 0, 2, 3};
        tag->area = engine::NavArea::kSidewalk;
        return object;
    };
    addTag("Square", {300, 1, 0});
    addTag("Hidden", {400, 0, 0})->SetActive(false);
    engine::NavMeshSource source;
    source.AddSceneTags();
    // Two triangles, not four: the inactive object is skipped. Local vertex (20, 0, 20) moved by
    // (300, 1, 0) gives (320, 1, 20).
    ASSERT_EQ(source.TriangleCount(), 2);
    EXPECT_EQ(source.vertices()[2], Vector3(320, 1, 20));
    EXPECT_EQ(source.areas()[0], engine::NavArea::kSidewalk);
}

}  // namespace

// Planning again from a kept corridor (the car moved a little, the target stayed or moved)
// gives the path a fresh search gives; a corner limit keeps the first corners of that path.
TEST_F(NavMeshAgentTest, RepeatedPlansMatchFreshPathsAndLimitKeepsTheFirstCorners) {
    engine::GameObject* car = MakeObject("Car");
    auto* agent = car->AddComponent<NavMeshAgent>();
    agent->updatePosition = false;
    agent->radius = 1.5f;
    Step();
    struct Leg {
        Vector3 position;
        Vector3 target;
    };
    // One agent runs through these in order, so each plan starts from what the previous one left.
    // The first three shift only the start, the fourth also moves the target by 1, and later ones
    // jump further, where little of the old route can be reused.
    const Leg legs[] = {
        {{5, 0, 25}, {25, 0, 45}},  {{5, 0, 26}, {25, 0, 45}},  {{5.5f, 0, 28}, {25, 0, 45}},
        {{5, 0, 35}, {26, 0, 45}},  {{6, 0, 42}, {45, 0, 45}},  {{5, 0, 25}, {45, 0, 5}},
        {{40, 0, 45}, {45, 0, 5}},  {{44, 0, 30}, {45, 0, 5}},  {{5, 0, 5}, {45, 0, 45}},
    };
    // A limit of 0 means no limit. With 2, a path of five corners keeps its first two, while a
    // path of two stays whole.
    for (const int limit : {0, 2}) {
        agent->maxCorners = limit;
        for (const Leg& leg : legs) {
            car->transform()->SetPosition(leg.position);
            ASSERT_TRUE(agent->SetDestination(leg.target));
            engine::NavMeshPath fresh;
            // Planned without the agent, so no kept corridor can influence the reference path.
            ASSERT_TRUE(NavMesh::CalculatePath(leg.position, leg.target, agent->areaMask, fresh));
            const std::vector<Vector3>& corners = agent->path().corners;
            const std::size_t expected = limit == 0 ? fresh.corners.size()
                                                    : std::min<std::size_t>(limit, fresh.corners.size());
            ASSERT_EQ(corners.size(), expected) << leg.position.x << " " << leg.position.z;
            for (std::size_t i = 0; i < corners.size(); ++i) {
                EXPECT_LT(Vector3::Distance(corners[i], fresh.corners[i]), 1e-3f) << "corner " << i;
            }
        }
    }
}
