#pragma once

#include "content/city/city_navigation.hpp"
#include "content/content_registry.hpp"
#include "engine/core/application.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/core/app_manager.hpp"
#include "game/core/bootstrapper.hpp"
#include "game/core/game_scene.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/gameplay/spawn_point_picker.hpp"
#include "game/persistence/player_prefs_helper.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/settings/game_settings.hpp"
#include "game/vehicle/car.hpp"
#include "tests/content/shared_nav_cache.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/test_world.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace content::testing {

/// How a GameSessionTest sets the game up.
struct GameSessionOptions {
    /// Seed of the content's random generator; unset keeps the clock-based one.
    std::optional<int> seed;
    /// Runs a physics world alongside the scene.
    bool physics = true;
    /// Keeps the save store in a file of the test's own folder instead of in memory.
    bool prefsOnDisk = false;
};

/// The game's content registered as the executable registers it, with fresh game statics, a
/// save store and a navigation cache filled from the one every test process shares, so that no
/// load bakes.
/// LoadSession opens the game scene the way the garage does and waits for its start sequence.
class GameSessionTest : public TestWorld {
protected:
    /// Frames allowed for the city to load and the session's start sequence to finish.
    static constexpr int kStartFrames = 600;

    explicit GameSessionTest(GameSessionOptions options = {}) : options_(options) {}

    static void SetUpTestSuite() { cacheRoot_ = std::make_unique<TempDir>(); }
    static void TearDownTestSuite() { cacheRoot_.reset(); }

    void SetUp() override {
        TestWorld::SetUp();
        ResetGame();
        engine::Application::SetPersistentDataPath(cacheRoot_->path().string());
        SharedNavCache::CopyInto(CityNavigation::DefaultCacheFolder());
        if (options_.prefsOnDisk) {
            prefsDir_.emplace();
            engine::PlayerPrefs::Use(engine::PrefsStore::Open(*prefsDir_ / "prefs.sqlite"));
        } else {
            engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        }
        if (options_.physics) {
            physics_ = std::make_unique<engine::PhysicsSystem>();
            runtime().AddSystem(physics_.get());
        }
        content::ContentOptions content;
        content.seed = options_.seed;
        content::RegisterContent(content);
    }

    void TearDown() override {
        game::GameSettings::DestroyInstance();
        engine::NavMesh::Clear();
        TestWorld::TearDown();
        physics_.reset();
        ResetGame();
        engine::PlayerPrefs::Use(nullptr);
        engine::Application::SetPersistentDataPath("");
    }

    static void ResetGame() {
        game::AppManager::Reset();
        game::Bootstrapper::initializedOnce = false;
        game::PlayerPrefsHelper::enableEncryptionMode = true;
        game::PlayerPrefsObject::Reset();
        game::SpawnPointPicker::Reset();
        game::GameScene::gameMode = game::AppConst::GameMode::None;
    }

    /// Loads the game scene in `mode` and runs its first frame; `session` is the scene's session
    /// once it woke (its start sequence has not run yet).
    game::Gameplay* OpenSession(game::AppConst::GameMode mode) {
        game::GameScene::gameMode = mode;
        engine::SceneManager::LoadScene(game::GameScene::SCENE_NAME);
        Step(1);
        session = game::Gameplay::_instance();
        return session;
    }

    /// Selects the catalogue's first unlocked car of `mode` (police or civil), which must be
    /// `carName`, opens the game scene and runs until the session started; sets `session` and
    /// `player`.
    void LoadSession(game::AppConst::GameMode mode, const std::string& carName) {
        const bool police = mode == game::AppConst::GameMode::Police;
        const auto car = (police ? game::GameSettings::GetFirstPoliceCarSetting(true)
                                 : game::GameSettings::GetFirstCivilCarSetting(true))
                             .value();
        ASSERT_EQ(car->name, carName);
        game::PlayerPrefsObject::selectedCar(car->name);
        if (police) {
            game::PlayerPrefsObject::selectedPoliceCar(car->name);
        } else {
            game::PlayerPrefsObject::selectedCivilCar(car->name);
        }
        OpenSession(mode);
        ASSERT_NE(session, nullptr);
        ASSERT_TRUE(UpdateUntil(kStartFrames, [this] { return session->gameSceneStarted; }));
        player = session->playerCar.Get();
        ASSERT_NE(player, nullptr);
    }

    game::Gameplay* session = nullptr;
    game::Car* player = nullptr;

private:
    static inline std::unique_ptr<TempDir> cacheRoot_;
    GameSessionOptions options_;
    std::optional<TempDir> prefsDir_;
    std::unique_ptr<engine::PhysicsSystem> physics_;
};

}  // namespace content::testing
