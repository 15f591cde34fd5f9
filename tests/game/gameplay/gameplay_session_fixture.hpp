/*
 * Builds the world that the session tests share and hands them sessions wired to it. SetUp fills
 * the global services (preferences, resources, scenes, terms) and places the ground, spawn points
 * and HUD; TearDown clears the global state that would leak into the next test. MakeSession then
 * creates a session on an inactive object, wires it and activates it last, so its creation steps
 * find everything in place. An enabled session still needs StartUp, which runs frames until it is
 * ready, while a disabled one is driven by the test itself. A changed catalogue or stored
 * preference must be in place before MakeSession.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/input/key_code.hpp"
#include "engine/localization/localization_manager.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/game_scene.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/persistence/player_prefs_object.hpp"
#include "game/settings/game_settings.hpp"
#include "game/vehicle/vehicle_touch_input.hpp"
#include "tests/game/vehicle/car_fixture.hpp"

namespace game::testing {

/// A game-scene world for the session: the car world of car_fixture.hpp with an in-memory
/// preference store, a two-car catalogue ("PoliceCar", class A police; "CivilCar", class C
/// civil) with known credit amounts, a registered "CityScene", a flat ground, 24 spawn points
/// (tilted, so a spawn must keep only their yaw), the coin and save-failure terms and the HUD
/// objects a session uses.
class SessionWorld : public CarTest {
protected:
    static constexpr const char* kCivilName = "CivilCar";
    // Pays 250 / 100 = 2 credits per 100 m after rounding down, so a 10 km mark and a 100 m mark
    // are easy to tell apart in a total.
    static constexpr int kCreditsBy10Km = 250;
    static constexpr int kGoldCredits = 10;
    static constexpr int kSilverCredits = 5;
    static constexpr int kSpawnPoints = 24;

    void SetUp() override {
        CarTest::SetUp();
        // Replaces the store before anything reads a preference; the Reset that follows drops
        // values still held from the store before it.
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
        PlayerPrefsObject::Reset();
        RegisterSessionCatalogue(kCreditsBy10Km);
        // Registers only the recipe; the car is built when the resource is instantiated.
        engine::Resources::Register(GameSettings::GetCarResourcePath(kCivilName), [](const engine::InstantiateContext&) {
            return BuildCar(kCivilName, {Car::Mode::None, false, 5});
        });
        engine::SceneManager::RegisterScene(AppConst::citySceneName,
                                            [](engine::Scene&) { engine::GameObject::Create("City"); });
        engine::LocalizationManager::Reset();
        ASSERT_TRUE(engine::LocalizationManager::LoadTermsFromText(
            "key,en\nGOLD_COIN,gold coin\nSILVER_COIN,silver coin\nSAVE_FAILED,Progress could not be saved\n"));
        // Mode and test car are static, so a value left by an earlier test would otherwise decide
        // how this one starts.
        GameScene::gameMode = AppConst::GameMode::None;
        GameScene::testCarSetting.reset();
        PlayerPrefsObject::selectedCar(kCarName);

        engine::GameObject* ground = MakeObject("Ground");
        ground->AddComponent<engine::BoxCollider>()->SetSize({600.0f, 1.0f, 600.0f});
        // The box is 1 m thick, so a centre at -0.5 puts its top face at height 0.
        ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
        for (int i = 0; i < kSpawnPoints; ++i) {
            engine::Transform* point = MakeObject("Spawn" + std::to_string(i))->transform();
            // The points stand 3 m above the ground at x from -100 to 130. Their yaw grows by 15
            // degrees from 0 to 345, so no two share a heading and a spawn at the wrong point can
            // be noticed.
            point->SetPositionAndRotation({10.0f * static_cast<float>(i) - 100.0f, 3.0f, 40.0f},
                                          engine::Quaternion::Euler(12.0f, 15.0f * static_cast<float>(i), -7.0f));
            spawnPoints.emplace_back(point);
        }
        hud = engine::UiFactory::CreateCanvas("Hud")->transform();
    }

    void TearDown() override {
        // Key state is global too: an Escape still held at the end of a test would carry on into
        // the next.
        engine::Input::SetKey(engine::KeyCode::Escape, false);
        GameScene::gameMode = AppConst::GameMode::None;
        GameScene::testCarSetting.reset();
        engine::LocalizationManager::Reset();
        CarTest::TearDown();
    }

    /// Registers the session's catalogue with `creditsBy10Km` per 10 km (drops a loaded one).
    static void RegisterSessionCatalogue(int creditsBy10Km) {
        // Drops the loaded settings, so the next access builds them from the recipe registered
        // below and sees the new amount.
        GameSettings::DestroyInstance();
        // Captured by value, because the recipe runs after this function has returned.
        engine::Resources::Register(GameSettings::RESOURCE_NAME, [creditsBy10Km](const engine::InstantiateContext&) {
            engine::GameObject* root = engine::GameObject::Create("GameSettings");
            auto* settings = root->AddComponent<GameSettings>();
            auto police = std::make_shared<GameSettings::CarGameSetting>();
            police->name = kCarName;
            police->carClass = Car::CarClass::A;
            police->isPoliceCar = true;
            auto civil = std::make_shared<GameSettings::CarGameSetting>();
            civil->name = kCivilName;
            civil->carClass = Car::CarClass::C;
            settings->carSettings = {police, civil};
            settings->_creditsByEach10Km = creditsBy10Km;
            settings->_creditsByCollectableItemGold = kGoldCredits;
            settings->_creditsByCollectableItemSilver = kSilverCredits;
            return root;
        });
    }

    /// A session in `mode` (requested through GameScene) with the HUD wired; `configure` runs
    /// before its creation steps. A disabled session never runs its start sequence.
    Gameplay* MakeSession(AppConst::GameMode mode, bool enabled = true,
                          const std::function<void(Gameplay&)>& configure = {}) {
        // Set before the component exists, since the session reads its mode from GameScene while
        // it is created.
        GameScene::gameMode = mode;
        engine::GameObject* object = MakeObject("Gameplay");
        // Holds back the creation steps until the object is activated below; without it they would
        // run on missing spawn points and texts.
        object->SetActive(false);
        auto* session = object->AddComponent<Gameplay>();
        session->spawnPoints = spawnPoints;
        session->creditsText = engine::UiFactory::CreateText(hud, "Credits");
        session->creditsInfoText = engine::UiFactory::CreateText(hud, "CreditsInfo");
        session->saveFailedText = engine::UiFactory::CreateText(hud, "SaveFailed");
        auto* sound = engine::UiFactory::CreateRect(hud, "CreditsSound")->gameObject()->AddComponent<engine::AudioSource>();
        // Keeps the source quiet until the session plays it, so isPlaying() in a test means that a
        // message asked for the sound.
        sound->playOnAwake = false;
        // One second of silence: 44100 mono samples at 44100 per second.
        sound->clip = engine::AudioClip::Create("Coin", std::vector<float>(44100, 0.0f), 1, 44100);
        session->creditsAudio = sound;
        session->mapPanel = engine::UiFactory::CreateRect(hud, "MapPanel");
        session->gaugePanel = engine::UiFactory::CreateRect(hud, "GaugePanel");
        session->numbersPanel = engine::UiFactory::CreateRect(hud, "NumbersPanel");
        session->policeSirenButton = engine::UiFactory::CreateRect(hud, "SirenButton");
        session->input = MakeObject("TouchInput")->AddComponent<VehicleTouchInput>();
        session->cameraController = cameraController;
        // Runs after the wiring, so a test can replace or clear any reference set above.
        if (configure) {
            configure(*session);
        }
        // Has to come before the activation, or a session meant to be disabled would already be
        // running.
        session->SetEnabled(enabled);
        object->SetActive(true);
        return session;
    }

    /// Runs frames until the session's start sequence finished; false when it did not in 5 s.
    bool StartUp(Gameplay& session) {
        // 300 frames at 60 per second are the 5 s limit.
        return UpdateUntil(300, [&session] { return session.gameSceneStarted; });
    }

    // Looks at the object's own flag, not at its parents, and treats a null component as not
    // shown.
    static bool Active(const engine::Component* component) {
        return component != nullptr && component->gameObject()->activeSelf();
    }

    // Filled once in SetUp and copied into each session made by MakeSession, so `configure` can
    // change one session's points without touching the others.
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    engine::Transform* hud = nullptr;
};

}  // namespace game::testing
