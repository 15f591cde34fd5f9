/*
 * Drives the player's car out of the city and back to check that a district's scene is loaded on
 * approach and unloaded on return. The fixture starts a session, then builds the city layout and
 * the district plan from the generator's data file, so that expected positions come from the same
 * numbers. The driving tests let a DistrictTour steer, record scene and object counts once the car
 * is under way, and compare them after the district has gone. The last test needs no driving and
 * checks the geometry of the plan alone.
 */
#include "content/city/city_districts.hpp"
#include "content/city/city_generator_parameters.hpp"
#include "content/city/city_layout.hpp"
#include "content/content_registry.hpp"
#include "content/district_tour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/core/app_const.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/vehicle/car.hpp"
#include "game/world/procedural_world_sensor.hpp"
#include "tests/content/game_session_fixture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using content::CityDistrict;
using content::CityDistricts;
using content::CityLayout;
using content::DistrictTour;

// Named explicitly so that the drives run with the same car.
constexpr const char* kPlayerCarName = "Hatchback";
// Frames allowed for one leg of the tour (60 per second).
constexpr int kLegFrames = 60 * 90;

class DistrictStreamingTest : public content::testing::GameSessionTest {
protected:
    void SetUp() override {
        GameSessionTest::SetUp();
        // A fatal failure inside LoadSession returns from that function alone. The wrapper ends
        // SetUp as well, so the layout is not built on a session that failed to start.
        ASSERT_NO_FATAL_FAILURE(LoadSession(game::AppConst::GameMode::Challenge, kPlayerCarName));
        city = CityLayout::Generate(
            content::LoadCityGenerator(content::ContentOptions::DefaultDataDir() / "city_generator.json")
                .parameters);
        districts = CityDistricts::Plan(city);
    }

    // Counts the scenes that have finished loading. sceneCount is compared separately, because a
    // listed scene need not be loaded yet.
    static int LoadedScenes() {
        int count = 0;
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
            count += engine::SceneManager::GetSceneAt(i).isLoaded() ? 1 : 0;
        }
        return count;
    }

    CityLayout city;
    std::vector<CityDistrict> districts;
};

TEST_F(DistrictStreamingTest, DrivingIntoADistrictLoadsItAndDrivingBackOutUnloadsIt) {
    const CityDistrict& harbour = *CityDistricts::Find(districts, CityDistricts::kHarbour);
    auto* tour = MakeObject("DistrictTour")->AddComponent<DistrictTour>();
    // Limits the tour to one district, so that toured() reaching 1 later means the whole trip out
    // and back is done.
    tour->districts = {harbour};
    ASSERT_TRUE(UpdateUntil(60, [&] { return tour->leg() == DistrictTour::Leg::Out; }));
    Step(2);
    // The baselines are taken after the tour object exists and the car has set off. The tour is
    // then part of both the first and the last count, and the exact comparison at the end can
    // hold.
    const int scenesBefore = engine::SceneManager::sceneCount();
    const int loadedBefore = LoadedScenes();
    const std::size_t objectsBefore = engine::Object::LiveCount();
    EXPECT_FALSE(engine::SceneManager::GetSceneByName(CityDistricts::kHarbour).IsValid());

    auto* sensor =
        engine::GameObject::Find("Sensor_HarbourDistrict")->GetComponent<game::ProceduralWorldSensor>();
    ASSERT_NE(sensor->loadingText.Get(), nullptr);
    EXPECT_FALSE(sensor->loadingText->gameObject()->activeSelf());

    // Out through the sensor: the harbour streams in while the car drives on towards it, its
    // progress showing meanwhile.
    ASSERT_TRUE(UpdateUntil(kLegFrames, [&] { return sensor->isLoading(); }));
    EXPECT_TRUE(sensor->loadingText->gameObject()->activeSelf());
    EXPECT_TRUE(sensor->loadingImage->gameObject()->activeSelf());
    ASSERT_TRUE(UpdateUntil(
        kLegFrames, [] { return engine::SceneManager::GetSceneByName(CityDistricts::kHarbour).isLoaded(); }));
    const engine::Vector3 atLoad = player->transform()->Position();
    // The harbour lies towards positive z. Its area is a flat rectangle whose y is the world's z,
    // so area.min.y is the edge the car reaches first. The load must end between the sensor and
    // that edge.
    EXPECT_GT(atLoad.z, harbour.sensorCenter.z);
    EXPECT_LT(atLoad.z, harbour.area.min.y) << "loaded before the car reached the district";
    EXPECT_EQ(engine::SceneManager::sceneCount(), scenesBefore + 1);
    // The margin of 50 shows that the district brought real content, not just an empty scene.
    EXPECT_GT(engine::Object::LiveCount(), objectsBefore + 50);

    // The car drives on the district's own ground, well inside it.
    ASSERT_TRUE(UpdateUntil(kLegFrames, [&] { return tour->leg() == DistrictTour::Leg::Back; }));
    // Read when the tour turns back, the furthest point of the trip, so the car must be standing
    // on ground that came with the district.
    const engine::Vector3 inside = player->transform()->Position();
    EXPECT_TRUE(harbour.area.Contains(inside));
    EXPECT_GT(inside.y, -0.5f) << "the car fell through the district's ground";
    EXPECT_TRUE(CityDistricts::IsPlayable(city, inside));

    // Back out past the sensor: the harbour goes and everything it made with it.
    ASSERT_TRUE(UpdateUntil(kLegFrames, [&] { return tour->toured() == 1; }))
        << "stuck at " << player->transform()->Position().x << ", " << player->transform()->Position().z
        << " speed " << player->GetComponent<engine::VehicleController>()->speed() << " in leg "
        << static_cast<int>(tour->leg());
    // Two more frames let the removal settle before the counts are compared.
    Step(2);
    EXPECT_FALSE(engine::SceneManager::GetSceneByName(CityDistricts::kHarbour).isLoaded());
    EXPECT_EQ(engine::SceneManager::sceneCount(), scenesBefore);
    EXPECT_EQ(LoadedScenes(), loadedBefore);
    // Exact equality, so a single object left behind by the district fails the test.
    EXPECT_EQ(engine::Object::LiveCount(), objectsBefore);
    EXPECT_FALSE(sensor->loadingText->gameObject()->activeSelf());
    EXPECT_FALSE(sensor->loadingImage->gameObject()->activeSelf());
    // One trip means one load and one unload. A higher count would show the sensor starting again
    // while the car was still passing through it.
    EXPECT_EQ(sensor->loadsStarted(), 1);
    EXPECT_EQ(sensor->unloadsStarted(), 1);
}

TEST_F(DistrictStreamingTest, ACarPutBackInTheCityLeavesNoDistrictLoaded) {
    const CityDistrict& industrial = *CityDistricts::Find(districts, CityDistricts::kIndustrial);
    auto* tour = MakeObject("DistrictTour")->AddComponent<DistrictTour>();
    tour->districts = {industrial};
    ASSERT_TRUE(UpdateUntil(60, [&] { return tour->leg() == DistrictTour::Leg::Out; }));
    Step(2);
    const int scenesBefore = engine::SceneManager::sceneCount();
    const std::size_t objectsBefore = engine::Object::LiveCount();
    ASSERT_TRUE(UpdateUntil(kLegFrames, [] {
        return engine::SceneManager::GetSceneByName(CityDistricts::kIndustrial).isLoaded();
    }));
    // The tour must stop steering first, or it would go on driving the car towards the district
    // after the reset.
    tour->SetEnabled(false);
    // Put back at the origin, as a reset or the city's bounds do, without crossing the sensor back.
    player->ResetCar({0.0f, 1.5f, 0.0f}, engine::Quaternion::identity);
    // Ten frames are far too few to drive back, so the unload has to follow from where the car is
    // and not from a crossing of the sensor.
    ASSERT_TRUE(UpdateUntil(
        10, [] { return !engine::SceneManager::GetSceneByName(CityDistricts::kIndustrial).isLoaded(); }));
    Step(2);
    EXPECT_EQ(engine::SceneManager::sceneCount(), scenesBefore);
    EXPECT_EQ(engine::Object::LiveCount(), objectsBefore);
}

TEST_F(DistrictStreamingTest, DistrictsLieOutsideTheCityBoundsAndInsideThePlayableArea) {
    const float half = city.HalfExtent();
    for (const CityDistrict& d : districts) {
        SCOPED_TRACE(d.sceneName);
        for (const content::CityBox& box : city.bounds) {
            // Turns centre and size into corners on the ground plane: a centre of 10 and a size of
            // 4 give 8 to 12. Height is dropped.
            const engine::Vector2 lo{box.center.x - box.size.x * 0.5f, box.center.z - box.size.z * 0.5f};
            const engine::Vector2 hi{box.center.x + box.size.x * 0.5f, box.center.z + box.size.z * 0.5f};
            // With height ignored, this box would be compared as if it stood at street level, so
            // it is left out.
            if (box.name == "Bounds_Below") {
                continue;
            }
            // Strict comparisons, so a district that merely touches a wall's edge does not count
            // as overlapping.
            const bool overlaps =
                d.area.min.x < hi.x && d.area.max.x > lo.x && d.area.min.y < hi.y && d.area.max.y > lo.y;
            EXPECT_FALSE(overlaps) << box.name;
        }
        EXPECT_TRUE(CityDistricts::IsPlayable(city, {d.area.Center().x, 0.0f, d.area.Center().y}));
        // The sensor stands between the ring road and the bounding walls.
        const float sensorAlong = engine::Vector3::Dot(d.sensorCenter, d.outward);
        EXPECT_GT(sensorAlong, half);
        // Half the sensor's depth is added, so its far face and not just its centre stays within
        // 60 units of the city's edge.
        EXPECT_LT(sensorAlong + d.sensorSize.z * 0.5f, half + 60.0f);
        // The corridor through the walls is playable, beside it is not.
        const engine::Vector3 inWall = d.outward * (half + 80.0f);
        EXPECT_TRUE(CityDistricts::IsPlayable(city, inWall));
        // Picks the axis across the corridor. For a district facing z, with half = 500, the point
        // in the wall is (0, 0, 580) and the point beside it is (200, 0, 580).
        const engine::Vector3 side =
            d.outward.z != 0.0f ? engine::Vector3{200.0f, 0.0f, 0.0f} : engine::Vector3{0.0f, 0.0f, 200.0f};
        EXPECT_FALSE(CityDistricts::IsPlayable(city, inWall + side));
    }
    // Being just past the edge is not enough to be playable: this point lies on the negative x
    // side, away from any corridor.
    EXPECT_FALSE(CityDistricts::IsPlayable(city, {-(half + 100.0f), 0.0f, 0.0f}));
    EXPECT_TRUE(CityDistricts::IsPlayable(city, {0.0f, 0.0f, 0.0f}));
}

}  // namespace
