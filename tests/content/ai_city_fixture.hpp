#pragma once

#include "content/city/city_scene.hpp"
#include "content/content_registry.hpp"
#include "engine/core/application.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/core/app_manager.hpp"
#include "game/core/bootstrapper.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/settings/game_settings.hpp"
#include "game/vehicle/car.hpp"
#include "tests/content/shared_nav_cache.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/test_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace content::testing {

/// The game's city of the session seed, built headless with its navigation meshes (read from a
/// copy of the cache every test process shares), on a running physics world, with the real car
/// templates and catalogue registered over an in-memory save store.
class AICityTest : public TestWorld {
protected:
    static void SetUpTestSuite() { cacheRoot_ = std::make_unique<TempDir>(); }
    static void TearDownTestSuite() { cacheRoot_.reset(); }

    void SetUp() override {
        TestWorld::SetUp();
        engine::Application::SetPersistentDataPath(cacheRoot_->path().string());
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        game::PlayerPrefsObject::Reset();
        physics_ = std::make_unique<engine::PhysicsSystem>();
        runtime().AddSystem(physics_.get());
        content::RegisterContent(ContentOptions{});
        SharedNavCache::CopyInto(CityNavigation::DefaultCacheFolder());
        city = CityScene::Build(CityGeneratorParameters{}, CityNavigation::DefaultCacheFolder());
        ASSERT_TRUE(city.navigation.loaded) << city.navigation.error;
        if (!SharedNavCache::Folder().empty()) {
            EXPECT_EQ(city.navigation.baked, 0) << "the shared cache no longer holds what the city reads";
        }
    }

    void TearDown() override {
        game::GameSettings::DestroyInstance();
        TestWorld::TearDown();
        physics_.reset();
        engine::NavMesh::Clear();
        game::AppManager::Reset();
        game::Bootstrapper::initializedOnce = false;
        game::PlayerPrefsObject::Reset();
        engine::PlayerPrefs::Use(nullptr);
        engine::Application::SetPersistentDataPath("");
    }

    /// The catalogue car `name` in `mode`, standing at `position` (y is taken from the road)
    /// facing `yaw` degrees (0 = +Z, 90 = +X).
    static game::Car* SpawnCar(const std::string& name, game::Car::Mode mode, engine::Vector3 position,
                               float yaw) {
        const game::Car* carTemplate =
            engine::Resources::Load<game::Car>(game::GameSettings::GetCarResourcePath(name));
        if (carTemplate == nullptr) {
            ADD_FAILURE() << "no template for " << name;
            return nullptr;
        }
        position.y = kSpawnHeight;
        return game::Car::InstantiateCar(carTemplate, mode, position,
                                         engine::Quaternion::Euler(0.0f, yaw, 0.0f));
    }

    /// How far (metres, ground plane, to within 0.1 m, at most 20) `p` lies beyond the nearest
    /// road surface; 0 on a road.
    [[nodiscard]] float OffRoad(engine::Vector3 p) const {
        const engine::Vector2 ground{p.x, p.z};
        if (city.layout.IsOnRoad(ground)) {
            return 0.0f;
        }
        float inside = 20.0f;
        float outside = 0.0f;
        if (!city.layout.IsOnRoad(ground, inside)) {
            return inside;
        }
        for (int i = 0; i < 8; ++i) {
            const float middle = 0.5f * (inside + outside);
            (city.layout.IsOnRoad(ground, middle) ? inside : outside) = middle;
        }
        return inside;
    }

    /// The largest OffRoad of the four corners of the car's hull in the ground plane.
    [[nodiscard]] float HullOffRoad(const game::Car& car) const {
        const auto* hull = car.GetComponent<engine::BoxCollider>();
        const engine::Transform& body = *car.transform();
        const engine::Vector3 half =
            hull != nullptr ? hull->size() * 0.5f : engine::Vector3{0.9f, 0.5f, 2.2f};
        float worst = 0.0f;
        for (const float sx : {-1.0f, 1.0f}) {
            for (const float sz : {-1.0f, 1.0f}) {
                worst = std::max(worst, OffRoad(body.TransformPoint({sx * half.x, 0.0f, sz * half.z})));
            }
        }
        return worst;
    }

    /// Height (metres) at which cars are spawned above the road surface.
    static constexpr float kSpawnHeight = 0.6f;

    CityScene::Built city;

private:
    static inline std::unique_ptr<TempDir> cacheRoot_;
    std::unique_ptr<engine::PhysicsSystem> physics_;
};

}  // namespace content::testing
