/*
 * Checks how markers for cars and challenges are placed on the minimap and kept in step with the
 * world. Gameplay picks a template by marker type and the MapMarker on the car makes a copy of it
 * under the map. World x and z become the marker's x and y, while the player's marker stays put
 * and the map moves and turns beneath it. Poses are taken over during a frame step, so a test
 * places the marker, moves the car, calls Step and then reads the UI transforms.
 */
#include "game/ui/map_marker.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/ui/map.hpp"
#include "game/ui/radar.hpp"
#include "game/vehicle/car.hpp"
#include "tests/support/test_world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace game {
namespace {

using engine::Quaternion;
using engine::RectTransform;
using engine::Vector3;

constexpr float kEps = 1e-3f;

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
    EXPECT_NEAR(actual.z, expected.z, kEps) << what;
}

// Minimap with its container and map image, a session holding one template per marker type.
class MapMarkerTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        for (const char* name :
             {"PlayerMarker", "DriverMarker", "ThiefMarker", "PoliceMarker", "ChallengeMarker"}) {
            // The factory keeps a copy of the name pointer and may run after this loop has ended;
            // that works because the names are string literals.
            engine::Resources::Register(
                std::string("Test/") + name, [name](const engine::InstantiateContext&) {
                    return engine::UiFactory::CreateRect(nullptr, name, 16.0f, 16.0f)->gameObject();
                });
        }
        engine::GameObject* panel = MakeObject("MapPanel");
        map = panel->AddComponent<Map>();
        // The container is the frame that turns, and the map image is its child. Markers parented
        // to the image therefore take on both the slide of the image and the turn of the
        // container.
        map->radarContainer = engine::UiFactory::CreateRect(panel->transform(), "Container", 200.0f, 200.0f);
        map->radarMap =
            engine::UiFactory::CreateRect(map->radarContainer->transform(), "Map", 4096.0f, 4096.0f);
        gameplay = MakeObject("Gameplay")->AddComponent<Gameplay>();
        gameplay->map = map;
        gameplay->playerCarMarker = Template("PlayerMarker");
        gameplay->driverCarMarker = Template("DriverMarker");
        gameplay->thiefCarMarker = Template("ThiefMarker");
        gameplay->policeCarMarker = Template("PoliceMarker");
        gameplay->challengeRaceMarker = Template("ChallengeMarker");
    }

    static RectTransform* Template(const std::string& name) {
        return engine::Resources::Load<RectTransform>("Test/" + name);
    }

    // A car with its marker at a world pose (heading in degrees about up).
    Car* MakeCar(Vector3 position, float heading, bool player = false) {
        engine::GameObject* object = MakeObject(player ? "PlayerCar" : "Car");
        object->transform()->SetPositionAndRotation(position, Quaternion::Euler(0.0f, heading, 0.0f));
        // The marker component is added first, so it is already on the object when Car is created.
        object->AddComponent<MapMarker>()->isPlayer = player;
        return object->AddComponent<Car>();
    }

    // Gives null while nothing has been placed. The car must have a MapMarker, as the lookup goes
    // through it.
    static RectTransform* Placed(const Car& car) { return car.mapMarker->instantiatedMarker.Get(); }

    Map* map = nullptr;
    Gameplay* gameplay = nullptr;
};

TEST_F(MapMarkerTest, AddMapMarkerPicksTheTemplateOfEachType) {
    struct Case {
        Gameplay::MarkerType type;
        bool player;
        const char* clone;
    };
    // The value 9 matches none of the named types and gets the driver template, which makes that
    // one the default.
    const Case cases[] = {
        {Gameplay::MarkerType::Thief, false, "ThiefMarker(Clone)"},
        {Gameplay::MarkerType::Police, false, "PoliceMarker(Clone)"},
        {Gameplay::MarkerType::Driver, false, "DriverMarker(Clone)"},
        {Gameplay::MarkerType::Player, true, "PlayerMarker(Clone)"},
        {static_cast<Gameplay::MarkerType>(9), false, "DriverMarker(Clone)"},
    };
    for (const Case& c : cases) {
        Car* car = MakeCar({}, 0.0f, c.player);
        gameplay->AddMapMarker(*car, c.type);
        RectTransform* placed = Placed(*car);
        ASSERT_NE(placed, nullptr) << c.clone;
        EXPECT_EQ(placed->gameObject()->name, c.clone);
        EXPECT_TRUE(placed->gameObject()->activeSelf()) << c.clone;
        EXPECT_FALSE(car->mapMarker->isFixed) << c.clone;
        EXPECT_EQ(car->mapMarker->map.Get(), map) << c.clone;
        // The player's marker stays in the rotating frame; the others ride on the map image.
        const engine::Transform* parent =
            c.player ? map->radarContainer->transform() : map->radarMap->transform();
        EXPECT_EQ(placed->transform()->parent(), parent) << c.clone;
    }
}

TEST_F(MapMarkerTest, AddMapMarkerWithoutMapOrMarkerPlacesNothing) {
    Car* car = MakeCar({}, 0.0f);
    // Without a map on the session the call returns with no copy made.
    gameplay->map.Reset();
    gameplay->AddMapMarker(*car, Gameplay::MarkerType::Police);
    EXPECT_EQ(Placed(*car), nullptr);

    gameplay->map = map;
    // This car has no MapMarker, so Placed cannot be used on it. The child count of the map image
    // shows instead that neither call left anything there.
    Car* bare = MakeObject("Bare")->AddComponent<Car>();
    gameplay->AddMapMarker(*bare, Gameplay::MarkerType::Police);
    EXPECT_EQ(map->radarMap->transform()->childCount(), 0);
}

TEST_F(MapMarkerTest, OtherMarkersSitAtWorldXZTurnedByMinusTheHeading) {
    Car* car = MakeCar({12.0f, 3.0f, -40.0f}, 30.0f);
    gameplay->AddMapMarker(*car, Gameplay::MarkerType::Police);
    const struct {
        Vector3 position;
        float heading;
    } poses[] = {{{12.0f, 3.0f, -40.0f}, 30.0f}, {{-5.0f, 0.0f, 7.5f}, 200.0f}, {{0.0f, 9.0f, 0.0f}, 359.0f}};
    for (const auto& pose : poses) {
        car->transform()->SetPositionAndRotation(pose.position, Quaternion::Euler(0.0f, pose.heading, 0.0f));
        Step();
        RectTransform* placed = Placed(*car);
        const std::string what = "heading " + std::to_string(pose.heading);
        // Height is dropped: a car at (12, 3, -40) sits at (12, -40) on the map, and the local z
        // stays 1 whatever the car's y is.
        ExpectNear(placed->transform()->LocalPosition(), {pose.position.x, pose.position.z, 1.0f}, what);
        EXPECT_NEAR(placed->anchoredPosition.x, pose.position.x, kEps) << what;
        EXPECT_NEAR(placed->anchoredPosition.y, pose.position.z, kEps) << what;
        // Heading grows clockwise seen from above, while a positive turn about forward runs
        // counter-clockwise on the screen, hence the minus sign.
        const Quaternion expected = Quaternion::AngleAxis(-pose.heading, Vector3::forward);
        // A quaternion and its negative describe the same rotation, so the absolute value of the
        // dot product is compared with 1.
        EXPECT_NEAR(std::abs(Quaternion::Dot(placed->transform()->LocalRotation(), expected)), 1.0f, kEps)
            << what;
    }
}

TEST_F(MapMarkerTest, PlayerHeadingTurnsTheMapUnderAnUprightCentredMarker) {
    struct Case {
        float heading;
        float containerAngle;
    };
    // The angle is signed, which matters for 270: the half-angle sine of 270 degrees is +0.707,
    // but that of -90 is -0.707, and the map reports the latter.
    const Case cases[] = {{0.0f, 0.0f}, {90.0f, 90.0f}, {180.0f, 180.0f}, {270.0f, -90.0f}, {45.0f, 45.0f}};
    Car* player = MakeCar({}, 0.0f, true);
    gameplay->AddMapMarker(*player, Gameplay::MarkerType::Player);
    for (const Case& c : cases) {
        player->transform()->SetPositionAndRotation({30.0f, 2.0f, -8.0f},
                                                    Quaternion::Euler(0.0f, c.heading, 0.0f));
        Step();
        const std::string what = "heading " + std::to_string(c.heading);
        // The map's rotation is compared as the z part of a quaternion, not as an angle, so 90
        // degrees reads as sin(45°), about 0.707.
        const float expectedZ = std::sin(c.containerAngle * 0.5f * 3.14159265f / 180.0f);
        EXPECT_NEAR(map->mapRotation(), expectedZ, kEps) << what;
        // The image moves by the negative of the player's x and z, which brings the player's spot
        // under the centre: (30, -8) gives (-30, 8).
        ExpectNear(map->rectTransform()->transform()->LocalPosition(), {-30.0f, 8.0f, 1.0f}, what);
        // This is the world rotation. The marker is a child of the turned container, so it has to
        // cancel that turn to stay upright.
        EXPECT_NEAR(std::abs(Quaternion::Dot(Placed(*player)->transform()->Rotation(), Quaternion::identity)),
                    1.0f, kEps)
            << what;
    }
}

TEST_F(MapMarkerTest, DueEastTurnsTheContainerByNinetyDegreesSoACarAheadIsUp) {
    Car* player = MakeCar({100.0f, 0.0f, 50.0f}, 90.0f, true);
    // Heading 90 faces +X, so this car is offset by (20, 0) and the next one by (0, -10). A
    // quarter turn counter-clockwise sends these to (0, 20) and (10, 0).
    Car* ahead = MakeCar({120.0f, 0.0f, 50.0f}, 90.0f);
    Car* right = MakeCar({100.0f, 0.0f, 40.0f}, 90.0f);
    gameplay->AddMapMarker(*player, Gameplay::MarkerType::Player);
    gameplay->AddMapMarker(*ahead, Gameplay::MarkerType::Police);
    gameplay->AddMapMarker(*right, Gameplay::MarkerType::Police);
    Step();

    EXPECT_NEAR(map->mapRotation(), std::sqrt(0.5f), kEps);
    // The panel sits at the origin unturned, so world axes are the screen's: 20 m ahead is
    // 20 units up, 10 m to the right is 10 units right, and a car heading like the player
    // points up.
    const Vector3 aheadOnScreen = Placed(*ahead)->transform()->Position();
    const Vector3 rightOnScreen = Placed(*right)->transform()->Position();
    EXPECT_NEAR(aheadOnScreen.x, 0.0f, kEps);
    EXPECT_NEAR(aheadOnScreen.y, 20.0f, kEps);
    EXPECT_NEAR(rightOnScreen.x, 10.0f, kEps);
    EXPECT_NEAR(rightOnScreen.y, 0.0f, kEps);
    // The marker's own turn of -90 and the container's +90 add up to zero.
    ExpectNear(Placed(*ahead)->transform()->Up(), Vector3::up, "ahead up");
    ExpectNear(Placed(*player)->transform()->Up(), Vector3::up, "player up");
}

TEST_F(MapMarkerTest, FixedMarkerIsPlacedOnceAndStays) {
    engine::GameObject* challenge = MakeObject("Challenge");
    challenge->transform()->SetPosition({-7.0f, 1.0f, 21.0f});
    MapMarker* marker = challenge->AddComponent<MapMarker>();
    // The last argument makes the marker fixed: its place is taken from the object's position at
    // this call, and later steps leave it there.
    marker->IntantiateMarker(gameplay->challengeRaceMarker.Get(), map, true);
    RectTransform* placed = marker->instantiatedMarker.Get();
    ASSERT_NE(placed, nullptr);
    ExpectNear(placed->transform()->LocalPosition(), {-7.0f, 21.0f, 1.0f}, "placed");

    challenge->transform()->SetPosition({500.0f, 0.0f, 500.0f});
    Step(3);
    ExpectNear(placed->transform()->LocalPosition(), {-7.0f, 21.0f, 1.0f}, "after moving");
}

TEST_F(MapMarkerTest, MarkerFollowsTheCarsEnabledStateAndDiesWithIt) {
    Car* car = MakeCar({}, 0.0f);
    gameplay->AddMapMarker(*car, Gameplay::MarkerType::Thief);
    engine::GameObject* placed = Placed(*car)->gameObject();

    // The marker hangs under the map and not under the car, so it does not inherit the car's
    // active state. Disabling the component and deactivating the object must each be passed on to
    // it.
    car->SetEnabled(false);
    EXPECT_FALSE(placed->activeSelf());
    car->SetEnabled(true);
    EXPECT_TRUE(placed->activeSelf());
    car->gameObject()->SetActive(false);
    EXPECT_FALSE(placed->activeSelf());
    car->gameObject()->SetActive(true);
    EXPECT_TRUE(placed->activeSelf());

    // The Ref turns empty once its object is destroyed, so it can still be tested after the steps,
    // when the plain pointer must no longer be used.
    const engine::Ref<engine::GameObject> placedRef = placed;
    engine::Destroy(car->gameObject());
    // The steps let the destruction of the car, and of the marker that goes with it, finish before
    // the checks.
    Step(2);
    EXPECT_FALSE(placedRef);
    EXPECT_EQ(map->radarMap->transform()->childCount(), 0);
}

TEST_F(MapMarkerTest, PlacingAgainReplacesTheFirstCopy) {
    Car* car = MakeCar({}, 0.0f);
    gameplay->AddMapMarker(*car, Gameplay::MarkerType::Thief);
    const engine::Ref<RectTransform> first = Placed(*car);
    gameplay->AddMapMarker(*car, Gameplay::MarkerType::Police);
    Step();
    EXPECT_FALSE(first);
    ASSERT_NE(Placed(*car), nullptr);
    EXPECT_EQ(Placed(*car)->gameObject()->name, "PoliceMarker(Clone)");
    // A single child shows that the thief copy has left the map and is not merely hidden beside
    // the police one.
    EXPECT_EQ(map->radarMap->transform()->childCount(), 1);
}

}  // namespace
}  // namespace game
