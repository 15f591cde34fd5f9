// The session core: the start sequence and its gate, the player's car by mode, its spawn pose
// and wiring, the mode-start removals, and the back button.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/core/time.hpp"
#include "engine/math/mathf.hpp"
#include "engine/spline/spline.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "game/ai/vehicle_network_test_ai.hpp"
#include "game/core/loading_panel.hpp"
#include "game/gameplay/barricade.hpp"
#include "game/gameplay/staminia_bar.hpp"
#include "game/online/car_photon_view_controller.hpp"
#include "game/online/photon_manager.hpp"
#include "game/online/photon_view.hpp"
#include "game/race/challenge_loading_panel.hpp"
#include "game/race/challenge_manager.hpp"
#include "game/race/race_hud.hpp"
#include "game/ui/alpha_transition.hpp"
#include "game/ui/fade.hpp"
#include "game/util/game_object_helper.hpp"
#include "tests/game/gameplay/gameplay_session_fixture.hpp"

namespace game::testing {
namespace {

using engine::Quaternion;
using engine::Vector3;
using Mode = AppConst::GameMode;

// SessionWorld supplies the helpers used below, such as MakeSession, Step and spawnPoints. A test
// that passes false to MakeSession gets a session that is not started and calls the methods under
// test by hand.
class GameplaySessionTest : public SessionWorld {};

// Follows one start through its stages: after one frame the city scene and the car exist, some
// frames later citySceneLoaded turns true, and gameSceneStarted comes last, after a further wait.
TEST_F(GameplaySessionTest, StartSequenceLoadsTheCitySpawnsAtPointTwentyAndOpensTheGateLast) {
    // The records are written before the session exists, so the start finds them. Map and gauge
    // get opposite values, so two swapped panels would fail the checks, and 12345 is long enough
    // to show the thousands separator.
    PlayerPrefsObject::credits(12345);
    PlayerPrefsObject::enableMap(false);
    PlayerPrefsObject::enableGauge(true);
    Gameplay* session = MakeSession(Mode::Challenge);
    ASSERT_EQ(Gameplay::_instance(), session);
    ASSERT_NE(LoadingPanel::existing(), nullptr);
    EXPECT_TRUE(Active(LoadingPanel::existing()));

    Step();
    EXPECT_TRUE(engine::SceneManager::GetSceneByName(AppConst::citySceneName).IsValid());
    Car* car = session->playerCar.Get();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->gameObject()->name, "PlayerCar_PoliceCar");
    EXPECT_FALSE(GameObjectHelper::IsPrefab(*car));
    const engine::Transform* point = spawnPoints[20].Get();
    EXPECT_EQ(session->playerCarSpawnTransform.Get(), point);
    const Vector3 at = car->transform()->Position();
    EXPECT_FLOAT_EQ(at.x, point->Position().x);
    EXPECT_FLOAT_EQ(at.y, 0.4f);
    EXPECT_FLOAT_EQ(at.z, point->Position().z);
    EXPECT_LT(Quaternion::Angle(car->transform()->Rotation(), Quaternion::Euler(0.0f, 300.0f, 0.0f)), 0.05f);
    EXPECT_TRUE(session->spawn2);
    EXPECT_FALSE(session->gameSceneStarted);

    ASSERT_TRUE(UpdateUntil(120, [session] { return session->citySceneLoaded; }));
    // Taken on the frame in which the city is first seen as loaded, so that startedAfter measures
    // the wait of the gate and not the loading time.
    const float cityLoadedAt = engine::Time::time;
    EXPECT_FALSE(session->gameSceneStarted);
    ASSERT_TRUE(StartUp(*session));
    EXPECT_EQ(session->creditsText->text, "12,345");
    const float startedAfter = engine::Time::time - cityLoadedAt;
    // The gate may open from 0.5 s to about 0.567 s after the load: the lower bound proves the
    // wait, and the four frames on top leave room for frame steps and for the polling.
    EXPECT_GE(startedAfter, 0.5f);
    EXPECT_LE(startedAfter, 0.5f + 4.0f / 60.0f);
    EXPECT_FALSE(Active(LoadingPanel::existing()));
    EXPECT_FALSE(Active(session->mapPanel.Get()));
    EXPECT_TRUE(Active(session->gaugePanel.Get()));

    // The metrics ran only once the gate opened: their first sample is taken now.
    EXPECT_EQ(session->startTime, 0.0f);
    Step();
    EXPECT_GT(session->startTime, 0.0f);
}

TEST_F(GameplaySessionTest, RequestedModeNoneKeepsTheConfiguredMode) {
    // The setup callback writes gameMode on the component itself. A requested None leaves that
    // value alone, while the second session, asked for Thief, takes the requested mode.
    Gameplay* session = MakeSession(Mode::None, false, [](Gameplay& g) { g.gameMode = Mode::Police; });
    EXPECT_EQ(session->gameMode, Mode::Police);
    EXPECT_EQ(MakeSession(Mode::Thief, false)->gameMode, Mode::Thief);
}

struct CarChoice {
    const char* label;
    Mode mode;
    const char* civil;
    const char* police;
    const char* testCar;
    const char* expectedCar;  // nullptr: back to the menu
};

// The selection records and testCarSetting outlive a session, so every row writes them afresh. The
// menu row leaves through continue and skips the clean-up at the end of the loop, so it has to
// stay last.
TEST_F(GameplaySessionTest, PlayerCarTemplateFollowsTheModeAndFallsBackToTheMenu) {
    engine::SceneManager::RegisterScene("MenuScene", [](engine::Scene&) {});
    const std::array<CarChoice, 6> cases{{
        {"police", Mode::Police, "", kCarName, nullptr, kCarName},
        {"thief", Mode::Thief, kCivilName, "", nullptr, kCivilName},
        {"test drive of a passed car", Mode::CarTest, "", "", kCivilName, kCivilName},
        {"test drive without a passed car", Mode::CarTest, "", "", nullptr, kCarName},
        {"challenge", Mode::Challenge, kCivilName, "", nullptr, kCarName},
        {"thief without a civil car", Mode::Thief, "", kCarName, nullptr, nullptr},
    }};
    for (const CarChoice& c : cases) {
        SCOPED_TRACE(c.label);
        // Each row begins with kCarName selected, so the thief row proves that the session
        // rewrites this record: it goes in as kCarName and must come out as kCivilName.
        PlayerPrefsObject::selectedCar(kCarName);
        PlayerPrefsObject::selectedCivilCar(std::string(c.civil));
        PlayerPrefsObject::selectedPoliceCar(std::string(c.police));
        GameScene::testCarSetting = c.testCar != nullptr ? GameSettings::GetCarSetting(c.testCar) : nullptr;
        Gameplay* session = MakeSession(c.mode, false);
        session->SetPlayerCar();
        const Car* car = session->playerCar.Get();
        if (c.expectedCar == nullptr) {
            EXPECT_EQ(car, nullptr);
            EXPECT_TRUE(engine::SceneManager::GetSceneByName("MenuScene").IsValid());
            continue;
        }
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->gameObject()->name, std::string("PlayerCar_") + c.expectedCar);
        // The siren button goes by the car that was spawned and not by the mode, since the two
        // test drives share a mode and differ in their car.
        EXPECT_EQ(Active(session->policeSirenButton.Get()), car->isPoliceCar());
        if (c.mode == Mode::Police || c.mode == Mode::Thief) {
            EXPECT_EQ(PlayerPrefsObject::selectedCar(), c.expectedCar);
        }
        // Destroy takes effect at the end of a frame, so the Step below is needed before the next
        // row builds its own session and car.
        engine::Object::Destroy(session->gameObject());
        engine::Object::Destroy(car->gameObject());
        Step();
    }
}

TEST_F(GameplaySessionTest, NewPlayerCarIsStrippedOfNetworkPartsAndWiredToInputCameraAndAids) {
    // Zero switches an aid off, and a value above zero switches it on with that ratio. Each pair
    // of records holds one of both, so an aid read from its neighbour's record would show.
    PlayerPrefsObject::tractionControl(0.0f);
    PlayerPrefsObject::brakeAssist(0.3f);
    PlayerPrefsObject::steeringLimit(0.0f);
    PlayerPrefsObject::steeringAssist(0.8f);
    Gameplay* session = MakeSession(Mode::Challenge, false);
    session->SetPlayerCar();
    Car* car = session->playerCar.Get();
    ASSERT_NE(car, nullptr);
    Step();
    EXPECT_EQ(car->GetComponent<VehicleNetworkTestAI>(), nullptr);
    EXPECT_EQ(car->GetComponent<CarPhotonViewController>(), nullptr);
    EXPECT_EQ(car->GetComponent<PhotonView>(), nullptr);

    VehicleTouchInput* touch = session->input.Get();
    EXPECT_EQ(touch->target.Get(), car->controller.Get());
    EXPECT_EQ(car->input.Get(), touch);
    EXPECT_EQ(cameraController->target.Get(), car->transform());
    // A second wiring of the same car adds no second set of listeners and keeps its name.
    const std::size_t listeners = touch->onRearViewPress.Count();
    session->SetPlayerCar();
    EXPECT_EQ(touch->onRearViewPress.Count(), listeners);
    EXPECT_EQ(car->gameObject()->name, "PlayerCar_PoliceCar");

    const engine::VehicleController& drive = *car->controller;
    EXPECT_FALSE(drive.aids.tractionControl);
    EXPECT_FLOAT_EQ(drive.aids.tractionControlRatio, 0.0f);
    EXPECT_TRUE(drive.aids.brakeAssist);
    EXPECT_FLOAT_EQ(drive.aids.brakeAssistRatio, 0.3f);
    EXPECT_FALSE(drive.aids.steeringLimit);
    EXPECT_TRUE(drive.aids.steeringAssist);
    EXPECT_FLOAT_EQ(drive.aids.steeringAssistRatio, 0.8f);
}

TEST_F(GameplaySessionTest, RespawnsPickAnySpawnPointAtRandom) {
    Gameplay* session = MakeSession(Mode::Challenge, false);
    Vector3 position;
    Quaternion rotation;
    // The first spawn of a session is fixed to point 20, as in the start sequence; the random
    // choice begins with the second call.
    session->SpawnPlayerCar(position, rotation);
    EXPECT_EQ(session->playerCarSpawnTransform.Get(), spawnPoints[20].Get());
    std::set<const engine::Transform*> picked;
    for (int i = 0; i < 60; ++i) {
        session->SpawnPlayerCar(position, rotation);
        picked.insert(session->playerCarSpawnTransform.Get());
        EXPECT_FLOAT_EQ(position.y, 0.4f);
    }
    // Index 20 exists, so there are at least 21 points. With 60 even draws from that many, five or
    // fewer distinct points would practically never come up, so the test does not depend on the
    // seed.
    EXPECT_GT(picked.size(), 5u);
}

// Escape and the back button belong to the pause panel now: the session leaves the car as it
// lies (the Reset button rights it).
TEST_F(GameplaySessionTest, BackButtonLeavesTheCarToThePausePanel) {
    Gameplay* session = MakeSession(Mode::Challenge);
    Step();
    Car* car = session->playerCar.Get();
    ASSERT_NE(car, nullptr);
    engine::Input::SetKey(engine::KeyCode::Escape, true);
    car->transform()->SetRotation(Quaternion::Euler(0.0f, 40.0f, 80.0f));
    Step();
    // The 80 degree roll leaves the up vector with a vertical part of cos 80, about 0.17, while a
    // righted car would give 1; 0.5 separates the two.
    EXPECT_LT(Vector3::Dot(car->transform()->Up(), Vector3{0.0f, 1.0f, 0.0f}), 0.5f);
    engine::Input::SetKey(engine::KeyCode::Escape, false);
    engine::Object::Destroy(car->gameObject());
    // The car goes at the end of the first frame, so the second one runs the session's update with
    // a playerCar that reads null.
    Step(2);
    EXPECT_EQ(session->playerCar.Get(), nullptr);
}

// Resetcar must drop pitch and roll but keep the direction in which the car pointed, so each pose
// is given with the heading that should remain.
TEST_F(GameplaySessionTest, ResetCarRightsTheCarOnTheHeadingItHad) {
    Gameplay* session = MakeSession(Mode::Challenge);
    Step();
    Car* car = session->playerCar.Get();
    ASSERT_NE(car, nullptr);
    struct Case {
        const char* pose;
        Vector3 euler;
        float heading;
    };
    // In the last pose the nose points straight down, so the forward vector has no horizontal part
    // to take a heading from. The roof then points along +z, which is why 0 is expected.
    const Case cases[] = {{"on its side facing east", {0.0f, 90.0f, 80.0f}, 90.0f},
                          {"on its roof facing south-west", {0.0f, -135.0f, 180.0f}, -135.0f},
                          {"on its nose, roof to the north", {90.0f, 0.0f, 0.0f}, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pose);
        car->transform()->SetRotation(Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z));
        session->Resetcar();
        const Vector3 up = car->transform()->Up();
        const Vector3 forward = car->transform()->Forward();
        EXPECT_GT(Vector3::Dot(up, Vector3{0.0f, 1.0f, 0.0f}), 0.999f);
        const float rad = c.heading * engine::Mathf::Deg2Rad;
        EXPECT_GT(Vector3::Dot(forward, Vector3{std::sin(rad), 0.0f, std::cos(rad)}), 0.999f);
    }
}

// Expected survivors of the mode-start removals, one character per mode in the order Thief,
// Police, Challenge, CarTest, Multiplayer ('1' kept).
struct RemovalCase {
    // The name is also the key into the test's objects map; a misspelt key would add an empty
    // entry there and read as removed.
    const char* object;
    const char* kept;
};

// The order must match the digits of RemovalCase::kept, because the same index m reads both. A
// mode added here needs one more digit in each row.
constexpr std::array<Mode, 5> kModes{Mode::Thief, Mode::Police, Mode::Challenge, Mode::CarTest,
                                     Mode::Multiplayer};

// For each mode a session gets one object of every kind in the table. After
// RemoveUnusedModeObjects and a frame, the references in the objects map tell which survived,
// since they read null once their object is destroyed.
TEST_F(GameplaySessionTest, ModeStartsRemoveWhatTheirModeDoesNotUse) {
    const std::array<RemovalCase, 17> table{{
        {"catchingPanel", "10000"},
        {"escapingPanel", "10000"},
        {"patrolCircuit", "10000"},
        {"thiefCatchedSplashScreen", "01000"},
        {"thiefEscapedSplashScreen", "01000"},
        {"carTestEndSplashScreen", "00010"},
        {"thiefStaminiaBar", "01000"},
        {"mainSpline", "01001"},
        {"onLeftRoomSplashScreen", "00001"},
        {"challengeManager", "00100"},
        {"raceHUD", "11100"},
        {"challengeLoadingPanel", "11100"},
        {"allowedMaxSpeedPanel", "10000"},
        {"barricade", "10000"},
        {"levelPanel", "11111"},
        {"photonManager", "00001"},
        {"thiefmodepanel", "11111"},
    }};
    for (std::size_t m = 0; m < kModes.size(); ++m) {
        SCOPED_TRACE(AppConst::GameModeName(kModes[m]));
        std::map<std::string, engine::Ref<engine::GameObject>> objects;
        const auto make = [&objects](const std::string& name) {
            engine::GameObject* object = MakeObject(name);
            objects[name] = object;
            return object;
        };
        Gameplay* session = MakeSession(kModes[m], false, [&](Gameplay& g) {
            g.catchingPanel = make("catchingPanel")->AddComponent<Fade>();
            g.escapingPanel = make("escapingPanel")->AddComponent<Fade>();
            g.patrolCircuits = {make("patrolCircuit")->AddComponent<engine::Spline>()};
            g.thiefCatchedSplashScreen = make("thiefCatchedSplashScreen")->AddComponent<AlphaTransition>();
            g.thiefEscapedSplashScreen = make("thiefEscapedSplashScreen")->AddComponent<AlphaTransition>();
            g.carTestEndSplashScreen = make("carTestEndSplashScreen")->AddComponent<AlphaTransition>();
            g.thiefStaminiaBar = make("thiefStaminiaBar")->AddComponent<StaminiaBar>();
            g.mainSpline = make("mainSpline")->AddComponent<engine::Spline>();
            g.onLeftRoomSplashScreen = make("onLeftRoomSplashScreen")->AddComponent<AlphaTransition>();
            g.challengeManager = make("challengeManager")->AddComponent<ChallengeManager>();
            g.raceHUD = make("raceHUD")->AddComponent<RaceHUD>();
            g.challengeLoadingPanel = make("challengeLoadingPanel")->AddComponent<ChallengeLoadingPanel>();
            g.allowedMaxSpeedPanel = engine::UiFactory::CreateRect(hud, "allowedMaxSpeedPanel");
            objects["allowedMaxSpeedPanel"] = g.allowedMaxSpeedPanel->gameObject();
            g.barricades = {make("barricade")->AddComponent<Barricade>()};
            g.levelPanel = engine::UiFactory::CreateRect(hud, "levelPanel");
            objects["levelPanel"] = g.levelPanel->gameObject();
            g.photonManager = make("photonManager")->AddComponent<PhotonManager>();
            g.thiefmodepanel = make("thiefmodepanel");
        });
        session->RemoveUnusedModeObjects();
        // Removal takes effect at the end of the frame: the objects are still reachable now.
        EXPECT_NE(session->mainSpline.Get(), nullptr);
        Step();

        for (const RemovalCase& row : table) {
            SCOPED_TRACE(row.object);
            EXPECT_EQ(objects[row.object].Get() != nullptr, row.kept[m] == '1');
        }
        // Outside Thief the patrol list itself is emptied, while barricades keeps its one slot and
        // the reference in it reads null. Code that walks barricades must expect such entries.
        EXPECT_EQ(session->patrolCircuits.empty(), kModes[m] != Mode::Thief);
        ASSERT_EQ(session->barricades.size(), 1u);
        EXPECT_EQ(session->barricades[0].Get() != nullptr, kModes[m] == Mode::Thief);
        // The level panel survives in every mode, so here it is a matter of being hidden: CarTest
        // and Multiplayer switch it off.
        const bool levelShown = kModes[m] != Mode::CarTest && kModes[m] != Mode::Multiplayer;
        EXPECT_EQ(objects["levelPanel"]->activeSelf(), levelShown);
        if (kModes[m] == Mode::Police) {
            EXPECT_FALSE(objects["thiefStaminiaBar"]->activeSelf());
        }
        engine::Object::Destroy(session->gameObject());
        // The entries removed above pass null to Destroy here; the remaining ones must go before
        // the next mode makes objects with the same names.
        for (auto& [name, object] : objects) {
            engine::Object::Destroy(object.Get());
        }
        Step();
    }
}

}  // namespace
}  // namespace game::testing
