/*
 * Assembles a complete test car in code and gives the car tests a world to run it in. SetUp
 * prepares physics, preferences, the catalogue and the main camera; after that, BuildCar creates
 * the object tree, either directly for MakeCar or through the car resource registered in the
 * catalogue. MakeCarInMode then assigns a role and steps one frame, so that a test sees the car
 * after its unused parts are gone. Several settings touched here are process-wide statics, so
 * SetUp and TearDown bracket every test and their order matters.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/glow_sprite.hpp"
#include "engine/render/lod_group.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/vehicle/vehicle_audio.hpp"
#include "engine/vehicle/vehicle_camera_controller.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "engine/vehicle/vehicle_damage.hpp"
#include "engine/vehicle/vehicle_rigidbody_pause.hpp"
#include "engine/vehicle/vehicle_tire_effects.hpp"
#include "engine/vehicle/vehicle_view_config.hpp"
#include "engine/vehicle/vehicle_visuals.hpp"
#include "game/ai/vehicle_nav_mesh_agent.hpp"
#include "game/ai/vehicle_network_test_ai.hpp"
#include "game/ai/vehicle_police_ai.hpp"
#include "game/ai/vehicle_race_driver_ai.hpp"
#include "game/ai/vehicle_thief_ai.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/online/car_photon_view_controller.hpp"
#include "game/online/photon_view.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/settings/game_settings.hpp"
#include "game/ui/map_marker.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/vehicle_health.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/test_world.hpp"

namespace game::testing {

/// A session that counts the two calls a car makes into it.
class RecordingGameplay : public Gameplay {
public:
    void catching() override { ++catches; }
    // The call carries no amount, so goldCoins is a number of calls and not a sum of money.
    void Addamount() override { ++goldCoins; }

    int catches = 0;
    int goldCoins = 0;
};

/// Options of one test car.
struct CarOptions {
    // With None the car keeps all of its parts, so a later SetMode can still pick a role.
    Car::Mode mode = Car::Mode::None;
    // Adds the flash lights, the siren and the light bar mesh. It does not decide whether the
    // car's record says police: a car placed as a thief with these parts still reports
    // isPoliceCar() as false.
    bool police = true;
    // Tests that look for level objects by name search "LOD0" to "LOD4", so a count above five
    // would go unnoticed there.
    int lodLevels = 5;
};

/// An engine world with physics, a preference store in a temporary folder, a main camera with the
/// vehicle camera controller and a one-car catalogue ("PoliceCar", a police car).
class CarTest : public TestWorld {
protected:
    static constexpr const char* kCarName = "PoliceCar";

    void SetUp() override {
        TestWorld::SetUp();
        // Gravity is a static, so it is set here and does not depend on what ran before.
        engine::Physics::gravity = {0.0f, -9.81f, 0.0f};
        engine::Physics::ResetLayerCollisions();
        physics_ = std::make_unique<engine::PhysicsSystem>();
        // The runtime gets a raw pointer while physics_ keeps ownership, so the system has to be
        // removed from the runtime before it is freed.
        runtime().AddSystem(physics_.get());
        // The folder belongs to this fixture object, and GoogleTest makes a new one for each test,
        // so records stored by one test are not found by the next.
        engine::PlayerPrefs::Use(engine::PrefsStore::Open(folder.path() / "prefs.sqlite"));
        PlayerPrefsObject::Reset();
        RegisterCatalogue();
        engine::GameObject* cameraObject = MakeObject("MainCamera");
        cameraObject->tag = "MainCamera";
        mainCamera = cameraObject->AddComponent<engine::Camera>();
        cameraController = cameraObject->AddComponent<engine::VehicleCameraController>();
    }

    void TearDown() override {
        runtime().RemoveSystem(physics_.get());
        GameSettings::DestroyInstance();
        PlayerPrefsObject::Reset();
        // The store is detached here, before the temporary folder is destroyed together with the
        // fixture.
        engine::PlayerPrefs::Use(nullptr);
        TestWorld::TearDown();
        // Freed only after the base TearDown, so whatever that destroys still finds the physics
        // system in memory.
        physics_.reset();
        engine::Physics::ResetLayerCollisions();
    }

    static void RegisterCatalogue() {
        // Both factories use kCarName, so the record and the car resource agree on one name. They
        // capture nothing and can therefore run at any time after registration.
        engine::Resources::Register(GameSettings::RESOURCE_NAME, [](const engine::InstantiateContext&) {
            engine::GameObject* root = engine::GameObject::Create("GameSettings");
            auto* settings = root->AddComponent<GameSettings>();
            auto police = std::make_shared<GameSettings::CarGameSetting>();
            police->name = kCarName;
            // Class A differs from the class C that a car gets when it makes its own record, so a
            // test can tell which record a car took.
            police->carClass = Car::CarClass::A;
            police->isPoliceCar = true;
            police->credits = 700;
            settings->carSettings.push_back(police);
            return root;
        });
        // Default options leave the template without a role; the role is given to the copy.
        engine::Resources::Register(GameSettings::GetCarResourcePath(kCarName),
                                    [](const engine::InstantiateContext&) { return BuildCar(kCarName, {}); });
    }

    /// A car with every part of every role: box body, controller and the package components, the
    /// role AIs, a navigation child, interior, rear camera, lights, siren, smoke and a level-of-
    /// detail group with one renderer object per level ("LOD0".."LOD4").
    static engine::GameObject* BuildCar(const std::string& name, const CarOptions& options) {
        engine::GameObject* root = engine::GameObject::Create(name);
        // The root stays inactive while it is assembled, so Awake waits for the activation at the
        // end. Otherwise the car would wake before its mode, lights and other references are set.
        root->SetActive(false);
        root->AddComponent<engine::BoxCollider>()->SetSize({2.0f, 1.0f, 4.0f});
        root->AddComponent<engine::Rigidbody>()->SetMass(1200.0f);
        root->AddComponent<engine::VehicleController>();
        root->AddComponent<engine::VehicleAudio>();
        root->AddComponent<engine::VehicleDamage>();
        root->AddComponent<engine::VehicleRigidbodyPause>();
        root->AddComponent<engine::VehicleTireEffects>();
        root->AddComponent<engine::VehicleViewConfig>();
        root->AddComponent<engine::VehicleVisuals>();
        root->AddComponent<MapMarker>();
        root->AddComponent<VehiclePoliceAI>();
        root->AddComponent<VehicleThiefAI>();
        root->AddComponent<VehicleRaceDriverAI>();
        root->AddComponent<VehicleNetworkTestAI>();
        root->AddComponent<VehicleHealth>();
        root->AddComponent<PhotonView>();
        root->AddComponent<CarPhotonViewController>();
        engine::Transform* parent = root->transform();
        engine::GameObject::Create("Navigation", parent)->AddComponent<VehicleNavMeshAgent>();
        engine::GameObject::Create("DriverFrontPivot", parent);
        engine::GameObject::Create("Audio", parent);
        // The tests look this child up under exactly this spelling, so a rename has to be made in
        // both places.
        engine::GameObject* brakes = engine::GameObject::Create("BrakeLigths", parent);
        engine::GameObject* bar = engine::GameObject::Create("PoliceLights", parent);

        // Added after the sibling components and the named children, and filled in by hand while
        // the root is still inactive.
        auto* car = root->AddComponent<Car>();
        car->mode = options.mode;
        car->hideMeshInInteriorCam = true;
        car->carInterior = engine::GameObject::Create("Interior", parent);
        car->rearViewCamera = engine::GameObject::Create("RearCamera", parent)->AddComponent<engine::Camera>();
        for (int i = 0; i < 2; ++i) {
            car->brakeLights.emplace_back(
                engine::GameObject::Create("Brake", brakes->transform())->AddComponent<engine::GlowSprite>());
        }
        if (options.police) {
            for (int i = 0; i < 2; ++i) {
                car->policeLights.emplace_back(
                    engine::GameObject::Create("Flash", bar->transform())->AddComponent<engine::GlowSprite>());
            }
            auto* siren = engine::GameObject::Create("Siren", parent)->AddComponent<engine::AudioSource>();
            // Keeps the siren silent when the root is activated, so a siren heard later was
            // started by code.
            siren->playOnAwake = false;
            siren->loop = true;
            // A clip of 441 zero samples at 44100 per second lasts a hundredth of a second, enough
            // for a source that only has to have a clip.
            siren->clip = engine::AudioClip::Create("Siren", std::vector<float>(441, 0.0f), 1, 44100);
            car->policeSiren = siren;
            car->policeRenderersHideOnAttachCamera.emplace_back(
                engine::GameObject::Create("LightBarMesh", bar->transform())->AddComponent<engine::MeshRenderer>());
        }
        auto* smoke = engine::GameObject::Create("Smoke", parent)->AddComponent<engine::ParticleSystem>();
        smoke->playOnAwake = false;
        car->engineDamageParticleSystem = smoke;
        engine::GameObject* body = engine::GameObject::Create("Body", parent);
        auto* group = body->AddComponent<engine::LODGroup>();
        std::vector<engine::LODGroup::LOD> levels;
        for (int i = 0; i < options.lodLevels; ++i) {
            engine::GameObject* level = engine::GameObject::Create("LOD" + std::to_string(i), body->transform());
            // The heights fall strictly, as levels of detail need: 0.5, 0.25, about 0.167, 0.125
            // and 0.1 for five levels. None of them equals a height that a role assigns, so a
            // level that kept its template height is noticed.
            levels.push_back({0.5f / static_cast<float>(i + 1), {level->AddComponent<engine::MeshRenderer>()}});
        }
        group->SetLODs(std::move(levels));
        // Last step on purpose: from here on the car wakes with everything in place.
        root->SetActive(true);
        return root;
    }

    /// A car built straight into the scene (its Awake sees `options.mode`).
    static Car* MakeCar(const CarOptions& options = {}) {
        // The scene owns the car; a test that wants it gone earlier destroys its game object.
        return BuildCar("TestCar", options)->GetComponent<Car>();
    }

    /// A car made with no role and then set to `mode`, one frame later (removals done); a police
    /// car takes the catalogue's police record, a civil one has none.
    Car* MakeCarInMode(Car::Mode mode, bool police = true) {
        Car* car = MakeCar({Car::Mode::None, police, 5});
        if (police) {
            // InitializeCar attaches the catalogue record and sets the mode, whereas SetMode alone
            // leaves a car built without a role with no catalogue record.
            Car::InitializeCar(*car, kCarName, mode);
        } else {
            car->SetMode(mode);
        }
        Step();
        return car;
    }

    /// A session in the scene, in `mode`.
    static RecordingGameplay* MakeSession(AppConst::GameMode mode) {
        auto* session = MakeObject("Gameplay")->AddComponent<RecordingGameplay>();
        session->gameMode = mode;
        return session;
    }

    /// The named child of `car`, or nullptr.
    static engine::GameObject* Child(const Car& car, std::string_view name) {
        engine::Transform* child = car.transform()->Find(name);
        return child != nullptr ? child->gameObject() : nullptr;
    }

    /// Active switches of a light list.
    static std::vector<bool> LightStates(const std::vector<engine::Ref<engine::GlowSprite>>& lights) {
        std::vector<bool> states;
        for (const auto& light : lights) {
            // Reads the light's own switch, whatever its parents' state. A reference whose light
            // no longer exists counts as off.
            states.push_back(light.Get() != nullptr && light->gameObject()->activeSelf());
        }
        return states;
    }

    TempDir folder;
    // The scene owns both components, so these pointers must not be used after TearDown.
    engine::Camera* mainCamera = nullptr;
    engine::VehicleCameraController* cameraController = nullptr;

private:
    std::unique_ptr<engine::PhysicsSystem> physics_;
};

}  // namespace game::testing
