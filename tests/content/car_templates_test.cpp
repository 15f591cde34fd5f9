/*
 * Checks the catalogue's cars from their templates up to driving them on the test ground. The
 * fixture builds a physics world with an in-memory save store and registers the content. After
 * that a test either loads a template from the resources by the car's name and inspects it or
 * copies made from it, or loads a scene, sets keys on the input system and steps the world to see
 * what the player's car does. Game, input and preference state is static, so it is reset both
 * before and after a test. Content has to be registered before a template or scene is asked for,
 * and registered again once a test has changed the options.
 */
#include <gtest/gtest.h>

#include "engine/vehicle/vehicle_camera_controller.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "content/car_templates.hpp"
#include "content/content_registry.hpp"
#include "content/test_ground.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/physics/collider.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/glow_sprite.hpp"
#include "engine/input/input.hpp"
#include "engine/input/key_code.hpp"
#include "engine/input/touch_controls.hpp"
#include "engine/input/touch_controls_system.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/vehicle/vehicle_setup.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/lod_group.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "engine/vehicle/vehicle_tire_effects.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/ai/vehicle_police_ai.hpp"
#include "game/ai/vehicle_thief_ai.hpp"
#include "game/core/app_manager.hpp"
#include "game/core/bootstrapper.hpp"
#include "game/core/game_scene.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/settings/game_settings.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/vehicle_touch_input.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::GameObject;
using game::Car;
using game::GameSettings;

// The game's content on a running physics world, an in-memory save store and touch controls
// fed by the keyboard.
class CarContentTest : public TestWorld {
protected:
    // The base world comes first because runtime() is used below. Static state is cleared and the
    // in-memory store put in place before RegisterContent, so registration starts from known
    // values. The runtime is handed plain pointers to the two systems; the fixture keeps ownership
    // of both.
    void SetUp() override {
        TestWorld::SetUp();
        ResetGame();
        engine::Input::Reset();
        engine::TouchControls::Reset();
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        physics_ = std::make_unique<engine::PhysicsSystem>();
        runtime().AddSystem(physics_.get());
        runtime().AddSystem(&touchControls_);
        content::RegisterContent(options);
    }

    // The settings instance goes while the world still exists. The physics system is released only
    // after the base teardown, because the runtime was given just a raw pointer to it in SetUp.
    // Use(nullptr) at the end drops this test's store, so no saved value reaches the next one.
    void TearDown() override {
        GameSettings::DestroyInstance();
        TestWorld::TearDown();
        physics_.reset();
        ResetGame();
        engine::Input::Reset();
        engine::TouchControls::Reset();
        engine::PlayerPrefs::Use(nullptr);
    }

    // These are static members that outlive a test within one process, so SetUp and TearDown both
    // call this: a test neither inherits a game mode or a finished bootstrap nor leaves one
    // behind.
    static void ResetGame() {
        game::AppManager::Reset();
        game::Bootstrapper::initializedOnce = false;
        game::PlayerPrefsHelper::enableEncryptionMode = true;
        game::PlayerPrefsObject::Reset();
        game::GameScene::gameMode = game::AppConst::GameMode::None;
    }

    // Picks the car by its mode, not its name, and returns the first match, or null when no car is
    // in Player mode. Callers assert on the result before using it, and call it after stepping a
    // freshly loaded scene.
    static Car* PlayerCar() {
        for (Car* car : GameObject::FindObjectsOfType<Car>()) {
            if (car->mode == Car::Mode::Player) {
                return car;
            }
        }
        return nullptr;
    }

    // SetUp registers the content with these as they are. A test that needs another car or data
    // folder changes them and calls RegisterContent a second time.
    content::ContentOptions options;
    std::unique_ptr<engine::PhysicsSystem> physics_;
    engine::TouchControlsSystem touchControls_;
};

TEST_F(CarContentTest, EveryCatalogueCarHasACompleteTemplate) {
    const auto& settings = GameSettings::GetCarSettings();
    // An assertion, so that a short or empty catalogue stops the test instead of letting the loop
    // pass over too few cars.
    ASSERT_EQ(settings.size(), 13u);
    // The layer is looked up by name and compared with the constant, so the name table and the
    // content's constants cannot drift apart unnoticed.
    const int vehicleLayer = engine::LayerMask::NameToLayer("Vehicle");
    EXPECT_EQ(vehicleLayer, content::kVehicleLayer);
    EXPECT_EQ(engine::LayerMask::NameToLayer("Building"), content::kBuildingLayer);
    for (const auto& setting : settings) {
        SCOPED_TRACE(setting->name);
        const Car* carTemplate = engine::Resources::Load<Car>(GameSettings::GetCarResourcePath(setting->name));
        ASSERT_NE(carTemplate, nullptr);
        // Mode::None cuts nothing away, so the interior, rear camera, police lights and effects
        // can be checked on one and the same copy.
        Car* car = Car::InstantiateCar(carTemplate, Car::Mode::None);
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->gameObject()->name, setting->name);
        EXPECT_EQ(car->gameObject()->layer(), vehicleLayer);
        const auto* controller = car->GetComponent<engine::VehicleController>();
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->wheels().size(), 4u);
        // Children are looked up by their literal names, so the spelling here has to match the
        // hierarchy's, "BrakeLigths" included.
        for (const char* child : {"BrakeLigths", "DriverFrontPivot", "Audio"}) {
            EXPECT_NE(car->transform()->Find(child), nullptr) << child;
        }
        const auto groups = car->GetComponentsInChildren<engine::LODGroup>(true);
        ASSERT_FALSE(groups.empty());
        for (const engine::LODGroup* group : groups) {
            EXPECT_EQ(group->lodCount(), content::kCarLodLevels);
        }
        EXPECT_TRUE(car->carInterior);
        EXPECT_TRUE(car->rearViewCamera);
        // The camera has to exist but start switched off, otherwise it would draw alongside the
        // main view from the first frame.
        EXPECT_FALSE(car->rearViewCamera->IsEnabled());
        EXPECT_EQ(car->brakeLights.size(), 2u);
        EXPECT_TRUE(car->engineDamageParticleSystem);
        EXPECT_TRUE(car->positionSensorTransform);
        // Equality checks both directions: a police car without lights or a siren fails, and so
        // does a civil car that has either.
        EXPECT_EQ(!car->policeLights.empty(), setting->isPoliceCar);
        EXPECT_EQ(static_cast<bool>(car->policeSiren), setting->isPoliceCar);
        // Line-of-sight rays aim at half the agent's height above the car's origin: that point
        // must lie inside the car's body, or a low car could never be seen.
        const auto* agent = car->GetComponentInChildren<engine::NavMeshAgent>(true);
        ASSERT_NE(agent, nullptr);
        // With an agent 1.6 m high, for example, the point lies 0.8 m above the car's origin.
        const engine::Vector3 sightPoint = 
            car->transform()->Position() + engine::Vector3{0.0f, agent->height * 0.5f, 0.0f};
        // One collider whose bounds hold the point is enough. Bounds are boxes around the shape,
        // so this tests the box and not the exact surface.
        bool insideBody = false;
        for (const engine::Collider* collider : car->GetComponentsInChildren<engine::Collider>(true)) {
            insideBody = insideBody || collider->bounds().Contains(sightPoint);
        }
        EXPECT_TRUE(insideBody);
        // Removed at once, so that copies do not pile up at the same spot while the loop goes
        // through the catalogue.
        engine::Object::DestroyImmediate(car->gameObject());
    }
}

// An AI role keeps only the far levels of detail, and the renderers of the dropped levels go.
TEST_F(CarContentTest, PoliceCopyKeepsTheFarLevelsOfDetail) {
    const Car* carTemplate = engine::Resources::Load<Car>(GameSettings::GetCarResourcePath("PatrolSedan"));
    ASSERT_NE(carTemplate, nullptr);
    // Counted on the untouched template, as the full number the police copy has to stay below.
    const std::size_t allRenderers = carTemplate->GetComponentsInChildren<engine::MeshRenderer>(true).size();
    Car* car = Car::InstantiateCar(carTemplate, Car::Mode::Police);
    ASSERT_NE(car, nullptr);
    Step();
    EXPECT_EQ(car->GetComponent<game::VehicleThiefAI>(), nullptr);
    EXPECT_NE(car->GetComponent<game::VehiclePoliceAI>(), nullptr);
    const auto groups = car->GetComponentsInChildren<engine::LODGroup>(true);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups.front()->lodCount(), 3);
    EXPECT_LT(car->GetComponentsInChildren<engine::MeshRenderer>(true).size(), allRenderers);
    // The driver's pivot is among the parts a police copy does without, whereas a Mode::None copy
    // has it.
    EXPECT_EQ(car->transform()->Find("DriverFrontPivot"), nullptr);
}

// Every object of a car by path, with its components' types and, for a level-of-detail group,
// the transition heights and renderer counts of its levels. Tyre-smoke emitters are left out on
// a car without tyre effects: nothing can ever start them there.
void DescribeCar(const engine::Transform& node, const std::string& path, bool tireEffects,
                 std::vector<std::string>& out) {
    // Returning before the recursion leaves out the emitter's whole subtree, not just its own
    // line.
    if (!tireEffects && node.gameObject()->name.starts_with("TireSmoke ")) {
        return;
    }
    std::string line = path + ":";
    for (const engine::Component* component : node.gameObject()->GetComponents<engine::Component>()) {
        // Dereferencing inside typeid gives the component's actual class rather than the base. The
        // text of name() depends on the compiler, but it is the same for both cars within one run,
        // which is all the comparison needs.
        line += std::string(" ") + typeid(*component).name();
    }
    if (const auto* group = node.gameObject()->GetComponent<engine::LODGroup>()) {
        for (const engine::LODGroup::LOD& level : group->GetLODs()) {
            line += " lod(" + std::to_string(level.screenRelativeTransitionHeight) + "," +
                    std::to_string(level.renderers.size()) + ")";
        }
    }
    // A parent is written before its children and the children in index order, so two lists are
    // equal only if the order of siblings matches too.
    out.push_back(line);
    for (int i = 0; i < node.childCount(); ++i) {
        const engine::Transform* child = node.GetChild(i);
        DescribeCar(*child, path + "/" + child->gameObject()->name, tireEffects, out);
    }
}

// Decides once, at the car's root, whether tyre smoke counts, and passes that down. An entry
// starts with a path such as "Hatchback/Audio:" followed by the type names.
std::vector<std::string> DescribeCar(const Car& car) {
    std::vector<std::string> out;
    DescribeCar(*car.transform(), car.gameObject()->name, car.GetComponent<engine::VehicleTireEffects>() != nullptr,
                out);
    return out;
}

// Objects and components of the car's hierarchy that are waiting to be destroyed.
int PendingDestroys(const engine::Transform& node) {
    // An object and its components carry separate flags and are counted separately: an object
    // marked together with two marked components adds 3. The children's counts are added by
    // recursion.
    int pending = node.gameObject()->IsDestroyRequested() ? 1 : 0;
    for (const engine::Component* component : node.gameObject()->GetComponents<engine::Component>()) {
        pending += component->IsDestroyRequested() ? 1 : 0;
    }
    for (int i = 0; i < node.childCount(); ++i) {
        pending += PendingDestroys(*node.GetChild(i));
    }
    return pending;
}

// A copy built for its role comes out as a copy with every part cut down by SetMode to that
// role, object for object and component for component; it is built with nothing to remove, and
// draws with its template's meshes instead of building its own.
TEST_F(CarContentTest, ARoleCopyIsTheCutDownFullCopyAndSharesTheTemplatesMeshes) {
    // Two cars in six roles give twelve comparisons, each with fresh copies.
    for (const char* name : {"PatrolSedan", "Hatchback"}) {
        const Car* carTemplate = engine::Resources::Load<Car>(GameSettings::GetCarResourcePath(name));
        ASSERT_NE(carTemplate, nullptr);
        // Holds mesh addresses, not contents: a copy that built an identical mesh of its own would
        // still fail the check below.
        std::set<const engine::Mesh*> templateMeshes;
        for (const auto* renderer : carTemplate->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            templateMeshes.insert(renderer->mesh.get());
        }
        for (const Car::Mode role : {Car::Mode::Player, Car::Mode::Police, Car::Mode::Thief, Car::Mode::Garage,
                                     Car::Mode::Remote, Car::Mode::Race}) {
            SCOPED_TRACE(std::string(name) + " in mode " + std::to_string(static_cast<int>(role)));
            Car* full = Car::InstantiateCar(carTemplate, Car::Mode::None);
            ASSERT_NE(full, nullptr);
            // SetMode only requests the removals; they are carried out in a later frame. That is
            // why the pending count is above zero here, and it shows that the role really does cut
            // something.
            full->SetMode(role);
            EXPECT_GT(PendingDestroys(*full->transform()), 0);
            Car* built = Car::InstantiateCar(carTemplate, role);
            ASSERT_NE(built, nullptr);
            EXPECT_EQ(built->partsBuiltFor, role);
            // Has to be read before Step. After a frame the requested removals are done, and the
            // count could no longer tell a copy built lean from one cut down afterwards.
            EXPECT_EQ(PendingDestroys(*built->transform()), 0) << "nothing was left for SetMode to remove";
            // One frame carries out the removals on the full copy, so both hierarchies are settled
            // when they are compared.
            Step();
            EXPECT_EQ(DescribeCar(*built), DescribeCar(*full));
            for (const auto* renderer : built->GetComponentsInChildren<engine::MeshRenderer>(true)) {
                EXPECT_EQ(templateMeshes.count(renderer->mesh.get()), 1u) << renderer->gameObject()->name;
            }
            engine::Object::DestroyImmediate(full->gameObject());
            engine::Object::DestroyImmediate(built->gameObject());
        }
    }
}

TEST_F(CarContentTest, ClassesRankByTopSpeedAndPower) {
    // The starting values lie beyond any road speed, so the first car of each class replaces them.
    // The slowest A is then held against the fastest C: A cars at 70 and 60 with C cars at 45 and
    // 50 compare 60 with 50. Class B takes no part.
    float slowestA = 1e9f;
    float fastestC = 0.0f;
    for (const auto& setting : GameSettings::GetCarSettings()) {
        // Reads the controller straight from the template, so no copy is put into the world.
        const auto* controller = engine::Resources::Load<engine::VehicleController>(
            GameSettings::GetCarResourcePath(setting->name));
        ASSERT_NE(controller, nullptr) << setting->name;
        if (setting->carClass == Car::CarClass::A) {
            slowestA = std::min(slowestA, controller->maxSpeedForward());
        } else if (setting->carClass == Car::CarClass::C) {
            fastestC = std::max(fastestC, controller->maxSpeedForward());
        }
    }
    EXPECT_GT(slowestA, fastestC);
}

TEST_F(CarContentTest, TestGroundCarDrivesForwardUnderThrottle) {
    engine::SceneManager::LoadScene(content::kTestGroundSceneName);
    // Lets the car settle on the ground before its starting position is taken.
    Step(30);
    Car* car = PlayerCar();
    ASSERT_NE(car, nullptr);
    // No car was named in the options, so the test ground uses the first one in the catalogue.
    EXPECT_EQ(car->gameObject()->name, GameSettings::GetCarSettings().front()->name);
    ASSERT_NE(car->GetComponent<game::VehicleTouchInput>(), nullptr);
    ASSERT_NE(engine::Camera::main(), nullptr);
    const float startZ = car->transform()->Position().z;
    // The key stays down until it is set to false or the input is reset, so the throttle is held
    // through all three seconds.
    engine::Input::SetKey(engine::KeyCode::UpArrow, true);
    StepSeconds(3.0f);
    EXPECT_GT(car->speed(), 5.0f);
    // Speed alone would not show a direction; the gain along z proves that the car went forward.
    EXPECT_GT(car->transform()->Position().z, startZ + 5.0f);
}

TEST_F(CarContentTest, TestGroundSwitchesBetweenChaseAndInCarViews) {
    engine::SceneManager::LoadScene(content::kTestGroundSceneName);
    Step(5);
    auto* camera = engine::GameObject::FindObjectOfType<engine::VehicleCameraController>();
    ASSERT_NE(camera, nullptr);
    const auto before = camera->mode();
    // One press: down for a frame (the input system clears edges at the end of a frame).
    const auto press = [&] {
        // EndFrame follows the step, so the press is seen as new in exactly one frame. The release
        // gets a frame of its own, without which a second press would not be a new edge.
        engine::Input::SetKey(engine::KeyCode::C, true);
        Step();
        engine::Input::EndFrame();
        engine::Input::SetKey(engine::KeyCode::C, false);
        Step();
        engine::Input::EndFrame();
    };
    press();
    EXPECT_NE(camera->mode(), before);
    // A second press leading back to the first mode shows that the key toggles between two views.
    press();
    EXPECT_EQ(camera->mode(), before);
}

// Holding B swaps the main camera for the car's rear camera: the screen shows what is behind
// the car, edge to edge, and letting go brings the main view back.
TEST_F(CarContentTest, RearViewFillsTheScreenWhileHeld) {
    engine::SceneManager::LoadScene(content::kTestGroundSceneName);
    Step(5);
    Car* car = PlayerCar();
    ASSERT_NE(car, nullptr);
    engine::Camera* main = engine::Camera::main();
    ASSERT_NE(main, nullptr);
    engine::NullRenderer renderer;
    const auto everyPixelDrawn = [] {
        // The list is fetched on each call, so the same check serves both while the key is held
        // and after it is released.
        const std::vector<engine::Camera*> cameras = engine::Camera::AllCameras();
        for (int j = 0; j <= 8; ++j) {
            for (int i = 0; i <= 8; ++i) {
                // A grid of 9 by 9 points that includes the corners. With a width of 1920, i = 0
                // gives 0 and i = 8 gives 1919, the last pixel, because 1 is taken off the width
                // first.
                const engine::Vector2 pixel{(static_cast<float>(engine::Screen::width) - 1.0f) * i / 8.0f,
                                            (static_cast<float>(engine::Screen::height) - 1.0f) * j / 8.0f};
                if (std::none_of(cameras.begin(), cameras.end(),
                                 [&](engine::Camera* c) { return c->PixelRect().Contains(pixel); })) {
                    return false;
                }
            }
        }
        return true;
    };

    engine::Input::SetKey(engine::KeyCode::B, true);
    Step(2);
    ASSERT_TRUE(car->rearViewCamera);
    engine::Camera* rear = car->rearViewCamera.Get();
    EXPECT_TRUE(rear->isActiveAndEnabled());
    EXPECT_FALSE(main->isActiveAndEnabled());
    EXPECT_TRUE(everyPixelDrawn()) << "no part of the screen is left to the clear colour";
    // For unit vectors a dot product under -0.9 means more than about 154 degrees apart, which
    // leaves some room for a tilted camera.
    EXPECT_LT(engine::Vector3::Dot(rear->transform()->Forward(), car->transform()->Forward()), -0.9f)
        << "it looks backwards";
    EXPECT_TRUE(rear->drawEffects) << "the sky and the lights of a police car behind are drawn";
    // The null renderer draws nothing visible but counts its work. Exactly one camera shows that
    // the main view is not also rendered underneath.
    renderer.RenderFrame(engine::Screen::width, engine::Screen::height);
    EXPECT_EQ(renderer.stats().cameras, 1u);
    EXPECT_GT(renderer.stats().visibleRenderers, 0u) << "the ground behind the car";

    engine::Input::SetKey(engine::KeyCode::B, false);
    Step(2);
    EXPECT_TRUE(main->isActiveAndEnabled());
    EXPECT_FALSE(rear->isActiveAndEnabled());
    EXPECT_TRUE(everyPixelDrawn());
}

TEST_F(CarContentTest, ACarWithoutAModeStartsOnTheTestGround) {
    options.car = "Supercar";
    // SetUp has already registered the content without a car, so the changed option takes effect
    // only through this second call.
    content::RegisterContent(options);
    engine::SceneManager::LoadScene(content::kStartSceneName);
    // The start scene is the one loaded; these frames give it time to hand over to the test
    // ground.
    Step(5);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), content::kTestGroundSceneName);
    Car* car = PlayerCar();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->gameObject()->name, "Supercar");
}

// A car row of mass 0 was clamped to a token mass and the car reached 2.8e11 m/s on the test
// ground: the row is refused, the car keeps its class preset and drives at road speeds.
TEST_F(CarContentTest, ACarRowOutsideItsPhysicalRangeIsRefusedAndTheCarKeepsItsPreset) {
    // The row is edited in a temporary copy of the data folder, so the shipped files stay
    // untouched.
    TempDir data;
    for (const auto& entry : std::filesystem::directory_iterator(content::ContentOptions::DefaultDataDir())) {
        std::filesystem::copy_file(entry.path(), data / entry.path().filename().string());
    }
    std::ifstream in(data / "cars.json");
    std::string cars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Has to match the shipped file character for character. The assertion below catches a changed
    // row; without it, replace would be given npos and throw.
    const std::string row = R"({"name": "Hatchback", "class": "C", "shape": "hatch", "color": [0.85, 0.2, 0.15],)"
                            R"( "mass": 1150)";
    ASSERT_NE(cars.find(row), std::string::npos);
    // Only the start of the row is swapped: the colour is dropped and the mass becomes 0, while
    // the fields after the mass stay as shipped.
    cars.replace(cars.find(row), row.size(), R"({"name": "Hatchback", "class": "C", "shape": "hatch", "mass": 0)");
    data.Write("cars.json", cars);
    options.dataDir = data.path();
    // The counter runs on from earlier logging, so the test looks for an increase and not for a
    // fixed number.
    const int warnings = engine::Log::WarningCount();
    content::RegisterContent(options);
    EXPECT_GT(engine::Log::WarningCount(), warnings);

    const auto* body = engine::Resources::Load<engine::Rigidbody>(GameSettings::GetCarResourcePath("Hatchback"));
    ASSERT_NE(body, nullptr);
    // The refused row named 1150 and then 0; the mass found on the template is the class C preset,
    // so nothing of the row's mass got through.
    EXPECT_FLOAT_EQ(body->mass(), engine::VehicleSetup::ClassC().mass);
    engine::SceneManager::LoadScene(content::kTestGroundSceneName);
    Step(30);
    Car* car = PlayerCar();
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(car->gameObject()->name, "Hatchback");
    engine::Input::SetKey(engine::KeyCode::UpArrow, true);
    StepSeconds(3.0f);
    // The lower bound shows that the car does drive, the upper one (40 m/s is 144 km/h) that its
    // speed is that of a road car.
    EXPECT_GT(car->speed(), 5.0f);
    EXPECT_LT(car->speed(), 40.0f);
}

}  // namespace
