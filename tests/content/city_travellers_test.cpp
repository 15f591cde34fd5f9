/*
 * Runs the city's travellers on the virtual clock and compares where they end up with the splines
 * they follow: distance covered, heading, clearance from roads and towers, the carriage's collider
 * and the railway's mark on the minimap. The layout is generated once and shared by the tests,
 * which only read it, while the travellers are built anew for each test on a fresh world with
 * physics. The tests rely on the order of the build result: the routes are railway, blimp and
 * helicopter, and the walkers begin with the carriages of one train from the lead backwards.
 */
#include "content/city/city_travellers.hpp"

#include "content/city/city_layout.hpp"
#include "content/city/city_scene.hpp"
#include "content/game_scene/minimap_texture.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/render/texture.hpp"
#include "engine/spline/spline.hpp"
#include "game/ai/spline_walker.hpp"
#include "game/ai/spline_walker_distance.hpp"
#include "tests/support/test_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace content {
namespace {

using engine::Vector2;
using engine::Vector3;

// The travellers of the game's city, with physics, on the virtual clock.
class CityTravellersTest : public TestWorld {
protected:
    // Uses the scene's own seed, so the clearances are checked on the city that the game generates
    // and not on an arbitrary one.
    static void SetUpTestSuite() { city = std::make_unique<CityLayout>(CityLayout::Generate(CityScene::kSeed)); }
    static void TearDownTestSuite() { city.reset(); }

    void SetUp() override {
        TestWorld::SetUp();
        // The physics system joins the runtime before the travellers are built, so it is there
        // from their first step.
        physics_ = std::make_unique<engine::PhysicsSystem>();
        runtime().AddSystem(physics_.get());
        built = CityTravellers::Build(*city);
    }

    void TearDown() override {
        // The world goes first: the runtime holds a bare pointer to the physics system, which this
        // fixture owns and may free only afterwards.
        TestWorld::TearDown();
        physics_.reset();
    }

    // Distance along a closed loop of `length` from `from` to `to`, in 0..length.
    static float Ahead(float from, float to, float length) {
        // fmod keeps the sign of its first argument, so a walker that passed the loop's end gives
        // a negative rest. From 95 to 5 on a loop of 100 it yields -90, and adding the length
        // makes that 10.
        const float d = std::fmod(to - from, length);
        return d < 0.0f ? d + length : d;
    }

    static inline std::unique_ptr<CityLayout> city;
    CityTravellers::Result built;

private:
    std::unique_ptr<engine::PhysicsSystem> physics_;
};

TEST_F(CityTravellersTest, EveryTravellerRunsItsLoopAtItsSpeed) {
    ASSERT_EQ(built.routes.size(), 3u);
    ASSERT_EQ(built.distanceWalkers.size(), 2u * CityTravellers::kTrainCars + 1u);
    ASSERT_NE(built.helicopter, nullptr);
    // Readings start after a first step, which keeps anything that happens only on the first frame
    // out of the measured span.
    Step();
    std::vector<float> before;
    for (const game::SplineWalkerDistance* walker : built.distanceWalkers) {
        before.push_back(walker->Distance());
    }
    // The helicopter reports a spline parameter instead of a distance; both readings are converted
    // to distances before they are compared.
    const float helicopterBefore = built.helicopter->TF();
    constexpr float kSeconds = 5.0f;
    const float started = engine::Time::time;
    StepSeconds(kSeconds);
    // The expected distance uses the time the clock really advanced, so it does not depend on the
    // steps adding up to exactly kSeconds.
    const float elapsed = engine::Time::time - started;
    for (std::size_t w = 0; w < built.distanceWalkers.size(); ++w) {
        const game::SplineWalkerDistance& walker = *built.distanceWalkers[w];
        const engine::Spline& route = *walker.Spline;
        // Ahead drops whole laps, so this holds only while a walker covers less than one loop in
        // the measured time.
        EXPECT_NEAR(Ahead(before[w], walker.Distance(), route.Length()), walker.Speed * elapsed, 0.5f) << w;
        // The object rides on its route, turned along it.
        const float tf = route.DistanceToTF(walker.Distance());
        const Vector3 onRoute = route.InterpolateWorld(tf);
        EXPECT_LT(Vector3::Distance(walker.transform()->Position(), onRoute), 0.5f) << w;
        // A dot product above 0.99 allows roughly 8 degrees between the object's heading and the
        // tangent.
        EXPECT_GT(Vector3::Dot(walker.transform()->Forward(), route.GetTangentWorld(tf)), 0.99f) << w;
    }
    const engine::Spline& flight = *built.helicopter->Spline;
    EXPECT_NEAR(Ahead(flight.TFToDistance(helicopterBefore), flight.TFToDistance(built.helicopter->TF()),
                      flight.Length()),
                built.helicopter->Speed * elapsed, 0.5f);
    // The train's carriages keep their spacing.
    for (int c = 1; c < CityTravellers::kTrainCars; ++c) {
        // This is the straight line between two carriages, which on a bend is a little shorter
        // than the track between them; the tolerance has to cover that.
        const Vector3 lead = built.distanceWalkers[static_cast<std::size_t>(c - 1)]->transform()->Position();
        const Vector3 next = built.distanceWalkers[static_cast<std::size_t>(c)]->transform()->Position();
        EXPECT_NEAR(Vector3::Distance(lead, next), 15.2f, 0.5f) << c;
    }
}

TEST_F(CityTravellersTest, RoutesKeepClearOfTheRoadsTheCityBoundsAndTheTowers) {
    // Together with the 10 taken off below, the railway may reach at most 50 beyond the city's
    // half extent on either axis.
    const float walls = city->HalfExtent() + 60.0f;
    float highestRoof = 0.0f;
    for (const CityBuilding& building : city->buildings) {
        highestRoof = std::max(highestRoof, CityLayout::kKerbHeight + building.Height());
    }
    constexpr int kSamples = 800;
    // The samples are even in the spline parameter, not in metres. They stop at 799/800, because 1
    // would repeat the start of the closed loop.
    const auto along = [](const engine::Spline& route, int s) {
        return route.InterpolateWorld(static_cast<float>(s) / kSamples);
    };
    for (int s = 0; s < kSamples; ++s) {
        // Railway: off every road with room for a carriage, and inside the city's bounds.
        const Vector3 rail = along(*built.routes[0], s);
        ASSERT_FALSE(city->IsOnRoad({rail.x, rail.z}, 4.0f)) << rail.x << ", " << rail.z;
        ASSERT_LT(std::max(std::fabs(rail.x), std::fabs(rail.z)), walls - 10.0f);
        // Blimp: well above the highest roof.
        EXPECT_GT(along(*built.routes[1], s).y - 8.0f, highestRoof + 15.0f);
        // Helicopter: over a road, clear of every tower its rotor could touch.
        const Vector3 heli = along(*built.routes[2], s);
        ASSERT_TRUE(city->IsOnRoad({heli.x, heli.z})) << heli.x << ", " << heli.z;
        for (const CityBuilding& building : city->buildings) {
            // The footprint grows by 6 on every side: a tower 20 wide counts as under the
            // helicopter up to 16 from its centre. The y of these 2D vectors is the world's z.
            const Vector2 half = building.size * 0.5f + Vector2{6.0f, 6.0f};
            const bool under = std::fabs(heli.x - building.center.x) < half.x && std::fabs(heli.z - building.center.y) < half.y;
            // Only a tower below the helicopter limits its height: flying at 40, it needs that
            // roof at 37 or lower.
            ASSERT_FALSE(under && building.Height() + CityLayout::kKerbHeight > heli.y - 3.0f)
                << "tower at " << building.center.x << ", " << building.center.y;
        }
    }
}

TEST_F(CityTravellersTest, ATrainCarriageIsASolidThatMovesWithItAndTheTrackIsOnTheMinimap) {
    Step(3);
    const game::SplineWalkerDistance* carriage = built.distanceWalkers.front();
    const Vector3 at = carriage->transform()->Position();
    engine::RaycastHit hit;
    // The ray starts 20 above the carriage and reaches 10 below its position, so anything hanging
    // over the track would be hit first and fail the next check.
    ASSERT_TRUE(engine::Physics::Raycast(at + Vector3{0.0f, 20.0f, 0.0f}, Vector3::down, hit, 30.0f));
    EXPECT_EQ(hit.collider->gameObject(), carriage->gameObject());
    EXPECT_NEAR(hit.point.y, 4.1f, 0.05f) << "the carriage's roof";
    StepSeconds(3.0f);
    ASSERT_GT(Vector3::Distance(carriage->transform()->Position(), at), 30.0f);
    // Another carriage of the same train may stand here by now, so a hit alone proves nothing; the
    // object that was hit has to be compared.
    const bool stillThere = engine::Physics::Raycast(at + Vector3{0.0f, 20.0f, 0.0f}, Vector3::down, hit, 30.0f) &&
                            hit.collider->gameObject() == carriage->gameObject();
    EXPECT_FALSE(stillThere) << "the collider went with the carriage";

    const std::shared_ptr<engine::Texture> map = MinimapTexture::Draw(*city);
    const float extent = MinimapTexture::Extent(*city);
    // Maps world coordinates centred on the origin to texels: 0 lands in the middle, and extent /
    // 2 would give kSize, one past the end, which the clamp turns into the last texel.
    const auto texel = [&](Vector2 world) {
        const auto index = [&](float v) {
            return std::clamp(static_cast<int>((v / extent + 0.5f) * MinimapTexture::kSize), 0, MinimapTexture::kSize - 1);
        };
        return map->GetPixel(index(world.x), index(world.y));
    };
    const Vector2 railPoint = CityTravellers::RailwayLine(*city)[20];
    const engine::Color32 onRail = texel(railPoint);
    // Scaling by 1.03 moves the point outwards from the city's centre, for example by 15 when it
    // lies 500 away.
    const engine::Color32 beside = texel(railPoint * 1.03f);
    EXPECT_NE(onRail.r, beside.r) << "the railway stands out from the grass beside it";
}

}  // namespace
}  // namespace content
