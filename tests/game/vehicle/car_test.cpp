/*
 * Checks what a car keeps, switches off or destroys when it takes a role, and which settings
 * record it ends up with. The role reaches the car in different ways: through SetMode, through
 * InitializeCar with a catalogue name, through InstantiateCar from a template, or through Awake
 * when the mode was set beforehand. Tests that look for removed parts step a frame first, because
 * a removed part can still be found until then. Tests that build several cars in a loop mostly
 * destroy each one and step again before the next.
 */
#include <functional>
#include <string>
#include <vector>

#include "game/vehicle/car_prefabs.hpp"
#include "tests/game/vehicle/car_fixture.hpp"

namespace game::testing {
namespace {

using Mode = Car::Mode;

// What one role keeps of the full template (true = still there one frame after SetMode).
struct RoleCase {
    Mode mode;
    // Components on the root object. The audio flag covers VehicleAudio and VehicleTireEffects,
    // and network covers PhotonView and CarPhotonViewController; each pair has to stay or go
    // together.
    bool policeAI, thiefAI, raceAI, testAI, health, damage, pause, audio, marker, network;
    // Child objects, except viewParts, which stands for VehicleViewConfig and VehicleVisuals on
    // the root.
    bool agentObject, interior, rearCamera, viewParts, pivot, brakeChild, audioChild, smoke;
    std::vector<int> lodLevels;  // names of the renderer objects left, in order
};

// The rows are filled by position, so a flag in the wrong column still compiles; keep the column
// order equal to the field order. Police, Thief and Race differ only in the AI they keep. The None
// row is the control: it shows that building a car and stepping a frame removes nothing by itself.
const RoleCase kRoles[] = {
    // mode          pol    thief  race   test   hp     dmg    pause  audio  mark   net
    {Mode::Player, false, false, false, true, false, true, true, true, true, true,
     // agent interior rear  view   pivot  brakes audio  smoke
     true, true, true, true, true, true, true, true, {0}},
    {Mode::Police, true, false, false, false, true, false, true, true, true, false,
     true, false, false, false, false, true, true, true, {2, 3, 4}},
    {Mode::Thief, false, true, false, false, true, false, true, true, true, false,
     true, false, false, false, false, true, true, true, {2, 3, 4}},
    {Mode::Race, false, false, true, false, true, false, true, true, true, false,
     true, false, false, false, false, true, true, true, {2, 3, 4}},
    {Mode::Remote, false, false, false, false, false, false, false, true, true, true,
     false, false, false, false, false, true, true, true, {2, 3, 4}},
    {Mode::Garage, false, false, false, false, false, false, false, false, false, false,
     false, false, false, false, false, false, false, false, {0}},
    {Mode::None, true, true, true, true, true, true, true, true, true, true,
     true, true, true, true, true, true, true, true, {0, 1, 2, 3, 4}},
};

// Reports the level objects still under "Body", not the entries of the LOD group, so a renderer
// object left behind after its level was dropped is caught. A missing body gives an empty list.
std::vector<int> RemainingLodObjects(const Car& car) {
    std::vector<int> left;
    engine::Transform* body = car.transform()->Find("Body");
    for (int i = 0; i < 5; ++i) {
        if (body != nullptr && body->Find("LOD" + std::to_string(i)) != nullptr) {
            left.push_back(i);
        }
    }
    return left;
}

TEST_F(CarTest, SetModeKeepsExactlyWhatEachRoleUses) {
    for (const RoleCase& role : kRoles) {
        SCOPED_TRACE(static_cast<int>(role.mode));
        // Uses the default police flag, so even the thief and the player go through InitializeCar
        // with the catalogue's police record.
        Car* car = MakeCarInMode(role.mode);
        engine::GameObject& object = *car->gameObject();
        EXPECT_EQ(object.GetComponent<VehiclePoliceAI>() != nullptr, role.policeAI);
        EXPECT_EQ(object.GetComponent<VehicleThiefAI>() != nullptr, role.thiefAI);
        EXPECT_EQ(object.GetComponent<VehicleRaceDriverAI>() != nullptr, role.raceAI);
        EXPECT_EQ(object.GetComponent<VehicleNetworkTestAI>() != nullptr, role.testAI);
        EXPECT_EQ(object.GetComponent<VehicleHealth>() != nullptr, role.health);
        EXPECT_EQ(object.GetComponent<engine::VehicleDamage>() != nullptr, role.damage);
        EXPECT_EQ(object.GetComponent<engine::VehicleRigidbodyPause>() != nullptr, role.pause);
        EXPECT_EQ(object.GetComponent<engine::VehicleAudio>() != nullptr, role.audio);
        EXPECT_EQ(object.GetComponent<engine::VehicleTireEffects>() != nullptr, role.audio);
        EXPECT_EQ(object.GetComponent<MapMarker>() != nullptr, role.marker);
        EXPECT_EQ(object.GetComponent<PhotonView>() != nullptr, role.network);
        EXPECT_EQ(object.GetComponent<CarPhotonViewController>() != nullptr, role.network);
        EXPECT_EQ(object.GetComponent<engine::VehicleViewConfig>() != nullptr, role.viewParts);
        EXPECT_EQ(object.GetComponent<engine::VehicleVisuals>() != nullptr, role.viewParts);
        EXPECT_EQ(Child(*car, "Navigation") != nullptr, role.agentObject);
        EXPECT_EQ(Child(*car, "Interior") != nullptr, role.interior);
        EXPECT_EQ(Child(*car, "RearCamera") != nullptr, role.rearCamera);
        EXPECT_EQ(Child(*car, "DriverFrontPivot") != nullptr, role.pivot);
        EXPECT_EQ(Child(*car, "BrakeLigths") != nullptr, role.brakeChild);
        EXPECT_EQ(Child(*car, "Audio") != nullptr, role.audioChild);
        EXPECT_EQ(Child(*car, "Smoke") != nullptr, role.smoke);
        EXPECT_EQ(RemainingLodObjects(*car), role.lodLevels);
        // A role may strip parts, but the car itself has to stay switched on.
        EXPECT_TRUE(object.activeSelf());
        // The step completes the removal, so the next role starts without the previous car in the
        // scene.
        engine::Destroy(&object);
        Step();
    }
}

TEST_F(CarTest, LevelsOfDetailTakeTheHeightsOfTheirSet) {
    struct Case {
        Mode mode;
        int levels;
        // Expected heights of the levels left, in order. Empty means that no level is left,
        // although the group component itself stays.
        std::vector<float> heights;
    };
    // Police, Remote and Race drop levels 0 and 1, and the rest take 0.05, 0.02 and 0.0 from the
    // front. With three levels only level 2 remains and gets 0.05; with two levels nothing
    // remains. Player and Garage keep level 0 alone, at height 0.
    const Case cases[] = {
        {Mode::Police, 5, {0.05f, 0.02f, 0.0f}},
        {Mode::Remote, 3, {0.05f}},
        {Mode::Race, 2, {}},
        {Mode::Player, 5, {0.0f}},
        {Mode::Garage, 1, {0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Built by hand because MakeCarInMode uses five levels for every car.
        Car* car = MakeCar({Mode::None, true, c.levels});
        car->SetMode(c.mode);
        Step();
        const auto* group = car->GetComponentInChildren<engine::LODGroup>(true);
        ASSERT_NE(group, nullptr);
        std::vector<float> heights;
        for (const auto& level : group->GetLODs()) {
            heights.push_back(level.screenRelativeTransitionHeight);
            // The renderer has to move along with its level; BuildCar gives each level exactly
            // one.
            EXPECT_EQ(level.renderers.size(), 1U);
        }
        // Vectors of floats are compared exactly here, without a tolerance.
        EXPECT_EQ(heights, c.heights);
        engine::Destroy(car->gameObject());
        Step();
    }
}

TEST_F(CarTest, PlayerRoleDeactivatesRatherThanRemoves) {
    Car* car = MakeCarInMode(Mode::Player);
    // The child still exists and is merely inactive, hence the check for null before its switch is
    // read.
    ASSERT_NE(Child(*car, "Navigation"), nullptr);
    EXPECT_FALSE(Child(*car, "Navigation")->activeSelf());
    EXPECT_FALSE(Child(*car, "Interior")->activeSelf());
    ASSERT_TRUE(car->rearViewCamera);
    // Only the camera component is disabled; the reference to it stays valid.
    EXPECT_FALSE(car->rearViewCamera->IsEnabled());
    EXPECT_TRUE(car->mapMarker->isPlayer);
}

TEST_F(CarTest, AiRolesMarkTheMarkerAsNotThePlayers) {
    Car* car = MakeCar();
    // Set to true first, so that the false below has to come from SetMode and not from a default.
    // No frame is stepped, since the flag changes within the call.
    car->mapMarker->isPlayer = true;
    car->SetMode(Mode::Thief);
    EXPECT_FALSE(car->mapMarker->isPlayer);
}

TEST_F(CarTest, GarageFreezesHorizontalMotionAndLightsAPoliceBar) {
    Car* car = MakeCar();
    // A catalogue police car shown in the garage.
    Car::InitializeCar(*car, kCarName, Mode::Garage);
    Step();
    const auto constraints = car->GetComponent<engine::Rigidbody>()->constraints();
    EXPECT_TRUE(engine::HasConstraint(constraints, engine::RigidbodyConstraints::FreezePositionX));
    EXPECT_TRUE(engine::HasConstraint(constraints, engine::RigidbodyConstraints::FreezePositionZ));
    // The vertical axis stays free, so the car can still move up and down while it is held in
    // place sideways.
    EXPECT_FALSE(engine::HasConstraint(constraints, engine::RigidbodyConstraints::FreezePositionY));
    // The template has two police lights and both are on, while the siren stays silent.
    EXPECT_EQ(LightStates(car->policeLights), (std::vector<bool>{true, true}));
    EXPECT_FALSE(car->IsPoliceSirenPlaying());
}

TEST_F(CarTest, TemplateWithoutRoleIsConfiguredOnlyWhenInstantiated) {
    Car* carTemplate = CarPrefabs::GetCarPrefab(kCarName);
    ASSERT_NE(carTemplate, nullptr);
    // The template wakes with mode None, so it has neither a role nor a record that its copies
    // could inherit.
    EXPECT_EQ(carTemplate->mode, Mode::None);
    EXPECT_EQ(carTemplate->gameSetting(), nullptr);

    Car* car = Car::InstantiateCar(carTemplate, Mode::Police, {5.0f, 0.0f, 2.0f}, engine::Quaternion::identity);
    ASSERT_NE(car, nullptr);
    Step();
    // The copy carries the plain catalogue name, with no suffix marking it as a copy.
    EXPECT_EQ(car->gameObject()->name, kCarName);
    EXPECT_EQ(car->mode, Mode::Police);
    ASSERT_NE(car->gameSetting(), nullptr);
    EXPECT_EQ(car->gameSetting()->name, kCarName);
    EXPECT_EQ(car->carClass(), Car::CarClass::A);
    // Class A and 700 credits are the values entered by RegisterCatalogue, which shows that the
    // record was looked up and not newly made.
    EXPECT_EQ(car->credits(), 700);
    EXPECT_TRUE(car->isPoliceCar());
    EXPECT_EQ(car->GetComponent<VehicleThiefAI>(), nullptr);
    EXPECT_EQ(car->GetComponent<VehicleRaceDriverAI>(), nullptr);
    EXPECT_NE(car->GetComponent<VehiclePoliceAI>(), nullptr);
    EXPECT_EQ(RemainingLodObjects(*car), (std::vector<int>{2, 3, 4}));
    EXPECT_FLOAT_EQ(car->transform()->Position().x, 5.0f);
    // A null template yields a null car.
    EXPECT_EQ(Car::InstantiateCar(nullptr, Mode::Police), nullptr);
}

TEST_F(CarTest, CarPlacedWithARoleMakesItsOwnRecord) {
    struct Case {
        Mode mode;
        bool police;
    };
    // Both cars are built with the police parts, so the differing police flag in their records can
    // only come from the mode.
    for (const Case c : {Case{Mode::Police, true}, Case{Mode::Thief, false}}) {
        Car* car = MakeCar({c.mode, true, 5});
        Step();
        ASSERT_NE(car->gameSetting(), nullptr);
        EXPECT_EQ(car->isPoliceCar(), c.police);
        // Class C and an empty name mark a record that the car made itself; the catalogue entry
        // has class A and a name.
        EXPECT_EQ(car->carClass(), Car::CarClass::C);
        EXPECT_TRUE(car->gameSetting()->selectable);
        EXPECT_TRUE(car->gameSetting()->name.empty());
        // The role was applied during Awake as well, not only the record created: neither mode
        // keeps the race driver.
        EXPECT_EQ(car->GetComponent<VehicleRaceDriverAI>(), nullptr);
        engine::Destroy(car->gameObject());
        Step();
    }
    Car* idle = MakeCar();
    EXPECT_EQ(idle->gameSetting(), nullptr);
    EXPECT_NE(idle->GetComponent<VehicleThiefAI>(), nullptr);
}

TEST_F(CarTest, UnlockTakesTheCatalogueRecord) {
    Car* car = Car::InstantiateCar(CarPrefabs::GetCarPrefab(kCarName), Mode::Garage);
    ASSERT_NE(car, nullptr);
    // Locked first, so that the Unlocked state below is a real change.
    ASSERT_TRUE(GameSettings::SetCarGameState(kCarName, Car::GameState::Locked));
    EXPECT_TRUE(car->Unlock());
    EXPECT_EQ(car->currentState(), Car::GameState::Unlocked);
    // A car without a role has no record, so there is nothing to unlock and the call returns
    // false.
    Car* unknown = MakeCar();
    EXPECT_FALSE(unknown->Unlock());
}

TEST_F(CarTest, ReadoutsFollowThePackageComponents) {
    Car* car = MakeCarInMode(Mode::Player);
    EXPECT_FLOAT_EQ(car->maxEngineRPM(), car->controller->maxDriveForce());
    EXPECT_GE(car->speed(), 0.0f);
    // The garage role has removed the audio component, yet the readouts must still answer, with
    // zero.
    Car* garage = MakeCarInMode(Mode::Garage);
    EXPECT_EQ(garage->currentGear(), 0.0f);
    EXPECT_EQ(garage->engineRPM(), 0.0f);
}

TEST_F(CarTest, EffectsOffClearsTheGroundMaterialsOnEveryRole) {
    MakeObject("Surfaces")->AddComponent<engine::GroundMaterialManager>();
    for (const bool effects : {true, false}) {
        // The preference is written before the car takes its role, because SetMode is where it
        // takes effect. Running both values shows that the preference, and not the role, clears
        // the reference.
        PlayerPrefsObject::enableFX(effects);
        Car* car = MakeCar();
        // Assigned by hand, since BuildCar leaves this field alone.
        car->controller->groundMaterialManager = engine::GameObject::FindObjectOfType<engine::GroundMaterialManager>();
        car->SetMode(Mode::Police);
        EXPECT_EQ(static_cast<bool>(car->controller->groundMaterialManager), effects);
    }
}

}  // namespace
}  // namespace game::testing
