/*
 * Plays the police chase from the spawn of a thief to the next thief. PoliceModeStart places a
 * civil car by the stored level, the first ram starts the chase, and from then on rams, pushes and
 * the sight check decide between a catch and an escape. Either result raises a splash screen, and
 * its end pays credits, moves the level and brings a new thief. Chase tests freeze the thief and
 * raise contacts by hand through the onCollision event of its AI, so that damage and distances are
 * exact.
 */
#include "engine/core/layer_mask.hpp"
#include "engine/core/time.hpp"
#include "engine/math/mathf.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_control_point.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/gameplay/spawn_point_picker.hpp"
#include "game/gameplay/staminia_bar.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "game/persistence/player_prefs_helper_objects.hpp"
#include "game/settings/game_settings_json.hpp"
#include "game/ui/alpha_transition.hpp"
#include "game/ui/radar.hpp"
#include "game/util/random_helper.hpp"
#include "game/vehicle/car_prefabs.hpp"
#include "tests/game/vehicle/car_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace game::testing {
namespace {

using engine::Quaternion;
using engine::Vector3;
using ThiefState = VehicleThiefAI::State;

// The sight ray looks at these two layers, which SetUp gives their names. What lies on layer 0,
// like the ground, does not stop it.
constexpr int kBuildingLayer = 8;
constexpr int kVehicleLayer = 9;
// Navigation agent height of the test cars: the sight ray aims 0.3 m above the thief's
// position, inside its 1 m body box.
constexpr float kAgentHeight = 0.6f;
constexpr float kFrame = 1.0f / 60.0f;

// The start sequence loads the city and spawns the player; these tests do both themselves.
class PoliceSession : public Gameplay {
public:
    void Start() override {}
};

struct CatalogueCar {
    const char* name;
    Car::CarClass carClass;
    bool police;
};

// Police cars of every class (players, and a class C one that no thief may take) and two civil
// thief candidates.
constexpr CatalogueCar kCatalogue[] = {
    {"PoliceA", Car::CarClass::A, true}, {"PoliceB", Car::CarClass::B, true},
    {"PoliceC", Car::CarClass::C, true}, {"ThiefC", Car::CarClass::C, false},
    {"ThiefB", Car::CarClass::B, false},
};

// A session in police mode with its radar, thief bar, splash screens, credit and counter texts,
// a 12-point main spline 3 m above a flat ground, and a catalogue paying 200 for a catch and
// charging 50 for an escape. Cars sit on "Vehicle", walls on "Building".
class PoliceModeTest : public CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        ASSERT_TRUE(engine::LayerMask::DefineLayer(kBuildingLayer, "Building"));
        ASSERT_TRUE(engine::LayerMask::DefineLayer(kVehicleLayer, "Vehicle"));
        RandomHelper::Seed(RandomHelper::SeedType::None);
        RegisterPoliceCatalogue();
        // One metre thick and centred at -0.5, so its top is at height 0, which the heights below
        // are counted from.
        Box("Ground", {0.0f, -0.5f, 0.0f}, {4000.0f, 1.0f, 4000.0f}, 0);
        mainSpline = MakeMainSpline();
        session = MakeSession(mainSpline);
    }

    void TearDown() override {
        // The picker keeps its state between sessions. Without the reset, the first thief of the
        // next test would not stand on FIRST_SPAWN_INDEX, which the placement test relies on.
        SpawnPointPicker::Reset();
        CarTest::TearDown();
    }

    static void RegisterPoliceCatalogue() {
        engine::Resources::Register(GameSettings::RESOURCE_NAME, [](const engine::InstantiateContext&) {
            engine::GameObject* root = engine::GameObject::Create("GameSettings");
            auto* settings = root->AddComponent<GameSettings>();
            settings->_creditsByCatching = 200;
            settings->_creditsByLose = 50;
            for (const CatalogueCar& car : kCatalogue) {
                auto entry = std::make_shared<GameSettings::CarGameSetting>();
                entry->name = car.name;
                entry->carClass = car.carClass;
                entry->isPoliceCar = car.police;
                settings->carSettings.push_back(entry);
            }
            return root;
        });
        for (const CatalogueCar& car : kCatalogue) {
            // The car is built when its resource is loaded, so the lambda carries its own copy of
            // the row.
            engine::Resources::Register(
                GameSettings::GetCarResourcePath(car.name),
                [car](const engine::InstantiateContext&) { return BuildCatalogueCar(car); });
        }
    }

    // A full car on "Vehicle" with a front bumper collider on a child.
    static engine::GameObject* BuildCatalogueCar(const CatalogueCar& car) {
        engine::GameObject* root = BuildCar(car.name, {Car::Mode::None, car.police, 5});
        root->SetLayer(kVehicleLayer);
        engine::GameObject* bumper = engine::GameObject::Create("Bumper", root->transform());
        bumper->SetLayer(kVehicleLayer);
        // Well in front of the car's centre. As a child with its own collider it shows that
        // thiefColliders is gathered from the whole hierarchy.
        bumper->transform()->SetLocalPosition({0.0f, 0.0f, 2.2f});
        bumper->AddComponent<engine::BoxCollider>()->SetSize({2.0f, 0.4f, 0.4f});
        engine::GameObject* navigation = root->transform()->Find("Navigation")->gameObject();
        auto* agent = navigation->GetComponent<engine::NavMeshAgent>();
        if (agent == nullptr) {
            agent = navigation->AddComponent<engine::NavMeshAgent>();
        }
        agent->height = kAgentHeight;
        return root;
    }

    // A static box of `size` centred at `centre` on `layer`.
    static engine::GameObject* Box(const std::string& name, Vector3 centre, Vector3 size, int layer) {
        engine::GameObject* object = MakeObject(name);
        object->SetLayer(layer);
        object->transform()->SetPosition(centre);
        object->AddComponent<engine::BoxCollider>()->SetSize(size);
        return object;
    }

    // Twelve control points on a closed 200 m ring 3 m up, each turned 30 degrees further.
    static engine::Spline* MakeMainSpline() {
        auto* spline = MakeObject("MainSpline")->AddComponent<engine::Spline>();
        spline->closed = true;
        spline->interpolation = engine::Spline::Interpolation::Linear;
        for (int i = 0; i < 12; ++i) {
            const float angle = static_cast<float>(i) * 30.0f;
            const float radians = angle * engine::Mathf::Deg2Rad;
            engine::GameObject* point = MakeObject("CP" + std::to_string(i), spline->transform());
            // Point 0 lies at (200, 3, 0) and point 3 at (0, 3, 200). The 3 m of height tell the
            // control point's y from the height at which a car must stand.
            point->transform()->SetLocalPosition(
                {200.0f * std::cos(radians), 3.0f, 200.0f * std::sin(radians)});
            // Each point gets its own yaw, from 15 degrees at point 0 to 345 at point 11, so a
            // thief turned like another point would be noticed.
            point->transform()->SetLocalRotation(Quaternion::Euler(0.0f, angle + 15.0f, 0.0f));
            point->AddComponent<engine::SplineControlPoint>();
        }
        // The points were added after the component, so the spline has to collect them before
        // anyone asks for ControlPointAt.
        spline->Refresh();
        return spline;
    }

    static Radar* MakeRadar() {
        engine::Resources::Register("Test/RadarMarker", [](const engine::InstantiateContext&) {
            return engine::UiFactory::CreateImage(nullptr, "RadarMarker")->gameObject();
        });
        engine::RectTransform* rect = engine::UiFactory::CreateRect(nullptr, "Radar", 300.0f, 100.0f);
        rect->gameObject()->AddComponent<engine::RawImage>();
        auto* radar = rect->gameObject()->AddComponent<Radar>();
        radar->markerTemplate = engine::Resources::Load<engine::Image>("Test/RadarMarker");
        return radar;
    }

    static PoliceSession* MakeSession(engine::Spline* spline) {
        engine::GameObject* object = MakeObject("Gameplay");
        // Inactive while the fields are filled, so that the session wakes at SetActive(true) below
        // with its parts in place.
        object->SetActive(false);
        auto* s = object->AddComponent<PoliceSession>();
        s->gameMode = AppConst::GameMode::Police;
        s->mainSpline = spline;
        s->radar = MakeRadar();
        engine::GameObject* barObject = MakeObject("ThiefBar");
        auto* bar = barObject->AddComponent<StaminiaBar>();
        bar->fillImage = engine::UiFactory::CreateImage(barObject->transform(), "Fill");
        s->thiefStaminiaBar = bar;
        s->thiefCatchedSplashScreen = MakeObject("CatchedSplash")->AddComponent<AlphaTransition>();
        s->thiefEscapedSplashScreen = MakeObject("EscapedSplash")->AddComponent<AlphaTransition>();
        engine::GameObject* panel = MakeObject("PolicePanel");
        panel->SetActive(false);
        s->policemodepanel = panel;
        s->creditsText = engine::UiFactory::CreateText(nullptr, "Credits");
        s->creditsInfoText = engine::UiFactory::CreateText(nullptr, "CreditsInfo");
        s->policeCountsPanel = engine::UiFactory::CreateRect(nullptr, "PoliceCounts");
        s->policeCountsText = engine::UiFactory::CreateText(nullptr, "PoliceCountsText");
        s->levelText = engine::UiFactory::CreateText(nullptr, "Level");
        object->SetActive(true);
        return s;
    }

    // The player's car (kinematic, at the origin) and the mode start; one frame runs so that
    // the thief's AI and health have started.
    void StartMode(const char* playerCarName = "PoliceB") {
        player = Car::InstantiateCar(CarPrefabs::GetCarPrefab(playerCarName), Car::Mode::Player,
                                     {0.0f, 0.4f, 0.0f}, Quaternion::identity);
        // A failed ASSERT leaves this helper but not the test that called it, which then goes on
        // with what is missing.
        ASSERT_NE(player, nullptr);
        player->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        // Must be set before PoliceModeStart, since the thief's class is chosen by the player's
        // car and its AI takes that car as target.
        session->playerCar = player;
        session->PoliceModeStart();
        ASSERT_NE(session->thiefCar.Get(), nullptr);
        Step();
    }

    // These look up the current thief on each call. A reference kept from one of them goes stale
    // once SetThiefCar replaces the car.
    Car& ThiefCar() { return *session->thiefCar; }
    VehicleThiefAI& Thief() { return *session->thiefCar->GetComponent<VehicleThiefAI>(); }
    VehicleHealth& Health() { return *session->thiefCar->health; }

    // Stops the thief driving and makes it kinematic, so that a test can place it.
    void HoldThief() {
        Thief().StopAI();
        Thief().Freeze();
    }

    // The flag tells a ram, which carries its speed, from a push, which costs by time and has no
    // use for one. After a catch or an escape nobody listens and both do nothing.
    void Ram(float speed) { Thief().onCollision.Invoke(speed, true); }
    void Push() { Thief().onCollision.Invoke(0.0f, false); }

    [[nodiscard]] bool Active(const engine::Component* component) const {
        return component->gameObject()->activeSelf();
    }

    engine::Spline* mainSpline = nullptr;
    PoliceSession* session = nullptr;
    Car* player = nullptr;
};

TEST_F(PoliceModeTest, StartPlacesAThiefAtLevelThreeOfTwentyOnTheFirstSpawnPoint) {
    StartMode();
    Car& thief = ThiefCar();
    EXPECT_EQ(thief.gameObject()->name, "AI_ThiefC") << "class B player at 0.15: only class C civil cars";
    // Level 3 of 20 is 0.15. It gives a friction of 1 + 1.5 x 0.15 = 1.225 and a shape of 0.5 +
    // 0.49999 x 0.15 = 0.5749985, and the panel shows 20 x 0.15 = 3.
    EXPECT_NEAR(session->opponentLevel, 0.15f, 1e-6f);
    EXPECT_NEAR(session->opponentTireFriction, 1.225f, 1e-5f);
    EXPECT_NEAR(session->opponentForceCurveShape, 0.5749985f, 1e-6f);
    EXPECT_EQ(session->levelText->text, "3") << "the level panel shows the thief's level from the start";

    VehicleThiefAI& ai = Thief();
    EXPECT_FLOAT_EQ(ai.antiRoll, 0.3f);
    EXPECT_FLOAT_EQ(ai.tireFriction, session->opponentTireFriction);
    EXPECT_FLOAT_EQ(ai.forceCurveShape, session->opponentForceCurveShape);
    EXPECT_EQ(ai.target.Get(), player->transform());
    EXPECT_EQ(ai.spline.Get(), mainSpline);
    EXPECT_EQ(ai.thiefState, ThiefState::FindPolice);
    EXPECT_TRUE(ai.start);
    EXPECT_EQ(ai.onCollision.Count(), 1u);

    // Gathered again from the car with inactive children included, and compared as sets because
    // the order does not matter.
    std::set<const engine::Collider*> expected;
    for (const engine::Collider* collider : thief.GetComponentsInChildren<engine::Collider>(true)) {
        expected.insert(collider);
    }
    std::set<const engine::Collider*> actual;
    for (const auto& collider : session->thiefColliders) {
        actual.insert(collider.Get());
    }
    EXPECT_EQ(expected.size(), 2u) << "body and bumper";
    EXPECT_EQ(actual, expected);

    Radar& radar = *session->radar;
    ASSERT_EQ(radar.markers.size(), 1u);
    EXPECT_EQ(radar.markers[0]->tr.Get(), thief.transform());
    EXPECT_FALSE(Active(&radar));
    EXPECT_FALSE(Active(session->thiefStaminiaBar.Get()));
    EXPECT_TRUE(session->policemodepanel->activeSelf());
}

TEST_F(PoliceModeTest, ThiefStandsOnTheControlPointAtGroundHeightWithItsRotation) {
    // Read before any frame runs: the first spawn of a game uses control point 11.
    player = Car::InstantiateCar(CarPrefabs::GetCarPrefab("PoliceB"), Car::Mode::Player, {0.0f, 0.4f, 0.0f},
                                 Quaternion::identity);
    ASSERT_NE(player, nullptr);
    session->playerCar = player;
    // Repeats StartMode without its closing frame, in which the thief could already drive off its
    // spawn point.
    session->PoliceModeStart();
    const engine::Transform* spawn = mainSpline->ControlPointAt(SpawnPointPicker::FIRST_SPAWN_INDEX)->transform();
    const engine::Transform* thief = session->thiefCar->transform();
    EXPECT_NEAR(thief->Position().x, spawn->Position().x, 1e-3f);
    EXPECT_NEAR(thief->Position().z, spawn->Position().z, 1e-3f);
    EXPECT_FLOAT_EQ(thief->Position().y, 0.4f) << "the control point is 3 m up";
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_GT(std::fabs(Quaternion::Dot(thief->Rotation(), spawn->Rotation())), 0.99999f);
}

TEST_F(PoliceModeTest, EveryNewThiefIsACivilCarOfAnAllowedClass) {
    StartMode();
    // One step up: a class B player at 0.20 meets class C or B thieves.
    session->thiefGameLevel = GameSettings::CreateGameLevel(0.15f, true);
    const engine::Ref<Car> first = session->thiefCar;
    std::set<std::string> names;
    // With two candidates picked evenly, 16 draws miss one of them about once in 33000 runs.
    for (int i = 0; i < 16; ++i) {
        session->SetThiefCar();
        ASSERT_NE(session->thiefCar.Get(), nullptr);
        names.insert(session->thiefCar->gameObject()->name);
    }
    // Still one step above 0.15 after 16 calls: the level is worked out from the record each time
    // and does not climb with the thieves.
    EXPECT_NEAR(session->opponentLevel, 0.2f, 1e-6f);
    EXPECT_EQ(names, (std::set<std::string>{"AI_ThiefB", "AI_ThiefC"}));
    Step();
    EXPECT_EQ(first.Get(), nullptr) << "the previous thief is destroyed";
    EXPECT_EQ(Thief().onCollision.Count(), 1u);
}

TEST_F(PoliceModeTest, ContactsBeforeTheFirstRamDoNoHarmAndTheFirstRamStartsTheChase) {
    StartMode();
    HoldThief();
    // Health at 0.6 and a deadline of 99 are planted so that any damage, reset or cleared timer
    // would be seen.
    Health().Decrease(40.0f);
    session->timeToEscapeTimeout = 99.0f;
    for (int i = 0; i < 3; ++i) {
        Push();
    }
    EXPECT_FLOAT_EQ(Health().currentNormalizedHealth(), 0.6f);
    EXPECT_EQ(Thief().thiefState, ThiefState::FindPolice);
    EXPECT_FALSE(Active(session->thiefStaminiaBar.Get()));
    EXPECT_FALSE(Active(session->radar.Get()));
    EXPECT_EQ(session->timeToEscapeTimeout, std::optional<float>{99.0f});

    // At 50 m/s a ram in a running chase would cost 50 x 0.0085 = 0.425; here it refills the
    // health from 0.6 to 1 and clears the planted deadline.
    Ram(50.0f);
    EXPECT_EQ(Thief().thiefState, ThiefState::Escaping);
    EXPECT_FLOAT_EQ(Health().currentNormalizedHealth(), 1.0f) << "the starting ram resets, it does not hurt";
    EXPECT_TRUE(Active(session->thiefStaminiaBar.Get()));
    EXPECT_FLOAT_EQ(session->thiefStaminiaBar->value(), 1.0f);
    EXPECT_FALSE(session->timeToEscapeTimeout.has_value());
    EXPECT_TRUE(Active(session->radar.Get()));
}

TEST_F(PoliceModeTest, RamsAndPushesDuringTheChaseCostHealthShownOnTheBar) {
    StartMode();
    HoldThief();
    Ram(10.0f);
    struct Case {
        const char* what;
        bool ram;
        float speed;
        float lostPerSecond;  // for a push
    };
    const Case cases[] = {
        {"ram at 20 m/s", true, 20.0f, 0.0f},
        {"ram at 5 m/s", true, 5.0f, 0.0f},
        {"push for one step", false, 0.0f, 0.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Health().Reset();
        // A ram costs speed x 0.0085, so 20 m/s leaves 0.83 and 5 m/s leaves 0.9575. A push costs
        // 0.15 per second, so one step of 1/60 s leaves 0.9975.
        const float expected =
            c.ram ? 1.0f - c.speed * 0.0085f : 1.0f - engine::Time::deltaTime * c.lostPerSecond;
        c.ram ? Ram(c.speed) : Push();
        EXPECT_NEAR(Health().currentNormalizedHealth(), expected, 1e-5f);
        EXPECT_FLOAT_EQ(session->thiefStaminiaBar->value(), Health().currentNormalizedHealth());
    }
    Health().Reset();
    Ram(20.0f);
    EXPECT_NEAR(Health().currentNormalizedHealth(), 0.83f, 1e-5f) << "17 % per ram at 20 m/s";
}

TEST_F(PoliceModeTest, RepeatedRamsCatchTheThiefAndLaterContactsAreIgnored) {
    StartMode();
    HoldThief();
    Ram(10.0f);
    for (int i = 0; i < 5; ++i) {
        Ram(20.0f);
    }
    EXPECT_NEAR(Health().currentNormalizedHealth(), 0.15f, 1e-4f);
    EXPECT_FALSE(Active(session->thiefCatchedSplashScreen.Get()));
    // Five rams took 5 x 0.17 = 0.85. The sixth would lead to -0.02, and the health is held at 0.
    Ram(20.0f);
    EXPECT_FLOAT_EQ(Health().currentNormalizedHealth(), 0.0f);
    EXPECT_FLOAT_EQ(session->thiefStaminiaBar->value(), 0.0f);
    EXPECT_TRUE(Active(session->thiefCatchedSplashScreen.Get()));
    EXPECT_EQ(Thief().onCollision.Count(), 0u);
    EXPECT_FALSE(Active(session->thiefEscapedSplashScreen.Get()));
}

enum class Obstacle { None, Wall, Vehicle };

// One placement of the thief with what stands between, and whether the escape timer must run.
// Distance and height are apart because the radius is measured on the ground.
struct SightCase {
    const char* what;
    float groundDistance;  // along the bearing (0.6, 0, 0.8) from the player, m
    float height;          // of the thief above the ground position, m
    Obstacle obstacle;
    bool thiefOffTheTestedLayers;
    bool timerRuns;
};

// The limit is 30 m and inclusive for the timer: at 29.9 m even a wall does not start it, at 30 m
// it does. With 10 m of height the straight distance is about 31.5 m, yet the thief still counts
// as near.
const SightCase kSightCases[] = {
    {"29.9 m behind a wall", 29.9f, 0.0f, Obstacle::Wall, false, false},
    {"29.9 m on the ground, 10 m up, behind a wall", 29.9f, 10.0f, Obstacle::Wall, false, false},
    {"30 m behind a wall", 30.0f, 0.0f, Obstacle::Wall, false, true},
    {"30 m in plain sight", 30.0f, 0.0f, Obstacle::None, false, false},
    {"60 m behind another vehicle", 60.0f, 0.0f, Obstacle::Vehicle, false, true},
    {"60 m, the ray hits nothing", 60.0f, 0.0f, Obstacle::None, true, true},
};

TEST_F(PoliceModeTest, EscapeTimerRunsOnlyOutsideTheRadiusAndOutOfSight) {
    StartMode();
    HoldThief();
    Ram(10.0f);
    // Of length 1, so that groundDistance is the true distance in metres.
    const Vector3 bearing{0.6f, 0.0f, 0.8f};
    for (const SightCase& c : kSightCases) {
        SCOPED_TRACE(c.what);
        const Vector3 ground = bearing * c.groundDistance;
        ThiefCar().ResetCar({ground.x, 0.4f + c.height, ground.z}, Quaternion::identity);
        for (const auto& collider : session->thiefColliders) {
            // On layer 0 the ray passes the thief and hits nothing, which counts as out of sight.
            collider->gameObject()->SetLayer(c.thiefOffTheTestedLayers ? 0 : kVehicleLayer);
        }
        engine::GameObject* obstacle = nullptr;
        const Vector3 middle = ground * 0.5f;
        if (c.obstacle == Obstacle::Wall) {
            // The wall reaches from 0 to 10 m, so it also cuts the ray to a thief 10 m up, which
            // crosses the middle at about half that height.
            obstacle = Box("Wall", {middle.x, 5.0f, middle.z}, {4.0f, 10.0f, 4.0f}, kBuildingLayer);
        } else if (c.obstacle == Obstacle::Vehicle) {
            obstacle = Box("Van", {middle.x, 1.0f, middle.z}, {4.0f, 2.0f, 4.0f}, kVehicleLayer);
        }
        // A frame lets the physics take over the moved thief and the new obstacle before the ray
        // is cast.
        Step();

        // Each case starts from the opposite of what it expects: no deadline where one must
        // appear, 99 where it must be cleared.
        session->timeToEscapeTimeout = c.timerRuns ? std::nullopt : std::optional<float>{99.0f};
        session->PoliceModeUpdate();
        if (c.timerRuns) {
            ASSERT_TRUE(session->timeToEscapeTimeout.has_value());
            EXPECT_FLOAT_EQ(*session->timeToEscapeTimeout, engine::Time::time + 5.0f);
        } else {
            EXPECT_FALSE(session->timeToEscapeTimeout.has_value());
        }
        if (obstacle != nullptr) {
            engine::Object::DestroyImmediate(obstacle);
        }
    }
}

TEST_F(PoliceModeTest, FiveSecondsUnseenEscapeAndOneFrameInSightRestartsTheCount) {
    StartMode();
    HoldThief();
    Ram(10.0f);
    ThiefCar().ResetCar({0.0f, 0.4f, 60.0f}, Quaternion::identity);
    engine::GameObject* wall = Box("Wall", {0.0f, 5.0f, 30.0f}, {6.0f, 10.0f, 2.0f}, kBuildingLayer);
    AlphaTransition& escaped = *session->thiefEscapedSplashScreen;
    // Opens the gate by hand: from here the session's own update runs the sight check, and the
    // test does not call PoliceModeUpdate.
    session->gameSceneStarted = true;

    Step();
    ASSERT_TRUE(session->timeToEscapeTimeout.has_value());
    // The deadline is an absolute time, 5 s after the first unseen frame, so this recovers the
    // moment at which the count began.
    const float firstStart = *session->timeToEscapeTimeout - 5.0f;
    ASSERT_TRUE(
        UpdateUntil(60 * 6, [&] { return engine::Time::time > firstStart + 4.9f || Active(&escaped); }));
    EXPECT_FALSE(Active(&escaped));

    // With the wall out of the way the thief 60 m off is in plain sight, and a single frame of
    // that clears the count, even after 4.9 s.
    wall->SetActive(false);
    Step();
    EXPECT_FALSE(session->timeToEscapeTimeout.has_value()) << "one frame in sight";
    wall->SetActive(true);
    Step();
    const float restart = engine::Time::time;
    ASSERT_TRUE(session->timeToEscapeTimeout.has_value());
    EXPECT_FLOAT_EQ(*session->timeToEscapeTimeout, restart + 5.0f);

    ASSERT_TRUE(UpdateUntil(60 * 10, [&] { return Active(&escaped); }));
    const float unseen = engine::Time::time - restart;
    EXPECT_GT(unseen, 5.0f);
    EXPECT_LE(unseen, 5.0f + kFrame * 1.5f);
    EXPECT_EQ(Thief().onCollision.Count(), 0u);
    EXPECT_FALSE(Active(session->thiefCatchedSplashScreen.Get()));
}

// A result played once: which car the player drives, whether the thief is caught, and what
// credits, texts, counters and level must follow.
struct ResultCase {
    const char* what;
    const char* playerCar;
    bool caught;
    int creditsChange;
    const char* message;
    int wonCount;
    const char* countsText;
    float nextLevel;
};

class PoliceModeResultTest : public PoliceModeTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(PoliceModeResultTest, SplashEndPaysMovesTheLevelAndBringsANewThief) {
    const ResultCase& c = GetParam();
    StartMode(c.playerCar);
    HoldThief();
    session->creditsAccum = 100;
    const engine::Ref<Car> oldThief = session->thiefCar;
    AlphaTransition& splash =
        c.caught ? *session->thiefCatchedSplashScreen : *session->thiefEscapedSplashScreen;
    Ram(10.0f);
    if (c.caught) {
        // 200 x 0.0085 = 1.7 is more than the full health, so this one ram catches the thief.
        Ram(200.0f);
    } else {
        session->EndThiefChase();
    }
    ASSERT_TRUE(Active(&splash));

    // The swap of the thief marks the end of the splash, by which time the credits and the level
    // have been settled as well.
    ASSERT_TRUE(UpdateUntil(60 * 6, [&] { return session->thiefCar.Get() != oldThief.Get(); }));
    EXPECT_EQ(session->creditsAccum, 100 + c.creditsChange);
    EXPECT_EQ(session->creditsInfoText->text, c.message);
    EXPECT_EQ(session->police_mode_chase_count, 1);
    EXPECT_EQ(session->police_mode_won_count, c.wonCount);
    EXPECT_EQ(session->policeCountsText->text, c.countsText);
    const auto stored = PlayerPrefsHelper::GetObject<GameSettings::GameLevel>(Gameplay::thiefGameLevelKey);
    ASSERT_TRUE(stored.has_value());
    // The record keeps the level just played with its result, not the next level; the next one,
    // 0.20 or 0.10, is derived from both.
    EXPECT_EQ(stored->level, "0.15");
    EXPECT_EQ(stored->won, c.caught);
    EXPECT_NEAR(session->opponentLevel, c.nextLevel, 1e-5f);
    // The 1e-4 keeps a product such as 20 x 0.10 from falling just under a whole number and being
    // cut to the one below.
    EXPECT_EQ(session->levelText->text, std::to_string(static_cast<int>(20.0f * c.nextLevel + 1e-4f)))
        << "and the next thief's level after each result";
    EXPECT_FALSE(Active(session->radar.Get()));
    EXPECT_FALSE(Active(session->thiefStaminiaBar.Get()));
    EXPECT_EQ(Thief().thiefState, ThiefState::FindPolice);
    EXPECT_EQ(Thief().onCollision.Count(), 1u);
    EXPECT_TRUE(splash.hiding);

    ASSERT_TRUE(UpdateUntil(60 * 2, [&] { return !Active(&splash); })) << "fades out";
    EXPECT_EQ(oldThief.Get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Results, PoliceModeResultTest,
    ::testing::Values(
        // R(0.15 x 200) x 2 = 60 on 200.
        ResultCase{"CaughtInClassB", "PoliceB", true, 260, "260 (+60)", 1, "1/1(100%)", 0.20f},
        // R(7.5) = 8, x 3 = 24 on 50.
        ResultCase{"EscapedFromClassA", "PoliceA", false, -74, "74 (-24)", 0, "0/1(0%)", 0.10f}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace game::testing
