/*
 * Puts cars from the shared fixture through their extras: brake lights, damage smoke, siren,
 * cameras, resets, collision events, contact with the player and coin pickup. A typical test
 * changes an input or the car's condition, calls Step() where the reaction belongs to a frame, and
 * then reads lights, particles or session values. Checks made without a Step() show that the
 * reaction is immediate. CarContactTest adds a player, two police cars and a session with a chase
 * under way, and either hands contacts to the car directly for exact counts or lets physics
 * produce them.
 */
#include <vector>

#include "engine/physics/collision.hpp"
#include "engine/ui/image.hpp"
#include "tests/game/vehicle/car_fixture.hpp"

namespace game::testing {
namespace {

using Mode = Car::Mode;
using CameraMode = engine::VehicleCameraController::Mode;

TEST_F(CarTest, BrakeLightsFollowBrakeAndHandbrake) {
    Car* car = MakeCarInMode(Mode::Player);
    struct Case {
        float brake, handbrake;
        bool lit;
    };
    // One car runs through the rows in order, so the fourth row also shows the lights going out
    // again. Only a brake above zero lights them; -0.5 does not.
    const Case cases[] = {{0.0f, 0.0f, false}, {0.3f, 0.0f, true}, {0.0f, 1.0f, true}, {0.0f, 0.0f, false},
                          {-0.5f, 0.0f, false}};
    for (const Case& c : cases) {
        car->controller->brakeInput = c.brake;
        car->controller->handbrakeInput = c.handbrake;
        Step();
        EXPECT_EQ(LightStates(car->brakeLights), (std::vector<bool>{c.lit, c.lit})) << c.brake << " " << c.handbrake;
    }
    car->controller->brakeInput = 1.0f;
    Step();
    // No Step() follows, so the lights must be switched off by SetMode itself and not by the next
    // frame.
    car->SetMode(Mode::Player);
    EXPECT_EQ(LightStates(car->brakeLights), (std::vector<bool>{false, false}));
}

TEST_F(CarTest, MeshDamageSmokeStartsAboveOnePointFiveAndStopsAfterRepair) {
    Car* car = MakeCarInMode(Mode::Player);
    engine::VehicleDamage& damage = *car->damage;
    engine::ParticleSystem& smoke = *car->engineDamageParticleSystem;
    // With no minimum speed and a factor of 1, an impact adds exactly its own number to the mesh
    // damage, which lets the test land on the 1.5 limit and then pass it by 0.01.
    damage.minImpactSpeed = 0.0f;
    damage.damagePerSpeed = 1.0f;
    damage.AddImpact(1.5f);
    Step();
    EXPECT_FLOAT_EQ(damage.meshDamage(), 1.5f);
    EXPECT_FALSE(smoke.isPlaying());
    damage.AddImpact(0.01f);
    Step();
    EXPECT_TRUE(smoke.isPlaying());
    car->Repair();
    Step();
    EXPECT_FALSE(smoke.isPlaying());
    // Smoke that a repair has stopped must be able to start again, so it cannot be a one-time
    // effect.
    damage.AddImpact(2.0f);
    Step();
    EXPECT_TRUE(smoke.isPlaying());
}

TEST_F(CarTest, EffectsOffNeverStartsSmoke) {
    PlayerPrefsObject::enableFX(false);
    Car* player = MakeCarInMode(Mode::Player);
    player->damage->AddImpact(100.0f);
    Step();
    EXPECT_FALSE(player->engineDamageParticleSystem->isPlaying());
    Car* police = MakeCarInMode(Mode::Police);
    police->health->Decrease(90.0f);
    EXPECT_FALSE(police->engineDamageParticleSystem->isPlaying());
    // Even a direct request to play the effects obeys the player's setting.
    police->PlayEffects();
    EXPECT_FALSE(police->engineDamageParticleSystem->isPlaying());
}

TEST_F(CarTest, LowHealthSmokesOnlyForPoliceAndThief) {
    struct Case {
        Mode mode;
        bool smokes;
    };
    for (const Case c : {Case{Mode::Police, true}, Case{Mode::Thief, true}, Case{Mode::Race, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Car* car = MakeCarInMode(c.mode);
        VehicleHealth& health = *car->health;
        // Health falls from 100 to exactly 50, then to 49, and only the second is low enough. No
        // frame runs in between, so the smoke answers the health change at once.
        health.Decrease(50.0f);
        EXPECT_FALSE(car->engineDamageParticleSystem->isPlaying()) << "50 is not below 50";
        health.Decrease(1.0f);
        EXPECT_EQ(car->engineDamageParticleSystem->isPlaying(), c.smokes);
        // Removes this car and runs a step before the next mode's car is made, so the cars do not
        // pile up in the world.
        engine::Destroy(car->gameObject());
        Step();
    }
    // The player's car has no health to report.
    EXPECT_EQ(MakeCarInMode(Mode::Player)->health, nullptr);
}

TEST_F(CarTest, DisabledCarStopsHearingItsHealth) {
    Car* car = MakeCarInMode(Mode::Police);
    car->SetEnabled(false);
    // Health drops to 20 while the car is not listening, and the smoke stays off. Once the car is
    // enabled again, the next drop, to 19, is heard and starts it.
    car->health->Decrease(80.0f);
    EXPECT_FALSE(car->engineDamageParticleSystem->isPlaying());
    car->SetEnabled(true);
    car->health->Decrease(1.0f);
    EXPECT_TRUE(car->engineDamageParticleSystem->isPlaying());
}

TEST_F(CarTest, SirenToggleSwitchesSirenAndLightsTogether) {
    Car* car = MakeCarInMode(Mode::Police);
    // This local type hides the fixture's Step(), so no frames run here; the siren and lights must
    // change inside the toggle call.
    struct Step {
        std::optional<bool> enable;
        bool playing;
    };
    // From silence: false stays silent, plain toggles alternate, true while playing stops.
    const Step steps[] = {{false, false}, {std::nullopt, true}, {true, false}, {true, true}, {std::nullopt, false}};
    // Passing true is not a plain "on": the third row passes it while the siren sounds and
    // silences it, and the fourth passes it again and starts it. A caller that wants the siren to
    // keep sounding must check IsPoliceSirenPlaying first.
    for (const Step& s : steps) {
        car->TogglePoliceSiren(s.enable);
        EXPECT_EQ(car->IsPoliceSirenPlaying(), s.playing);
        EXPECT_EQ(LightStates(car->policeLights), (std::vector<bool>{s.playing, s.playing}));
    }
}

TEST_F(CarTest, PoliceExtrasWithoutPartsDoNothing) {
    // Passing false asks the fixture for a car without the extra parts. The calls below have
    // nothing to act on and must return quietly instead of following a null reference.
    Car* car = MakeCarInMode(Mode::Thief, false);
    EXPECT_FALSE(car->IsPoliceSirenPlaying());
    car->TogglePoliceSiren();
    car->TurnOnPoliceLights();
    car->StopPoliceSiren();
    car->RearViewCamera();
    car->RestoreCurrentCamera();
    car->OnCameraChanged(CameraMode::Attached);
    EXPECT_FALSE(car->IsPoliceSirenPlaying());
}

TEST_F(CarTest, AttachedCameraHidesTheLightBarOfASoundingPoliceCar) {
    Car* car = MakeCarInMode(Mode::Police);
    car->TogglePoliceSiren(true);
    // The controller's mode and the notification are changed together, because TurnOnPoliceLights
    // below takes no mode and still has to respect the attached view.
    cameraController->SetMode(CameraMode::Attached);
    car->OnCameraChanged(CameraMode::Attached);
    EXPECT_EQ(LightStates(car->policeLights), (std::vector<bool>{false, false}));
    car->TurnOnPoliceLights();
    EXPECT_EQ(LightStates(car->policeLights), (std::vector<bool>{false, false}));
    cameraController->SetMode(CameraMode::Follow);
    car->OnCameraChanged(CameraMode::Follow);
    EXPECT_EQ(LightStates(car->policeLights), (std::vector<bool>{true, true}));

    car->TogglePoliceSiren(false);
    // Lighting one of two lamps by hand gives a mix that neither "all on" nor "all off" would
    // produce, so an unchanged result proves the camera change left them alone.
    car->policeLights[0]->gameObject()->SetActive(true);
    car->OnCameraChanged(CameraMode::Attached);
    EXPECT_EQ(LightStates(car->policeLights), (std::vector<bool>{true, false})) << "a silent siren keeps the lights";
}

TEST_F(CarTest, AttachedCameraShowsTheInteriorInPlaceOfTheBody) {
    Car* car = MakeCarInMode(Mode::Player);
    engine::GameObject* body = Child(*car, "Body");
    engine::MeshRenderer* barMesh = car->policeRenderersHideOnAttachCamera[0].Get();
    // Attached comes first so that Follow has something to undo.
    for (const CameraMode cameraMode : {CameraMode::Attached, CameraMode::Follow}) {
        const bool attached = cameraMode == CameraMode::Attached;
        car->OnCameraChanged(cameraMode);
        EXPECT_EQ(car->carInterior->activeSelf(), attached);
        // The body's whole object is deactivated, while the light bar only has its renderer
        // switched off and its object is left alone.
        EXPECT_EQ(body->activeSelf(), !attached);
        EXPECT_EQ(barMesh->IsEnabled(), !attached);
    }
}

TEST_F(CarTest, RearViewSwapsWithTheMainCameraAndBack) {
    Car* car = MakeCarInMode(Mode::Player);
    car->RearViewCamera();
    EXPECT_FALSE(mainCamera->IsEnabled());
    EXPECT_TRUE(car->rearViewCamera->IsEnabled());
    // Asking for the rear view twice before a single restore must still end on the main camera, so
    // the rear camera must not be remembered as the one to return to.
    car->RearViewCamera();
    car->RestoreCurrentCamera();
    EXPECT_TRUE(mainCamera->IsEnabled());
    EXPECT_FALSE(car->rearViewCamera->IsEnabled());
}

TEST_F(CarTest, ResetStopsTheCarWithNeutralInputs) {
    Car* car = MakeCarInMode(Mode::Player);
    auto* body = car->GetComponent<engine::Rigidbody>();
    // Speed and inputs start away from zero, so the zeros checked after the reset have to come
    // from ResetCar.
    body->SetVelocity({3.0f, 0.0f, 8.0f});
    car->controller->throttleInput = 1.0f;
    car->controller->steerInput = -0.5f;
    car->controller->brakeInput = 0.2f;
    car->controller->handbrakeInput = 1.0f;
    const engine::Quaternion turned = engine::Quaternion::Euler(0.0f, 90.0f, 0.0f);
    car->ResetCar({10.0f, 2.0f, -4.0f}, turned);
    EXPECT_EQ(car->transform()->Position(), (engine::Vector3{10.0f, 2.0f, -4.0f}));
    EXPECT_EQ(body->velocity(), engine::Vector3{});
    EXPECT_EQ(body->angularVelocity(), engine::Vector3{});
    for (const float input : {car->controller->throttleInput, car->controller->steerInput,
                              car->controller->brakeInput, car->controller->handbrakeInput}) {
        EXPECT_EQ(input, 0.0f);
    }
    // This variant takes only a rotation, so the car must stay at the position set by the reset
    // before it.
    car->ResetCar1(engine::Quaternion::identity);
    EXPECT_EQ(car->transform()->Position(), (engine::Vector3{10.0f, 2.0f, -4.0f}));
    Step(2);
}

TEST_F(CarTest, CollisionsRaiseTheCarEvent) {
    Car* car = MakeCarInMode(Mode::Police);
    // With the controller off, the car simply drops from a height of 1 onto the ground, whose top
    // face lies at 0.
    car->controller->SetEnabled(false);
    car->transform()->SetPosition({0.0f, 1.0f, 0.0f});
    auto* ground = MakeObject("Ground");
    ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<engine::BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
    std::vector<std::pair<Car*, engine::GameObject*>> hits;
    car->onCollisionEnter.Subscribe(
        [&hits](Car* sender, engine::Collision& collision) { hits.emplace_back(sender, collision.gameObject); });
    // Runs at most 120 updates and stops at the first contact. The assertion after it guards the
    // reads of hits[0] in case none came.
    UpdateUntil(120, [&] { return !hits.empty(); });
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].first, car);
    EXPECT_EQ(hits[0].second, ground);
}

class CarContactTest : public CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        player = MakeCarInMode(Mode::Player, false);
        police = {MakeCarInMode(Mode::Police), MakeCarInMode(Mode::Police)};
        session = MakeSession(AppConst::GameMode::Thief);
        // The gauge needs a parent object, because a capture hides the whole bar by deactivating
        // the gauge's parent.
        engine::GameObject* bar = MakeObject("StaminaBar");
        gauge = MakeObject("Stamina", bar->transform())->AddComponent<engine::Image>();
        session->policestaminaimage = gauge;
        // At 10 a contact, a full stamina of 100 lasts exactly ten contacts.
        session->damage1 = 10.0f;
        // Contacts wear the stamina down only during a chase, so the session is put into one from
        // the start.
        session->thiefModeState = Gameplay::ThiefModeState::Chase;
    }

    // One physics step in which `car` touches `other`'s collider.
    static void Touch(Car& car, const Car& other) {
        engine::Collision contact;
        contact.collider = other.GetComponent<engine::BoxCollider>();
        contact.gameObject = other.gameObject();
        car.OnCollisionStay(contact);
    }

    Car* player = nullptr;
    std::vector<Car*> police;
    RecordingGameplay* session = nullptr;
    engine::Image* gauge = nullptr;
};

TEST_F(CarContactTest, EveryPoliceContactStepWearsDownTheStamina) {
    for (int step = 0; step < 3; ++step) {
        for (Car* car : police) {
            Touch(*car, *player);
        }
    }
    // Three rounds with two cars make six contacts: 100 - 6 * 10 = 40.
    EXPECT_FLOAT_EQ(session->currenthealth, 40.0f);
    EXPECT_FLOAT_EQ(gauge->fillAmount, 0.4f);
    // Four more contacts bring the stamina to 0. That counts one capture, hides the bar and
    // refills the stamina, which is why it reads 100 again instead of 0.
    for (int step = 0; step < 2; ++step) {
        for (Car* car : police) {
            Touch(*car, *player);
        }
    }
    EXPECT_FLOAT_EQ(session->currenthealth, 100.0f);
    EXPECT_FLOAT_EQ(gauge->fillAmount, 1.0f);
    EXPECT_FALSE(gauge->transform()->parent()->gameObject()->activeSelf());
    EXPECT_EQ(session->catches, 1);
}

TEST_F(CarContactTest, StaminaIgnoresOtherModesAndOtherObjects) {
    // Here the player's car receives the contact; only a police car's own handler may drain the
    // stamina.
    Touch(*player, *police[0]);
    engine::Collision wall;
    wall.gameObject = MakeObject("Wall");
    police[0]->OnCollisionStay(wall);
    // Outside a chase (a player still held against a police car after a capture) nothing drains.
    session->thiefModeState = Gameplay::ThiefModeState::Free;
    // Twenty contacts would be enough for two captures and would leave the stamina back at 100, so
    // the capture count is checked instead of the stamina.
    for (int step = 0; step < 20; ++step) {
        Touch(*police[0], *player);
    }
    EXPECT_EQ(session->catches, 0);
    session->thiefModeState = Gameplay::ThiefModeState::Chase;
    session->gameMode = AppConst::GameMode::Police;
    Touch(*police[1], *player);
    EXPECT_FLOAT_EQ(session->currenthealth, 100.0f);
    session->gameMode = AppConst::GameMode::Thief;
    // The mode is back to Thief, so only the missing session can stop this contact. Nothing is
    // asserted afterwards: the call just has to return without touching the destroyed object.
    engine::Destroy(session->gameObject());
    Step();
    Touch(*police[1], *player);
}

TEST_F(CarContactTest, ContactWithAChildOfThePlayerCarCounts) {
    // The collider sits on a child while the contact names the player's root object, so a check
    // for the root among the collider's own components would miss it. One contact takes 100 to 90.
    engine::GameObject* bumper = MakeObject("Bumper", player->transform());
    engine::Collision contact;
    contact.collider = bumper->AddComponent<engine::BoxCollider>();
    contact.gameObject = player->gameObject();
    police[0]->OnCollisionStay(contact);
    EXPECT_FLOAT_EQ(session->currenthealth, 90.0f);
}

TEST_F(CarContactTest, PhysicsContactsWithThePlayerDrainTheStamina) {
    // At 0.5 a contact a capture takes 200 of them, so two physics steps show a drain without
    // reaching one.
    session->damage1 = 0.5f;
    Step(2);
    EXPECT_LT(session->currenthealth, 100.0f);
    EXPECT_EQ(session->catches, 0);
}

TEST_F(CarContactTest, OnlyThePlayerPicksUpCoins) {
    // Moves the player away from the police cars, so that one coin lies with them and the other
    // with the player.
    player->transform()->SetPosition({50.0f, 0.0f, 0.0f});
    auto makeTrigger = [](engine::Vector3 position, const char* tag) {
        engine::GameObject* object = MakeObject(tag);
        object->tag = tag;
        object->transform()->SetPosition(position);
        object->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        return object;
    };
    // These are Refs and not plain pointers because a coin that is picked up gets destroyed; the
    // Ref then yields null, where a raw pointer would dangle.
    const engine::Ref<engine::GameObject> aiCoin = makeTrigger({0.0f, 0.0f, 0.0f}, "Coin");
    const engine::Ref<engine::GameObject> playerCoin = makeTrigger({50.0f, 0.0f, 0.0f}, "Coin");
    // Also a trigger close to the player, but without the coin tag, so it must neither count nor
    // vanish.
    const engine::Ref<engine::GameObject> checkpoint = makeTrigger({50.0f, 0.0f, 1.0f}, "Untagged");
    Step(3);
    EXPECT_EQ(session->goldCoins, 1);
    EXPECT_EQ(playerCoin.Get(), nullptr);
    EXPECT_NE(aiCoin.Get(), nullptr);
    EXPECT_NE(checkpoint.Get(), nullptr);
}

}  // namespace
}  // namespace game::testing
