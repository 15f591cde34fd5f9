#include "content/city/city_districts.hpp"
#include "content/city/city_layout.hpp"
#include "content/city/city_scene.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "game/ai/pedestrian.hpp"
#include "game/gameplay/bounding_trigger.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/vehicle/car.hpp"
#include "tests/content/game_session_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Quaternion;
using engine::Vector3;

// Class C civil car of the catalogue, unlocked from the start.
constexpr const char* kPlayerCarName = "Hatchback";
// How far inside the eastern bounds the run starts, m, and the speed it starts with, m/s.
constexpr float kRunUp = 40.0f;
constexpr float kStartSpeed = 20.0f;

class CityBoundsScenarioTest : public content::testing::GameSessionTest {};

TEST_F(CityBoundsScenarioTest, ACarDrivenOutOfTheCityIsBackAtTheOriginStandingStill) {
    ASSERT_NO_FATAL_FAILURE(LoadSession(game::AppConst::GameMode::Thief, kPlayerCarName));
    engine::GameObject* east = engine::GameObject::Find("/Bounds/Bounds_East");
    ASSERT_NE(east, nullptr);
    ASSERT_NE(east->GetComponent<game::BoundingTrigger>(), nullptr);
    const float edge = east->GetComponent<engine::Collider>()->bounds().Min().x;

    // On the ground beyond the city's last street, heading east at speed, throttle held; 150 m
    // north of the road out to the industrial district, which the bounds let through.
    const content::CityLayout city = content::CityLayout::Generate(content::CityScene::kSeed);
    float roadZ = 0.0f;
    for (const content::CityDistrict& d : content::CityDistricts::Plan(city)) {
        if (d.outward.x > 0.5f) {
            roadZ = d.roadFrom.y;
        }
    }
    const Vector3 start{edge - kRunUp, 0.6f, roadZ + 150.0f};
    ASSERT_FALSE(content::CityDistricts::IsPlayable(city, {edge + 20.0f, 0.6f, start.z}));
    const Quaternion east90 = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    auto* body = player->GetComponent<engine::Rigidbody>();
    body->SetPosition(start);
    body->SetRotation(east90);
    body->SetVelocity(Vector3{kStartSpeed, 0.0f, 0.0f});
    player->transform()->SetPositionAndRotation(start, east90);
    session->lastPosition = start;
    const double driven = session->totalDistance;
    auto* drive = player->GetComponent<engine::VehicleController>();
    bool crossed = false;
    ASSERT_TRUE(UpdateUntil(600, [&] {
        crossed = crossed || player->transform()->Position().x > edge - 5.0f;
        const Vector3 at = player->transform()->Position();
        if (std::hypot(at.x, at.z) < 1.0f) {
            return true;
        }
        drive->throttleInput = 1.0f;
        return false;
    })) << "the car never came back; it stands at x " << player->transform()->Position().x << ", z "
         << player->transform()->Position().z << " (the bounds begin at x " << edge << ")";
    EXPECT_TRUE(crossed);
    EXPECT_NEAR(player->transform()->Position().y, 1.5f, 0.1f);
    EXPECT_LT(body->velocity().Magnitude(), 0.5f);
    EXPECT_EQ(session->playerCar.Get(), player);
    EXPECT_LT(session->totalDistance - driven, kRunUp + 60.0) << "the jump back is not driven distance";

    // It lands and stays near the origin, facing north, with nobody at the wheel.
    Step(120);
    const Vector3 rest = player->transform()->Position();
    EXPECT_LT(std::hypot(rest.x, rest.z), 1.5f);
    EXPECT_GT(player->transform()->Forward().z, 0.95f);
}

// A walker that reaches the bounds (here one lifted off the pavement and dropped beyond the
// eastern edge) is deleted, and no car is touched.
TEST_F(CityBoundsScenarioTest, APedestrianBeyondTheBoundsIsDeleted) {
    ASSERT_NO_FATAL_FAILURE(LoadSession(game::AppConst::GameMode::Thief, kPlayerCarName));
    const auto walkers = engine::GameObject::FindObjectsOfType<game::Pedestrian>();
    ASSERT_GE(walkers.size(), 2u) << "the city has its pedestrians";
    engine::GameObject* leaving = walkers.front()->gameObject();
    engine::GameObject* staying = walkers.back()->gameObject();
    const engine::Ref<engine::GameObject> leavingRef = leaving;
    engine::GameObject* east = engine::GameObject::Find("/Bounds/Bounds_East");
    ASSERT_NE(east, nullptr);
    const engine::Bounds box = east->GetComponent<engine::Collider>()->bounds();
    // Away from the road out to the industrial district, which the bounds let through.
    const content::CityLayout city = content::CityLayout::Generate(content::CityScene::kSeed);
    float roadZ = 0.0f;
    for (const content::CityDistrict& d : content::CityDistricts::Plan(city)) {
        if (d.outward.x > 0.5f) {
            roadZ = d.roadFrom.y;
        }
    }
    const Vector3 beyond{box.center.x, 0.2f, roadZ + 150.0f};
    ASSERT_FALSE(content::CityDistricts::IsPlayable(city, beyond));
    leaving->GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
    leaving->transform()->SetPosition(beyond);
    const Vector3 playerAt = player->transform()->Position();
    ASSERT_TRUE(UpdateUntil(180, [&] { return !leavingRef; })) << "the walker in the bounds is still there";
    EXPECT_NE(staying->GetComponent<game::Pedestrian>(), nullptr);
    EXPECT_EQ(session->playerCar.Get(), player);
    EXPECT_LT((player->transform()->Position() - playerAt).Magnitude(), 2.0f) << "the car was not put back";
}

}  // namespace
