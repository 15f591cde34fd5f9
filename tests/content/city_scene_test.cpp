/*
 * Builds the game's city as real scene objects and checks that they agree with the layout they
 * came from. BuildCity creates the city directly and returns the layout, markers and navigation
 * status, after which the tests find objects by name and compare them with that data through
 * physics, navigation and spline queries. The last two tests load the city as a registered scene,
 * once beside markers that already exist and once alone, to show when it creates its own.
 * Navigation is read from a copy of a shared cache, so the data path has to be set before
 * building.
 */
#include "content/city/city_marker_set.hpp"
#include "content/city/city_scene.hpp"

#include "content/city/city_generator_parameters.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/navigation/nav_area.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/render/lod_group.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/spline/spline.hpp"
#include "game/gameplay/bounding_trigger.hpp"
#include "game/world/billboard.hpp"
#include "tests/content/shared_nav_cache.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/test_world.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using content::CityScene;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Car queries may use crossings as well as roads; with the road bit alone, a crossing would cut a
// street in two.
constexpr int kCarAreas =
    engine::NavArea::Mask(engine::NavArea::kRoad) | engine::NavArea::Mask(engine::NavArea::kCrossing);

// The city of the game's seed built headless, its navigation read from a copy of the cache every
// test process shares.
class CitySceneTest : public TestWorld {
protected:
    // The folder outlives single tests, so the cache is kept from one city build to the next.
    static void SetUpTestSuite() { cacheRoot = std::make_unique<TempDir>(); }
    static void TearDownTestSuite() { cacheRoot.reset(); }

    void SetUp() override {
        TestWorld::SetUp();
        // Set before the default cache folder is asked for, so the copied meshes land where the
        // city build will look for them.
        engine::Application::SetPersistentDataPath(cacheRoot->path().string());
        content::testing::SharedNavCache::CopyInto(content::CityNavigation::DefaultCacheFolder());
        // Makes the city loadable by name for the tests that use SceneManager. The parameters are
        // the defaults, as in BuildCity, so both ways of building read the same cached meshes.
        content::RegisterCity(content::CityGeneratorParameters{});
    }

    void TearDown() override {
        // Meshes are global and would otherwise stay loaded for the next test.
        engine::NavMesh::Clear();
        TestWorld::TearDown();
        engine::Application::SetPersistentDataPath("");
    }

    static CityScene::Built BuildCity() {
        CityScene::Built built =
            CityScene::Build(content::CityGeneratorParameters{}, content::CityNavigation::DefaultCacheFolder());
        std::printf("[ city ] objects %.0f ms, navigation %.0f ms (%d baked, %d cached)\n",
                    built.buildSeconds * 1000.0, built.navigationSeconds * 1000.0, built.navigation.baked,
                    built.navigation.cached);
        // Without a shared cache a bake is legitimate, so the count is checked only when that
        // folder exists. A bake in spite of it means that the city's cache key no longer matches
        // the stored files.
        if (!content::testing::SharedNavCache::Folder().empty()) {
            EXPECT_EQ(built.navigation.baked, 0) << "the shared cache no longer holds what the city reads";
        }
        return built;
    }

    static inline std::unique_ptr<TempDir> cacheRoot;
};

// A fatal assertion here only leaves this helper; the calling test goes on, so other splines are
// still checked.
void ExpectClosedOnRoads(const content::CityLayout& layout, const engine::Spline* spline) {
    ASSERT_NE(spline, nullptr);
    EXPECT_TRUE(spline->closed);
    EXPECT_TRUE(spline->initialized());
    EXPECT_GE(spline->ControlPointCount(), 12);
    // The curve between the control points stays on the roads too, corners included.
    constexpr int kSamples = 600;
    // Samples run from 0 to 599/600. The value 1 is left out because on a closed spline it is the
    // starting point again. The cast prevents integer division, which would turn each sample into
    // 0.
    for (int s = 0; s < kSamples; ++s) {
        const Vector3 p = spline->InterpolateWorld(static_cast<float>(s) / kSamples);
        // Stops at the first point off the road, since the neighbouring samples would mostly fail
        // with it.
        ASSERT_TRUE(layout.IsOnRoad({p.x, p.z}))
            << spline->gameObject()->name << " at " << p.x << ", " << p.z;
    }
}

TEST_F(CitySceneTest, SplinesAreClosedAndRunOnRoads) {
    const CityScene::Built built = BuildCity();
    // The marker must be the very component found by name, so code that looks the spline up and
    // code that uses the markers follow the same route.
    EXPECT_EQ(GameObject::Find("MainSpline")->GetComponent<engine::Spline>(), built.markers.mainSpline);
    ExpectClosedOnRoads(built.layout, built.markers.mainSpline);
    ASSERT_GE(built.markers.patrolCircuits.size(), 3U);
    for (std::size_t c = 0; c < built.markers.patrolCircuits.size(); ++c) {
        // Circuits are numbered from 0 in the order of the marker list, so the index gives the
        // name.
        GameObject* circuit = GameObject::Find(fmt::format("PatrolCircuits/PatrolCircuit_{}", c));
        ASSERT_NE(circuit, nullptr);
        ExpectClosedOnRoads(built.layout, circuit->GetComponent<engine::Spline>());
    }
}

TEST_F(CitySceneTest, SpawnPointsLieOnTheCarMeshAndFarOnesAreConnected) {
    const CityScene::Built built = BuildCity();
    ASSERT_TRUE(built.navigation.loaded) << built.navigation.error;
    GameObject* spawns = GameObject::Find("SpawnPoints");
    ASSERT_NE(spawns, nullptr);
    ASSERT_GE(spawns->transform()->childCount(), 21);
    const int buildings = static_cast<int>(engine::LayerMask::GetMask({"Building"}).value);
    for (int s = 0; s < spawns->transform()->childCount(); ++s) {
        engine::Transform* spawn = spawns->transform()->GetChild(s);
        // Child order and number must agree, with two digits: the fourth child is SpawnPoint_03.
        EXPECT_EQ(spawn->gameObject()->name, fmt::format("SpawnPoint_{:02}", s));
        engine::NavMeshHit hit;
        // The car mesh has to lie within 1 m of the spawn point, in an area that cars may use.
        EXPECT_TRUE(engine::NavMesh::SamplePosition(spawn->Position(), hit, 1.0f, kCarAreas))
            << spawn->gameObject()->name;
        // A second sample 6 m ahead fails when a spawn point faces a wall or the kerb, even though
        // the point itself is on the mesh.
        EXPECT_TRUE(engine::NavMesh::SamplePosition(spawn->Position() + spawn->Forward() * 6.0f, hit, 1.0f,
                                                    kCarAreas))
            << "facing along the road";
        // The ray starts 200 m up and is 250 m long, so it ends 50 m below the spawn point and
        // also catches a building standing on it. The mask ignores hits on other layers.
        EXPECT_FALSE(engine::Physics::Raycast(spawn->Position() + Vector3{0, 200, 0}, Vector3::down, 250.0f,
                                              buildings))
            << "no building over a spawn point";
    }
    // The two spawn points farthest apart.
    std::pair<Vector3, Vector3> far{};
    float best = 0.0f;
    for (const auto& a : built.layout.spawnPoints) {
        for (const auto& b : built.layout.spawnPoints) {
            // Pairing a point with itself gives 0 and can never replace the best, so no check for
            // equal points is needed.
            if (Vector3::Distance(a.position, b.position) > best) {
                best = Vector3::Distance(a.position, b.position);
                far = {a.position, b.position};
            }
        }
    }
    EXPECT_GT(best, 500.0f);
    engine::NavMeshPath path;
    ASSERT_TRUE(engine::NavMesh::CalculatePath(far.first, far.second, kCarAreas, path));
    // CalculatePath succeeding is not enough, since a path may end short of its goal; Complete
    // shows that the two far ends are connected.
    EXPECT_EQ(path.status, engine::NavMeshPath::Status::Complete);
    // A path cannot be shorter than the straight line. The 1 m allows for the ends being moved
    // onto the mesh.
    EXPECT_GE(path.Length(), best - 1.0f);
}

TEST_F(CitySceneTest, BuildingsCoinsBarricadesAndBoundsAreInPlace) {
    const CityScene::Built built = BuildCity();
    const int buildingLayer = engine::LayerMask::NameToLayer("Building");
    // Pins the number as well as the name, so renumbering the layers does not go unnoticed.
    ASSERT_EQ(buildingLayer, 9);
    engine::Transform* buildings = GameObject::Find("City/Buildings")->transform();
    ASSERT_EQ(buildings->childCount(), static_cast<int>(built.layout.buildings.size()));
    // Starts as a point at the origin and grows to take in both corners of each building's box.
    // The city surrounds the origin, so the starting point adds nothing to the final extent.
    engine::Bounds city(Vector3::zero, Vector3::zero);
    for (int b = 0; b < buildings->childCount(); ++b) {
        GameObject* building = buildings->GetChild(b)->gameObject();
        ASSERT_EQ(building->layer(), buildingLayer);
        const engine::Bounds box = building->GetComponent<engine::BoxCollider>()->bounds();
        city.Encapsulate(box.Min());
        city.Encapsulate(box.Max());
        // Only the centre is tested here.
        ASSERT_FALSE(built.layout.IsOnRoad({box.center.x, box.center.z}));
    }
    for (int g = 0; g < 7; ++g) {
        GameObject* group = GameObject::Find(fmt::format("CollectableGroup_{}", g));
        ASSERT_NE(group, nullptr);
        // A group holds one kind of coin.
        const bool gold = content::CityMarkers::IsGoldGroup(g);
        // Coins are numbered from 0, so the absence of the other kind's first coin shows that the
        // group is not mixed.
        EXPECT_EQ(group->transform()->Find(gold ? "SilverCoin_0" : "GoldCoin_0"), nullptr);
        ASSERT_GE(group->transform()->childCount(), 2);
        for (int c = 0; c < group->transform()->childCount(); ++c) {
            engine::Transform* item = group->transform()->GetChild(c);
            EXPECT_EQ(item->gameObject()->name, fmt::format("{}Coin_{}", gold ? "Gold" : "Silver", c));
            // A trigger reports the contact without stopping the car that collects the coin.
            EXPECT_TRUE(item->gameObject()->GetComponent<engine::SphereCollider>()->isTrigger());
            EXPECT_TRUE(built.layout.IsOnRoad({item->Position().x, item->Position().z}));
        }
    }
    GameObject* barricade = GameObject::Find("Barricade_0");
    ASSERT_NE(barricade, nullptr);
    EXPECT_TRUE(barricade->transform()
                    ->Find("Sensor")
                    ->gameObject()
                    ->GetComponent<engine::BoxCollider>()
                    ->isTrigger());
    // A barricade consists of separate parts: the sensor, the pieces and a volume. The tests find
    // them by child name, so renaming a child breaks this lookup.
    EXPECT_NE(barricade->transform()->Find("Piece_0"), nullptr);
    const engine::Bounds inside =
        barricade->transform()->Find("Volume")->gameObject()->GetComponent<engine::BoxCollider>()->bounds();
    // The point is taken 1 m above the barricade's origin, so a volume lying flat on the ground
    // would fail.
    EXPECT_TRUE(inside.Contains(barricade->transform()->Position() + Vector3{0.0f, 1.0f, 0.0f}))
        << "the volume holds the barrier";
    // Every building lies inside the walls and above the floor of the bounding volumes.
    const auto bounds = [](const char* name) {
        return GameObject::Find(std::string("Bounds/") + name)->GetComponent<engine::BoxCollider>()->bounds();
    };
    // Each wall's inner face is compared with the joint extent of the buildings: north and south
    // along z, east and west along x.
    EXPECT_GT(bounds("Bounds_North").Min().z, city.Max().z);
    EXPECT_LT(bounds("Bounds_South").Max().z, city.Min().z);
    EXPECT_GT(bounds("Bounds_East").Min().x, city.Max().x);
    EXPECT_LT(bounds("Bounds_West").Max().x, city.Min().x);
    EXPECT_LT(bounds("Bounds_Below").Max().y, 0.0f);
    // Together with the check above, this puts the top of the floor volume between 0 and 35 m
    // below the ground.
    EXPECT_TRUE(bounds("Bounds_Below").Contains({0.0f, -35.0f, 0.0f}));
}

TEST_F(CitySceneTest, TreesTurnIntoCardsFarAwayAndEveryBoundCarriesATrigger) {
    const CityScene::Built built = BuildCity();
    engine::Transform* trees = GameObject::Find("City/Trees")->transform();
    ASSERT_EQ(trees->childCount(), static_cast<int>(built.layout.trees.size()));
    // Without at least one tree the loop below would pass without checking anything.
    ASSERT_GT(trees->childCount(), 0);
    for (int t = 0; t < trees->childCount(); ++t) {
        engine::Transform* tree = trees->GetChild(t);
        const auto* lod = tree->gameObject()->GetComponent<engine::LODGroup>();
        ASSERT_NE(lod, nullptr);
        // Two levels: index 0 is the near one and index 1 the far one, which is examined below.
        ASSERT_EQ(lod->lodCount(), 2);
        engine::Transform* card = tree->Find("Card");
        ASSERT_NE(card, nullptr);
        EXPECT_NE(card->gameObject()->GetComponent<game::Billboard>(), nullptr);
        // A renderer from outside the Card child would keep the detailed tree drawn at a distance.
        for (const engine::Ref<engine::MeshRenderer>& renderer : lod->GetLODs()[1].renderers) {
            EXPECT_TRUE(renderer->transform()->IsChildOf(card)) << "the far level is the cards";
        }
    }
    for (const char* name : {"Bounds_North", "Bounds_South", "Bounds_East", "Bounds_West", "Bounds_Below"}) {
        // The floor needs the trigger as much as the walls do, so all five volumes are listed.
        EXPECT_NE(GameObject::Find(std::string("Bounds/") + name)->GetComponent<game::BoundingTrigger>(), nullptr)
            << name;
    }
}

// Loading by name is asynchronous, so tests poll this while updating and look at the scene only
// once it holds.
bool CityLoaded() { return engine::SceneManager::GetSceneByName(CityScene::kName).isLoaded(); }

TEST_F(CitySceneTest, LoadedNextToProvidedMarkersBuildsNoSecondSetWithNavigationFromTheCache) {
    // The direct build comes first and leaves its markers in the test's own scene. The scene
    // loaded afterwards has to find that set and do without one of its own.
    const CityScene::Built first = BuildCity();
    ASSERT_FALSE(first.markersProvided);
    ASSERT_NE(first.markers.root, nullptr);
    engine::SceneManager::LoadSceneAsync(CityScene::kName, engine::SceneManager::LoadSceneMode::Additive);
    ASSERT_TRUE(UpdateUntil(10, CityLoaded));
    const auto sets = GameObject::FindObjectsOfType<content::CityMarkerSet>();
    ASSERT_EQ(sets.size(), 1u) << "the city took the markers of the scene that provides them";
    // One set alone would not show whose it is; its scene proves that the earlier markers stayed.
    EXPECT_EQ(sets.front()->gameObject()->scene(), scene());
    EXPECT_NE(GameObject::Find("Bounds/Bounds_Below"), nullptr) << "the city keeps its bounds";
    EXPECT_TRUE(engine::NavMesh::IsLoaded(engine::NavMeshBuildSettings::kCarAgentType));
    // The loaded scene contains pedestrians, and placing them is a first use of the walker mesh,
    // so it is no longer deferred.
    EXPECT_FALSE(engine::NavMesh::IsDeferred(engine::NavMeshBuildSettings::kWalkerAgentType))
        << "the city's pedestrians were placed on the walker mesh";
    EXPECT_TRUE(engine::NavMesh::IsLoaded(engine::NavMeshBuildSettings::kWalkerAgentType));
    // The scene build found the car mesh in the cache folder the direct build read, and left
    // the walker mesh to its first use: the pedestrians' placement.
    const CityScene::Built again = BuildCity();
    // The marker set from the first build still exists, so this build creates none and its marker
    // root stays null.
    EXPECT_TRUE(again.markersProvided);
    EXPECT_EQ(again.markers.root, nullptr);
    // The three counts belong together: nothing baked, the car mesh from the cache, and the walker
    // mesh put off until needed.
    EXPECT_EQ(again.navigation.baked, 0);
    EXPECT_EQ(again.navigation.cached, 1);
    EXPECT_EQ(again.navigation.deferred, 1);
    EXPECT_TRUE(engine::NavMesh::IsLoaded(engine::NavMeshBuildSettings::kWalkerAgentType));
}

TEST_F(CitySceneTest, LoadedAloneBuildsItsOwnMarkers) {
    // Unlike in the previous test, nothing has been built beforehand, so there are no markers to
    // take over.
    engine::SceneManager::LoadSceneAsync(CityScene::kName, engine::SceneManager::LoadSceneMode::Additive);
    ASSERT_TRUE(UpdateUntil(10, CityLoaded));
    const auto sets = GameObject::FindObjectsOfType<content::CityMarkerSet>();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets.front()->seed, CityScene::kSeed);
    // The set must belong to the city's own scene and not to the one the test runs in.
    EXPECT_EQ(sets.front()->gameObject()->scene().name(), CityScene::kName);
    // Numbering starts at 00, so finding number 20 shows that the list reaches the 21st spawn
    // point.
    EXPECT_NE(GameObject::Find("CityMarkers/SpawnPoints/SpawnPoint_20"), nullptr);
}

}  // namespace
