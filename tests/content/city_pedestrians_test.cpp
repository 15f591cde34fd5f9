/*
 * Places pedestrians on the game city's walker mesh and checks both where they start and how they
 * walk in simulated time. The fixture prepares a cache folder, loads the navigation for the
 * default city and adds a crowd system to the runtime before CityPedestrians::Build is called. One
 * test builds twice and compares the places; the other steps through five minutes, sampling
 * positions and distances. The mesh, the data path and the random state are global, so teardown
 * resets the first two and the long test checks the third.
 */
#include "content/city/city_pedestrians.hpp"

#include "content/car_templates.hpp"
#include "content/city/city_generator_parameters.hpp"
#include "content/city/city_layout.hpp"
#include "content/city/city_navigation.hpp"
#include "content/city/city_scene.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/random.hpp"
#include "engine/navigation/nav_crowd_system.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_build_settings.hpp"
#include "engine/navigation/nav_mesh_hit.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/ai/pedestrian.hpp"
#include "tests/content/shared_nav_cache.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/test_world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace {

using content::CityPedestrians;
using engine::Vector3;

// Off the walker mesh means farther than this from it, metres.
constexpr float kOnMesh = 0.6f;

// Distance over the ground; height is ignored, so a walker's pivot may sit above the mesh surface.
float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool OnWalkerMesh(Vector3 p) {
    engine::NavMeshHit hit;
    // The area mask limits the search to ground that pedestrians may use. The mesh point found
    // must also lie within kOnMesh measured over the ground.
    return engine::NavMesh::SamplePosition(p, hit, kOnMesh, CityPedestrians::AreaMask(),
                                           engine::NavMeshBuildSettings::kWalkerAgentType) &&
           Flat(hit.position, p) < kOnMesh;
}

// The game city's walker mesh from the shared cache, its crowd, and its pedestrians.
class CityPedestriansTest : public TestWorld {
protected:
    // One folder serves the whole suite, so meshes stored there by one test are ready for the
    // next.
    static void SetUpTestSuite() { cacheRoot = std::make_unique<TempDir>(); }
    static void TearDownTestSuite() { cacheRoot.reset(); }

    void SetUp() override {
        TestWorld::SetUp();
        // Has to come before DefaultCacheFolder is used, so that the cache lands in the suite's
        // folder and not in the user's own data.
        engine::Application::SetPersistentDataPath(cacheRoot->path().string());
        content::testing::SharedNavCache::CopyInto(content::CityNavigation::DefaultCacheFolder());
        layout = content::CityLayout::Generate(content::CityGeneratorParameters{});
        const content::CityNavigation::Status status =
            content::CityNavigation::Load(layout, content::CityNavigation::DefaultCacheFolder());
        // A fatal failure in SetUp skips the test body, so no test runs against a missing mesh.
        ASSERT_TRUE(status.loaded) << status.error;
        runtime().AddSystem(&crowd);
    }

    void TearDown() override {
        // The runtime was given the address of a fixture member, so the system must be taken out
        // before the fixture is destroyed.
        runtime().RemoveSystem(&crowd);
        engine::NavMesh::Clear();
        TestWorld::TearDown();
        engine::Application::SetPersistentDataPath("");
    }

    static inline std::unique_ptr<TempDir> cacheRoot;
    content::CityLayout layout;
    engine::NavCrowdSystem crowd;
};

TEST_F(CityPedestriansTest, AHundredOfSeveralLooksStandOnTheWalkerMeshTheSameEveryTime) {
    const CityPedestrians::Result first = CityPedestrians::Build(layout);
    ASSERT_EQ(first.pedestrians.size(), static_cast<std::size_t>(CityPedestrians::kDefaultCount));
    std::set<const engine::Mesh*> bodies;
    std::vector<Vector3> places;
    for (const game::Pedestrian* walker : first.pedestrians) {
        const Vector3 p = walker->transform()->Position();
        EXPECT_TRUE(OnWalkerMesh(p)) << walker->gameObject()->name << " at " << p.x << ", " << p.z;
        const auto* body = walker->transform()->Find("Body")->GetComponent<engine::MeshRenderer>();
        // Walkers of the same look share one mesh object, so the number of different pointers is
        // the number of looks in use.
        bodies.insert(body->mesh.get());
        places.push_back(p);
    }
    EXPECT_EQ(bodies.size(), static_cast<std::size_t>(CityPedestrians::kLooks));
    // Spread over the city, not bunched: the farthest two stand far apart.
    float widest = 0.0f;
    for (const Vector3& p : places) {
        // Measured from the first walker only. The farthest pair is at least this far apart, so
        // one pass is enough to prove the spread.
        widest = std::max(widest, Flat(p, places.front()));
    }
    EXPECT_GT(widest, 300.0f);

    engine::Object::Destroy(first.root);
    // Destroy takes effect during the update, so a step is needed to clear the first crowd before
    // the second is built.
    Step();
    const CityPedestrians::Result again = CityPedestrians::Build(layout);
    ASSERT_EQ(again.pedestrians.size(), places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        // Exact equality, with no tolerance: placement has to repeat the same choices in the same
        // order.
        EXPECT_EQ(again.pedestrians[i]->transform()->Position(), places[i]);
    }
}

// Five simulated minutes: everyone stays on the pavements, crossings and plazas, and keeps
// walking from destination to destination; the game's random sequence is never drawn from.
TEST_F(CityPedestriansTest, PedestriansStayOnTheWalkerMeshAndKeepMovingForFiveMinutes) {
    engine::Random::InitState(20);
    // Taken before Build, so the comparison at the end covers placement as well as walking.
    const engine::Random::State before = engine::Random::GetState();
    const CityPedestrians::Result built = CityPedestrians::Build(layout);
    ASSERT_FALSE(built.pedestrians.empty());
    const std::size_t count = built.pedestrians.size();
    std::vector<float> minuteStart(count);
    std::vector<int> offMesh(count, 0);
    int stillForAMinute = 0;
    for (int minute = 0; minute < 5; ++minute) {
        for (std::size_t i = 0; i < count; ++i) {
            minuteStart[i] = built.pedestrians[i]->distanceWalked();
        }
        // 12 checks 5 s apart make one minute, or 60 samples per walker over the whole run.
        for (int check = 0; check < 12; ++check) {
            StepSeconds(5.0f);
            for (std::size_t i = 0; i < count; ++i) {
                offMesh[i] += OnWalkerMesh(built.pedestrians[i]->transform()->Position()) ? 0 : 1;
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            // Adds one for each walker and minute with under 10 m walked, so the same walker can
            // count up to five times.
            stillForAMinute += built.pedestrians[i]->distanceWalked() - minuteStart[i] < 10.0f ? 1 : 0;
        }
    }
    int walkers = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const game::Pedestrian* walker = built.pedestrians[i];
        EXPECT_EQ(offMesh[i], 0) << walker->gameObject()->name << " left the walker mesh";
        EXPECT_GE(walker->destinations(), 2) << walker->gameObject()->name;
        // 150 m in 300 s is an average of 0.5 m/s, which leaves room for pauses and detours.
        walkers += walker->distanceWalked() > 150.0f ? 1 : 0;
    }
    // Integer arithmetic: with 100 walkers at least 90 must pass. The limit in the next check is
    // then 100 * 5 / 50 = 10 slow minutes out of 500, or 2 percent.
    EXPECT_GE(walkers, static_cast<int>(count) * 9 / 10) << "most walk over 150 m in five minutes";
    EXPECT_LE(stillForAMinute, static_cast<int>(count) * 5 / 50) << "minutes in which someone walked under 10 m";
    EXPECT_EQ(engine::Random::GetState(), before);
}

}  // namespace
